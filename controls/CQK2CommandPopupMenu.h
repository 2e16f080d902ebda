#pragma once

#include <QMenu>
#include <QPointer>

class CQK2ToolbarMenuButton;

// The drop-down of a toolbar menu button whose entries are commands: the
// command chosen in it is reported to the button that opens it, so that a
// tool-group button shows the command last chosen. The command itself runs
// through its action as from any menu.
class CQK2CommandPopupMenu : public QMenu {
    Q_OBJECT

public:
    explicit CQK2CommandPopupMenu(QWidget* parent = nullptr);
    ~CQK2CommandPopupMenu() override;

    // The button the menu drops from; set when the button takes the menu.
    CQK2ToolbarMenuButton* GetParentButton() const { return m_parentButton; }
    void SetParentButton(CQK2ToolbarMenuButton* button) { m_parentButton = button; }

private:
    // An entry was chosen: a button that is on a bar hears of its command.
    void OnSendCommand(QAction* action);

    QPointer<CQK2ToolbarMenuButton> m_parentButton;
};
