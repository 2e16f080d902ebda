#pragma once

#include "controls/CFlatComboBox.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QPointer>

class CSelectColorWnd;
class ColorFeatureTable;
class QColor;

// Keeps a colour among the user's own colours of the colour dialog, the
// most recent first, so that it is offered again (Qt keeps them for the
// next session too).
void KeepCustomColor(const QColor& color);

// Picks a colour number of a document's colour table: 1 to 256, 0 for the
// layer entry (the layer's own colour, offered when the layer option is
// on), -1 for a colour of its own the picker holds, 0x7FFF for none. It
// shows the selection as swatch, number and name, and drops the colour grid
// popup instead of a list: the standard colours, the layer button and
// either the user colours or the colour dialog. A choice is told with
// closeUp and then selEndOk; the owner reads the number and decides.
class CSelectColorComboBox : public CFlatComboBox {
    Q_OBJECT

public:
    static constexpr int kNoSelection = 0x7FFF;
    static constexpr int kCustomColor = -1;

    CSelectColorComboBox(bool showNumber, bool showName, bool customColorButton, bool layerEntry,
                         QWidget* parent = nullptr);
    ~CSelectColorComboBox() override;

    // Binds the table (not owned); null also drops the selection and the
    // layer entry's colour. 1.
    int SetColorTable(const ColorFeatureTable* table);
    const ColorFeatureTable* GetColorTable() const { return m_table; }
    // 0x7FFF without a table.
    int GetSelectedColorNumber() const;
    // 1..256 as the table holds them, 0, -1 or 0x7FFF; false (the selection
    // kept) without a table and for any other number.
    bool SetSelectedColorNumber(int number);
    // The colour the layer entry stands for: 0x7FFF when the layer option
    // is off or for 0x7FFF; false without a table.
    bool SetEntryZeroColorNumber(int number);
    int GetEntryZeroColorNumber() const { return m_entryZeroNumber; }
    // Writes the selected colour's value (all bits set when there is none)
    // and answers the selected number (0x7FFF without a table).
    int GetSelectedColorRef(ColorRef& color) const;
    // The table's colour of that value, or the value as a colour of its own.
    // False without a table.
    bool SelectColorByRef(ColorRef color);
    ColorRef GetCustomColor() const { return m_customColor; }
    // Opens the colour popup under the picker.
    void ShowColorPopup();
    // The open popup, null while closed.
    CSelectColorWnd* GetColorPopup() const;

    bool IsLayerEntry() const { return m_layerEntry; }
    void SetLayerEntry(bool on) { m_layerEntry = on; }
    bool HasCustomColorButton() const { return m_customColorButton; }

    // The popup's reports: a chosen number (-1 asks for the colour dialog),
    // or the cancel with the number it started with.
    virtual void OnColorPopupSelect(int number);
    void OnColorPopupCancel(int number);

    // The combo's own list is the colour popup.
    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The popup closed (also after a refused colour dialog).
    void closeUp();
    // A colour was chosen.
    void selEndOk();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // Whether the selection shows highlighted while the picker has the focus.
    bool m_focusHighlight = true;

private:
    // The colour dialog for a colour of its own; true when one was taken.
    bool AskCustomColor();

    QPointer<CSelectColorWnd> m_popup;
    const ColorFeatureTable* m_table = nullptr;
    int m_selected = 0;
    int m_entryZeroNumber = 1;
    ColorRef m_customColor = 0;
    bool m_showNumber;
    bool m_showName;
    bool m_customColorButton;
    bool m_layerEntry;
};
