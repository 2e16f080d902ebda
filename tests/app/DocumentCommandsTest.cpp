// The document's command table, driven as the menus and toolbars drive it:
// through the main frame's command router, with the line command running.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/GridSetting.h"
#include "panels/CCommandBar.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "properties/CPropertyBar.h"
#include "settings/CFeatureSelectionPropertySheet.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Boxes = platform::MessageBoxRecorder;

const QString kLine = QStringLiteral("Talwick.Shape.Line");

class DocumentCommands : public apptest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        QApplication::clipboard()->clear();
    }
    void TearDown() override { SetUp(); }
};

bool IsEnabled(CMainFrame& frame, platform::CommandId id) {
    platform::CommandUI ui(id);
    frame.GetCommandRouter()->UpdateCommand(ui);
    return ui.IsEnabled();
}

CQK2Doc* ActiveDocument(CMainFrame& frame) {
    return qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
}

// What a routed id does while the line command runs.
enum class Effect {
    kStartsLine,            // the line command runs (again)
    kStarts,                // started in place of the line command: it names itself
    kStartsPicking,         // started in place of the line command, waiting for picks or points
    kRunsAndEnds,           // started in place of the line command, done at once without a word
    kNests,                 // started on top of the line command, which still runs
    kNestsAndEnds,          // on top of the line command, done at once without a word
    kNestsPicking,          // on top of the line command, waiting for points
    kNotAvailable,          // says that it is not there yet
    kAsksForFile,           // a save dialog for the file to write; cancelled, nothing else happens
    kAsksForFigures,        // ends the running command, an open dialog for figure files; cancelled
    kOpensDialog,           // nested on the line command, a dialog named after it; cancelled
    kOpensFeatureSettings,  // nested on the line command, the feature-setting dialog; cancelled
    kDisabled,              // no handler: disabled and not routed
    kOpensPropertiesSheet,  // the document's properties sheet, beside the running command
};

struct Case {
    platform::CommandId id;
    Effect effect;
    // The command the box names, when not the id itself.
    platform::CommandId named = 0;
    // The tool group that remembers the command; 0 none.
    unsigned group = 0;
};

const Case kCases[] = {
    {33412, Effect::kStartsLine, 0, 33924},
    {33924, Effect::kStartsLine},               // the line group's button
    {33433, Effect::kStartsPicking, 0, 33925},  // rectangle
    {33925, Effect::kStartsPicking, 33433},     // the rectangle group's button
    {33435, Effect::kStartsPicking, 0, 33924},  // multi-line, in the line group
    {33406, Effect::kDisabled},                 // a shape id no command has
    {33924, Effect::kStartsPicking, 33435},     // the line group's button, now multi-line
    {33723, Effect::kStartsPicking, 0, 33932},  // move, with nothing selected
    {33725, Effect::kStartsPicking},            // rotate: in no tool group
    {33800, Effect::kDisabled},                 // an edit id no command has
    {34733, Effect::kStartsPicking},            // measure length
    {34780, Effect::kDisabled},
    {57632, Effect::kStartsPicking},         // delete, with nothing selected
    {57634, Effect::kStartsPicking},         // clipboard copy, with nothing selected
    {57635, Effect::kStartsPicking},         // cut
    {34342, Effect::kRunsAndEnds},           // add paper
    {34328, Effect::kRunsAndEnds},           // add drawing, on the paper in front
    {39562, Effect::kStartsPicking},         // print range
    {34631, Effect::kOpensFeatureSettings},  // basic shape setting
    {34637, Effect::kOpensFeatureSettings},  // hatch setting
    {34638, Effect::kOpensDialog},           // grid setting
    {34639, Effect::kNestsAndEnds},          // show grid
    {34640, Effect::kOpensDialog},           // colour table
    {34641, Effect::kOpensDialog},           // line type table
    {34642, Effect::kOpensDialog},           // line width table
    {34643, Effect::kOpensDialog},           // drawing setting
    {34665, Effect::kOpensDialog},           // hatch pattern table
    {34669, Effect::kNestsPicking},          // grid origin
    {34670, Effect::kNestsPicking},          // grid range
    {34646, Effect::kOpensFeatureSettings},
    {34648, Effect::kOpensFeatureSettings},
    {34131, Effect::kNestsAndEnds},  // the selection filter's switch
    {34132, Effect::kOpensDialog},   // the selection filter sheet
    {33202, Effect::kOpensPropertiesSheet},
    {33201, Effect::kAsksForFigures, 10070},  // JWK figures, titled by its string
    {33215, Effect::kAsksForFigures, 10069},  // JWS
    {33208, Effect::kAsksForFile},            // DXF export
    {33209, Effect::kAsksForFile},            // DWG export
    {33210, Effect::kAsksForFile},            // SFC export
    {33211, Effect::kAsksForFile},            // P21 export
    {33216, Effect::kAsksForFile},            // PDF export
    {57857, Effect::kDisabled},               // OLE items do not exist here
    {57858, Effect::kDisabled},
    {57872, Effect::kDisabled},
    {34645, Effect::kDisabled},  // a setting that is the main frame's, not the document's
};

TEST_F(DocumentCommands, EveryEntryReachesItsHandlerOrIsDisabled) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        for (const Case& entry : kCases) {
            SCOPED_TRACE(entry.id);
            manager.CancelAllCommands();
            ASSERT_TRUE(manager.StartCommandById(33412));
            frame.ShowCommandBar(false);
            Boxes boxes;
            const bool enabled = IsEnabled(frame, entry.id);
            const Draw2dDocument& core = *ActiveDocument(frame)->GetDraw2dDocument();
            const int drawings = core.GetDrawingFeatureCount();
            EXPECT_EQ(enabled, entry.effect != Effect::kDisabled);
            QString dialogTitle;
            // The dialog may take some turns of the event loop to show.
            QTimer closer;
            if (entry.effect == Effect::kAsksForFile || entry.effect == Effect::kAsksForFigures ||
                entry.effect == Effect::kOpensDialog ||
                entry.effect == Effect::kOpensFeatureSettings ||
                entry.effect == Effect::kOpensPropertiesSheet) {
                QObject::connect(&closer, &QTimer::timeout, [&] {
                    if (QWidget* dialog = QApplication::activeModalWidget()) {
                        closer.stop();
                        dialogTitle = dialog->windowTitle();
                        static_cast<QDialog*>(dialog)->reject();
                    }
                });
                closer.start(10);
            }
            EXPECT_EQ(frame.GetCommandRouter()->RouteCommand(entry.id), enabled);
            const QString named =
                manager.GetCommandDisplayName(entry.named != 0 ? entry.named : entry.id);
            switch (entry.effect) {
                case Effect::kStartsLine:
                    EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine);
                    EXPECT_TRUE(boxes.boxes.isEmpty());
                    break;
                case Effect::kStarts:
                    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "the line command ended";
                    ASSERT_EQ(boxes.Texts().size(), 1);
                    EXPECT_TRUE(boxes.Texts()[0].contains(named)) << boxes.Texts()[0];
                    break;
                case Effect::kRunsAndEnds:
                    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "the line command ended";
                    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
                    EXPECT_EQ(core.GetDrawingFeatureCount(), drawings + 1);
                    break;
                case Effect::kStartsPicking:
                    EXPECT_EQ(CommandManager::GetCommandId(manager.GetActiveCommandIdentifier()),
                              static_cast<int>(entry.named != 0 ? entry.named : entry.id));
                    EXPECT_TRUE(boxes.boxes.isEmpty());
                    break;
                case Effect::kNests:
                    EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine) << "resumed";
                    ASSERT_EQ(boxes.Texts().size(), 1);
                    EXPECT_TRUE(boxes.Texts()[0].contains(named)) << boxes.Texts()[0];
                    break;
                case Effect::kNestsAndEnds:
                    EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine) << "resumed";
                    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
                    break;
                case Effect::kNestsPicking:
                    EXPECT_EQ(CommandManager::GetCommandId(manager.GetActiveCommandIdentifier()),
                              static_cast<int>(entry.id));
                    EXPECT_EQ(manager.GetRunningCommandCount(), 2);
                    EXPECT_TRUE(boxes.boxes.isEmpty());
                    break;
                case Effect::kNotAvailable:
                    EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine);
                    EXPECT_EQ(boxes.Texts().size(), 1);
                    break;
                case Effect::kOpensDialog:
                    EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine) << "resumed";
                    // The grid dialog names its drawing first.
                    EXPECT_TRUE(dialogTitle.endsWith(named)) << dialogTitle;
                    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
                    break;
                case Effect::kOpensFeatureSettings:
                    EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine) << "resumed";
                    EXPECT_EQ(dialogTitle, LoadResString(10197));
                    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
                    break;
                case Effect::kAsksForFile:
                    EXPECT_EQ(dialogTitle, LoadResString(10066));
                    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
                    break;
                case Effect::kAsksForFigures:
                    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "the line command ended";
                    EXPECT_EQ(dialogTitle, LoadResString(entry.named));
                    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
                    break;
                case Effect::kOpensPropertiesSheet:
                    EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine);
                    EXPECT_TRUE(dialogTitle.endsWith(LoadResString(10128))) << dialogTitle;
                    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
                    break;
                case Effect::kDisabled:
                    EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine);
                    EXPECT_TRUE(boxes.boxes.isEmpty());
                    break;
            }
            if (entry.group != 0) {
                EXPECT_EQ(frame.GetToolGroupCommand(entry.group), entry.id);
            }
            // Starting a shape or edit command, also through its tool group,
            // brings the command bar up.
            const bool showsBar = (entry.id >= 33402 && entry.id <= 34024) ||
                                  (entry.id >= 34732 && entry.id <= 34782);
            EXPECT_EQ(frame.GetCommandBar()->isVisible(), showsBar && enabled);
        }
        manager.CancelAllCommands();
    });
}

TEST_F(DocumentCommands, StatesFollowTheDocumentTheClipboardAndTheView) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        CQK2Doc& doc = *ActiveDocument(frame);
        Draw2dDocument& core = *doc.GetDraw2dDocument();

        // Paste takes native data, an embedded drawing, text or a picture.
        EXPECT_FALSE(IsEnabled(frame, 57637));
        EXPECT_FALSE(IsEnabled(frame, 57639));
        QApplication::clipboard()->setText(QStringLiteral("note"));
        EXPECT_TRUE(IsEnabled(frame, 57637));
        EXPECT_TRUE(IsEnabled(frame, 57639));
        auto* native = new QMimeData;
        native->setData(QStringLiteral("application/x-kestrad-talwick-cad-ver4-drawing"), "x");
        QApplication::clipboard()->setMimeData(native);
        EXPECT_TRUE(IsEnabled(frame, 57637));
        auto* foreign = new QMimeData;
        foreign->setData(QStringLiteral("application/x-other"), "x");
        QApplication::clipboard()->setMimeData(foreign);
        EXPECT_FALSE(IsEnabled(frame, 57637));

        // Undo and redo follow the history and nest on a running command.
        EXPECT_FALSE(IsEnabled(frame, 57643));
        EXPECT_FALSE(IsEnabled(frame, 57644));
        apptest::AddLine(doc, 0);
        EXPECT_TRUE(IsEnabled(frame, 57643));
        ASSERT_TRUE(manager.StartCommandById(33412));
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(57643));
        EXPECT_EQ(manager.GetActiveCommandIdentifier(), kLine);
        EXPECT_FALSE(IsEnabled(frame, 57643));
        EXPECT_TRUE(IsEnabled(frame, 57644));
        manager.CancelAllCommands();

        // Deleting the active drawing needs a part drawing in front.
        CQK2TabView& tabs = *frame.GetActiveTabView();
        ASSERT_EQ(tabs.GetActiveViewType(), kViewTypePaper);
        EXPECT_FALSE(IsEnabled(frame, 34343));
        ASSERT_TRUE(tabs.ActivateTab(1));
        ASSERT_EQ(tabs.GetActiveViewType(), kViewTypePartDrawing);
        EXPECT_TRUE(IsEnabled(frame, 34343));

        // Show Grid and the filter mode carry check marks.
        DrawingFeatureBase* active = core.GetActiveDrawingFeature();
        ASSERT_NE(active, nullptr);
        for (const bool shown : {true, false}) {
            GridSetting grid = *active->GetGridSetting();
            grid.ShowGrid(shown ? 1 : 0);
            core.SetDrawingGridSetting(active->GetDrawingID(), grid, 0);
            platform::CommandUI ui(34639);
            frame.GetCommandRouter()->UpdateCommand(ui);
            EXPECT_EQ(ui.GetCheck(), shown ? 1 : 0);
        }
        for (const int mode : {1, 0}) {
            SelectionFilter filter = *core.GetSelectionFilter();
            filter.SetSelectionFilterMode(mode);
            core.SetSelectionFilter(filter);
            platform::CommandUI ui(34131);
            frame.GetCommandRouter()->UpdateCommand(ui);
            EXPECT_EQ(ui.GetCheck(), mode);
        }

        // The selection tool is checked while no command runs, shows the
        // picture of the pick mode and ends the running command.
        platform::CommandUI idle(34126);
        frame.GetCommandRouter()->UpdateCommand(idle);
        EXPECT_TRUE(idle.IsEnabled());
        EXPECT_EQ(idle.GetCheck(), 1);
        EXPECT_EQ(idle.GetImage(), std::optional<platform::CommandId>(34127));
        ASSERT_TRUE(manager.StartCommandById(33412));
        platform::CommandUI busy(34126);
        frame.GetCommandRouter()->UpdateCommand(busy);
        EXPECT_EQ(busy.GetCheck(), 0);
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(34126));
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    });
}

TEST_F(DocumentCommands, SelectAllInvertAndTheSelectionCommands) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        CQK2Doc& doc = *ActiveDocument(frame);
        const SelectionManager& selection = *doc.GetDraw2dDocument()->GetSelectionManager();
        const RecordId first = apptest::AddLine(doc, 0);
        const RecordId second = apptest::AddLine(doc, 20);
        const auto selected = [&](RecordId id) {
            return selection.IsFeatureSelected(FeatureRecord(id, -1)) != 0;
        };

        // Without a selection the filter and property commands have nothing to act on.
        EXPECT_FALSE(IsEnabled(frame, 34133));
        ASSERT_TRUE(IsEnabled(frame, 34134));
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(34134));
        EXPECT_TRUE(selected(first));
        EXPECT_TRUE(selected(second));

        // Inverting everything selected leaves nothing; inverting nothing selects all.
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(34135));
        EXPECT_EQ(selection.GetSelectedFeatureCount(), 0);
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(34135));
        EXPECT_EQ(selection.GetSelectedFeatureCount(), 2);
        ASSERT_EQ(manager.ApplyPickToSelection(doc.GetDraw2dDocument(), {FeatureLayout(first, -1)},
                                               0, TqArrayOfGePnt2d(), 0),
                  1);
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(34135));
        EXPECT_FALSE(selected(first));
        EXPECT_TRUE(selected(second));

        {
            // The filter sheet opens over the frame; confirmed without pages
            // it admits everything, so the selection stays.
            QString shownTitle;
            QTimer::singleShot(0, [&] {
                if (auto* sheet = qobject_cast<CFeatureSelectionPropertySheet*>(
                        QApplication::activeModalWidget())) {
                    shownTitle = sheet->windowTitle();
                    sheet->accept();
                }
            });
            EXPECT_TRUE(IsEnabled(frame, 34133));
            EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(34133));
            EXPECT_EQ(shownTitle, LoadResString(10684));
            EXPECT_TRUE(selected(second));
        }
        {
            // The properties of the selection: the bar comes up.
            Boxes boxes;
            frame.ShowPropertyBar(false);
            EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(39102));
            EXPECT_TRUE(frame.GetPropertyBar()->isVisible());
        }

        // A running command without a feature group takes no Select All.
        ASSERT_TRUE(manager.StartCommandById(33412));
        EXPECT_FALSE(IsEnabled(frame, 34134));
        EXPECT_FALSE(IsEnabled(frame, 34135));
        manager.CancelAllCommands();

        // The layer table opens as a tab of the window in front.
        CQK2TabView& tabs = *frame.GetActiveTabView();
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(33306));
        EXPECT_EQ(tabs.GetActiveViewType(), kViewTypeLayerTable);
    });
}

}  // namespace
