#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class CSortListBox;

// Reorders the tabs of a document window: one row per tab, moved up and
// down; after OK the new order is the list of the former tab indexes, first
// row first.
class CTabViewSortDialog : public QDialog {
    Q_OBJECT

public:
    explicit CTabViewSortDialog(QWidget* parent = nullptr);
    ~CTabViewSortDialog() override;

    // The rows' labels in tab order (an empty label for a tab without one)
    // and the row selected first; set before the dialog runs.
    void SetTabs(const QStringList& labels, int selectedRow);
    // The former tab indexes in their new order.
    std::vector<int> GetOrder() const;

    void MoveSelectedRow(int step);

private:
    CSortListBox* m_list = nullptr;
};
