// The main window applies what the running command's context menu offers:
// a parameter to work on, an alternative item, an option of a list.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/MenuDescription.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

using QK2Command::CommandBase;
using QK2Command::CommandParameter;
using QK2Command::ListParameterItem;
using QK2Command::ParameterItemBase;
using QK2Command::PointParameterItem;

const QString kIdentifier = QStringLiteral("Test.ContextMenu");

// Parameters: 0 one point; 1 three points, the third current; 2 a list or a
// point, the list current; 3 a list alone.
class MenuCommand : public CommandBase {
public:
    // StartCommand is given the same identifier in both tests, so the name set here is what leads
    // back to this command.
    MenuCommand() { SetIdentifier(kIdentifier); }

protected:
    void CreateParameters() override {
        Add({Point(1)}, 0);
        Add({Point(2), Point(3), Point(4)}, 2);
        Add({List(5, 0), Point(6)}, 0);
        Add({List(7, 2)}, 0);
    }
    // Asking for more input keeps the command active, which both tests need while they route menu
    // entries to it.
    int Execute(int) override { return QK2Command::kExecuteMoreInput; }

private:
    static std::unique_ptr<ParameterItemBase> Point(int id) {
        auto point = std::make_unique<PointParameterItem>();
        point->SetId(static_cast<std::uint16_t>(id));
        return point;
    }
    static std::unique_ptr<ParameterItemBase> List(int id, int selected) {
        auto list = std::make_unique<ListParameterItem>();
        list->SetId(static_cast<std::uint16_t>(id));
        list->SetOptions({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        list->SetSelectedIndex(selected);
        return list;
    }
    // Elements of a braced list are const, so the items cannot be moved out of it. AddItem gets a
    // bare pointer, and the originals are destroyed when the statement calling Add ends, so those
    // pointers must not be relied on later.
    void Add(std::initializer_list<std::unique_ptr<ParameterItemBase>> items, int current) {
        auto parameter = std::make_unique<CommandParameter>();
        for (const auto& item : items) {
            parameter->AddItem(item.get());
        }
        // Set after the items because the index refers to them: in the second call 2 means
        // Point(4).
        parameter->SetCurrentItem(current);
        AddParameter(parameter);
    }
};

// Casting to a reference throws std::bad_cast when the item is no list, so a wrong pair of indexes
// fails the test instead of reading another type.
const ListParameterItem& ListOf(const CommandBase& command, int parameter, int item) {
    return dynamic_cast<const ListParameterItem&>(*command.GetParameter(parameter)->GetItem(item));
}

class ContextMenuCommandsTest : public apptest::ProgramTest {};

TEST_F(ContextMenuCommandsTest, TheFrameAppliesParametersAlternativesAndOptions) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        ASSERT_NE(manager.AddCachedCommand(std::make_unique<MenuCommand>()), nullptr);
        ASSERT_TRUE(manager.StartCommand(kIdentifier));
        CommandBase& command = *manager.GetActiveCommand();
        platform::CommandRouter& router = *frame.GetCommandRouter();
        // Each call builds a fresh CommandUI and lets the router fill it in, so a check sees the
        // state at that moment and nothing left from an earlier query.
        const auto state = [&router](platform::CommandId id) {
            platform::CommandUI ui(id);
            router.UpdateCommand(ui);
            return ui;
        };

        // Parameter entries.
        EXPECT_TRUE(router.RouteCommand(39223));
        // Parameter ids count from 39222 for index 0, so 39223 selects index 1 and 39226 would be
        // index 4, one past the last.
        EXPECT_EQ(command.GetCurrentParameter(), 1);
        EXPECT_EQ(state(39223).GetCheck(), 1);
        EXPECT_EQ(state(39222).GetCheck(), 0);
        EXPECT_FALSE(state(39226).IsEnabled()) << "the command has four parameters";

        // The first alternative id is the second parameter's first item,
        // the first parameter having only one.
        EXPECT_TRUE(state(39254).IsRadio());
        // Only parameters with more than one item take alternative ids. The second gets 39252 to
        // 39254 and the third 39255 and 39256, so 39254 is the second parameter's index 2, which
        // CreateParameters made current.
        EXPECT_EQ(state(39254).GetCheck(), 1);
        EXPECT_TRUE(router.RouteCommand(39252));
        EXPECT_EQ(command.GetParameter(1)->GetCurrentItemIndex(), 0);
        EXPECT_EQ(command.GetCurrentParameter(), 1);
        EXPECT_EQ(state(39252).GetCheck(), 1);
        EXPECT_EQ(state(39254).GetCheck(), 0);
        EXPECT_TRUE(router.RouteCommand(39256));
        EXPECT_EQ(command.GetParameter(2)->GetCurrentItemIndex(), 1);
        // Choosing an alternative also moves the command to its parameter: 39256 belongs to index
        // 2, while index 1 was current before.
        EXPECT_EQ(command.GetCurrentParameter(), 2);
        EXPECT_FALSE(state(39257).IsEnabled()) << "five alternatives in all";

        // The options are those of the list that stands alone, as the menu
        // numbers them; the list among alternatives keeps its choice.
        EXPECT_EQ(state(39364).GetCheck(), 1);
        // Option ids follow the list index. Index 2 was checked at 39364, so 39363 is index 1, and
        // 39365 would be a fourth option in a list of three.
        EXPECT_TRUE(router.RouteCommand(39363));
        EXPECT_EQ(ListOf(command, 3, 0).GetSelectedIndex(), 1);
        EXPECT_EQ(ListOf(command, 2, 0).GetSelectedIndex(), 0);
        EXPECT_EQ(state(39363).GetCheck(), 1);
        EXPECT_EQ(state(39364).GetCheck(), 0);
        EXPECT_FALSE(state(39365).IsEnabled());

        // Without a command nothing applies.
        manager.CancelAllCommands();
        // Both paths are checked after the cancel: the update leaves the entry disabled, and
        // routing reports that nobody handled it.
        EXPECT_FALSE(state(39222).IsEnabled());
        EXPECT_FALSE(router.RouteCommand(39222));
    });
}

TEST_F(ContextMenuCommandsTest, ThePopupPutsTheEntryUnderTheCursorAndRoutesTheChoice) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        ASSERT_NE(manager.AddCachedCommand(std::make_unique<MenuCommand>()), nullptr);
        ASSERT_TRUE(manager.StartCommand(kIdentifier));

        // The separator takes an index too: "first" is at 2 and "third" at 3, in this description
        // as well as in the popup's actions.
        platform::MenuDescription menu;
        menu.AppendItem(platform::MenuItem::Command(39202, QStringLiteral("repeat")));
        menu.AppendItem(platform::MenuItem::Separator());
        menu.AppendItem(platform::MenuItem::Command(39222, QStringLiteral("first")));
        menu.AppendItem(platform::MenuItem::Command(39224, QStringLiteral("third")));
        const QPoint cursor(400, 300);
        int popupTop = -1;
        int itemTop = -1;
        // The timer has to be set before ShowPopupMenu, which returns only after a choice. It
        // fires inside the popup's event loop, while the locals captured by reference are still
        // alive.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            QAction* third = popup->actions().at(3);
            popupTop = popup->pos().y();
            // Positions are read before the click, because the click closes the popup. The item's
            // top is relative to the popup, so popupTop must be added to compare it with the
            // cursor.
            itemTop = popup->actionGeometry(popup->actions().at(2)).top();
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                              popup->actionGeometry(third).center());
        });
        // The last argument picks the entry to lie under the cursor, here index 2, "first". The
        // click goes to another entry, "third", so the returned id shows the choice and not the
        // preset entry.
        EXPECT_EQ(frame.ShowPopupMenu(menu, nullptr, cursor, 2), 39224u);
        EXPECT_EQ(popupTop + itemTop, cursor.y());
        // The choice is routed as well as returned: 39224 is two above 39222, hence parameter
        // index 2.
        EXPECT_EQ(manager.GetActiveCommand()->GetCurrentParameter(), 2);
    });
}

}  // namespace
