#pragma once

#include "controls/CFlatComboBox.h"

class LineWidthFeatureTable;
class PickerItemDelegate;

// Picks a line width number of a document's line width table; 0 is the
// layer entry (listed first when asked; it shows the width the layer has),
// 0x7FFF none. Each item shows the number, a stroke of that width and the
// width in millimetres. A choice of the user is told with selChange; the
// owner reads the number.
class CSelectLineWidthComboBox : public CFlatComboBox {
    Q_OBJECT

public:
    static constexpr int kNoSelection = 0x7FFF;

    explicit CSelectLineWidthComboBox(QWidget* parent = nullptr);
    ~CSelectLineWidthComboBox() override;

    // Binds the table (not owned) and fills the list; the selection is
    // applied again. 1.
    int SetLineWidthTable(const LineWidthFeatureTable* table, bool listZero);
    const LineWidthFeatureTable* GetLineWidthTable() const { return m_table; }
    bool IsListZero() const { return m_listZero; }
    // 0x7FFF without a table.
    int GetSelectedLineWidthNumber() const;
    // False without a table, for 0 without the layer entry, and for a number
    // the list does not hold; 0x7FFF clears the selection.
    bool SetSelectedLineWidthNumber(int number);
    // The width the layer entry stands for (0x7FFF when the table has no
    // such number); false without a table.
    bool SetEntryZeroLineWidthNumber(int number);
    int GetEntryZeroLineWidthNumber() const { return m_entryZeroNumber; }

    void showPopup() override;

    // The dropped list is about this tall, in pixels.
    static constexpr int kDefaultListHeight = 350;
    int GetListHeight() const { return m_listHeight; }
    void SetListHeight(int height);

Q_SIGNALS:
    void selChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void OnSelChange();
    void SetItemHeight(int height);

    int m_selected = 0;

private:
    void Fill();
    void PaintItem(QPainter& painter, int row, const QRect& rect, bool selected) const;

    PickerItemDelegate* m_delegate;
    int m_listHeight = kDefaultListHeight;
    const LineWidthFeatureTable* m_table = nullptr;
    int m_entryZeroNumber = 1;
    bool m_listZero = true;
};
