#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QListWidget;
class QPushButton;

// A list the user puts in order with an up and a down button beside it. Each
// entry carries a value; the buttons are enabled only where a move can be
// made: up for a selected entry that is not the first, down for one that is
// not the last.
class CSortListBox : public QWidget {
    Q_OBJECT

public:
    explicit CSortListBox(QWidget* parent = nullptr);
    ~CSortListBox() override;

    QListWidget* GetList() const { return m_list; }
    QPushButton* GetUpButton() const { return m_up; }
    QPushButton* GetDownButton() const { return m_down; }

    void Clear();
    void AddEntry(const QString& text, int value);
    // Selects the row when it lies within the list, else leaves no selection.
    void SelectRow(int row);
    // -1 without a selection.
    int GetSelectedRow() const;
    // Moves the selected entry step rows, where it stays selected; nothing
    // moves past either end.
    void MoveSelectedRow(int step);
    // The entries' values from top to bottom.
    std::vector<int> GetValues() const;

private:
    void UpdateButtons();

    QListWidget* m_list = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};
