// The main toolbar's drop-down menu buttons, tearing drop-downs off, the
// toolbar list, the rules every popup goes through before it shows, the
// commands that show panels and toolbars, and the user toolbars' pictures.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "controls/CQK2ToolbarCustomizeDialog.h"
#include "controls/CQK2ToolbarMenuButton.h"
#include "panels/CCommandBar.h"
#include "panels/CCommandToolbarMenuButton.h"
#include "panels/CDrawComponentBar.h"
#include "panels/CDrawingBar.h"
#include "panels/CLayerBar.h"
#include "panels/CSkyViewBar.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "properties/CPropertyBar.h"
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Checks the menus, toolbars and panels of the running main window against fixed tables of command
// ids. The helpers find menu entries and buttons by id; the tests then trigger or click them, or
// pass a menu to OnShowPopupMenu, which adjusts it and says whether it may show. Results are read
// from the options, the visibility of bars and the command states. Two further fixtures prepare
// state outside the program, machine registry values and a picture file, before it starts, and
// clean up afterwards.
class MainFrameDropDowns : public apptest::ProgramTest {};

// The ids of a menu's visible entries in order, 0 for a separator.
std::vector<unsigned> EntryIds(const QMenu& menu) {
    std::vector<unsigned> ids;
    for (const QAction* action : menu.actions()) {
        // Hidden entries are left out, so the list matches what a user would see in the open menu.
        if (action->isVisible()) {
            ids.push_back(
                action->isSeparator() ? 0u : platform::CommandRouter::GetActionCommandId(action));
        }
    }
    return ids;
}

// Returns the first entry with the id, or null. Unlike EntryIds it also finds hidden entries, so a
// null result means that the entry is really gone from the menu.
QAction* FindEntry(const QMenu& menu, unsigned id) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && platform::CommandRouter::GetActionCommandId(action) == id) {
            return action;
        }
    }
    return nullptr;
}

// The button of id on a toolbar; null when the toolbar has none.
template <class Button>
Button* FindButton(const QToolBar& bar, unsigned id) {
    for (QAction* action : bar.actions()) {
        if (platform::CommandRouter::GetActionCommandId(action) == id) {
            // Custom buttons sit on a toolbar through a QWidgetAction, so a plain action with the
            // same id is passed over. The cast gives null when the widget there is of another
            // class than Button.
            if (auto* holder = qobject_cast<QWidgetAction*>(action)) {
                return qobject_cast<Button*>(bar.widgetForAction(holder));
            }
        }
    }
    return nullptr;
}

using apptest::StateOf;

// Counts from 0 along the menu bar; the tests use 6 for View and 9 for Help. The index must name
// an existing entry, since the result is used without a check.
QMenu* TopMenu(CMainFrame& frame, int index) {
    return frame.menuBar()->actions().value(index)->menu();
}

// What the drop-down entries switch.
auto ModesOf(const SystemEnvironment& options) {
    // make_tuple copies the values, so two results can be compared to see whether a command
    // changed one of these six settings.
    return std::make_tuple(options.GetSnapEnabled(), options.GetSnapType(),
                           options.GetSnapAngularEnabled(), options.GetSelectionShapeMode(),
                           options.GetSelectionPartMode(), options.GetSelectionSideMode());
}

using apptest::DocumentCount;

// Looks the menu up by its object name; null when the frame has no such child.
QMenu* ToolBarListMenu(CMainFrame& frame) {
    return frame.findChild<QMenu*>(QStringLiteral("ToolBarListMenu"));
}

}  // namespace

TEST_F(MainFrameDropDowns, TheMainToolbarsMenuButtonsOfferTheirMenusAndRunTheirOwnCommand) {
    // Each row holds the button's command, the string resource of its text and the entries of its
    // menu in order, with 0 for a separator as EntryIds reports it.
    const struct {
        unsigned id;
        unsigned text;
        std::vector<unsigned> entries;
    } buttons[] = {
        {34126, 10310, {34127, 34128, 34129, 34130, 0, 34136, 34137, 0, 34138, 34139}},
        {34131, 10311, {34131, 34132}},
        {34639, 10312, {34639, 34638, 34669, 34670}},
        {34649, 10272, {34649, 0,     34656, 34652, 34654, 34651, 34653, 34655, 34650, 34659, 34658,
                        34657, 34666, 34667, 34668, 0,     34660, 34661, 0,     34662, 34663}},
        {57600, 10309, {57600, 33203}},
    };
    apptest::RunProgram([&buttons](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        platform::CommandRouter& router = *frame.GetCommandRouter();
        CommandManager& manager = *app.GetCommandManager();
        // One snap kind on, so that all kinds and none both change something.
        app.SetSnapType(0x0001);
        // The option was set directly, so the actions are brought in line with it before their
        // state is looked at.
        router.RefreshActions();
        for (const auto& expected : buttons) {
            SCOPED_TRACE(expected.id);
            auto* button = FindButton<CQK2ToolbarMenuButton>(*frame.GetMainToolBar(), expected.id);
            ASSERT_NE(button, nullptr);
            // Tool groups are found by the same search, so the class is checked as well to tell
            // the two kinds of button apart.
            EXPECT_EQ(qobject_cast<CCommandToolbarMenuButton*>(button), nullptr) << "no tool group";
            EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
            EXPECT_EQ(button->text(), LoadResString(expected.text));
            EXPECT_FALSE(button->icon().isNull());
            ASSERT_NE(button->menu(), nullptr);
            EXPECT_EQ(EntryIds(*button->menu()), expected.entries);

            // Every entry works with a drawing open: it acts, or says that it
            // is not there yet; none is disabled for want of a handler.
            for (QAction* entry : button->menu()->actions()) {
                const unsigned id = platform::CommandRouter::GetActionCommandId(entry);
                if (entry->isSeparator() || id == 57600 || id == 33203) {
                    continue;  // a new drawing, and the template's file dialog
                }
                SCOPED_TRACE(id);
                EXPECT_FALSE(entry->text().isEmpty());
                // The entry triggered before may have changed what this one depends on, so its
                // state is refreshed just before it is read.
                router.RefreshAction(*entry);
                if (id == 34663) {
                    // The step is set while angular snapping is on.
                    EXPECT_EQ(entry->isEnabled(),
                              app.GetSystemEnvironment()->GetSnapAngularEnabled());
                    continue;
                }
                ASSERT_TRUE(entry->isEnabled());
                platform::MessageBoxRecorder boxes;
                // A copy, not a reference: it has to keep the old values while the entry changes
                // the options, both for the comparison and for putting them back.
                const SystemEnvironment before = *app.GetSystemEnvironment();
                // An entry may open a dialog (the grid setting): it is cancelled.
                bool dialogShown = false;
                QTimer closer;
                // trigger() does not return while a modal dialog is open. The timer goes on firing
                // inside the dialog's own event loop and rejects it; without it the test would
                // wait for ever.
                QObject::connect(&closer, &QTimer::timeout, [&] {
                    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                        dialogShown = true;
                        dialog->reject();
                    }
                });
                closer.start(10);
                entry->trigger();
                closer.stop();
                router.RefreshAction(*entry);
                // A mode already chosen stays chosen, with its mark.
                const bool acted = dialogShown || !boxes.boxes.isEmpty() ||
                                   !manager.GetActiveCommandIdentifier().isEmpty() ||
                                   ModesOf(*app.GetSystemEnvironment()) != ModesOf(before) ||
                                   entry->isChecked();
                // One sign of five is enough: a dialog, a message box, a running command, a
                // changed mode or a check mark. The mark covers an entry whose mode was in use
                // already and which therefore changes nothing.
                EXPECT_TRUE(acted);
                // Ends a command the entry may have started. Left running, it would count as a
                // sign of life for the next entry.
                manager.CancelAllCommands();
                // Back as it was, for the next entry.
                app.ApplySystemEnvironment(before);
            }
        }

        // A click on the button runs its own command and shows its state.
        auto* snap = FindButton<CQK2ToolbarMenuButton>(*frame.GetMainToolBar(), 34649);
        const bool snapOn = app.GetSystemEnvironment()->GetSnapEnabled();
        router.RefreshActions();
        EXPECT_TRUE(snap->isCheckable());
        EXPECT_EQ(snap->isChecked(), snapOn);
        // The click changes the option at once, but the button's mark is compared only after the
        // actions have been refreshed.
        snap->click();
        EXPECT_EQ(app.GetSystemEnvironment()->GetSnapEnabled(), !snapOn);
        router.RefreshActions();
        EXPECT_EQ(snap->isChecked(), !snapOn);

        auto* fileNew = FindButton<CQK2ToolbarMenuButton>(*frame.GetMainToolBar(), 57600);
        const int documents = DocumentCount(app);
        // Four pixels from the left edge lies on the button's body, away from the arrow, so the
        // click runs the command instead of opening the menu. One more document must be open
        // afterwards.
        QTest::mouseClick(fileNew, Qt::LeftButton, {}, QPoint(4, fileNew->height() / 2));
        EXPECT_EQ(DocumentCount(app), documents + 1);

        // While the toolbars are customised neither the button nor its arrow reacts.
        ASSERT_TRUE(router.RouteCommand(34664));
        auto* dialog = frame.findChild<CQK2ToolbarCustomizeDialog*>();
        ASSERT_NE(dialog, nullptr);
        // The button is looked up again now that customising has begun, so the test does not rely
        // on the pointer from before.
        snap = FindButton<CQK2ToolbarMenuButton>(*frame.GetMainToolBar(), 34649);
        snap->click();
        EXPECT_EQ(app.GetSystemEnvironment()->GetSnapEnabled(), !snapOn);
        // Three pixels from the right edge hits the arrow, which would normally open the menu.
        QTest::mouseClick(snap, Qt::LeftButton, {}, QPoint(snap->width() - 3, snap->height() / 2));
        EXPECT_FALSE(snap->menu()->isVisible());
        dialog->close();
        // Snapping still has the value !snapOn from the first click, because the click during
        // customising did nothing. This click therefore brings back snapOn.
        snap->click();
        EXPECT_EQ(app.GetSystemEnvironment()->GetSnapEnabled(), snapOn);
    });
}

TEST_F(MainFrameDropDowns, TheSelectButtonsTipNamesTheSelectionShapeInUse) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* select = FindButton<CQK2ToolbarMenuButton>(*frame.GetMainToolBar(), 34126);
        ASSERT_NE(select, nullptr);
        // Sends the event Qt uses to ask for a tip and reads the text afterwards, so a button that
        // makes up its tip only on that request is tested as well.
        const auto tipShown = [select] {
            const QPoint at(2, 2);
            QHelpEvent help(QEvent::ToolTip, at, select->mapToGlobal(at));
            QApplication::sendEvent(select, &help);
            return select->toolTip();
        };
        // The rectangle, shape 1, comes last, so it is still in use for the check after the loop.
        const std::pair<int, unsigned> shapes[] = {{2, 10306}, {8, 10307}, {16, 10308}, {1, 10305}};
        for (const auto& [shape, text] : shapes) {
            // For shape 1 the call may return false; for the others it must succeed. The tip is
            // compared in either case.
            ASSERT_TRUE(app.SetSelectionShapeMode(shape) || shape == 1);
            EXPECT_EQ(tipShown(), QStringLiteral("Select") + LoadResString(text)) << shape;
        }
        // The loop compares the tip with the very resource it is made from. This literal also pins
        // the wording, so a wrong or empty resource string is noticed.
        EXPECT_EQ(tipShown(), QStringLiteral("Select (Rectangle)"));
        // The other menu buttons keep the command's own tip.
        auto* grid = FindButton<CQK2ToolbarMenuButton>(*frame.GetMainToolBar(), 34639);
        EXPECT_EQ(grid->toolTip(), QStringLiteral("Grid"));
    });
}

TEST_F(MainFrameDropDowns, DropDownsTearOffUnderTheirCaptions) {
    // Tool groups, then the menu buttons; 0: not torn off; no caption: the
    // window's default title.
    const struct {
        unsigned id;
        unsigned tearOffId;
        unsigned caption;
    } cases[] = {
        {33936, 59479, 10275}, {33924, 59480, 10276}, {33937, 59492, 0},     {33925, 59481, 10277},
        {33926, 59482, 10278}, {33927, 59483, 10279}, {33928, 59484, 10280}, {33929, 59485, 10281},
        {33930, 59486, 10282}, {33938, 59493, 10283}, {33939, 59494, 10284}, {33940, 59495, 10285},
        {33941, 59496, 10286}, {33931, 59487, 10287}, {33932, 59488, 10288}, {33933, 59489, 10289},
        {33934, 59490, 10290}, {33935, 59491, 10291}, {34126, 59498, 10274}, {34639, 59497, 10273},
        {34649, 59478, 10272}, {34131, 0, 0},         {57600, 0, 0},
    };
    apptest::RunProgram([&cases](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        for (const auto& expected : cases) {
            SCOPED_TRACE(expected.id);
            CQK2ToolbarMenuButton* button = nullptr;
            // The groups are spread over several toolbars, so these are searched in turn and the
            // first match is kept.
            for (QToolBar* bar : frame.GetToolBars()) {
                if (button == nullptr) {
                    button = FindButton<CQK2ToolbarMenuButton>(*bar, expected.id);
                }
            }
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetTearOffId(), expected.tearOffId);
            EXPECT_EQ(button->menu()->isTearOffEnabled(), expected.tearOffId != 0);
            const QString caption =
                expected.caption != 0 ? LoadResString(expected.caption) : QString();
            // A missing resource string would load as empty and then match an empty title. This
            // check catches that; only rows with caption 0, such as 33937, may be empty.
            EXPECT_TRUE(expected.caption == 0 || !caption.isEmpty());
            EXPECT_EQ(button->menu()->title(), caption);
            // The frame's own lookup by tear-off id must agree with the menu title. For id 0 it
            // gives an empty caption.
            EXPECT_EQ(CMainFrame::GetTearOffCaption(expected.tearOffId), caption);
        }

        // Torn off, the circle group is a window of its own named "Circle"
        // whose entries are the drop-down's, so they keep their state and run
        // their commands; the polyline group keeps the default title.
        for (const unsigned group : {33927u, 33937u}) {
            // One group with a caption and one without are enough to see both window titles. Each
            // must have exactly one button, whose menu is then torn off.
            const QList<CCommandToolbarMenuButton*> found = frame.FindToolGroupButtons(group);
            ASSERT_EQ(found.size(), 1);
            QMenu& dropDown = *found.front()->menu();
            dropDown.showTearOffMenu();
            QCoreApplication::processEvents();
            ASSERT_TRUE(dropDown.isTearOffMenuVisible());
            QMenu* torn = nullptr;
            // Qt does not hand out the torn-off window, so it is searched for among the top-level
            // widgets: a visible QMenu of window type Tool. An ordinary open menu has the type
            // Popup.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<QMenu*>(window);
                if (menu != nullptr && menu->isVisible() && menu->windowType() == Qt::Tool) {
                    torn = menu;
                }
            }
            ASSERT_NE(torn, nullptr);
            EXPECT_EQ(torn->windowTitle(), group == 33927 ? QStringLiteral("Circle") : QString());
            // Compares the action objects themselves, not their texts. Sharing them is what keeps
            // both menus in the same state.
            EXPECT_EQ(torn->actions(), dropDown.actions());
            // Closes the window before the next group, whose search would otherwise come across
            // this one too.
            dropDown.hideTearOffMenu();
            QCoreApplication::processEvents();
        }
    });
}

TEST_F(MainFrameDropDowns, TheToolbarListShowsAndTogglesEveryToolbarButNotWhileCustomising) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        QMenu* list = ToolBarListMenu(frame);
        ASSERT_NE(list, nullptr);
        QMenu* view = TopMenu(frame, 6);
        ASSERT_TRUE(view->actions().contains(list->menuAction())) << "View > Toolbars";
        // One user toolbar and a hidden Edit toolbar make the list show a sixth entry and one
        // entry without a check mark.
        QToolBar* user = frame.CreateUserToolBar();
        ASSERT_NE(user, nullptr);
        frame.GetEditToolBar()->hide();

        // Opened for real: the toolbars in their order, checked while shown,
        // then the customisation.
        list->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        // Five built-in toolbars, the first user toolbar 59600, a separator and the customise
        // command. The index of a toolbar in GetToolBars is also its place in this list.
        const std::vector<unsigned> ids = {59392, 59473, 59474, 59476, 59475, 59600, 0, 34664};
        EXPECT_EQ(EntryIds(*list), ids);
        const QList<QToolBar*> bars = frame.GetToolBars();
        for (int i = 0; i < bars.size(); ++i) {
            const QAction* entry = FindEntry(*list, ids[static_cast<std::size_t>(i)]);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->text(), bars[i]->windowTitle());
            EXPECT_TRUE(entry->isEnabled());
            EXPECT_TRUE(entry->isCheckable());
            EXPECT_EQ(entry->isChecked(), bars[i] != frame.GetEditToolBar()) << i;
        }
        EXPECT_EQ(FindEntry(*list, 34664)->text(), LoadResString(10271));
        list->hide();

        // The two entries start from opposite states: Edit is hidden and must appear, the user
        // toolbar is shown and must disappear.
        FindEntry(*list, 59474)->trigger();
        EXPECT_TRUE(frame.GetEditToolBar()->isVisible());
        FindEntry(*list, 59600)->trigger();
        EXPECT_FALSE(user->isVisible());
        // Made anew each time: the marks follow, nothing is doubled.
        ASSERT_TRUE(frame.OnShowPopupMenu(list));
        EXPECT_EQ(EntryIds(*list), ids);
        EXPECT_TRUE(FindEntry(*list, 59474)->isChecked());
        EXPECT_FALSE(FindEntry(*list, 59600)->isChecked());

        // Every user toolbar is listed and answers, past the first twenty too.
        for (int made = 1; made < 25; ++made) {
            ASSERT_NE(frame.CreateUserToolBar(), nullptr);
        }
        QCoreApplication::processEvents();  // a new toolbar shows from the event loop
        ASSERT_TRUE(frame.OnShowPopupMenu(list));
        // 59600 + 24 is the entry of the 25th user toolbar, which is also the last one in
        // GetToolBars.
        QAction* last = FindEntry(*list, 59624);
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->isChecked());
        last->trigger();
        EXPECT_FALSE(frame.GetToolBars().back()->isVisible());
        EXPECT_EQ(StateOf(frame, 59624).GetCheck(), 0);
        EXPECT_FALSE(StateOf(frame, 59625).IsEnabled()) << "no such toolbar";

        // Customising, the list is refused and View > Toolbars cannot open.
        ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34664));
        auto* dialog = frame.findChild<CQK2ToolbarCustomizeDialog*>();
        ASSERT_NE(dialog, nullptr);
        // A refusal returns false and leaves the list empty, so no old entries remain that could
        // be triggered.
        EXPECT_FALSE(frame.OnShowPopupMenu(list));
        EXPECT_TRUE(EntryIds(*list).empty());
        // The View menu itself may still open during customising; only its entry for the toolbar
        // list is disabled.
        ASSERT_TRUE(frame.OnShowPopupMenu(view));
        EXPECT_FALSE(list->menuAction()->isEnabled());
        dialog->close();
        ASSERT_TRUE(frame.OnShowPopupMenu(view));
        EXPECT_TRUE(list->menuAction()->isEnabled());
        ASSERT_TRUE(frame.OnShowPopupMenu(list));
        // Five built-in toolbars, 25 user toolbars, and two more entries for the separator and the
        // customise command: 32 in all.
        EXPECT_EQ(EntryIds(*list).size(), 5u + 25u + 2u);
    });
}

// The two sets of commands behave differently: a toolbar command toggles its bar, while a panel
// command only ever shows its panel.
TEST_F(MainFrameDropDowns, PanelAndToolbarCommandsShowThemWithTheirState) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        platform::CommandRouter& router = *frame.GetCommandRouter();
        const std::pair<platform::CommandId, QToolBar*> toggles[] = {
            {33308, frame.GetViewToolBar()},
            {33309, frame.GetShapeToolBar()},
            {33310, frame.GetEditToolBar()},
            {33311, frame.GetSettingToolBar()},
        };
        for (const auto& [id, bar] : toggles) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(bar->isVisible());
            EXPECT_TRUE(StateOf(frame, id).IsEnabled());
            EXPECT_EQ(StateOf(frame, id).GetCheck(), 1);
            ASSERT_TRUE(router.RouteCommand(id));
            EXPECT_FALSE(bar->isVisible());
            EXPECT_EQ(StateOf(frame, id).GetCheck(), 0);
            // The main toolbar has no command in this table and serves as the control that must
            // not change.
            EXPECT_TRUE(frame.GetMainToolBar()->isVisible()) << "only its own toolbar";
            // The second run shows the toolbar again, so each round begins with the other toolbars
            // visible.
            ASSERT_TRUE(router.RouteCommand(id));
            EXPECT_TRUE(bar->isVisible());
        }

        // View > Panels shows a panel; shown already, it stays shown.
        const std::pair<platform::CommandId, QWidget*> panels[] = {
            {33301, frame.GetDrawingBar()},   {33302, frame.GetLayerBar()},
            {33303, frame.GetCommandBar()},   {33304, frame.GetPropertyBar()},
            {33305, frame.GetComponentBar()}, {32312, frame.GetSkyViewBar()},
        };
        QMenu* panelMenu = nullptr;
        // The panel submenu is recognised by its content, the entry 33303, and so does not depend
        // on its place or its title in the View menu.
        for (QAction* entry : TopMenu(frame, 6)->actions()) {
            if (entry->menu() != nullptr && FindEntry(*entry->menu(), 33303) != nullptr) {
                panelMenu = entry->menu();
            }
        }
        ASSERT_NE(panelMenu, nullptr);
        for (const auto& [id, panel] : panels) {
            SCOPED_TRACE(id);
            EXPECT_NE(FindEntry(*panelMenu, id), nullptr);
            EXPECT_TRUE(StateOf(frame, id).IsEnabled());
            // Hidden first, the panel has to appear on the first run. The second run finds it
            // visible and must not hide it, as a toggle would.
            panel->hide();
            ASSERT_TRUE(router.RouteCommand(id));
            EXPECT_TRUE(panel->isVisible());
            ASSERT_TRUE(router.RouteCommand(id));
            EXPECT_TRUE(panel->isVisible());
        }
    });
}

namespace {

// Fixture for tests that depend on machine-wide registry values. It writes them before a program
// starts and removes the whole tree after the test, so that no later test reads them.
class UpdateCheckEntry : public apptest::ProgramTest {
protected:
    void TearDown() override {
        Machine().DeleteTree(QStringLiteral("Software\\Talwick"));
        apptest::ProgramTest::TearDown();
    }
    static platform::Registry& Machine() {
        return platform::Registry::Instance(platform::RegistryScope::Machine);
    }
    static void SetMachineValues(const QString& language, bool disableUpdater) {
        const QString product = QStringLiteral("Software\\Talwick\\Talwick CAD Meridel 4");
        // Clears what an earlier case wrote. Otherwise a DisableUpdater of 1 would survive into a
        // case that expects the value to be absent.
        Machine().DeleteTree(QStringLiteral("Software\\Talwick"));
        platform::RegistryKey key = Machine().CreateKey(product + QStringLiteral("\\Language"));
        key.SetString(QStringLiteral("LANG"), language);
        key.Close();
        // When the updater is not disabled, the value is left out altogether instead of being
        // written as 0.
        if (disableUpdater) {
            platform::RegistryKey advanced =
                Machine().CreateKey(product + QStringLiteral("\\Advanced"));
            advanced.SetDWord(QStringLiteral("DisableUpdater"), 1);
            advanced.Close();
        }
    }
};

}  // namespace

TEST_F(UpdateCheckEntry, ShowsOnlyWhereTheCheckRunsAndTheOrderPageNowhere) {
    // The check is offered for the language JPN in either case of letters, unless the updater is
    // disabled. The last row shows that the disabling value wins over the language.
    const struct {
        const char* language;
        bool disableUpdater;
        bool offered;
    } cases[] = {
        {"ENG", false, false}, {"eng", false, false}, {"JPN", false, true},
        {"jpn", false, true},  {"JPN", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.disableUpdater);
        // Written before RunProgram, so each case starts a new program that finds its values
        // already in place.
        SetMachineValues(QString::fromLatin1(c.language), c.disableUpdater);
        apptest::RunProgram([&c](CQK2App& app) {
            CMainFrame& frame = *app.GetMainFrame();
            EXPECT_EQ(CMainFrame::IsUpdateCheckOffered(), c.offered);
            QMenu* help = TopMenu(frame, 9);
            // The entry is in the menu at first in every case. It is taken out only when the menu
            // is about to show, which is why the menu is really opened here.
            ASSERT_NE(FindEntry(*help, 34951), nullptr) << "there until the menu shows";
            help->popup(QPoint(10, 10));
            QCoreApplication::processEvents();
            EXPECT_EQ(FindEntry(*help, 34951) != nullptr, c.offered);
            EXPECT_NE(FindEntry(*help, 57664), nullptr);
            help->hide();

            // The order page goes from any popup, submenus included.
            QMenu menu;
            platform::CommandRouter& router = *frame.GetCommandRouter();
            // A menu built by the test shows that the rules go by command id and are not tied to
            // the program's own menus.
            menu.addAction(router.CreateAction(34949, QStringLiteral("order"), &menu));
            menu.addAction(router.CreateAction(34951, QStringLiteral("update"), &menu));
            QMenu* sub = menu.addMenu(QStringLiteral("sub"));
            sub->addAction(router.CreateAction(34949, QStringLiteral("order"), sub));
            sub->addAction(router.CreateAction(57664, QStringLiteral("about"), sub));
            // One call for the outer menu has to clean the submenu too, though the submenu is
            // never shown itself.
            ASSERT_TRUE(frame.OnShowPopupMenu(&menu));
            EXPECT_EQ(FindEntry(menu, 34949), nullptr);
            EXPECT_EQ(FindEntry(*sub, 34949), nullptr);
            EXPECT_NE(FindEntry(*sub, 57664), nullptr);
            EXPECT_EQ(FindEntry(menu, 34951) != nullptr, c.offered);
        });
    }
}

namespace {

// Fixture that gives each test a start without the picture file. The path comes from the program's
// own function, so tests and program work on the same file.
class UserToolbarImages : public apptest::ProgramTest {
protected:
    void SetUp() override {
        apptest::ProgramTest::SetUp();
        // Asked for only after the base set-up has run. An empty path stops the set-up here,
        // before the removal.
        m_path = CMainFrame::GetUserToolbarImagesPath();
        ASSERT_FALSE(m_path.isEmpty());
        QFile::remove(m_path);
    }
    void TearDown() override {
        QFile::remove(m_path);
        apptest::ProgramTest::TearDown();
    }

    // Bit depth and colour type of a PNG file (from its header); -1 when it is none.
    static std::pair<int, int> PngDepthAndColourType(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {-1, -1};
        }
        // A PNG starts with an 8-byte signature, then the 4-byte length and the name IHDR at
        // offset 12. Width and height take bytes 16 to 23, depth is byte 24 and colour type byte
        // 25, so 26 bytes are enough.
        const QByteArray head = file.read(26);
        if (head.size() < 26 || !head.startsWith("\x89PNG") || head.mid(12, 4) != "IHDR") {
            return {-1, -1};
        }
        // Goes through unsigned char so that a byte above 127 cannot come out negative and be
        // mistaken for the -1 of a failed read.
        return {static_cast<unsigned char>(head[24]), static_cast<unsigned char>(head[25])};
    }

    QString m_path;
};

// In PNG, colour type 2 is RGB without alpha or palette; at 8 bits a channel that makes 24 bits a
// pixel.
constexpr int kPngRgb = 2;

}  // namespace

TEST_F(UserToolbarImages, AreWrittenWhenMissingAndKeptAs24BitColour) {
    // Declared outside the program's run, so the pictures copied out by the function can still be
    // examined when the program has ended.
    QList<QImage> images;
    apptest::RunProgram(
        [&images](CQK2App& app) { images = app.GetMainFrame()->GetUserToolbarImages(); });
    ASSERT_TRUE(QFileInfo::exists(m_path));
    EXPECT_EQ(PngDepthAndColourType(m_path), std::make_pair(8, kPngRgb));
    const QImage strip(m_path);
    // Eleven pictures of 16 by 16 side by side: 11 * 16 = 176, which is why the list is expected
    // to hold eleven.
    EXPECT_EQ(strip.size(), QSize(176, 16));
    ASSERT_EQ(images.size(), 11);
    for (int i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].size(), QSize(16, 16));
        // Each picture draws something on the face colour.
        bool drawn = false;
        // Both loops stop at the first pixel that differs from the background grey, because one is
        // enough.
        for (int x = 0; x < 16 && !drawn; ++x) {
            for (int y = 0; y < 16 && !drawn; ++y) {
                drawn = images[i].pixel(x, y) != qRgb(192, 192, 192);
            }
        }
        EXPECT_TRUE(drawn) << i;
    }

    // A file of the user's, with transparency and its own resolution: read,
    // and saved again as 24-bit colour at that resolution.
    QImage own(48, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled first. Transparent pixels also make the
    // saved file keep an alpha channel, which the assertion after saving confirms.
    own.fill(Qt::transparent);
    // Column 20 lies in the second picture, since 20 = 16 + 4. The same pixel is therefore looked
    // for at column 4 of images[1] below.
    own.setPixel(20, 5, qRgb(10, 200, 30));
    // 5906 dots a metre are about 150 dots an inch; the value has to survive the rewriting of the
    // file.
    own.setDotsPerMeterX(5906);
    own.setDotsPerMeterY(5906);
    ASSERT_TRUE(own.save(m_path, "PNG"));
    ASSERT_NE(PngDepthAndColourType(m_path).second, kPngRgb);
    apptest::RunProgram(
        [&images](CQK2App& app) { images = app.GetMainFrame()->GetUserToolbarImages(); });
    EXPECT_EQ(PngDepthAndColourType(m_path), std::make_pair(8, kPngRgb));
    const QImage rewritten(m_path);
    // The user's strip keeps its own width: 48 / 16 gives three pictures and is not filled up to
    // eleven.
    EXPECT_EQ(rewritten.size(), QSize(48, 16));
    EXPECT_EQ(rewritten.dotsPerMeterX(), 5906);
    EXPECT_EQ(rewritten.dotsPerMeterY(), 5906);
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[1].pixel(4, 5), qRgb(10, 200, 30));
}

TEST_F(UserToolbarImages, AnUnreadableFileLeavesNoPicturesAndNoMessage) {
    QFile file(m_path);
    // The folder may not exist yet, because no program has run in this test to create it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing writes the bytes out before the program reads the file, and lets the same object be
    // opened again for reading later.
    file.close();
    platform::MessageBoxRecorder boxes;
    // Starts with one null image, so an empty list afterwards proves that the program's answer was
    // stored and was empty. The recorder above is in place before the program starts, so boxes
    // shown during the start are caught too.
    QList<QImage> images = {QImage()};
    apptest::RunProgram(
        [&images](CQK2App& app) { images = app.GetMainFrame()->GetUserToolbarImages(); });
    EXPECT_TRUE(images.isEmpty());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a picture")) << "left as it was";
}
