#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class ColorFeatureTable;
class QPainter;

// One cell of a colour grid: where it lies and which colour number it
// shows. The grids and the colour popups keep their cells as these.
class ColorCellFeature {
public:
    virtual ~ColorCellFeature() = default;

    // In client coordinates; empty after construction.
    QRect rect;
    int number = 0;
};

// The colour of a cell: framed 3 pixels in from the cell's edge and filled
// inside that frame.
void DrawColorCellColor(QPainter& painter, const QRect& cell, const ColorFeatureTable& table,
                        int number);
// A cell's tool tip: its number, its name and its red, green and blue.
QString ColorCellToolTip(const ColorFeatureTable& table, int number, bool showNumber,
                         bool showName);
// The cell of that point, or null.
const ColorCellFeature* HitTestColorCells(const std::vector<ColorCellFeature>& cells,
                                          const QPoint& point);

// A grid of colour cells on a dialog: the colours first..last of a colour
// table in rows (or columns) of perLine cells of 18 by 18 pixels. The user
// moves the current cell with the mouse or the arrow keys; every change,
// and every gain or loss of the focus, is reported with cellsNotify.
class CColorCellsCtrl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellSize = 18;

    explicit CColorCellsCtrl(QWidget* parent = nullptr);
    ~CColorCellsCtrl() override;

    // Lays the cells out; the first becomes current. Always true.
    bool Setup(const ColorFeatureTable* table, int first, int last, int perLine, bool rowLayout);
    // Makes the number current and repaints; no range check, no
    // notification.
    void SetFocusIndex(int number);
    // Whether the current cell shows as selected.
    void ShowSelection(bool show);
    int GetCurrent() const { return m_current; }
    const std::vector<ColorCellFeature>& GetCells() const { return m_cells; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void cellsNotify();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void DrawCell(QPainter& painter, const ColorCellFeature& cell) const;
    void Rebuild();

    QPixmap m_cache;
    const ColorFeatureTable* m_table = nullptr;
    std::vector<ColorCellFeature> m_cells;
    int m_current = 0;
    bool m_selectionShown = false;
    int m_first = 0;
    int m_last = 0;
    int m_perLine = 1;
    bool m_rowLayout = true;
};
