/*
 * Shows one command of a tool group on a menu button. SetCommand derives text, icon and tooltip
 * from the command id, and event() asks the provider for that id again when the button's parent
 * changes.
 */
#include "panels/CCommandToolbarMenuButton.h"

#include "commands/framework/CommandManager.h"
#include "platform/LoadResString.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

CCommandToolbarMenuButton::CCommandToolbarMenuButton(unsigned groupId,
                                                     const CommandManager* manager, QMenu* menu,
                                                     QWidget* parent)
    : CQK2ToolbarMenuButton(groupId, menu, QIcon(), QString(), parent), m_manager(manager) {
    setObjectName(QStringLiteral("ToolGroup%1").arg(groupId));
}

CCommandToolbarMenuButton::~CCommandToolbarMenuButton() = default;

void CCommandToolbarMenuButton::SetGroupCommandProvider(GroupCommandProvider provider) {
    m_provider = std::move(provider);
}

void CCommandToolbarMenuButton::SetCommand(int commandId) {
    m_commandId = commandId;
    // Without a manager, or for an id of 0 or less, the name stays empty, which also blanks the
    // icon and the tooltip below.
    const QString name = m_manager != nullptr && commandId > 0
                             ? m_manager->GetCommandDisplayName(static_cast<unsigned>(commandId))
                             : QString();
    setText(name);
    const QString icon = QStringLiteral(":/icons/%1.svg").arg(commandId);
    setIcon(!name.isEmpty() && QFileInfo::exists(icon) ? QIcon(icon) : QIcon());
    const QString tip =
        commandId > 0 ? LoadCommandToolTip(static_cast<unsigned>(commandId)) : QString();
    // A named command without a tooltip text falls back to its name.
    setToolTip(name.isEmpty() ? QString() : tip.isEmpty() ? name : tip);
}

bool CCommandToolbarMenuButton::event(QEvent* event) {
    // The base class handles the event first, and its result is returned whether or not the
    // command is refreshed.
    const bool handled = CQK2ToolbarMenuButton::event(event);
    // A toolbar rebuilt from the saved state shows the group's command
    // again.
    if (event->type() == QEvent::ParentChange && m_provider) {
        SetCommand(m_provider(GetGroupId()));
    }
    return handled;
}
