#pragma once

#include "controls/CColorCellsCtrl.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class CSelectColorComboBox;
class CSelectUserColorWnd;
class ColorFeatureTable;

// The popup the colour picker drops down instead of a list: an optional
// layer button, the 16 standard colours in two rows of eight and a bottom
// button, which either asks the picker for a colour of its own (the colour
// dialog) or opens the user colours 17 to 256 beside it. It holds the mouse
// while open, shows the cell under the mouse raised and tells the picker
// the colour chosen (OnColorPopupSelect: 1..256, 0 the layer entry, -1 a
// colour of its own) or that it was cancelled (OnColorPopupCancel with the
// number it started with): by Esc, a click outside, or the program losing
// the screen.
class CSelectColorWnd : public QWidget {
    Q_OBJECT

public:
    // The results ClosePopup takes besides colour numbers.
    static constexpr int kCancel = -2;
    static constexpr int kCustomColor = -1;
    // Width of the client area; cells are 18 pixels.
    static constexpr int kClientWidth = 158;
    static constexpr int kFrame = 3;

    explicit CSelectColorWnd(bool autoDelete);
    ~CSelectColorWnd() override;

    void SetCurrentNumber(int number) { m_currentNumber = number; }
    void SetEntryZeroNumber(int number) { m_entryZeroNumber = number; }

    // Options the picker sets before creating the popup.
    bool m_showNumber = true;
    bool m_showName = true;
    bool m_customColorButton = false;
    bool m_layerButton = true;

    // Places the popup under (or above) the picker's rectangle in global
    // coordinates and shows it. The picker is its owner and is told the
    // result.
    bool CreatePopup(const QRect& pickerRect, CSelectColorComboBox* owner,
                     const ColorFeatureTable* table);
    // Ends the popup: kCancel reports the starting number as cancelled,
    // anything else is reported as chosen.
    void ClosePopup(int result);

    int GetClientHeight() const { return m_clientHeight; }
    // Client areas of the parts, in client coordinates.
    QRect GetLayerRect() const { return m_layerRect; }
    QRect GetGridRect() const { return m_gridRect; }
    QRect GetBottomRect() const { return m_bottomRect; }
    const std::vector<ColorCellFeature>& GetCells() const { return m_cells; }
    CSelectUserColorWnd* GetUserColorWnd() const { return m_userPopup; }
    // A client point in global coordinates.
    QPoint MapClientToGlobal(const QPoint& client) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Layout();
    QPoint ClientOf(const QPointF& widgetPoint) const;
    // Whether a global point lies on the user colour popup.
    bool IsOnUserPopup(const QPoint& global) const;
    void Track(const QPoint& client, bool leftDown);
    void OpenUserPopup();
    void DrawItem(QPainter& painter, const QRect& rect, int number, bool pressed, bool hot) const;
    void BuildCache();

    QPointer<CSelectColorComboBox> m_owner;
    const ColorFeatureTable* m_table = nullptr;
    int m_currentNumber = 0;
    int m_resultNumber = 0;
    int m_entryZeroNumber = 0;
    int m_columns = 8;
    int m_rows = 2;
    int m_clientHeight = 0;
    QRect m_layerRect;
    QRect m_gridRect;
    QRect m_bottomRect;
    std::vector<ColorCellFeature> m_cells;
    QPixmap m_cache;
    CSelectUserColorWnd* m_userPopup = nullptr;
    // The item shown hot over the cache: 0 the layer button, -3 the bottom
    // button, a colour number, or none.
    int m_hotNumber = kNoHotItem;
    bool m_hotPressed = false;
    bool m_closing = false;

    static constexpr int kNoHotItem = 0x7FFF;
    static constexpr int kBottomButton = -3;

    friend class CSelectUserColorWnd;
};

// The user colours 17 to 256 in columns of ten, beside the colour popup
// that opened it, which owns it and hears of the choice.
class CSelectUserColorWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 442;
    static constexpr int kHeight = 190;

    // A child of the colour popup, deleted with it.
    explicit CSelectUserColorWnd(CSelectColorWnd* owner);
    ~CSelectUserColorWnd() override;

    // Places the popup under (or above) the colour popup's rectangle;
    // not shown yet.
    bool CreatePopup(const QRect& colorPopupRect, const ColorFeatureTable* table);
    void SetCurrentNumber(int number) { m_currentNumber = number; }
    QRect GetGridRect() const { return m_gridRect; }
    const std::vector<ColorCellFeature>& GetCells() const { return m_cells; }

    bool m_showNumber = true;
    bool m_showName = true;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class CSelectColorWnd;
    // Tracking and the button, at a point in this popup's coordinates.
    void Track(const QPoint& point);
    void Release(const QPoint& point);
    void ClearHot();

    CSelectColorWnd* m_owner;
    const ColorFeatureTable* m_table = nullptr;
    int m_currentNumber = 0;
    int m_resultNumber = 0;
    int m_rows = 10;
    int m_columns = 24;
    QRect m_gridRect;
    std::vector<ColorCellFeature> m_cells;
    QPixmap m_cache;
    int m_hotNumber = 0;
};
