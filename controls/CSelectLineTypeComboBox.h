#pragma once

#include <QComboBox>

class LineTypeFeatureTable;
class PickerItemDelegate;

// Picks a line type number of a document's line type table; 0 is the layer
// entry (listed first when asked; it shows the line type the layer has),
// 0x7FFF none. Each item shows the number, a sample of the dash pattern and
// the name. A choice of the user is told with selChange; the owner reads
// the number.
class CSelectLineTypeComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kNoSelection = 0x7FFF;

    explicit CSelectLineTypeComboBox(QWidget* parent = nullptr);
    ~CSelectLineTypeComboBox() override;

    // Binds the table (not owned) and fills the list, the layer entry first
    // when listZero; the selection is applied again. 1.
    int SetLineTypeTable(const LineTypeFeatureTable* table, bool listZero);
    const LineTypeFeatureTable* GetLineTypeTable() const { return m_table; }
    bool IsListZero() const { return m_listZero; }
    // 0x7FFF without a table.
    int GetSelectedLineTypeNumber() const;
    // False without a table, for 0 without the layer entry, and for a number
    // the table does not hold; 0x7FFF clears the selection.
    bool SetSelectedLineTypeNumber(int number);
    // The line type the layer entry stands for (0x7FFF when the table has no
    // such number); false without a table.
    bool SetEntryZeroLineTypeNumber(int number);
    int GetEntryZeroLineTypeNumber() const { return m_entryZeroNumber; }
    // Widest item text in pixels, for the width of the open list.
    int GetNameWidth() const { return m_nameWidth; }

    void showPopup() override;

    // The dropped list is about this tall, in pixels.
    static constexpr int kDefaultListHeight = 350;
    int GetListHeight() const { return m_listHeight; }
    void SetListHeight(int height);

Q_SIGNALS:
    void selChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The user chose the item: the selection is read again and told.
    virtual void OnSelChange();
    // Rows of the list as high as that.
    void SetItemHeight(int height);

    int m_selected = 0;

private:
    void Fill();
    void MeasureNameWidth();
    // Paints item row of the list (or the selection field).
    void PaintItem(QPainter& painter, int row, const QRect& rect, bool selected,
                   bool focused) const;
    int ReadSelection() const;

    PickerItemDelegate* m_delegate;
    int m_listHeight = kDefaultListHeight;
    const LineTypeFeatureTable* m_table = nullptr;
    int m_entryZeroNumber = 1;
    bool m_listZero = true;
    int m_nameWidth = 0;
};
