#pragma once

#include "platform/CommandUI.h"

#include <QToolBar>

#include <initializer_list>
#include <map>

namespace platform {
class CommandRouter;
class CommandTarget;
}  // namespace platform

// The base of the panels' own toolbars: the buttons' commands and enabled
// states go to the owner (the panel), not through the main window, and a
// press on a button first brings the focus into the panel, so that what
// follows the focus (the property bar, the command bar's rows) keeps working.
class CPanelToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CPanelToolBar(QWidget* parent = nullptr);
    ~CPanelToolBar() override;

    // Handles the buttons (OnCommand) and decides their states
    // (OnUpdateCommand); not owned. Without one every button is disabled.
    void SetOwner(platform::CommandTarget* owner);
    platform::CommandTarget* GetOwner() const { return m_owner; }
    // The window a press brings the focus into; the parent when none is set.
    void SetFocusTarget(QWidget* target) { m_focusTarget = target; }
    // Asks the owner for every button's state again.
    void UpdateButtons();
    // The button of a command id made so far; null when none.
    QAction* GetButton(platform::CommandId id) const;

protected:
    // The button of id with its picture and tool tip, made on first use and
    // kept, so that a rebuild running inside a button's own command keeps it.
    QAction* MakeButton(platform::CommandId id);
    // The buttons of ids in order, 0 standing for a separator.
    void AddButtons(std::initializer_list<platform::CommandId> ids);
    // Routes the buttons' (and their menus') commands to the owner.
    platform::CommandRouter* GetRouter() const { return m_router; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    void FocusTargetWindow();

    platform::CommandRouter* m_router = nullptr;
    platform::CommandTarget* m_owner = nullptr;
    QWidget* m_focusTarget = nullptr;
    std::map<platform::CommandId, QAction*> m_actions;
};
