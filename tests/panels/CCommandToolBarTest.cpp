/*
 * Checks a toolbar whose set of buttons depends on an item type and on a flag that permits
 * modifiers. The helpers read the toolbar back through the command ids its actions carry, so the
 * tests compare ids instead of pictures. Owner stands in for the surrounding bar: it records the
 * ids that clicks deliver, decides what is enabled and can call back into the toolbar in the
 * middle of a click. SetItemType may replace the actions, so the tests look a button up again
 * after it instead of keeping a pointer.
 */
#include "panels/CCommandToolBar.h"

#include "commands/framework/ParameterItemBase.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTarget.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <set>
#include <vector>

using namespace QK2Command;

namespace {

// The toolbar's buttons in order: command ids, 0 for a separator.
std::vector<int> Buttons(const CCommandToolBar& toolbar) {
    std::vector<int> ids;
    for (const QAction* action : toolbar.actions()) {
        // Separators go in as 0, so a comparison also fails when a group is divided in the wrong
        // place.
        ids.push_back(action->isSeparator() ? 0
                                            : platform::CommandRouter::GetActionCommandId(action));
    }
    return ids;
}

// Returns null when no action carries the id, which the tests use to show that a button is gone.
QAction* ButtonOf(const CCommandToolBar& toolbar, int id) {
    for (QAction* action : toolbar.actions()) {
        if (platform::CommandRouter::GetActionCommandId(action) == id) {
            return action;
        }
    }
    return nullptr;
}

// The command bar's side: handles every button but those it disables.
class Owner : public platform::CommandTarget {
public:
    bool OnCommand(platform::CommandId id) override {
        commands.push_back(id);
        // The id is recorded before the callback runs, so it is kept even when the callback
        // rebuilds the toolbar.
        if (onCommand) {
            onCommand(id);
        }
        return true;
    }
    bool OnUpdateCommand(platform::CommandUI& ui) override {
        ui.Enable(disabled.count(ui.GetId()) == 0);
        return true;
    }
    std::vector<int> commands;
    std::set<int> disabled;
    std::function<void(int)> onCommand;
};

class CommandToolBarTest : public EnglishLanguageSuite {};

}  // namespace

TEST_F(CommandToolBarTest, TheButtonsFollowTheItemTypeAndItsModifierPermission) {
    const std::vector<int> fixed = {37101, 0, 37102, 37103};
    struct Case {
        int type;
        bool modifiers;
        std::vector<int> extra;
    };
    // The extras stand between the fixed buttons and the options button. For kItemPointArray with
    // modifiers the whole list is 37101, 0, 37102, 37103, 0, 37104, 37158, 37159, 0, 37105.
    const Case cases[] = {
        {kItemNone, false, {}},
        {kItemLength, false, {}},
        {kItemLength, true, {0, 37152, 37153}},
        {kItemAngle, true, {0, 37154, 37155, 37156, 37157}},
        {kItemPoint, false, {}},
        {kItemPoint, true, {0, 37158, 37159}},
        {kItemPointArray, false, {0, 37104}},
        {kItemPointArray, true, {0, 37104, 37158, 37159}},
        {kItemFeatureGroup, false, {0, 34133}},
        {kItemFeature, true, {}},
    };
    for (const Case& c : cases) {
        // A new toolbar for each case keeps the result independent of the type set before it.
        CCommandToolBar toolbar;
        EXPECT_TRUE(toolbar.SetItemType(c.type, c.modifiers));
        std::vector<int> expected = fixed;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        expected.insert(expected.end(), {0, 37105});
        EXPECT_EQ(Buttons(toolbar), expected) << "type " << c.type << " modifiers " << c.modifiers;
    }

    // The same type with another permission rebuilds the buttons too.
    CCommandToolBar toolbar;
    toolbar.SetItemType(kItemAngle, true);
    toolbar.SetItemType(kItemAngle, false);
    // 37157 belongs to the angle modifiers, so its presence tells which permission the buttons
    // were last built for.
    EXPECT_EQ(ButtonOf(toolbar, 37157), nullptr);
    toolbar.SetItemType(kItemAngle, true);
    EXPECT_NE(ButtonOf(toolbar, 37157), nullptr);
    toolbar.SetItemType(kItemNone, false);
    EXPECT_EQ(ButtonOf(toolbar, 37157), nullptr);
}

TEST_F(CommandToolBarTest, ButtonsHavePicturesTipsAndTheOptionsButtonItsLabel) {
    CCommandToolBar toolbar;
    // Together these four types bring up every extra button listed in the test above.
    for (const auto& [type, modifiers] : {std::pair{kItemLength, true},
                                          {kItemAngle, true},
                                          {kItemPointArray, true},
                                          {kItemFeatureGroup, false}}) {
        toolbar.SetItemType(type, modifiers);
        for (const QAction* action : toolbar.actions()) {
            if (action->isSeparator()) {
                continue;
            }
            const int id = platform::CommandRouter::GetActionCommandId(action);
            EXPECT_FALSE(action->icon().isNull()) << id;
            EXPECT_FALSE(action->toolTip().isEmpty()) << id;
            EXPECT_FALSE(action->toolTip().contains(QLatin1Char('\n'))) << id << ": the tip only";
        }
    }
    QAction* options = ButtonOf(toolbar, 37105);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->text(), QStringLiteral("Input Options"));
    const auto* button = qobject_cast<QToolButton*>(toolbar.widgetForAction(options));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(ButtonOf(toolbar, 37101)->text(), QString()) << "the others show pictures only";
}

TEST_F(CommandToolBarTest, ClicksGoToTheOwnerThatAlsoDecidesWhatIsEnabled) {
    QWidget bar;
    auto* layout = new QVBoxLayout(&bar);
    auto* toolbar = new CCommandToolBar(&bar);
    layout->addWidget(toolbar);
    Owner owner;
    // Set before SetOwner, so the owner gives the right answer from the first time it is asked.
    owner.disabled = {37103};
    toolbar->SetOwner(&owner);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_FALSE(ButtonOf(*toolbar, 37103)->isEnabled());
    EXPECT_TRUE(ButtonOf(*toolbar, 37101)->isEnabled());

    // Ending the command (37101) empties the bar, which rebuilds the
    // toolbar inside the click.
    toolbar->SetItemType(kItemLength, true);
    owner.onCommand = [toolbar](int id) {
        if (id == 37101) {
            toolbar->SetItemType(kItemNone, false);
        }
    };
    // 37152 is recorded, 37101 is recorded and then rebuilds the toolbar, and 37103 is disabled,
    // which leaves two ids. Each widget is looked up just before its click because the rebuild may
    // replace it.
    QTest::mouseClick(toolbar->widgetForAction(ButtonOf(*toolbar, 37152)), Qt::LeftButton);
    QTest::mouseClick(toolbar->widgetForAction(ButtonOf(*toolbar, 37101)), Qt::LeftButton);
    QTest::mouseClick(toolbar->widgetForAction(ButtonOf(*toolbar, 37103)), Qt::LeftButton);
    EXPECT_EQ(owner.commands, (std::vector<int>{37152, 37101}))
        << "a disabled button sends nothing";
    EXPECT_EQ(ButtonOf(*toolbar, 37152), nullptr);

    toolbar->SetOwner(nullptr);
    EXPECT_FALSE(ButtonOf(*toolbar, 37101)->isEnabled()) << "without an owner nothing works";
}

TEST_F(CommandToolBarTest, AClickBringsTheFocusIntoTheBar) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* elsewhere = new QLineEdit(&window);
    auto* bar = new QWidget(&window);
    // A plain QWidget has the policy NoFocus by default; StrongFocus lets this one take the focus
    // by a click.
    bar->setFocusPolicy(Qt::StrongFocus);
    auto* toolbar = new CCommandToolBar(bar);
    layout->addWidget(elsewhere);
    layout->addWidget(bar);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus starts in the line edit, so the last check can pass only if the click moved it.
    elsewhere->setFocus();
    ASSERT_TRUE(elsewhere->hasFocus());
    QTest::mouseClick(toolbar->widgetForAction(ButtonOf(*toolbar, 37105)), Qt::LeftButton);
    EXPECT_TRUE(bar->hasFocus());
}
