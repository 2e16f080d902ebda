#include "platform/CommandRouter.h"

#include "platform/CommandTarget.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace platform {

namespace {

constexpr char kCommandIdProperty[] = "kestradCommandId";
constexpr char kImageIdProperty[] = "kestradImageId";
constexpr char kKeepsIconProperty[] = "kestradKeepsIcon";
constexpr char kWatchingRouterProperty[] = "kestradWatchingRouter";

std::vector<CommandRouter*>& LiveRouters() {
    static std::vector<CommandRouter*> routers;
    return routers;
}

}  // namespace

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {
    LiveRouters().push_back(this);
}

CommandRouter::~CommandRouter() {
    auto& routers = LiveRouters();
    routers.erase(std::remove(routers.begin(), routers.end(), this), routers.end());
}

void CommandRouter::SetChainProvider(ChainProvider provider) {
    m_chainProvider = std::move(provider);
}

std::vector<CommandTarget*> CommandRouter::GetChain() const {
    return m_chainProvider ? m_chainProvider() : std::vector<CommandTarget*>{};
}

bool CommandRouter::RouteCommand(CommandId id) {
    // A shortcut or a stale toolbar must not run a command its handler has
    // disabled since the last refresh.
    CommandUI ui(id);
    bool handled = false;
    // A handler may destroy this router (closing its window).
    const QPointer<CommandRouter> alive(this);
    if (UpdateCommand(ui) && ui.IsEnabled() && alive) {
        for (CommandTarget* target : GetChain()) {
            if (target != nullptr && target->OnCommand(id)) {
                handled = true;
                break;
            }
        }
    }
    if (alive) {
        Q_EMIT CommandRouted(id, handled);
    }
    return handled;
}

bool CommandRouter::UpdateCommand(CommandUI& ui) const {
    for (CommandTarget* target : GetChain()) {
        if (target != nullptr && target->OnUpdateCommand(ui)) {
            return true;
        }
    }
    ui.Enable(false);
    return false;
}

void CommandRouter::PostCommand(CommandId id) {
    QMetaObject::invokeMethod(
        this, [this, id] { RouteCommand(id); }, Qt::QueuedConnection);
}

QAction* CommandRouter::CreateAction(CommandId id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    AddAction(action, id);
    return action;
}

void CommandRouter::AddAction(QAction* action, CommandId id) {
    action->setProperty(kCommandIdProperty, QVariant::fromValue<uint>(id));
    m_actions.removeAll(nullptr);
    // A second connection would route every trigger twice.
    if (m_actions.contains(action)) {
        return;
    }
    m_actions.append(action);
    connect(action, &QAction::triggered, this, [this, action] { OnActionTriggered(action); });
}

CommandId CommandRouter::GetActionCommandId(const QAction* action) {
    if (action == nullptr) {
        return 0;
    }
    return static_cast<CommandId>(action->property(kCommandIdProperty).toUInt());
}

void CommandRouter::SetKeepsIcon(QAction& action, bool keep) {
    action.setProperty(kKeepsIconProperty, keep ? QVariant(true) : QVariant());
    action.setProperty(kImageIdProperty, QVariant());
}

void CommandRouter::RefreshActions() {
    m_actions.removeAll(nullptr);
    // A handler may add actions while we refresh: walk a copy.
    const QList<QPointer<QAction>> actions = m_actions;
    const QPointer<CommandRouter> alive(this);
    for (const QPointer<QAction>& action : actions) {
        if (!alive) {
            return;
        }
        if (action != nullptr) {
            RefreshAction(*action);
        }
    }
}

void CommandRouter::RefreshAction(QAction& action) const {
    const CommandId id = GetActionCommandId(&action);
    if (id == 0) {
        return;
    }
    CommandUI ui(id);
    // The action may go with a window that a handler closes.
    const QPointer<QAction> alive(&action);
    UpdateCommand(ui);
    if (!alive) {
        return;
    }
    ui.ApplyTo(action);
    if (ui.GetImage().has_value() && m_iconProvider &&
        !action.property(kKeepsIconProperty).toBool()) {
        // Only a change repaints the button.
        const CommandId image = *ui.GetImage();
        if (action.property(kImageIdProperty).toUInt() != image) {
            action.setProperty(kImageIdProperty, QVariant::fromValue<uint>(image));
            action.setIcon(m_iconProvider(image));
        }
    }
}

void CommandRouter::WatchMenu(QMenu* menu) {
    // A menu rebuilt from a description is watched once, not once a build.
    if (menu->property(kWatchingRouterProperty).value<QObject*>() == this) {
        return;
    }
    menu->setProperty(kWatchingRouterProperty, QVariant::fromValue<QObject*>(this));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->menu() == nullptr) {
                RefreshAction(*action);
            }
        }
    });
}

void CommandRouter::RefreshAllRouters() {
    // A refresh may destroy a router (a handler closing a window): copy first.
    const std::vector<CommandRouter*> routers = LiveRouters();
    for (CommandRouter* router : routers) {
        const auto& live = LiveRouters();
        if (std::find(live.begin(), live.end(), router) != live.end()) {
            router->RefreshActions();
        }
    }
}

void CommandRouter::OnActionTriggered(QAction* action) {
    const CommandId id = GetActionCommandId(action);
    if (id == 0) {
        return;
    }
    const QPointer<QAction> alive(action);
    const QPointer<CommandRouter> self(this);
    RouteCommand(id);
    // Qt toggled a checkable action's mark on the trigger; the handler's
    // answer decides it, even when the command left its state as it was.
    if (alive && self) {
        RefreshAction(*alive);
    }
}

}  // namespace platform
