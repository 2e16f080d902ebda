/*
 * Makes a split toolbar button that runs a command through its action and mirrors that action's
 * state. A click goes through OnClicked to the action's trigger, and the action's changed signal
 * comes back through FollowAction. In customise mode mouse presses are swallowed and clicks
 * trigger nothing.
 */
#include "controls/CQK2ToolbarMenuButton.h"

#include "controls/CQK2CommandPopupMenu.h"
#include "platform/MenuBuilder.h"
#include "platform/ToolBarCustomizeMode.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

CQK2ToolbarMenuButton::CQK2ToolbarMenuButton(unsigned commandId, QMenu* menu, const QIcon& icon,
                                             const QString& text, QWidget* parent)
    : QToolButton(parent), m_commandId(commandId) {
    setObjectName(QStringLiteral("MenuButton%1").arg(commandId));
    setMenu(menu);
    // Only a CQK2CommandPopupMenu is told its button; for another menu, or null, the cast gives
    // null.
    if (auto* commands = qobject_cast<CQK2CommandPopupMenu*>(menu)) {
        commands->SetParentButton(this);
    }
    setPopupMode(QToolButton::MenuButtonPopup);
    setAutoRaise(true);
    setIcon(icon);
    setText(text);
    connect(this, &QAbstractButton::clicked, this, &CQK2ToolbarMenuButton::OnClicked);
}

CQK2ToolbarMenuButton::CQK2ToolbarMenuButton(unsigned commandId,
                                             const platform::MenuDescription& menu,
                                             platform::CommandRouter* router, const QIcon& icon,
                                             const QString& text, QWidget* parent)
    : CQK2ToolbarMenuButton(commandId, nullptr, icon, text, parent) {
    // The first constructor runs with a null menu because BuildMenu is handed this button, which
    // must be built by then.
    setMenu(platform::BuildMenu(menu, router, this));
}

CQK2ToolbarMenuButton::~CQK2ToolbarMenuButton() = default;

void CQK2ToolbarMenuButton::SetCommandAction(QAction* action) {
    if (m_action != nullptr) {
        // Otherwise changes of the old action would still call FollowAction.
        disconnect(m_action, nullptr, this, nullptr);
    }
    m_action = action;
    if (action != nullptr) {
        connect(action, &QAction::changed, this, &CQK2ToolbarMenuButton::FollowAction);
        // The changed signal tells of later changes, so the present state is taken over here.
        FollowAction();
    }
}

void CQK2ToolbarMenuButton::SetTearOff(unsigned tearOffId, const QString& caption) {
    m_tearOffId = tearOffId;
    if (QMenu* dropDown = menu()) {
        dropDown->setTearOffEnabled(true);
        // The torn-off window takes the menu's title as its caption.
        dropDown->setTitle(caption);
    }
}

void CQK2ToolbarMenuButton::SetToolTipProvider(ToolTipProvider provider) {
    m_toolTipProvider = std::move(provider);
}

bool CQK2ToolbarMenuButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_toolTipProvider) {
        const QString tip = m_toolTipProvider();
        if (!tip.isEmpty()) {
            // Set before QToolButton handles the event, so the tip about to show is already the
            // new one.
            setToolTip(tip);
        }
    }
    return QToolButton::event(event);
}

void CQK2ToolbarMenuButton::mousePressEvent(QMouseEvent* event) {
    // Neither the button nor its arrow reacts while the toolbars are edited.
    if (platform::ToolBarCustomizeMode::IsOn()) {
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void CQK2ToolbarMenuButton::nextCheckState() {}

void CQK2ToolbarMenuButton::OnClicked() {
    // A click from the keyboard does not pass through mousePressEvent, so the mode is tested here
    // as well.
    if (m_action != nullptr && !platform::ToolBarCustomizeMode::IsOn()) {
        m_action->trigger();
    }
}

void CQK2ToolbarMenuButton::FollowAction() {
    if (m_action == nullptr) {
        return;
    }
    setEnabled(m_action->isEnabled());
    if (m_action->isCheckable()) {
        setCheckable(true);
        setChecked(m_action->isChecked());
    }
    // An action without a picture leaves the button the one it has.
    if (!m_action->icon().isNull()) {
        setIcon(m_action->icon());
    }
}
