// What the main frame does for the command manager: the progress display of
// long operations with its cancel, and the tabs and views of the document in
// front.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CDrawComponentBar.h"
#include "panels/CDrawComponentListCtrl.h"
#include "panels/CDrawingListCtrl.h"
#include "panels/CDrawingTableView.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"
#include "properties/CPropertyBar.h"
#include "properties/DrawingFeatureProperty.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using MainFrameServices = apptest::ProgramTest;

// The one drawing the property bar shows, null when it shows anything else.
const QK2Command::DrawingFeatureProperty* ShownDrawingProperty(const CPropertyBar& bar) {
    if (bar.GetShownKind() != CPropertyBar::kKindDrawing ||
        bar.GetFeatureProperties().size() != 1) {
        return nullptr;
    }
    return dynamic_cast<const QK2Command::DrawingFeatureProperty*>(
        bar.GetFeatureProperties()[0].get());
}

// Counts the input that reaches a window.
class InputCounter : public QObject {
public:
    int keys = 0;
    int clicks = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        keys += event->type() == QEvent::KeyPress ? 1 : 0;
        clicks += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        return false;
    }
};

void PostKey(QObject* to, int key) {
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void PostClick(QWidget* to, Qt::MouseButton button) {
    const QPointF local = QRectF(to->rect()).center();
    const QPointF global = to->mapToGlobal(local);
    QCoreApplication::postEvent(
        to, new QMouseEvent(QEvent::MouseButtonPress, local, global, button, button, {}));
    QCoreApplication::postEvent(
        to, new QMouseEvent(QEvent::MouseButtonRelease, local, global, button, {}, {}));
}

TEST_F(MainFrameServices, ProgressShowsInTheStatusBarAndEscOrTheCancelPaneStopsIt) {
    CMainFrame frame;
    frame.resize(800, 600);
    frame.show();
    QWidget other;
    other.show();
    InputCounter counter;
    other.installEventFilter(&counter);

    // Without a cancel pane Esc is swallowed and nothing is cancelled.
    ASSERT_EQ(frame.ShowProgress(true, 0, false, 0, 10, false, true), 1);
    EXPECT_TRUE(frame.IsProgressShown());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor";
    EXPECT_TRUE(frame.GetProgressBar()->isVisible());
    EXPECT_FALSE(frame.GetProgressCancelPane()->isVisible());
    PostKey(&other, Qt::Key_Escape);
    PostKey(&other, Qt::Key_A);
    frame.PumpProgressMessages();
    EXPECT_EQ(frame.IsProgressCancelled(), 0);
    EXPECT_EQ(counter.keys, 0) << "no key reaches anything but the cancel";
    ASSERT_EQ(frame.ShowProgress(false, 0, false, 0, 100, false, true), 1);
    EXPECT_FALSE(frame.GetProgressBar()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    ASSERT_EQ(frame.ShowProgress(true, 0, true, 0, 10, false, true), 1);
    EXPECT_TRUE(frame.GetProgressCancelPane()->isVisible());
    EXPECT_EQ(frame.GetProgressCancelPane()->text(), LoadResString(10299));
    EXPECT_EQ(frame.SetProgressText(QStringLiteral("Reading")), 1);
    EXPECT_EQ(frame.GetProgressTextPane()->text(), QStringLiteral("Reading"));
    EXPECT_EQ(frame.SetProgressPos(4), 1);
    EXPECT_EQ(frame.GetProgressPos(), 4);
    // A nested operation reports into the display that is shown.
    ASSERT_EQ(frame.ShowProgress(true, 0, false, 0, 50, false, true), 1);
    EXPECT_EQ(frame.GetProgressBar()->maximum(), 10);
    EXPECT_EQ(frame.GetProgressPos(), 4);

    // Timers run while the operation pumps; clicks elsewhere do not.
    bool timed = false;
    QTimer::singleShot(0, &frame, [&timed] { timed = true; });
    PostClick(&other, Qt::LeftButton);
    PostClick(frame.GetProgressCancelPane(), Qt::RightButton);
    frame.PumpProgressMessages();
    EXPECT_TRUE(timed);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(frame.IsProgressCancelled(), 0);

    // A left click on the cancel pane reaches it.
    PostClick(frame.GetProgressCancelPane(), Qt::LeftButton);
    frame.PumpProgressMessages();
    EXPECT_EQ(frame.IsProgressCancelled(), 1);
    EXPECT_EQ(frame.SetProgressPos(5), 0);
    EXPECT_EQ(frame.SetProgressRange(0, 20), 0);
    EXPECT_EQ(frame.GetProgressPos(), 4);
    frame.ShowProgress(false, 0, false, 0, 100, false, true);
    EXPECT_EQ(frame.IsProgressCancelled(), 0) << "the next operation starts afresh";

    // With a cancel pane, Esc cancels.
    frame.ShowProgress(true, 1, true, 0, 0, false, false);
    EXPECT_EQ(frame.GetProgressPos(), -1) << "an animation has no position";
    PostKey(&other, Qt::Key_Escape);
    frame.PumpProgressMessages();
    EXPECT_EQ(frame.IsProgressCancelled(), 1);
    // A nested begin keeps the request, whatever the display shows.
    frame.ShowProgress(true, 0, false, 0, 10, false, true);
    EXPECT_EQ(frame.IsProgressCancelled(), 1);
    EXPECT_EQ(frame.GetProgressPos(), -1) << "still the animation";
    frame.ShowProgress(false, 0, false, 0, 100, false, true);
    EXPECT_FALSE(frame.IsProgressShown());
}

// Files dropped on the window and handed over by a second start while a long
// operation runs wait for its end, then open in the order they came; even a
// hand-over of a drawing that is open does not switch drawings meanwhile.
TEST_F(MainFrameServices, DropsAndHandOversDuringALongOperationOpenAfterItInTheirOrder) {
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("queued-opens"));
    QStringList paths;
    for (const char* name : {"dropped.vmcd", "handed.vmcd", "later.vmcd"}) {
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        paths.append(QDir(folder).absoluteFilePath(QLatin1String(name)));
        ASSERT_TRUE(doc.DoSave(paths.back(), true));
    }
    apptest::RunProgram([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        const auto openTitles = [&app] {
            QStringList titles;
            QList<CQK2Doc*> documents;
            app.GetAllDocuments(documents);
            for (const CQK2Doc* doc : documents) {
                titles.append(doc->GetTitle());
            }
            return titles;
        };
        CQK2TabView* first = frame.GetActiveTabView();
        const QStringList before = openTitles();
        ASSERT_EQ(frame.ShowProgress(true, 0, true, 0, 10, false, true), 1);

        // The drop arrives while the operation pumps.
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(paths[0])});
        QTimer::singleShot(0, &frame, [&frame, &dropped] {
            const QPoint at = frame.rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&frame, &enter);
            QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&frame, &drop);
        });
        frame.PumpProgressMessages();
        EXPECT_EQ(frame.OnCopyData(1, paths[1]), 1u);
        frame.PumpProgressMessages();
        EXPECT_EQ(openTitles(), before) << "nothing opens inside the operation";
        EXPECT_EQ(frame.GetQueuedPaths(), paths.mid(0, 2));

        frame.ShowProgress(false, 0, false, 0, 100, false, true);
        QCoreApplication::processEvents();
        const QStringList opened = {QStringLiteral("dropped.vmcd"), QStringLiteral("handed.vmcd")};
        EXPECT_EQ(openTitles(), before + opened);
        EXPECT_TRUE(frame.GetQueuedPaths().isEmpty());

        // A drawing already open is shown only once the operation is over.
        CQK2TabView* handed = frame.GetActiveTabView();
        ASSERT_NE(handed, first);
        first->GetDocument()->SetPathName(paths[2], false);
        frame.ShowProgress(true, 0, true, 0, 10, false, true);
        EXPECT_EQ(frame.OnCopyData(1, paths[2]), 1u);
        frame.PumpProgressMessages();
        EXPECT_EQ(frame.GetActiveTabView(), handed);
        frame.ShowProgress(false, 0, false, 0, 100, false, true);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.GetActiveTabView(), first);
    });
}

TEST_F(MainFrameServices, TheManagerReachesTheTabsViewsAndProgressOfTheFrame) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2TabView& tabs = *frame.GetActiveTabView();
        CommandManager& manager = *app.GetCommandManager();
        Draw2dDocument& core = *tabs.GetDraw2dDocument();

        // A view of the first part drawing registered, then the paper in front:
        // restoring brings the part drawing's tab back with its view.
        tabs.setCurrentIndex(1);
        CQK2View* part = tabs.GetDrawingView(1);
        ASSERT_EQ(manager.GetView(), part->GetDraw2dView());
        part->GetDraw2dView()->ZoomIn(0.5);
        ASSERT_EQ(manager.SaveViewControlSetting(3), 1);
        const double scale = part->GetDraw2dView()->GetScale();
        part->GetDraw2dView()->ZoomOut(0.5);
        tabs.setCurrentIndex(0);
        EXPECT_EQ(manager.IsViewControlSettingCurrent(3), 0);
        EXPECT_EQ(manager.RestoreViewControlSetting(3), 1);
        EXPECT_EQ(tabs.currentIndex(), 1);
        EXPECT_EQ(manager.GetView(), part->GetDraw2dView());
        EXPECT_DOUBLE_EQ(part->GetDraw2dView()->GetScale(), scale);
        EXPECT_EQ(manager.IsViewControlSettingCurrent(3), 1);

        // The window under the view's centre is the view.
        const QPoint centre = part->mapToGlobal(part->rect().center());
        EXPECT_EQ(manager.GetWindowFromPoint(centre), part->GetDraw2dView());
        EXPECT_EQ(manager.GetWindowFromPoint(frame.statusBar()->mapToGlobal(QPoint(2, 2))),
                  nullptr);

        // The drawing table: added once, in front, not saved with the tabs.
        const int count = tabs.count();
        EXPECT_EQ(manager.ShowDrawingTable(), 1);
        EXPECT_EQ(tabs.GetActiveViewType(), kViewTypeDrawingTable);
        EXPECT_EQ(tabs.tabText(tabs.currentIndex()), LoadResString(10118));
        EXPECT_EQ(manager.GetView(), nullptr) << "no drawing to work on";
        EXPECT_EQ(manager.SaveViewControlSetting(4), 0);
        tabs.setCurrentIndex(0);
        EXPECT_EQ(manager.ShowDrawingTable(), 1);
        EXPECT_EQ(tabs.count(), count + 1);
        DrawViewInfo info;
        tabs.SaveViewInfo(info);
        EXPECT_EQ(info.GetViewInfoCount(), count);
        EXPECT_EQ(core.GetViewControlSettingCurrentIndex(), 3);

        // Progress through the manager, cancelled by Esc.
        ASSERT_EQ(manager.BeginProgress(QStringLiteral("Working"), 0, 10, true, 0), 1);
        EXPECT_EQ(frame.GetProgressTextPane()->text(), QStringLiteral("Working"));
        EXPECT_EQ(manager.StepProgress(false), 1);
        EXPECT_EQ(frame.GetProgressPos(), 1);
        PostKey(&frame, Qt::Key_Escape);
        EXPECT_EQ(manager.StepProgress(true, QStringLiteral("More")), 0);
        EXPECT_EQ(manager.IsProgressCancelled(), 1);
        EXPECT_EQ(manager.EndProgress(), 1);
        EXPECT_FALSE(frame.IsProgressShown());
    });
}

TEST_F(MainFrameServices, DrawingCommandsSeeTheActiveTabAndShowTheNewDrawing) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2TabView& tabs = *frame.GetActiveTabView();
        CommandManager& manager = *app.GetCommandManager();
        Draw2dDocument& core = *tabs.GetDraw2dDocument();

        tabs.setCurrentIndex(0);
        EXPECT_EQ(manager.GetActiveViewType(), kViewTypePaper);
        EXPECT_EQ(manager.GetActiveViewDrawing(), tabs.GetDrawingView(0)->GetDrawingFeature());
        // Another document is not the one in front.
        Draw2dDocument other;
        EXPECT_EQ(frame.GetActiveViewType(&other), -1);
        EXPECT_EQ(frame.GetActiveViewDrawing(&other), nullptr);
        ASSERT_EQ(manager.ShowDrawingTable(), 1);
        EXPECT_EQ(manager.GetActiveViewType(), kViewTypeDrawingTable);
        EXPECT_EQ(manager.GetActiveViewDrawing(), nullptr);

        // A new paper shows in the property bar, which comes up.
        frame.ShowPropertyBar(false);
        const int before = core.GetDrawingFeatureCount();
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Settings.AddPaper")));
        ASSERT_EQ(core.GetDrawingFeatureCount(), before + 1);
        const DrawingFeatureBase* paper = core.GetDrawingFeatureByIndex(before);
        EXPECT_TRUE(paper->IsPaperFeature());
        const CPropertyBar& bar = *frame.GetPropertyBar();
        const auto* shown = ShownDrawingProperty(bar);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetDrawing(), paper);
        EXPECT_EQ(shown->GetLayout(), nullptr);
        EXPECT_TRUE(bar.isVisibleTo(&frame));
    });
}

TEST_F(MainFrameServices, TheComponentPanelsEditOpensTheDefinitionInItsTab) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2TabView& tabs = *frame.GetActiveTabView();
        Draw2dDocument& core = *tabs.GetDraw2dDocument();
        const RecordId bolt = apptest::AddComponentDefine(core, QStringLiteral("Bolt"), 10);
        ASSERT_GT(bolt, 0);
        ASSERT_EQ(frame.SelectComponentInBar(&core, bolt), 1);
        CDrawComponentBar& bar = *frame.GetComponentBar();
        platform::CommandUI ui(CDrawComponentBar::kIdEdit);
        ASSERT_TRUE(bar.OnUpdateCommand(ui));
        EXPECT_TRUE(ui.IsEnabled());

        const int before = tabs.count();
        ASSERT_TRUE(bar.OnCommand(CDrawComponentBar::kIdEdit));
        ASSERT_EQ(tabs.count(), before + 1);
        EXPECT_EQ(tabs.GetActiveViewType(), kViewTypeComponentEditor);
        EXPECT_EQ(tabs.tabText(tabs.currentIndex()), QStringLiteral("Bolt"));
        EXPECT_EQ(core.GetActiveDrawingID(), bolt);
        EXPECT_EQ(app.GetCommandManager()->GetActiveViewDrawing(), core.ChangeDrawingFeature(bolt));
        // What came before the editor is not undone from it.
        EXPECT_FALSE(core.CanUndo());
        // Edit again only brings the tab to the front.
        tabs.setCurrentIndex(0);
        ASSERT_TRUE(bar.OnCommand(CDrawComponentBar::kIdEdit));
        EXPECT_EQ(tabs.count(), before + 1);
        EXPECT_EQ(tabs.GetActiveViewType(), kViewTypeComponentEditor);
    });
}

// While the placement command runs, a click on a component of the panel
// chooses it for the command, also when that component is already selected.
TEST_F(MainFrameServices, AClickOnAComponentOfThePanelFillsThePlacementCommandsRow) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        Draw2dDocument& core = *frame.GetActiveTabView()->GetDraw2dDocument();
        CommandManager& manager = *app.GetCommandManager();
        const std::vector<RecordId> ids = {
            apptest::AddComponentDefine(core, QStringLiteral("Bolt"), 10),
            apptest::AddComponentDefine(core, QStringLiteral("Nut"), 10)};
        CDrawComponentBar& bar = *frame.GetComponentBar();
        frame.ShowComponentBar(true);
        ASSERT_EQ(frame.SelectComponentInBar(&core, ids[0]), 1);
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Shape.AddDrawComponent")));
        QApplication::processEvents();
        const auto chosen = [&manager] {
            int id = -1;
            const auto* row = dynamic_cast<const QK2Command::DrawComponentParameterItem*>(
                manager.GetActiveCommand()->GetCurrentItem(0));
            return row != nullptr && !row->IsEmpty() && row->GetDefineId(id) ? id : -1;
        };
        ASSERT_EQ(chosen(), -1);
        QListWidget& list = *bar.GetList();
        const auto click = [&list](const char* name) {
            const QList<QListWidgetItem*> found =
                list.findItems(QString::fromLatin1(name), Qt::MatchExactly);
            if (found.size() == 1) {
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                  list.visualItemRect(found[0]).center());
            }
            return found.size() == 1;
        };
        const std::pair<const char*, RecordId> clicks[] = {
            {"Bolt", ids[0]}, {"Nut", ids[1]}, {"Nut", ids[1]}};
        for (const auto& [name, id] : clicks) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(click(name));
            EXPECT_EQ(bar.GetList()->GetSelectedComponentId(), id);
            EXPECT_EQ(chosen(), id);
        }
    });
}

TEST_F(MainFrameServices, TheDrawingTableTabListsThePapersAndTakesThePaperCommands) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2TabView& tabs = *frame.GetActiveTabView();
        Draw2dDocument& core = *tabs.GetDraw2dDocument();
        const RecordId second = core.AddPaperFeature(QStringLiteral("Second"));
        ASSERT_EQ(app.GetCommandManager()->ShowDrawingTable(), 1);
        auto* table = tabs.currentWidget()->findChild<CDrawingTableView*>();
        ASSERT_NE(table, nullptr);
        CDrawingListCtrl* list = table->GetList();
        ASSERT_EQ(list->GetRowCount(), core.GetPaperFeatureCount());
        EXPECT_EQ(list->GetRowName(list->FindRow(second)), QStringLiteral("Second"));

        // The menus' paper commands act on the rows selected in the table.
        list->setFocus();
        list->SelectIds({second});
        platform::CommandRouter& router = *frame.GetCommandRouter();
        platform::CommandUI printable(34335);
        ASSERT_TRUE(router.UpdateCommand(printable));
        EXPECT_TRUE(printable.IsEnabled());
        EXPECT_TRUE(router.RouteCommand(34335));
        EXPECT_EQ(core.ChangeDrawingFeature(second)->IsPrintable(), 0);
        platform::CommandUI remove(34329);
        router.UpdateCommand(remove);
        EXPECT_FALSE(remove.IsEnabled()) << "papers are deleted from the drawing panel";
        // Adding a part drawing has no place here: greyed, and nothing starts.
        const int drawings = core.GetDrawingFeatureCount();
        platform::CommandUI add(34328);
        router.UpdateCommand(add);
        EXPECT_FALSE(add.IsEnabled());
        EXPECT_FALSE(router.RouteCommand(34328));
        EXPECT_EQ(core.GetDrawingFeatureCount(), drawings);
        EXPECT_FALSE(app.GetCommandManager()->IsCommandRunning());

        EXPECT_TRUE(router.RouteCommand(34336));
        const auto* shown = ShownDrawingProperty(*frame.GetPropertyBar());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetDrawingID(), second);
    });
}

}  // namespace
