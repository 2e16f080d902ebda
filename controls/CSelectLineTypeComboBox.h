#pragma once

#include <QComboBox>

class LineTypeFeatureTable;

// Picks a line type number of a document's line type table; 0 is the layer
// entry (listed first when asked), 0x7FFF none. The list shows each line
// type's number, a sample of its pattern and its name.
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
    // 0x7FFF without a table.
    int GetSelectedLineTypeNumber() const;
    // 0 without a table, for 0 without the layer entry, and for a number the
    // table does not hold; 0x7FFF clears the selection.
    bool SetSelectedLineTypeNumber(int number);
    // The line type the layer entry stands for; 0 without a table.
    bool SetEntryZeroLineTypeNumber(int number);
    int GetEntryZeroLineTypeNumber() const { return m_entryZeroNumber; }

private:
    void Fill();
    void OnActivated(int index);

    const LineTypeFeatureTable* m_table = nullptr;
    int m_selected = 0;
    int m_entryZeroNumber = 1;
    bool m_listZero = true;
};
