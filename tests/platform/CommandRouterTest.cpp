/*
 * Exercises command routing with fake targets in place of real windows. The fixture's chain
 * provider hands the router two targets in a fixed order, and a test gives them answers keyed by
 * command id before it routes, posts, triggers or refreshes. A target's update answer sets the
 * enabled, checked and text state, which decides whether a command may run and how its action
 * looks; its command answer records the id. The tests compare those records and the QAction
 * states. The last test lets a handler delete the router in the middle of a call.
 */
#include "platform/Application.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTarget.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using platform::CommandId;
using platform::CommandUI;

struct CommandState {
    bool enabled = true;
    std::optional<int> check;
    std::optional<QString> text;
};

CommandState State(bool enabled, std::optional<int> check = {}, std::optional<QString> text = {}) {
    return {enabled, check, std::move(text)};
}

// Handles the commands it is given, with the given states, and counts calls.
class FakeTarget : public platform::CommandTarget {
public:
    // Both handlers look ids up here, so an id that is missing is unknown to this target for
    // updates and for commands alike.
    std::map<CommandId, CommandState> commands;
    // Ids in call order with repeats kept, so comparing the whole vector also catches a command
    // that ran twice.
    std::vector<CommandId> handled;

    bool OnCommand(CommandId id) override {
        if (commands.count(id) == 0) {
            return false;
        }
        handled.push_back(id);
        return true;
    }
    bool OnUpdateCommand(CommandUI& ui) override {
        const auto found = commands.find(ui.GetId());
        if (found == commands.end()) {
            return false;
        }
        ui.Enable(found->second.enabled);
        if (found->second.check) {
            ui.SetCheck(*found->second.check);
        }
        if (found->second.text) {
            ui.SetText(*found->second.text);
        }
        return true;
    }
};

class CommandRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        router.SetChainProvider([this] {
            return std::vector<platform::CommandTarget*>{&first, &second};
        });
    }

    FakeTarget first;
    FakeTarget second;
    // Declared after the targets its chain points to, so it is destroyed before them.
    platform::CommandRouter router;
};

}  // namespace

TEST_F(CommandRouterTest, TheFirstTargetThatAnswersTakesTheCommand) {
    first.commands[33412] = State(true);
    second.commands[33412] = State(true);
    second.commands[34126] = State(true);
    QSignalSpy routed(&router, &platform::CommandRouter::CommandRouted);

    EXPECT_TRUE(router.RouteCommand(33412));
    EXPECT_TRUE(router.RouteCommand(34126));
    EXPECT_FALSE(router.RouteCommand(57600)) << "no target knows it";

    EXPECT_EQ(first.handled, (std::vector<CommandId>{33412}));
    EXPECT_EQ(second.handled, (std::vector<CommandId>{34126}));
    // The refused 57600 is signalled too, which makes three; the second argument of that third
    // signal carries the false result.
    ASSERT_EQ(routed.count(), 3);
    EXPECT_EQ(routed.at(2).at(1).toBool(), false);
}

TEST_F(CommandRouterTest, DisabledCommandIsNotRoutedEvenWhenTriggeredDirectly) {
    first.commands[100] = State(false);
    // Enabled here on purpose: a router that walked past the first target's answer would show up
    // as a command handled by the second.
    second.commands[100] = State(true);
    EXPECT_FALSE(router.RouteCommand(100));
    EXPECT_TRUE(first.handled.empty());
    EXPECT_TRUE(second.handled.empty()) << "the first answer decides, even a 'disabled'";
}

TEST_F(CommandRouterTest, ActionsFollowTheTargetsAnswers) {
    first.commands[200] = State(true, 1);
    second.commands[201] = State(true, {}, QStringLiteral("Redo Line"));
    QAction* checked = router.CreateAction(200, QStringLiteral("Snap"), &router);
    QAction* renamed = router.CreateAction(201, QStringLiteral("Redo"), &router);
    QAction* orphan = router.CreateAction(202, QStringLiteral("Nobody"), &router);

    router.RefreshActions();
    EXPECT_TRUE(checked->isEnabled());
    EXPECT_TRUE(checked->isChecked());
    EXPECT_EQ(renamed->text(), QStringLiteral("Redo Line"));
    EXPECT_FALSE(orphan->isEnabled()) << "a command nobody answers is disabled";
    EXPECT_EQ(platform::CommandRouter::GetActionCommandId(renamed), 201);

    first.commands[200] = State(false, 0);
    platform::CommandRouter::RefreshAllRouters();
    EXPECT_FALSE(checked->isEnabled());
    EXPECT_FALSE(checked->isChecked());

    renamed->trigger();
    EXPECT_EQ(second.handled, (std::vector<CommandId>{201}));
}

TEST_F(CommandRouterTest, MenuRefreshesItsActionsBeforeItShows) {
    first.commands[300] = State(false);
    QMenu menu;
    menu.addAction(router.CreateAction(300, QStringLiteral("Undo"), &menu));
    router.WatchMenu(&menu);
    // Settles the action as disabled first; without this the enabled state after the popup would
    // prove nothing.
    router.RefreshActions();
    ASSERT_FALSE(menu.actions().front()->isEnabled());

    first.commands[300] = State(true);
    // No refresh is called between the new answer and this line, so the change must come from the
    // watched menu as it is about to show.
    menu.popup(QPoint(10, 10));
    EXPECT_TRUE(menu.actions().front()->isEnabled());
    menu.hide();
}

TEST_F(CommandRouterTest, PostedCommandRunsFromTheEventLoop) {
    first.commands[400] = State(true);
    router.PostCommand(400);
    EXPECT_TRUE(first.handled.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(first.handled, (std::vector<CommandId>{400}));
}

TEST_F(CommandRouterTest, IdleTimeRefreshesActionStates) {
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    platform::Application app(argc, argv);
    first.commands[500] = State(false);
    QAction* action = router.CreateAction(500, QStringLiteral("Save"), &router);
    router.RefreshActions();
    // The answer changes without a refresh call, so the action is found enabled only if the
    // running event loop refreshed it before the 50 ms timer fires.
    first.commands[500] = State(true);

    bool enabledAtIdle = false;
    QTimer::singleShot(50, &app, [&] {
        enabledAtIdle = action->isEnabled();
        app.Quit(0);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(enabledAtIdle);
}

TEST_F(CommandRouterTest, AnActionAddedAgainIsRoutedOnceUnderItsNewId) {
    first.commands[600] = State(true);
    first.commands[601] = State(true);
    QAction* action = router.CreateAction(600, QStringLiteral("Line"), &router);
    // Both ids have an enabled target, so a connection left over from 600 would show as a second
    // entry in `handled`.
    router.AddAction(action, 601);
    action->trigger();
    EXPECT_EQ(first.handled, (std::vector<CommandId>{601}));
}

namespace {

// Deletes its router from inside a handler, as closing a window does.
class ClosingTarget : public platform::CommandTarget {
public:
    platform::CommandRouter* router = nullptr;

    bool OnCommand(CommandId) override {
        // The member is null before the delete runs, so the target keeps no dangling pointer and a
        // repeated call would delete null, which does nothing.
        delete std::exchange(router, nullptr);
        return true;
    }
    bool OnUpdateCommand(CommandUI& ui) override {
        ui.Enable(true);
        if (closeOnUpdate) {
            delete std::exchange(router, nullptr);
        }
        return true;
    }
    bool closeOnUpdate = false;
};

}  // namespace

TEST(CommandRouterLifetime, AHandlerMayDestroyTheRouterThatCalledIt) {
    for (const bool duringRefresh : {false, true}) {
        ClosingTarget target;
        target.router = new platform::CommandRouter;
        // The call goes through a separate copy, because the target's own pointer becomes null
        // while the call is still running.
        platform::CommandRouter* router = target.router;
        router->SetChainProvider(
            [&target] { return std::vector<platform::CommandTarget*>{&target}; });
        // One action goes with the router, one outlives it.
        QObject owner;
        router->CreateAction(700, QStringLiteral("Close"), router);
        router->CreateAction(701, QStringLiteral("Close All"), &owner);
        if (duringRefresh) {
            target.closeOnUpdate = true;
            router->RefreshActions();
        } else {
            EXPECT_TRUE(router->RouteCommand(700));
        }
        // Null shows that the handler really ran and deleted the router, by whichever of the two
        // ways.
        EXPECT_EQ(target.router, nullptr) << duringRefresh;
    }
}
