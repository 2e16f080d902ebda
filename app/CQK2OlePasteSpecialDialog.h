#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;

// Paste Special: the clipboard's formats the program can paste, one to
// choose, with a line that tells what pasting it gives. Without OLE there is
// nothing to link or embed, so it only pastes.
class CQK2OlePasteSpecialDialog : public QDialog {
    Q_OBJECT

public:
    explicit CQK2OlePasteSpecialDialog(QWidget* parent = nullptr);

    // An entry: its name in the list and the name of what it is pasted as.
    void AddFormat(const QString& name, const QString& result);
    int GetFormatCount() const;
    // The selected entry; -1 when none.
    int GetSelection() const;
    void SetSelection(int index);
    QListWidget* GetList() const { return m_list; }
    QLabel* GetResultLabel() const { return m_result; }

    // platform::kIdOk or kIdCancel.
    int DoModal();

private:
    void UpdateResult();

    QListWidget* m_list = nullptr;
    QLabel* m_result = nullptr;
    QStringList m_results;
};
