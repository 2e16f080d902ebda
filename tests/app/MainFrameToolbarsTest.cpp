// The main frame's toolbars: their buttons, tool tips and icons, the tool
// groups that remember their last command, and the drawing-list popup.

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2View.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "controls/CAngularSnapComboBox.h"
#include "controls/CAngularSnapToolbarComboBoxButton.h"
#include "controls/CColorToolbarComboBoxButton.h"
#include "controls/CLineTypeToolbarComboBoxButton.h"
#include "controls/CLineWidthToolbarComboBoxButton.h"
#include "controls/CQK2ToolbarCustomizeDialog.h"
#include "controls/CQK2ToolbarMenuButton.h"
#include "controls/CSelectCurrentColorComboBox.h"
#include "controls/CSelectCurrentLineTypeComboBox.h"
#include "controls/CSelectCurrentLineWidthComboBox.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CCommandToolbarMenuButton.h"
#include "panels/CDrawingBar.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Drives the whole program from outside: a fixture test hands RunProgram a lambda, which gets the
// running application and works on its main frame, command router and command manager. Buttons,
// menu entries and commands are found by numeric command id, and the outcome is read back from the
// frame, the toolbars or the document. Tests of stored state use two runs, with SaveLayout at the
// end of the first carrying buttons, widths and keys into the second. A failed ASSERT inside a
// lambda leaves that lambda alone, so a following run still starts. The tool tip test calls a
// static function and needs no running program.
class MainFrameToolbars : public apptest::ProgramTest {};

// The command ids of a toolbar's buttons in order, 0 for a separator.
std::vector<unsigned> ButtonIds(const QToolBar& bar) {
    // Reads the bar's actions rather than its widgets, so plain buttons, tool groups and combos
    // come out alike in display order. An action that has no command id would also give 0, so a 0
    // in the result does not by itself prove a separator.
    std::vector<unsigned> ids;
    for (const QAction* action : bar.actions()) {
        ids.push_back(action->isSeparator() ? 0u
                                            : platform::CommandRouter::GetActionCommandId(action));
    }
    return ids;
}

// Whether the button at index shows the image as its picture.
bool ShowsImage(const QToolBar& bar, int index, const QImage& image) {
    // QList::value gives a null pointer for an index outside the bar, so a missing button counts
    // as not showing the image instead of stopping the test.
    const QAction* action = bar.actions().value(index);
    if (action == nullptr) {
        return false;
    }
    // The icon is rendered at the image's own size and converted to its format before comparing,
    // since QImage's equality fails on a different size or format even when the pictures look the
    // same.
    const QImage shown =
        action->icon().pixmap(image.size()).toImage().convertToFormat(image.format());
    return shown == image;
}

// Asks the router to update a bare CommandUI for the id and reads back the state it was given. No
// button or menu entry is involved, so this also works for a command that appears on no toolbar.
bool IsEnabled(CMainFrame& frame, platform::CommandId id) {
    platform::CommandUI ui(id);
    frame.GetCommandRouter()->UpdateCommand(ui);
    return ui.IsEnabled();
}

}  // namespace

// A command string holds the status prompt, a line break and then the tip. Just the four
// characters of a form like "(&S)" are cut out and nothing is trimmed: "Save (&S)" keeps its blank
// and gives "Save ", and "Save(&S) now" closes up to "Save now".
TEST(MainFrameToolTips, SecondLineWithoutTheBracketedMnemonic) {
    const struct {
        const char* text;
        const char* tip;
    } cases[] = {
        {"Save the drawing\nSave (&S)", "Save "},
        {"Save the drawing\nSave(&S) now", "Save now"},
        {"Pick\nLines & Arcs", "Lines & Arcs"},        // a bare ampersand stays
        {"Pick\nLines (&Ab)", "Lines (&Ab)"},          // no ")" right after the letter
        {"Pick\nEnd (&", "End (&"},                    // cut short
        {"Only a prompt", ""},                         // no second line
        {"Prompt\nTip\nThird", "Tip"},                 // only the second line
        {"保存します\n上書き保存(&S)", "上書き保存"},  // the Japanese form
    };
    for (const auto& entry : cases) {
        // Both sides go through fromUtf8 because the last case holds Japanese text. The input is
        // printed on failure, which tells apart the cases that share one loop.
        EXPECT_EQ(CMainFrame::ToolTipOfCommandString(QString::fromUtf8(entry.text)),
                  QString::fromUtf8(entry.tip))
            << entry.text;
    }
}

TEST_F(MainFrameToolbars, EveryToolbarHasItsButtonsWithIconsAndToolTips) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // The lists are written out in full, with 0 where a separator stands, so a moved button or
        // a lost separator fails the comparison as surely as a missing command.
        const std::vector<unsigned> main = {57600, 57601, 57603, 0,     57607, 57609, 0,     57635,
                                            57634, 57637, 0,     57643, 57644, 0,     34126, 34131,
                                            0,     34639, 34649, 0,     34662, 34663, 0,     57666};
        const std::vector<unsigned> shape = {33936, 33924, 33937, 33925, 33926, 0,     33927,
                                             33928, 0,     33929, 0,     33930, 33938, 33939,
                                             33940, 0,     33941, 33542, 0,     33931};
        const std::vector<unsigned> edit = {33932, 33933, 33726, 33725, 0,    57632, 33934,
                                            0,     33776, 33774, 33773, 0,    33763, 33764,
                                            0,     33935, 0,     33793, 33602};
        const std::vector<unsigned> view = {34030, 34031, 34028, 34029, 34027, 34025, 34032};
        const std::vector<unsigned> setting = {34646, 34647, 34648};
        EXPECT_EQ(ButtonIds(*frame.GetMainToolBar()), main);
        EXPECT_EQ(ButtonIds(*frame.GetShapeToolBar()), shape);
        EXPECT_EQ(ButtonIds(*frame.GetEditToolBar()), edit);
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar()), view);
        EXPECT_EQ(ButtonIds(*frame.GetSettingToolBar()), setting);

        for (QToolBar* bar :
             {frame.GetMainToolBar(), frame.GetShapeToolBar(), frame.GetEditToolBar(),
              frame.GetViewToolBar(), frame.GetSettingToolBar()}) {
            for (QAction* action : bar->actions()) {
                if (action->isSeparator()) {
                    continue;
                }
                const unsigned id = platform::CommandRouter::GetActionCommandId(action);
                SCOPED_TRACE(id);
                // Three kinds of action share a bar, and each branch ends with continue. A combo
                // must leave the loop here, since the checks further down want a drop-down menu or
                // an icon, and a combo has no picture to show.
                if (auto* combo = qobject_cast<CQK2ToolbarComboBoxButton*>(action)) {
                    // A picker or the snap combo: no picture, a tip.
                    EXPECT_EQ(combo->GetCommandId(), id);
                    ASSERT_NE(combo->GetCombo(), nullptr);
                    EXPECT_EQ(combo->GetCombo()->parentWidget(), bar);
                    EXPECT_FALSE(combo->toolTip().isEmpty());
                    continue;
                }
                // The action is just the holder here. The button the user sees is the widget the
                // bar keeps for it, so it has to be fetched through widgetForAction before its id,
                // icon and menu can be checked.
                if (auto* holder = qobject_cast<QWidgetAction*>(action)) {
                    // A tool group or a drop-down menu button.
                    auto* button =
                        qobject_cast<CQK2ToolbarMenuButton*>(bar->widgetForAction(holder));
                    ASSERT_NE(button, nullptr);
                    EXPECT_EQ(button->GetCommandId(), id);
                    EXPECT_FALSE(button->icon().isNull());
                    EXPECT_FALSE(button->toolTip().isEmpty());
                    // A tool group is left out of this comparison because its tip follows the
                    // command it remembers, not its own id: group 33927 shows the tip of 33445
                    // once that command has been chosen from it.
                    if (qobject_cast<CCommandToolbarMenuButton*>(button) == nullptr) {
                        EXPECT_TRUE(button->toolTip().startsWith(
                            CMainFrame::ToolTipOfCommandString(LoadResString(id))))
                            << button->toolTip().toStdString();
                    }
                    ASSERT_NE(button->menu(), nullptr);
                    // Every command of the drop-down has its picture and tip.
                    EXPECT_FALSE(button->menu()->actions().isEmpty());
                    for (const QAction* entry : button->menu()->actions()) {
                        if (entry->isSeparator()) {
                            continue;
                        }
                        EXPECT_FALSE(entry->icon().isNull())
                            << platform::CommandRouter::GetActionCommandId(entry);
                        EXPECT_FALSE(entry->toolTip().isEmpty());
                    }
                    continue;
                }
                EXPECT_FALSE(action->icon().isNull());
                // The tip is the string's second line, with the key when one is bound.
                const QString tip = CMainFrame::ToolTipOfCommandString(LoadResString(id));
                // An empty tip has to stop the run here, because every string starts with the
                // empty string and the next check would then pass without testing anything.
                ASSERT_FALSE(tip.isEmpty());
                // Compared by its beginning and not as a whole, since a bound key may follow the
                // text.
                EXPECT_TRUE(action->toolTip().startsWith(tip)) << action->toolTip().toStdString();
                EXPECT_FALSE(action->toolTip().contains(QLatin1Char('&')));
            }
        }

        // The menus' commands have pictures too (the show/hide entries of the
        // bars are no commands of their own).
        const std::function<void(const QMenu&)> expectIcons = [&](const QMenu& menu) {
            // The function calls itself for submenus, which is why it is held in a std::function.
            // An entry that opens a submenu is followed but not asked for a picture itself.
            for (const QAction* entry : menu.actions()) {
                const unsigned id = platform::CommandRouter::GetActionCommandId(entry);
                if (entry->menu() != nullptr) {
                    expectIcons(*entry->menu());
                } else if (id != 0 && id < 59392 && entry->isVisible()) {
                    // Reached for visible entries with an id from 1 to 59391. Ids from 59392 up
                    // are left out; the toolbars' own ids, such as 59476 and 59600, lie in that
                    // range.
                    EXPECT_FALSE(entry->icon().isNull()) << id;
                }
            }
        };
        for (const QAction* top : frame.menuBar()->actions()) {
            // The menu is dereferenced without a test, so every entry placed directly on the menu
            // bar has to carry a menu.
            expectIcons(*top->menu());
        }
    });
}

TEST_F(MainFrameToolbars, AToolGroupRemembersTheCommandLastStartedFromIt) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        // Every run starts from the defaults; an id of no group has none.
        const std::pair<unsigned, int> defaults[] = {
            {33936, 33402}, {33924, 33412}, {33937, 33432}, {33927, 33442},
            {33941, 33532}, {33935, 33823}, {33923, -1},    {33942, -1},
        };
        // The pairs give group id and default command. The last two ids, 33923 and 33942, belong
        // to no group and must answer -1.
        for (const auto& [group, command] : defaults) {
            EXPECT_EQ(frame.GetToolGroupCommand(group), command) << group;
        }

        const QList<CCommandToolbarMenuButton*> circles = frame.FindToolGroupButtons(33927);
        // Has to be an ASSERT: taking front() of an empty list is undefined.
        ASSERT_EQ(circles.size(), 1);
        CCommandToolbarMenuButton& button = *circles.front();
        EXPECT_EQ(button.text(), manager.GetCommandDisplayName(33442));

        // The tangent circle, chosen from the group's drop-down.
        QAction* entry = nullptr;
        for (QAction* action : button.menu()->actions()) {
            if (platform::CommandRouter::GetActionCommandId(action) == 33445) {
                entry = action;
            }
        }
        ASSERT_NE(entry, nullptr);
        // Enabled states are brought up to date by RefreshActions. Triggering a disabled QAction
        // does nothing, so without the refresh and the check after it a stale state would look
        // like a command that failed to start.
        frame.GetCommandRouter()->RefreshActions();
        ASSERT_TRUE(entry->isEnabled());
        // The tangent circle starts, and the group remembers the choice.
        platform::MessageBoxRecorder boxes;
        // The recorder above must exist before this call, as it collects the message boxes raised
        // from then on. An empty list afterwards shows that the command started without a
        // complaint to the user.
        entry->trigger();
        EXPECT_TRUE(boxes.boxes.isEmpty());
        EXPECT_EQ(manager.GetActiveCommandIdentifier(),
                  QStringLiteral("Talwick.Shape.CircleOfTangent"));
        // The choice is checked in three places that have to agree: the frame's record for the
        // group, the command held by the button, and the button's text, icon and tip.
        EXPECT_EQ(frame.GetToolGroupCommand(33927), 33445);
        EXPECT_EQ(button.GetCommand(), 33445);
        EXPECT_EQ(button.text(), manager.GetCommandDisplayName(33445));
        EXPECT_FALSE(button.icon().isNull());
        EXPECT_EQ(button.toolTip(), CMainFrame::ToolTipOfCommandString(LoadResString(33445)));
        EXPECT_EQ(button.toolTip(), frame.GetCommandToolTip(33445));

        // A click on the button itself starts the remembered command again.
        manager.CancelAllCommands();
        // Cancelling changes what is allowed, so the states are refreshed once more. A click on a
        // disabled button would be ignored, and the old active command could not be told from a
        // new start.
        frame.GetCommandRouter()->RefreshActions();
        ASSERT_TRUE(button.isEnabled());
        button.click();
        EXPECT_EQ(manager.GetActiveCommandIdentifier(),
                  QStringLiteral("Talwick.Shape.CircleOfTangent"));
        EXPECT_TRUE(boxes.boxes.isEmpty());

        // The line group's button starts the line command, which is built.
        const QList<CCommandToolbarMenuButton*> lines = frame.FindToolGroupButtons(33924);
        ASSERT_EQ(lines.size(), 1);
        // Nothing has been chosen from this group in this run, so the click starts its default,
        // 33412 in the table above, which reports itself as Talwick.Shape.Line.
        lines.front()->click();
        EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Shape.Line"));
        EXPECT_TRUE(boxes.boxes.isEmpty());
        manager.CancelAllCommands();
    });
}

TEST_F(MainFrameToolbars, AnIdOnNoToolbarIsDisabledAndTheGridButtonShowsTheGrid) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // Every toolbar button has its command now; the manager's own test
        // covers a command that is not built yet.
        // An id on no toolbar stays as the document says: disabled.
        EXPECT_FALSE(IsEnabled(frame, 33406));
        // The grid button has its command now: it shows the grid without a word.
        platform::MessageBoxRecorder boxes;
        // Walks from the active document down to the grid setting on every call, so the second
        // reading comes from the document as it is after the command and not from a kept pointer.
        const auto shown = [&app] {
            return apptest::ActiveDocument(app)
                ->GetDraw2dDocument()
                ->GetActiveDrawingFeature()
                ->GetGridSetting()
                ->IsShowGrid();
        };
        // The starting value is kept because the test does not assume whether the grid is on or
        // off at first. The command has to change it either way.
        const int before = shown();
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(34639));
        EXPECT_NE(shown(), before);
        EXPECT_TRUE(boxes.boxes.isEmpty());
    });
}

TEST_F(MainFrameToolbars, TheDrawingListOffersOnlyAsManyDrawingsAsItHasIds) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        Draw2dDocument* document = app.GetCommandManager()->GetDocument();
        ASSERT_NE(document, nullptr);
        const auto fill = [&frame] {
            // The frame finds the place for the list by the command id on the placeholder, so the
            // action must be registered with the router before OnShowPopupMenu is called. Ids and
            // texts are copied out because the menu and its actions are destroyed when the lambda
            // returns.
            QMenu menu;
            frame.GetCommandRouter()->AddAction(menu.addAction(QStringLiteral("placeholder")),
                                                CMainFrame::kIdDrawingListFirst);
            frame.OnShowPopupMenu(&menu);
            std::vector<std::pair<unsigned, QString>> entries;
            for (const QAction* action : menu.actions()) {
                entries.emplace_back(platform::CommandRouter::GetActionCommandId(action),
                                     action->isSeparator() ? QString() : action->text());
            }
            return entries;
        };

        // A few drawings: one entry each, in the document's order.
        const int initial = document->GetDrawingFeatureCount();
        ASSERT_GE(initial, 1);
        // With fewer than twenty drawings the list needs no separator and no last entry, so the
        // number of entries must equal the number of drawings.
        ASSERT_LT(initial, 20);
        std::vector<std::pair<unsigned, QString>> entries = fill();
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(initial));
        EXPECT_EQ(entries[0].first, 39491u);

        // More drawings than ids: twenty of them, then the way to the rest.
        for (int i = initial; i < 25; ++i) {
            // Fills up to 25 drawings whatever the document began with. Starting from one, the
            // loop runs for i = 1 to 24 and adds "Sheet 2" to "Sheet 25".
            document->AddPaperFeature(QStringLiteral("Sheet %1").arg(i + 1));
        }
        ASSERT_EQ(document->GetDrawingFeatureCount(), 25);
        // Built again here instead of through the lambda above, because the actions must stay
        // alive: one of them is triggered further down.
        QMenu menu;
        frame.GetCommandRouter()->AddAction(menu.addAction(QStringLiteral("placeholder")),
                                            CMainFrame::kIdDrawingListFirst);
        frame.OnShowPopupMenu(&menu);
        const QList<QAction*> actions = menu.actions();
        // Twenty drawings, one separator and the entry that leads to the rest make 22.
        ASSERT_EQ(actions.size(), 22);
        for (int i = 0; i < 20; ++i) {
            // The ids run without a gap from 39491 for the first drawing to 39510 for the
            // twentieth, so an id minus 39491 is the index of the drawing in the document.
            EXPECT_EQ(platform::CommandRouter::GetActionCommandId(actions[i]), 39491u + i);
            EXPECT_EQ(actions[i]->text(), document->GetDrawingFeatureByIndex(i)->GetDrawingName());
        }
        EXPECT_TRUE(actions[20]->isSeparator());
        EXPECT_EQ(actions[21]->text(), LoadResString(10314));
        // The last entry has no command id, so triggering it works through the action's own
        // connection and not through the router.
        EXPECT_EQ(platform::CommandRouter::GetActionCommandId(actions[21]), 0u);
        // Hidden first, so that the bar being visible afterwards can come from nothing but the
        // trigger.
        frame.GetDrawingBar()->hide();
        actions[21]->trigger();
        EXPECT_TRUE(frame.GetDrawingBar()->isVisible());

        // A menu without the placeholder is left alone.
        QMenu other;
        other.addAction(QStringLiteral("other"));
        frame.OnShowPopupMenu(&other);
        EXPECT_EQ(other.actions().size(), 1);
    });
}

TEST_F(MainFrameToolbars, CustomisedButtonsAndUserToolbarsComeBackWithTheLayout) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // Unknown commands are not put on a toolbar.
        frame.SetToolBarButtons(frame.GetEditToolBar(), {57632, 0, 33933, 12345});
        EXPECT_EQ(ButtonIds(*frame.GetEditToolBar()), (std::vector<unsigned>{57632, 0, 33933}));
        // The lookup of group buttons has to follow the new contents: 33933 is still on the bar,
        // and 33932 went with the old buttons.
        ASSERT_EQ(frame.FindToolGroupButtons(33933).size(), 1);
        EXPECT_TRUE(frame.FindToolGroupButtons(33932).isEmpty());
        QToolBar* user = frame.CreateUserToolBar();
        ASSERT_NE(user, nullptr);
        // User toolbars are numbered from 59600. The stored layout names bars by this id, so the
        // second run can check that the same bar has come back.
        EXPECT_EQ(user->property("controlId").toInt(), 59600);
        frame.SetToolBarButtons(user, {33412, 57603});
        EXPECT_FALSE(frame.CanTakeUserImage(frame.GetMainToolBar(), 0)) << "a drop-down";
        // The second button shows the third user picture in place of its
        // command's.
        ASSERT_GE(frame.GetUserToolbarImages().size(), 3);
        // The bar has two buttons, at 0 and 1, so index 2 is just past the end. A refused call
        // returns false, and the accepted one below uses picture 2, for which the list must hold
        // at least three.
        EXPECT_FALSE(frame.SetButtonUserImage(user, 2, 0)) << "no such button";
        EXPECT_FALSE(frame.SetButtonUserImage(user, 1, 99)) << "no such picture";
        ASSERT_TRUE(frame.SetButtonUserImage(user, 1, 2));
        EXPECT_TRUE(ShowsImage(*user, 1, frame.GetUserToolbarImages().at(2)));
        EXPECT_FALSE(ShowsImage(*user, 0, frame.GetUserToolbarImages().at(2)));
        // Has to come last in this run, because the next one sees the state as it is stored here.
        frame.SaveLayout();
    });
    // The next start finds them as they were left.
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        const QList<QToolBar*> bars = frame.GetToolBars();
        // Five toolbars of the program and the one made by the user. User bars follow the others,
        // so the new one is at index 5.
        ASSERT_EQ(bars.size(), 6);
        QToolBar* user = bars[5];
        EXPECT_EQ(user->property("controlId").toInt(), 59600);
        EXPECT_EQ(ButtonIds(*user), (std::vector<unsigned>{33412, 57603}));
        // An answer of -1 means the button shows its command's own picture.
        EXPECT_EQ(frame.GetButtonUserImage(user, 0), -1);
        EXPECT_EQ(frame.GetButtonUserImage(user, 1), 2);
        EXPECT_TRUE(ShowsImage(*user, 1, frame.GetUserToolbarImages().at(2)));
        // Moving the buttons takes the picture along.
        frame.SetToolBarButtons(user, {57603, 33412});
        EXPECT_EQ(frame.GetButtonUserImage(user, 0), 2);
        EXPECT_EQ(frame.GetButtonUserImage(user, 1), -1);
        EXPECT_EQ(ButtonIds(*frame.GetEditToolBar()), (std::vector<unsigned>{57632, 0, 33933}));
        // The view toolbar was not touched in the first run, so storing the others must leave it
        // with its seven buttons.
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar()).size(), 7u);

        // Reset gives the program's buttons back, and an empty user toolbar.
        frame.ResetToolBar(frame.GetEditToolBar());
        // The program's edit bar has 14 commands and 5 separators, 19 entries together. Group
        // 33932, dropped in the first run, has its button again.
        EXPECT_EQ(ButtonIds(*frame.GetEditToolBar()).size(), 19u);
        EXPECT_EQ(frame.FindToolGroupButtons(33932).size(), 1);
        frame.ResetToolBar(user);
        EXPECT_TRUE(user->actions().isEmpty());

        // A hundred user toolbars at most.
        for (int made = 1; made < 100; ++made) {
            ASSERT_NE(frame.CreateUserToolBar(), nullptr) << made;
        }
        EXPECT_EQ(frame.CreateUserToolBar(), nullptr);

        // Damaged stored text is skipped where it does not parse.
        frame.RestoreToolBarButtons(QStringLiteral("x:1\n59476:34030,abc,34031\n1:57600"));
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar()), (std::vector<unsigned>{34030, 34031}));
    });
}

TEST_F(MainFrameToolbars, EveryCommandOfferedForToolbarsHasANameAndAPicture) {
    apptest::RunProgram([](CQK2App& app) {
        const CMainFrame& frame = *app.GetMainFrame();
        const std::vector<unsigned> offered = CMainFrame::GetCustomizableCommands();
        // The snap kinds and the command bar's inputs come besides the
        // toolbars' own buttons.
        for (const unsigned extra : {34669u, 34650u, 34668u, 37152u, 37159u}) {
            // Being on offer and having a picture are checked separately, since the picture is
            // looked up by id and does not depend on the list.
            EXPECT_NE(std::find(offered.begin(), offered.end(), extra), offered.end()) << extra;
            EXPECT_FALSE(CMainFrame::GetCommandIcon(extra).isNull()) << extra;
        }
        for (const unsigned id : offered) {
            EXPECT_FALSE(frame.GetCommandToolTip(id).isEmpty()) << id;
        }
    });
}

TEST_F(MainFrameToolbars, TheCustomisationDialogEditsTheChosenToolbar) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // The call returns while the dialog is still open, and the dialog is a child of the frame,
        // which is how findChild reaches it.
        frame.GetCommandRouter()->RouteCommand(34664);
        auto* dialog = frame.findChild<CQK2ToolbarCustomizeDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        dialog->GetToolBarList()->setCurrentIndex(3);  // the view toolbar
        ASSERT_EQ(dialog->GetCurrentToolBar(), frame.GetViewToolBar());
        ASSERT_EQ(dialog->GetButtonList()->count(), 7);

        // Button 34030 starts in row 0. One move puts it at index 1, the second at index 2, and
        // the selection goes with it, so the calls that follow act on the same button.
        dialog->GetButtonList()->setCurrentRow(0);
        dialog->MoveButton(1);
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar())[1], 34030u);
        dialog->MoveButton(1);
        // A target past the end leaves the order as it is rather than moving the button to the
        // last place.
        dialog->MoveButton(10);  // out of range: nothing
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar())[2], 34030u);
        // Takes out 34030 at index 2 and leaves six. The separator then goes in at index 3, and
        // the command added after it at index 4, so new entries line up behind each other.
        dialog->RemoveButton();
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar()).size(), 6u);
        dialog->AddSeparator();
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar())[3], 0u);

        // The line group, named by the command it shows.
        QListWidget& commands = *dialog->GetCommandList();
        QListWidgetItem* line = nullptr;
        for (int row = 0; row < commands.count(); ++row) {
            // Each row of the command list carries its command id under Qt::UserRole. Rows are
            // found by that id, as their texts depend on language and, for a group, on the command
            // it shows.
            if (commands.item(row)->data(Qt::UserRole).toUInt() == 33924) {
                line = commands.item(row);
            }
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), frame.GetCommandToolTip(33412));
        commands.setCurrentItem(line);
        dialog->AddCommand();
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar())[4], 33924u);
        // The group now has two buttons, the program's own on the shape toolbar and the new one on
        // the view toolbar.
        EXPECT_EQ(frame.FindToolGroupButtons(33924).size(), 2);

        dialog->NewToolBar();
        EXPECT_EQ(dialog->GetCurrentToolBar()->property("controlId").toInt(), 59600);
        EXPECT_EQ(dialog->GetButtonList()->count(), 0);
        // The line group is still selected in the command list, so it goes into the new toolbar,
        // which became the current one when it was made.
        dialog->AddCommand();
        EXPECT_EQ(ButtonIds(*dialog->GetCurrentToolBar()), (std::vector<unsigned>{33924}));
        // The button's picture: the command's own, then the user pictures.
        // A drop-down draws its own, so it takes none.
        QComboBox& pictures = *dialog->GetPictureList();
        EXPECT_FALSE(pictures.isEnabled());
        for (int row = 0; row < commands.count(); ++row) {
            if (commands.item(row)->data(Qt::UserRole).toUInt() == 57603) {
                commands.setCurrentRow(row);
            }
        }
        dialog->AddCommand();
        // Row 0 is the line group and row 1 the save button just added, which is a plain button
        // and can therefore take a user picture.
        dialog->GetButtonList()->setCurrentRow(1);
        const unsigned plain = ButtonIds(*dialog->GetCurrentToolBar())[1];
        ASSERT_TRUE(pictures.isEnabled()) << plain;
        // Entry 0 stands for the command's own picture, so the list is one longer than the user
        // pictures, and entry n shows user picture n - 1.
        EXPECT_EQ(pictures.count(), frame.GetUserToolbarImages().size() + 1);
        EXPECT_EQ(pictures.currentIndex(), 0);
        pictures.setFocus();
        // Keys are used because a QComboBox reports a choice as the user's when it comes from
        // input, not from setCurrentIndex. Two steps down lead from entry 0 to entry 2, which is
        // user picture 1.
        QTest::keyClick(&pictures, Qt::Key_Down);
        QTest::keyClick(&pictures, Qt::Key_Down);
        EXPECT_EQ(frame.GetButtonUserImage(dialog->GetCurrentToolBar(), 1), 1);
        EXPECT_TRUE(
            ShowsImage(*dialog->GetCurrentToolBar(), 1, frame.GetUserToolbarImages().at(1)));
        // Home goes back to entry 0, which takes the user picture off again, so the answer is -1.
        QTest::keyClick(&pictures, Qt::Key_Home);
        EXPECT_EQ(frame.GetButtonUserImage(dialog->GetCurrentToolBar(), 1), -1);

        // The new toolbar is still the current one, and a reset applies to the current toolbar, so
        // the view toolbar has to be chosen again first.
        dialog->GetToolBarList()->setCurrentIndex(3);
        dialog->ResetToolBar();
        EXPECT_EQ(ButtonIds(*frame.GetViewToolBar()),
                  (std::vector<unsigned>{34030, 34031, 34028, 34029, 34027, 34025, 34032}));
        dialog->close();
    });
}

TEST_F(MainFrameToolbars, KeysSetOnTheSheetsKeyboardPageRunTheirCommandsAndComeBack) {
    // Declared outside both lambdas, which capture them by reference, so the second run looks for
    // exactly the keys that the first one assigned.
    const QKeySequence ctrlZ(QStringLiteral("Ctrl+Z"));
    const QKeySequence f12(Qt::Key_F12);
    apptest::RunProgram([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34664));
        auto* sheet = frame.findChild<CQK2ToolbarCustomizeDialog*>();
        ASSERT_NE(sheet, nullptr);
        sheet->GetPages()->setCurrentIndex(CQK2ToolbarCustomizeDialog::kKeyboardPage);
        // Undo is offered though no toolbar has it: it has keys.
        QListWidget& commands = *sheet->GetKeyCommandList();
        // Selects the command's row and reports whether there was one, so asserting its result
        // also proves that the page offers the command.
        const auto choose = [&commands](unsigned id) {
            for (int row = 0; row < commands.count(); ++row) {
                if (commands.item(row)->data(Qt::UserRole).toUInt() == id) {
                    commands.setCurrentRow(row);
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(choose(57643));
        EXPECT_EQ(frame.GetCommandOfKey(ctrlZ), 57643u);
        ASSERT_TRUE(choose(57603));  // save
        sheet->GetNewKeyEdit()->setFocus();
        // The key edit records what is typed and AssignKey gives it to the selected command. F12
        // has to arrive as a key of its own and not as a second stroke after Ctrl+Z, so the edit
        // must begin afresh after each assignment.
        QTest::keyClick(sheet->GetNewKeyEdit(), Qt::Key_Z, Qt::ControlModifier);
        sheet->AssignKey();
        QTest::keyClick(sheet->GetNewKeyEdit(), Qt::Key_F12);
        sheet->AssignKey();
        // New keys are added behind the ones the command already has, so Ctrl+S stays first, and
        // that is the key the menu shows.
        EXPECT_EQ(frame.GetCommandKeys(57603),
                  (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+S")), ctrlZ, f12}));
        // Ctrl+Z belonged to undo, 57643, a few lines earlier. Giving it to save has to take it
        // away from there.
        EXPECT_EQ(frame.GetCommandOfKey(ctrlZ), 57603u) << "a key starts one command";
        // The menu still shows the command's first key.
        EXPECT_TRUE(frame.GetCommandAction(57603)->text().endsWith(
            QKeySequence(QStringLiteral("Ctrl+S")).toString(QKeySequence::NativeText)));
        // The page's help opens the program's help (here: says it is missing).
        platform::MessageBoxRecorder boxes;
        commands.setFocus();
        QTest::keyClick(sheet, Qt::Key_F1);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_TRUE(boxes.boxes.front().text.contains(app.GetHelpFilePath()));
        sheet->close();
        frame.SaveLayout();
    });
    apptest::RunProgram([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        EXPECT_EQ(frame.GetCommandOfKey(f12), 57603u);
        EXPECT_EQ(frame.GetCommandOfKey(ctrlZ), 57603u);
        // Gives the program's keys back: Ctrl+Z returns to undo, and F12, which no command has by
        // default, answers 0.
        frame.ResetKeys();
        EXPECT_EQ(frame.GetCommandOfKey(ctrlZ), 57643u);
        EXPECT_EQ(frame.GetCommandOfKey(f12), 0u);
    });
}

namespace {

// The frame's one button of each setting kind.
template <class Button>
Button& OnlyButton(const CMainFrame& frame) {
    // EXPECT is used because ASSERT can stand only in a function that returns void. The run goes
    // on after a wrong count and the first button is dereferenced, so callers need a frame that
    // has one of the kind.
    const QList<Button*> found = frame.FindSettingButtons<Button>();
    EXPECT_EQ(found.size(), 1);
    return *found.value(0);
}

// Draws a line with two clicks in the active drawing view; the new line.
const Line2dFeature* DrawLineByClicks(CQK2App& app) {
    CQK2View* view = app.GetMainFrame()->FindActiveDrawingView();
    EXPECT_NE(view, nullptr);
    // Returns null when there is no view or the line command does not start. The caller asserts on
    // the pointer, so the failure shows up there.
    if (view == nullptr || !app.GetCommandManager()->StartCommandById(33412)) {
        return nullptr;
    }
    for (const QPoint at : {QPoint(60, 120), QPoint(160, 140)}) {
        // The points are in the view's own pixels. The pointer is moved to each one before the
        // click, as it would be by hand; the first click sets one end and the second the other.
        QTest::mouseMove(view, at);
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
    }
    // Ends the command, while the line that the two clicks finished stays in the document.
    app.GetCommandManager()->CancelAllCommands();
    const Draw2dDocument& document = *view->GetDraw2dView()->GetDrawDocument();
    // Walks the active drawing's features from the start, marked by -1, until kNoRecord. The last
    // one met is taken as the new line, so nothing else may be added after it.
    RecordId last = kNoRecord;
    for (RecordId id = document.GetNextFeatureRecordID(document.GetActiveDrawingID(), -1, 0);
         id != kNoRecord;
         id = document.GetNextFeatureRecordID(document.GetActiveDrawingID(), id, 0)) {
        last = id;
    }
    // Gives null if the last feature is not a line. The document keeps ownership, so the pointer
    // is good only while the feature exists.
    return dynamic_cast<const Line2dFeature*>(document.GetFeature(last));
}

}  // namespace

TEST_F(MainFrameToolbars, ComboWidthsComeBackWithTheLayout) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ASSERT_TRUE(OnlyButton<CLineTypeToolbarComboBoxButton>(frame).SetWidth(210));
        frame.SaveLayout();
    });
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto& lineType = OnlyButton<CLineTypeToolbarComboBoxButton>(frame);
        // The width is checked on the button and on the picker, since the stored number must also
        // reach the widget on the bar.
        EXPECT_EQ(lineType.GetWidth(), 210);
        ASSERT_NE(lineType.GetPicker(), nullptr);
        EXPECT_EQ(lineType.GetPicker()->width(), 210);
        EXPECT_GT(lineType.GetPicker()->count(), 1) << "the list comes from the document";
        // The colour button was not resized, so storing the line type's width must leave it at the
        // default.
        EXPECT_EQ(OnlyButton<CColorToolbarComboBoxButton>(frame).GetWidth(),
                  CColorToolbarComboBoxButton::kWidth);
        // A stored width out of range keeps the program's.
        frame.RestoreToolBarButtons(QStringLiteral("59475:34646=5,34647=abc"));
        EXPECT_EQ(OnlyButton<CColorToolbarComboBoxButton>(frame).GetWidth(),
                  CColorToolbarComboBoxButton::kWidth);
        EXPECT_EQ(OnlyButton<CLineTypeToolbarComboBoxButton>(frame).GetWidth(),
                  CLineTypeToolbarComboBoxButton::kWidth);
    });
}

TEST_F(MainFrameToolbars, TheSettingPickersFollowTheDocumentAndSetWhatIsDrawnNext) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* first = qobject_cast<CQK2Doc*>(app.OnFileNew());
        ASSERT_NE(first, nullptr);
        Draw2dDocument& one = *first->GetDraw2dDocument();
        frame.resize(1200, 800);
        QCoreApplication::processEvents();
        auto& colour = OnlyButton<CColorToolbarComboBoxButton>(frame);
        auto& lineType = OnlyButton<CLineTypeToolbarComboBoxButton>(frame);
        auto& lineWidth = OnlyButton<CLineWidthToolbarComboBoxButton>(frame);
        ASSERT_NE(colour.GetPicker(), nullptr);
        ASSERT_NE(lineType.GetPicker(), nullptr);
        ASSERT_NE(lineWidth.GetPicker(), nullptr);
        EXPECT_EQ(colour.GetPicker()->parentWidget(), frame.GetSettingToolBar());
        EXPECT_EQ(colour.GetPicker()->width(), 155);
        EXPECT_EQ(lineType.GetPicker()->width(), 135);
        EXPECT_EQ(lineWidth.GetPicker()->width(), 130);
        EXPECT_EQ(colour.GetPicker()->GetDocument(), &one);
        EXPECT_EQ(lineType.GetPicker()->GetDocument(), &one);
        EXPECT_EQ(lineWidth.GetPicker()->GetDocument(), &one);

        // A change made elsewhere (the property bar, a command) shows at once.
        one.BeginUndoOperation();
        one.SetCurrentColorNo(5);
        one.SetCurrentLineTypeNo(3);
        one.SetCurrentLineWidthNo(4);
        one.EndUndoOperation();
        // Read straight after the operation, with no event processing in between, so the pickers
        // have to be told directly and not on a later refresh.
        EXPECT_EQ(colour.GetPicker()->GetSelectedColorNumber(), 5);
        EXPECT_EQ(lineType.GetPicker()->currentIndex(), 3);
        EXPECT_EQ(lineWidth.GetPicker()->currentIndex(), 4);
        // Undo takes the pickers back too.
        frame.GetCommandRouter()->RouteCommand(57643);
        EXPECT_NE(colour.GetPicker()->GetSelectedColorNumber(), 5);

        // Drawing in the layer's colour, the picker names the colour of the
        // layer made current.
        one.BeginUndoOperation();
        // Colour number 0 means the layer's colour. The picker then stays on entry 0, and that
        // entry has to take on colour 2, which the new layer was given before it became current.
        one.SetCurrentColorNo(0);
        const RecordId layer = one.AddLayer(QStringLiteral("Red"));
        one.SetLayerColorNo(layer, 2);
        one.SetCurrentLayerID(layer);
        one.EndUndoOperation();
        EXPECT_EQ(colour.GetPicker()->GetSelectedColorNumber(), 0);
        EXPECT_EQ(colour.GetPicker()->GetEntryZeroColorNumber(), 2);

        // The user picks a width on the toolbar: the next line has it.
        frame.GetCommandRouter()->RefreshActions();
        QComboBox& widths = *lineWidth.GetPicker();
        ASSERT_TRUE(widths.isEnabled());
        widths.setFocus();
        // Puts the picker on a known entry without counting as a choice by the user. The Down key
        // that follows moves from 2 to 3 and does count, which is what writes 3 into the document.
        widths.setCurrentIndex(2);
        QTest::keyClick(&widths, Qt::Key_Down);
        EXPECT_EQ(one.GetCurrentLineWidthNo(), 3);
        // Goes through the real line command, so this proves that a new feature takes its width
        // from the document's current value and not just that the number was stored.
        const Line2dFeature* line = DrawLineByClicks(app);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetLineWidthNo(), 3);

        // Another document brings its own values; going back brings the first's.
        auto* second = qobject_cast<CQK2Doc*>(app.OnFileNew());
        ASSERT_NE(second, nullptr);
        // Lets the activation of the new window be handled before the pickers are asked which
        // document they show.
        QCoreApplication::processEvents();
        EXPECT_EQ(colour.GetPicker()->GetDocument(), second->GetDraw2dDocument());
        EXPECT_EQ(lineWidth.GetPicker()->GetDocument(), second->GetDraw2dDocument());
        EXPECT_EQ(lineWidth.GetPicker()->currentIndex(),
                  second->GetDraw2dDocument()->GetCurrentLineWidthNo());
        for (QMdiSubWindow* window : frame.GetMdiArea()->subWindowList()) {
            const auto* child = qobject_cast<CChildFrame*>(window);
            // The window is found through its document, as the order of the subwindow list says
            // nothing about which one belongs to the first document.
            if (child != nullptr && child->GetDocument() == first) {
                frame.GetMdiArea()->setActiveSubWindow(window);
            }
        }
        QCoreApplication::processEvents();
        // The command manager must have switched first. Otherwise a picker on the wrong document
        // could not be told from a window that was never activated.
        ASSERT_EQ(app.GetCommandManager()->GetDocument(), &one);
        EXPECT_EQ(lineWidth.GetPicker()->GetDocument(), &one);
        // The width chosen before the second document was opened, so the picker reads the document
        // again and does not keep the other one's value.
        EXPECT_EQ(lineWidth.GetPicker()->currentIndex(), 3);

        // In a vertical toolbar a picker takes no clicks.
        frame.addToolBar(Qt::LeftToolBarArea, frame.GetSettingToolBar());
        frame.GetSettingToolBar()->setOrientation(Qt::Vertical);
        QCoreApplication::processEvents();
        EXPECT_FALSE(lineWidth.IsOnHorizontalBar());
        // The open list is the sign that a click was taken, so its view must stay hidden while the
        // bar is vertical.
        QTest::mouseClick(&widths, Qt::LeftButton);
        EXPECT_FALSE(widths.view()->isVisible());
        frame.addToolBar(Qt::TopToolBarArea, frame.GetSettingToolBar());
        frame.GetSettingToolBar()->setOrientation(Qt::Horizontal);
        EXPECT_TRUE(lineWidth.IsOnHorizontalBar());

        // The toolbar reset to the program's buttons: new pickers, bound at once.
        frame.ResetToolBar(frame.GetSettingToolBar());
        // Looked up again, because the reset replaced the buttons and the references taken earlier
        // belong to the old ones.
        auto& reset = OnlyButton<CLineWidthToolbarComboBoxButton>(frame);
        ASSERT_NE(reset.GetPicker(), nullptr);
        EXPECT_EQ(reset.GetPicker()->GetDocument(), &one);
        EXPECT_EQ(reset.GetPicker()->currentIndex(), 3);

        // With every document closed the pickers hold none, and say so.
        QList<CQK2Doc*> documents;
        // The documents are gathered in a list of their own first, since closing them changes what
        // the application holds.
        app.GetAllDocuments(documents);
        for (CQK2Doc* document : documents) {
            // Clears the changed mark left by the drawing and the settings, so that closing does
            // not lead to a question about saving.
            document->SetModifiedFlag(false);
            document->OnCloseDocument();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(OnlyButton<CLineWidthToolbarComboBoxButton>(frame).GetPicker()->GetDocument(),
                  nullptr);
        EXPECT_EQ(OnlyButton<CColorToolbarComboBoxButton>(frame).GetPicker()->GetDocument(),
                  nullptr);
        EXPECT_EQ(OnlyButton<CLineTypeToolbarComboBoxButton>(frame).GetPicker()->GetDocument(),
                  nullptr);
        // The picker loses its document on closing, but its enabled state follows with the
        // refresh.
        frame.GetCommandRouter()->RefreshActions();
        EXPECT_FALSE(OnlyButton<CColorToolbarComboBoxButton>(frame).GetPicker()->isEnabled());
    });
}

TEST_F(MainFrameToolbars, TheAngularSnapComboSetsTheSnapStep) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.activateWindow();
        // Keyboard focus needs an active window: without one QApplication::focusWidget() is null,
        // and the focus check below could not succeed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        auto& snap = OnlyButton<CAngularSnapToolbarComboBoxButton>(frame);
        CAngularSnapComboBox* combo = snap.GetSnapCombo();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->parentWidget(), frame.GetMainToolBar());
        EXPECT_EQ(combo->width(), 75);
        EXPECT_TRUE(combo->isEditable());
        // The step is set while angular snapping is on.
        if (!app.GetSystemEnvironment()->GetSnapAngularEnabled()) {
            ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34662));
        }
        frame.GetCommandRouter()->RefreshActions();
        ASSERT_TRUE(combo->isEnabled());
        // Kept so that the end of the test can put the program's own step back.
        const double start = app.GetSystemEnvironment()->GetSnapAngle();
        EXPECT_DOUBLE_EQ(combo->GetAngle(), start);

        // A typed angle, with or without the degree mark, becomes the step.
        const auto type = [&](const QString& text) {
            combo->setFocus();
            // Selecting the old text makes the typed text replace it instead of being added to it.
            // Return is what commits the entry.
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo, text);
            QTest::keyClick(combo, Qt::Key_Return);
        };
        type(QStringLiteral("22.5"));
        EXPECT_DOUBLE_EQ(app.GetSystemEnvironment()->GetSnapAngle(), 22.5);
        // Typing goes on in the drawing.
        EXPECT_EQ(QApplication::focusWidget(), frame.FindActiveDrawingView());
        EXPECT_DOUBLE_EQ(combo->GetAngle(), 22.5);
        // Text that is no angle changes nothing.
        type(QStringLiteral("abc"));
        EXPECT_DOUBLE_EQ(app.GetSystemEnvironment()->GetSnapAngle(), 22.5);
        // A preset chosen from the list.
        combo->showPopup();
        // Presets are found by their angle, held as item data, so the test does not depend on how
        // the entries are worded.
        const int sixty = combo->findData(60.0);
        ASSERT_GE(sixty, 0);
        const QModelIndex item = combo->view()->model()->index(sixty, 0);
        // The list view is clicked in the middle of the entry, in viewport coordinates, which
        // takes the same way as a user's choice. Setting the index would not.
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {},
                          combo->view()->visualRect(item).center());
        EXPECT_DOUBLE_EQ(app.GetSystemEnvironment()->GetSnapAngle(), 60.0);
        // A step set elsewhere (the options) shows in the combo.
        app.SetSnapAngle(30.0);
        EXPECT_EQ(combo->currentIndex(), combo->findData(30.0));
        EXPECT_EQ(combo->currentText(), combo->itemText(combo->findData(30.0)));
        // A copy is changed and then applied as a whole, the way the options do it, so this covers
        // a second way for the step to change besides SetSnapAngle.
        SystemEnvironment options = *app.GetSystemEnvironment();
        options.SetSnapAngle(90.0);
        ASSERT_TRUE(app.ApplySystemEnvironment(options));
        EXPECT_EQ(combo->currentText(), combo->itemText(combo->findData(90.0)));
        app.SetSnapAngle(start);
    });
}
