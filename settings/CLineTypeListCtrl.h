#pragma once

#include <QTreeWidget>

class LineTypeFeatureTable;

// The rows of a line type table, entries 1 and up: the number, name and
// sample of each line type by the shared line type painter, then one column
// per dash segment; a line parts the standard line types from the user's.
class CLineTypeListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kSegmentColumns = 10;

    explicit CLineTypeListCtrl(QWidget* parent = nullptr);
    ~CLineTypeListCtrl() override;

    // Binds the table (not owned) and shows its entries but 0, reusing rows.
    bool SetLineTypeTable(const LineTypeFeatureTable* table);
    const LineTypeFeatureTable* GetLineTypeTable() const { return m_table; }
    // The widest name, measured again after each SetLineTypeTable.
    int GetNameWidth();

private:
    const LineTypeFeatureTable* m_table = nullptr;
    int m_nameWidth = 0;
    bool m_nameWidthMeasured = false;
};
