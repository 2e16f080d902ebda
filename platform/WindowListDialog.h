#pragma once

#include <QDialog>

class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace platform {

// The kit's list of the open document windows: the user activates one,
// saves or closes the chosen ones. Closing goes through each window's own
// close, so a modified document asks its save question.
class WindowListDialog : public QDialog {
    Q_OBJECT

public:
    WindowListDialog(QMdiArea& area, QWidget* parent = nullptr);

    QListWidget* GetList() const { return m_list; }
    QPushButton* GetActivateButton() const { return m_activate; }
    QPushButton* GetSaveButton() const { return m_save; }
    QPushButton* GetCloseWindowsButton() const { return m_closeWindows; }

private:
    void Fill(const QList<QMdiSubWindow*>& closed = {});
    void UpdateButtons();
    QList<QMdiSubWindow*> GetChosenWindows() const;
    void Activate();
    void SaveChosen();
    void CloseChosen();

    QMdiArea& m_area;
    QListWidget* m_list = nullptr;
    QPushButton* m_activate = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_closeWindows = nullptr;
};

}  // namespace platform
