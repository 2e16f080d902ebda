#pragma once

#include <QDialog>

class QLabel;
class QTableWidget;

// Lists the add-ins installed in the program's own add-in folder, with the
// details of the chosen one. Kestrad ships none, so the list says so.
// Nothing is ever loaded from here: the dialog only reads the folder's
// names, and offers no way to pick a library from anywhere else.
class CAddInManagerDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdGrid = 1076;
    static constexpr int kIdNoAddIns = 1068;
    // The detail fields, in order: name, version, company, file,
    // description, copyright.
    static constexpr int kDetailIds[6] = {1073, 1072, 1074, 1075, 1077, 1078};

    explicit CAddInManagerDialog(QWidget* parent = nullptr);

    // The folder add-ins are installed in: "addins" beside the program.
    static QString GetAddInFolder();

    int DoModal();

    QTableWidget* GetGrid() const { return m_grid; }

private:
    void FillGrid();

    QTableWidget* m_grid = nullptr;
    QLabel* m_none = nullptr;
};
