#pragma once

#include <QComboBox>

class LineWidthFeatureTable;

// Picks a line width number of a document's line width table; 0 is the
// layer entry (listed first when asked), 0x7FFF none. The list shows each
// width's number, a stroke of that width and the width in millimetres.
class CSelectLineWidthComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kNoSelection = 0x7FFF;

    explicit CSelectLineWidthComboBox(QWidget* parent = nullptr);
    ~CSelectLineWidthComboBox() override;

    // Binds the table (not owned) and fills the list; 1.
    int SetLineWidthTable(const LineWidthFeatureTable* table, bool listZero);
    const LineWidthFeatureTable* GetLineWidthTable() const { return m_table; }
    // 0x7FFF without a table.
    int GetSelectedLineWidthNumber() const;
    // 0 without a table, for 0 without the layer entry, and for a number the
    // list does not hold; 0x7FFF clears the selection.
    bool SetSelectedLineWidthNumber(int number);
    // The width the layer entry stands for; 0 without a table.
    bool SetEntryZeroLineWidthNumber(int number);
    int GetEntryZeroLineWidthNumber() const { return m_entryZeroNumber; }

private:
    void Fill();
    void OnActivated(int index);

    const LineWidthFeatureTable* m_table = nullptr;
    int m_selected = 0;
    int m_entryZeroNumber = 1;
    bool m_listZero = true;
};
