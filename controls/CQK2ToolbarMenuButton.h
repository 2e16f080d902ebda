#pragma once

#include <QPointer>
#include <QToolButton>

#include <functional>

class QAction;
class QMenu;
namespace platform {
class CommandRouter;
class MenuDescription;
}  // namespace platform

// A toolbar button with a drop-down menu: a click on the button runs its own
// command, the arrow opens the menu. The button shows the state of the action
// that carries its command (enabled, check mark, and the picture when the
// action has one), so it follows the command as a plain button does. While
// the toolbars are being customised the button does nothing.
class CQK2ToolbarMenuButton : public QToolButton {
    Q_OBJECT

public:
    // menu is the drop-down; the button does not take it over.
    CQK2ToolbarMenuButton(unsigned commandId, QMenu* menu, const QIcon& icon, const QString& text,
                          QWidget* parent = nullptr);
    // The drop-down made from a menu description (a menu resource's first
    // popup), routed through router; the button owns it.
    CQK2ToolbarMenuButton(unsigned commandId, const platform::MenuDescription& menu,
                          platform::CommandRouter* router, const QIcon& icon, const QString& text,
                          QWidget* parent = nullptr);
    ~CQK2ToolbarMenuButton() override;

    unsigned GetCommandId() const { return m_commandId; }

    // The action carrying the command: a click triggers it, and its state
    // shows on the button. Null: a click does nothing.
    void SetCommandAction(QAction* action);
    QAction* GetCommandAction() const { return m_action; }

    // Lets the drop-down be torn off into a window of its own, captioned
    // caption; an empty caption leaves the window's default title.
    void SetTearOff(unsigned tearOffId, const QString& caption);
    unsigned GetTearOffId() const { return m_tearOffId; }

    // Asked each time the tool tip is about to show; an empty answer keeps
    // the tip the button has.
    using ToolTipProvider = std::function<QString()>;
    void SetToolTipProvider(ToolTipProvider provider);

    // A command was chosen in the button's command popup (see
    // CQK2CommandPopupMenu); nothing here.
    virtual void OnPopupCommandChosen(unsigned /*commandId*/) {}

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The check mark is the command's, not the button's own toggle.
    void nextCheckState() override;

private:
    void OnClicked();
    void FollowAction();

    unsigned m_commandId;
    QPointer<QAction> m_action;
    unsigned m_tearOffId = 0;
    ToolTipProvider m_toolTipProvider;
};
