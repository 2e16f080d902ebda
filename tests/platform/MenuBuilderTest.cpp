/*
 * Checks three things: editing a menu description by position and by command id, building a QMenu
 * from such a description, and placing a popup relative to the cursor. In the build test a
 * description with a nested radio submenu goes through BuildMenu, and the resulting actions talk
 * to a CommandRouter. The router asks its chain provider for targets, here a single one that
 * records what reaches it. Updates run when a menu emits aboutToShow, commands when an action is
 * triggered.
 */
#include "platform/CommandRouter.h"
#include "platform/CommandTarget.h"
#include "platform/MenuBuilder.h"
#include "platform/MenuDescription.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using platform::CommandId;
using platform::MenuDescription;
using platform::MenuItem;

// The two flags are independent: true with false gives a plain check mark, false with true an
// unselected radio choice.
MenuItem Checked(unsigned id, const char* text, bool checked, bool radio) {
    MenuItem item = MenuItem::Command(id, QString::fromLatin1(text));
    item.checked = checked;
    item.radio = radio;
    return item;
}

TEST(MenuDescription, EditsByPositionAndFindsCommandsInSubmenus) {
    MenuDescription inner;
    inner.AppendItem(MenuItem::Command(7, QStringLiteral("seven, inner")));
    MenuDescription menu;
    menu.AppendItem(MenuItem::Command(1, QStringLiteral("one")));
    menu.AppendItem(MenuItem::Submenu(QStringLiteral("sub"), inner));
    menu.AppendItem(MenuItem::Separator());
    menu.AppendItem(MenuItem::Command(7, QStringLiteral("seven, outer")));
    // Positions beyond the end, and negative ones, append.
    menu.InsertItem(99, MenuItem::Command(9, QStringLiteral("nine")));
    // This insertion shifts the rest down by one, so the order is now two, one, sub, separator,
    // seven outer, nine at positions 0 to 5. The positions below rely on it.
    menu.InsertItem(0, MenuItem::Command(2, QStringLiteral("two")));

    ASSERT_EQ(menu.GetItemCount(), 6);
    EXPECT_EQ(menu.GetItemId(0), 2u);
    EXPECT_EQ(menu.GetItemId(5), 9u);
    // Submenus and separators carry no id; neither does a position outside.
    EXPECT_EQ(menu.GetItemId(2), 0u);
    EXPECT_EQ(menu.GetItemId(3), 0u);
    EXPECT_EQ(menu.GetItemId(6), 0u);
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
    EXPECT_NE(menu.GetSubMenu(2), nullptr);
    EXPECT_THROW(menu.GetItem(6), std::out_of_range);
    EXPECT_THROW(menu.GetItem(-1), std::out_of_range);
    // The search by position covers the top level only, so it reports the outer seven at 4
    // although the submenu at 2 holds a 7 too.
    EXPECT_EQ(menu.FindCommandPosition(7), 4);

    // By command, a submenu before the id's own place is searched first.
    ASSERT_NE(menu.FindCommand(7), nullptr);
    EXPECT_EQ(menu.FindCommand(7)->text, QStringLiteral("seven, inner"));
    // Each call removes one match. The first takes the inner seven and leaves the top level at 6
    // items, the second takes the outer one and leaves 5, the third finds nothing.
    EXPECT_TRUE(menu.RemoveCommand(7));
    EXPECT_TRUE(menu.GetSubMenu(2)->IsEmpty());
    EXPECT_EQ(menu.GetItemCount(), 6);
    EXPECT_TRUE(menu.RemoveCommand(7));
    EXPECT_EQ(menu.GetItemCount(), 5);
    EXPECT_FALSE(menu.RemoveCommand(7));
    // With 5 items left, 5 is just past the end: removal returns false there, where GetItem
    // throws.
    EXPECT_FALSE(menu.RemoveItemAt(5));
    EXPECT_TRUE(menu.RemoveItemAt(0));
    EXPECT_EQ(menu.GetItemId(0), 1u);
}

// Takes the commands it is given, enabled, and the check it is told.
class Target : public platform::CommandTarget {
public:
    std::set<CommandId> handles;
    std::set<CommandId> checks;
    std::vector<CommandId> routed;

    // Logs handled ids in order of arrival; false means the command was not taken, and nothing is
    // logged.
    bool OnCommand(CommandId id) override {
        if (handles.count(id) == 0) {
            return false;
        }
        routed.push_back(id);
        return true;
    }
    // Leaves the item untouched for ids outside handles. It sets checks but never clears one.
    bool OnUpdateCommand(platform::CommandUI& ui) override {
        if (handles.count(ui.GetId()) == 0) {
            return false;
        }
        ui.Enable(true);
        if (checks.count(ui.GetId()) != 0) {
            ui.SetCheck(1);
        }
        return true;
    }
};

TEST(MenuBuilder, BuildsTheDescriptionWithRoutedActions) {
    MenuDescription choices;
    choices.AppendItem(Checked(21, "first", false, true));
    choices.AppendItem(Checked(22, "second", true, true));
    MenuDescription description;
    description.AppendItem(Checked(11, "plain", false, false));
    description.AppendItem(MenuItem::Separator());
    description.AppendItem(MenuItem::Submenu(QStringLiteral("choose"), choices));
    description.AppendItem(Checked(12, "marked", true, false));

    Target target;
    // Id 12 is left out and 21 is checked although the description marks 22, so both the disabling
    // and the moved mark become visible.
    target.handles = {11, 21, 22};
    target.checks = {21};
    platform::CommandRouter router;
    // The lambda holds a reference to target, which is declared before the router and so outlives
    // it.
    router.SetChainProvider([&target] { return std::vector<platform::CommandTarget*>{&target}; });
    const std::unique_ptr<QMenu> menu(platform::BuildMenu(description, &router, nullptr));

    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(platform::CommandRouter::GetActionCommandId(actions[0]), 11);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("plain"));
    EXPECT_FALSE(actions[0]->isCheckable());
    EXPECT_TRUE(actions[1]->isSeparator());
    ASSERT_NE(actions[2]->menu(), nullptr);
    EXPECT_EQ(actions[2]->text(), QStringLiteral("choose"));
    EXPECT_TRUE(actions[3]->isChecked());

    const QList<QAction*> radios = actions[2]->menu()->actions();
    ASSERT_EQ(radios.size(), 2);
    // Checked first because two null groups would compare equal on the next line.
    ASSERT_NE(radios[0]->actionGroup(), nullptr);
    EXPECT_EQ(radios[0]->actionGroup(), radios[1]->actionGroup());
    EXPECT_FALSE(radios[0]->isChecked());
    EXPECT_TRUE(radios[1]->isChecked());

    // Before it shows, the targets have their say: what none handles is
    // disabled, and a handler's check moves the radio mark.
    QMetaObject::invokeMethod(menu.get(), "aboutToShow");
    // A submenu is a QMenu with a signal of its own, so its radio items need this second call.
    QMetaObject::invokeMethod(actions[2]->menu(), "aboutToShow");
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_TRUE(radios[0]->isChecked());
    EXPECT_FALSE(radios[1]->isChecked());

    radios[1]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(target.routed, (std::vector<CommandId>{22, 11}));
}

TEST(MenuBuilder, PlacesThePopupWithTheItemUnderTheCursorAboveTheWorkAreaBottom) {
    const QRect workArea(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QPoint cursor;
        int itemTop;
        int height;
        QPoint expected;
    };
    const Case cases[] = {
        {"room below", {300, 400}, 60, 200, {300, 340}},
        {"ends one row above the bottom", {300, 659}, 60, 200, {300, 599}},
        {"reaches the bottom exactly", {300, 660}, 60, 200, {300, 600}},
        {"would pass the bottom", {300, 790}, 60, 200, {300, 600}},
        {"first item", {10, 20}, 0, 100, {10, 20}},
    };
    // The popup's top is the cursor's y less itemTop, held to the area's bottom less the height.
    // For y 790 that is 730, cut to 800 - 200 = 600; for y 659 it is 599 and stays.
    for (const Case& c : cases) {
        EXPECT_EQ(platform::PlacePopupAtItem(c.cursor, c.itemTop, c.height, workArea), c.expected)
            << c.name;
    }
}

}  // namespace
