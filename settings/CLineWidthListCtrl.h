#pragma once

#include <QListWidget>

class LineWidthFeatureTable;

// The rows of a line width table, numbers 1 and up, each painted from the
// table's entry by the shared line width painter, so a width set in the
// table shows at once.
class CLineWidthListCtrl : public QListWidget {
    Q_OBJECT
public:
    explicit CLineWidthListCtrl(QWidget* parent = nullptr);
    ~CLineWidthListCtrl() override;

    // Binds the table (not owned) and makes one row per number but 0.
    bool SetLineWidthTable(const LineWidthFeatureTable* table);
    const LineWidthFeatureTable* GetLineWidthTable() const { return m_table; }

private:
    const LineWidthFeatureTable* m_table = nullptr;
};
