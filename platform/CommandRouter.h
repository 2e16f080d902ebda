#pragma once

#include "platform/CommandUI.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace platform {

class CommandTarget;

// Carries command ids from actions to a chain of command targets (for the
// main window: active child frame, its view, its document, the main frame,
// the application) and keeps the actions' enabled, checked and text state
// in step with the targets' answers.
class CommandRouter : public QObject {
    Q_OBJECT

public:
    // Returns the targets to ask, first first. It is called for every
    // command, because the active frame, view and document change.
    using ChainProvider = std::function<std::vector<CommandTarget*>()>;

    explicit CommandRouter(QObject* parent = nullptr);
    ~CommandRouter() override;

    void SetChainProvider(ChainProvider provider);
    // The picture of a command id, for the commands whose handler lends
    // them another command's picture (CommandUI::SetImage).
    using IconProvider = std::function<QIcon(CommandId)>;
    void SetIconProvider(IconProvider provider) { m_iconProvider = std::move(provider); }
    std::vector<CommandTarget*> GetChain() const;

    // Asks the chain for the command's state first and routes only an
    // enabled command; true when a target handled it.
    bool RouteCommand(CommandId id);
    // Fills ui from the first target that answers; false (and ui disabled)
    // when none does.
    bool UpdateCommand(CommandUI& ui) const;
    // Routes the command later, from the event loop.
    void PostCommand(CommandId id);

    // A new action carrying id, routed here when triggered.
    QAction* CreateAction(CommandId id, const QString& text, QObject* parent);
    // Routes an existing action's triggers here under id.
    void AddAction(QAction* action, CommandId id);
    // The id an action carries, or 0 when it carries none.
    static CommandId GetActionCommandId(const QAction* action);
    // An action that keeps the picture it was given (one the user chose)
    // over the one its command's state asks for; false gives the state's
    // picture back at the next refresh.
    static void SetKeepsIcon(QAction& action, bool keep);

    // Refreshes every action of this router.
    void RefreshActions();
    void RefreshAction(QAction& action) const;
    // Refreshes a menu's actions each time just before it shows; watching a
    // menu again changes nothing.
    void WatchMenu(QMenu* menu);

    // Refreshes the actions of every live router (idle time).
    static void RefreshAllRouters();

Q_SIGNALS:
    // After a routed command: handled is false when no target took it.
    void CommandRouted(platform::CommandId id, bool handled);

private:
    void OnActionTriggered(QAction* action);

    ChainProvider m_chainProvider;
    IconProvider m_iconProvider;
    QList<QPointer<QAction>> m_actions;
};

}  // namespace platform
