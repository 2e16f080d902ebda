#include "panels/CCommandToolbarMenuButton.h"

#include "commands/framework/CommandManager.h"
#include "platform/LoadResString.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QRegularExpression>

namespace {

// The second line of a command's string, without a "(&X)" mnemonic.
QString ToolTipOf(int commandId, const QString& fallback) {
    const QString text =
        commandId > 0 ? LoadResString(static_cast<unsigned>(commandId)) : QString();
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    if (feed < 0) {
        return fallback;
    }
    QString tip = text.mid(feed + 1);
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    tip.remove(mnemonic);
    return tip;
}

}  // namespace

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
    const QString name = m_manager != nullptr && commandId > 0
                             ? m_manager->GetCommandDisplayName(static_cast<unsigned>(commandId))
                             : QString();
    setText(name);
    const QString icon = QStringLiteral(":/icons/%1.svg").arg(commandId);
    setIcon(!name.isEmpty() && QFileInfo::exists(icon) ? QIcon(icon) : QIcon());
    setToolTip(name.isEmpty() ? QString() : ToolTipOf(commandId, name));
}

bool CCommandToolbarMenuButton::event(QEvent* event) {
    const bool handled = CQK2ToolbarMenuButton::event(event);
    // A toolbar rebuilt from the saved state shows the group's command
    // again.
    if (event->type() == QEvent::ParentChange && m_provider) {
        SetCommand(m_provider(GetGroupId()));
    }
    return handled;
}
