// The main frame's status bar: the progress callback of converters and the
// region search, the prompt of the running command, timed information, the
// coordinates and selection panes after document changes, and what waits
// while a long operation runs.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/ParameterItemBase.h"
#include "controls/CRibbonStatusBar.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"
#include "core/vivoru/view/Draw2dView.h"
#include "geomtool/TqRegionSearcher.h"
#include "platform/CommandRouter.h"
#include "platform/LoadResString.h"
#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using MainFrameStatus = apptest::ProgramTest;

// Draws the icon resource at 16 by 16 logical pixels, so a ratio of 2 gives 32 by 32 real ones. It
// becomes a QImage because images compare pixel by pixel with ==, which pixmaps do not.
QImage IconImage(int id, qreal pixelRatio) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(id))
        .pixmap(QSize(16, 16), pixelRatio)
        .toImage();
}

// Runs the event loop until done answers true or the time is up.
template <typename Done>
bool WaitFor(Done done, int milliseconds = 3000) {
    QElapsedTimer clock;
    clock.start();
    // done is asked before the clock, so a condition that already holds returns without running
    // any event. It is asked repeatedly and must therefore have no side effects.
    while (!done() && clock.elapsed() < milliseconds) {
        // Each pass ends when no event is pending or after about 10 ms, so the condition is looked
        // at often and a timer's effect is noticed soon after it fires.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asked once more, so that a condition met by the very last pass still counts although the
    // time is up.
    return done();
}

// Sends one report the way a converter would and hands back the callback's answer: 1 to go on, 0
// to stop. The record lives on the stack and is valid only during the call. The context stays an
// untyped pointer so that a test can also pass null or something that is no frame.
std::int32_t Report(void* context, int stage, int position, int low = 0, int high = 100,
                    const char16_t* text = nullptr) {
    NotifyProgressInfo info;
    info.m_stage = stage;
    info.m_position = position;
    info.m_lower = low;
    info.m_upper = high;
    info.m_text = text;
    return CMainFrame::NotifyProgressCallback(&info, context);
}

TEST_F(MainFrameStatus, TheProgressCallbackFollowsItsStagesAndStopsOnCancel) {
    CMainFrame frame;
    frame.resize(800, 600);
    frame.show();
    // The address of a plain int stands for a foreign context. It gets the same answer as null,
    // and neither report may open the display of the frame that does exist.
    int notAFrame = 0;
    EXPECT_EQ(Report(&notAFrame, NotifyProgressInfo::kStageBegin, 0), 0)
        << "a context that is no main frame stops the caller";
    EXPECT_EQ(Report(nullptr, NotifyProgressInfo::kStageStep, 1), 0);
    EXPECT_FALSE(frame.IsProgressShown());

    // An assertion, because everything below works on the display that this report opens. The
    // position 3 lies inside the range 0 to 10 and is taken over unchanged.
    ASSERT_EQ(Report(&frame, NotifyProgressInfo::kStageBegin, 3, 0, 10, u"Reading"), 1);
    EXPECT_TRUE(frame.IsProgressShown());
    EXPECT_TRUE(frame.GetProgressCancelPane()->isVisible()) << "the callback offers a cancel";
    EXPECT_EQ(frame.GetProgressPos(), 3);
    EXPECT_EQ(frame.GetProgressTextPane()->text(), QStringLiteral("Reading"));
    EXPECT_FALSE(frame.GetPromptPane()->isVisible());

    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageRange, 0, 0, 40), 1);
    EXPECT_EQ(frame.GetProgressBar()->maximum(), 40);
    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageStep, 7), 1);
    EXPECT_EQ(frame.GetProgressPos(), 7);
    // Position and text are handled apart: 5 is behind the 7 already shown and is dropped for the
    // bar, while the text of the same report is still taken.
    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageStep, 5, 0, 100, u"Writing"), 1);
    EXPECT_EQ(frame.GetProgressPos(), 7) << "a report that goes back does not move the bar";
    EXPECT_EQ(frame.GetProgressTextPane()->text(), QStringLiteral("Writing"));
    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageStep, 0), 1);
    EXPECT_EQ(frame.GetProgressPos(), 0) << "0 starts the bar again";
    // Puts the bar at 9, the value that must remain after the cancel below.
    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageStep, 9), 1);
    EXPECT_EQ(Report(&frame, 99, 1), 1) << "an unknown stage goes on";

    // After a cancel every report answers stop, a lower position too.
    frame.GetProgressCancelPane()->click();
    // 4 would not move the bar in any case, but 12 further down would. Both must answer 0, which
    // shows that the answer depends on the cancel and not on the position.
    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageStep, 4), 0);
    EXPECT_EQ(frame.GetProgressPos(), 9);
    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageStep, 12), 0);
    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageRange, 0, 0, 50), 0);

    // The first pass closes a display that was cancelled, the second one that was not. Both
    // closing stages answer 1 even so, and both clear the cancel, or the next operation would be
    // stopped at its first report.
    for (const int end : {NotifyProgressInfo::kStageFinish, NotifyProgressInfo::kStageEnd}) {
        EXPECT_EQ(Report(&frame, end, 0), 1);
        EXPECT_FALSE(frame.IsProgressShown());
        EXPECT_EQ(frame.IsProgressCancelled(), 0);
        EXPECT_TRUE(frame.GetPromptPane()->isVisible()) << "the prompt comes back";
        // Opens a new display for the next pass to close, and shows that neither the old position
        // 9 nor the old cancel carries over.
        ASSERT_EQ(Report(&frame, NotifyProgressInfo::kStageBegin, 0, 0, 10), 1);
        EXPECT_EQ(frame.GetProgressPos(), 0);
    }
    // The last pass of the loop left a display open; it is closed before the frame goes away.
    Report(&frame, NotifyProgressInfo::kStageEnd, 0);
}

TEST_F(MainFrameStatus, ABarShowsOnlyWhereTheStatusBarHasRoomForIt) {
    CMainFrame frame;
    frame.show();
    // With the panels closed the window narrows below what the panes need.
    for (QDockWidget* panel : frame.findChildren<QDockWidget*>()) {
        // Docked panels have minimum widths of their own, which would keep the window too wide for
        // the case without room.
        panel->hide();
    }
    QApplication::processEvents();
    // A width of 1 asks for the narrowest window the layout allows; the events before and after
    // let the layout settle before the free space is measured.
    frame.resize(1, 600);
    QApplication::processEvents();
    ASSERT_EQ(frame.ShowProgress(true, 0, true, 0, 10, false, false), 1);
    EXPECT_LT(frame.GetStatusBarFreeSpace(), CMainFrame::kMinimumProgressBarSpace);
    EXPECT_TRUE(frame.GetProgressBar()->isHidden()) << "no room: the text alone";
    EXPECT_TRUE(frame.GetProgressTextPane()->isVisible());
    EXPECT_TRUE(frame.GetProgressCancelPane()->isVisible());
    // Range and position are accepted with 1 although no bar is there to show them, and the
    // position then reads -1. A caller need not know whether the window had room.
    EXPECT_EQ(frame.SetProgressRange(0, 50), 1);
    EXPECT_EQ(frame.SetProgressPos(5), 1);
    EXPECT_EQ(frame.GetProgressPos(), -1);
    // A missing bar must not look like a cancel: the report still answers 1 and its text still
    // arrives.
    EXPECT_EQ(Report(&frame, NotifyProgressInfo::kStageStep, 7, 0, 100, u"Reading"), 1);
    EXPECT_EQ(frame.GetProgressTextPane()->text(), QStringLiteral("Reading"));
    // The display is closed and opened anew around the resize, so the wide case starts from its
    // own ShowProgress call.
    frame.ShowProgress(false, 0, false, 0, 100, false, false);

    frame.resize(1600, 600);
    QApplication::processEvents();
    ASSERT_EQ(frame.ShowProgress(true, 0, true, 0, 10, false, false), 1);
    ASSERT_TRUE(frame.GetProgressBar()->isVisible());
    EXPECT_EQ(frame.GetProgressBar()->size(), QSize(150, 22)) << "never wider than 150";
    EXPECT_EQ(frame.GetProgressPos(), 0);
    EXPECT_EQ(frame.SetProgressPos(4), 1);
    EXPECT_EQ(frame.GetProgressPos(), 4);
    frame.ShowProgress(false, 0, false, 0, 100, false, false);
    EXPECT_TRUE(frame.GetProgressBar()->isHidden());
}

TEST_F(MainFrameStatus, AnimatedDisplaysShowTheirIconAndLoopTheirFrames) {
    CMainFrame frame;
    frame.resize(1000, 600);
    frame.show();
    const qreal pixelRatio = frame.devicePixelRatioF();
    // Each row pairs a display kind with its icon resource and the milliseconds between two
    // frames. Kind 0, used in the other tests, is the plain bar.
    const struct {
        int kind;
        int icon;
        int period;
    } cases[] = {{1, 455, 500}, {2, 456, 200}};
    QImage firstFrames[2];
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.kind);
        // From before the display starts its timer: the checks below take time.
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(frame.ShowProgress(true, entry.kind, true, 0, 10, false, false), 1);
        ASSERT_TRUE(frame.GetAnimationPane()->isVisible());
        EXPECT_TRUE(frame.GetProgressBar()->isHidden());
        EXPECT_TRUE(frame.GetProgressTextPane()->isVisible());
        // An animated display has no position, so it reads -1, yet setting one is still answered
        // with 1, just as when the bar has no room.
        EXPECT_EQ(frame.GetProgressPos(), -1);
        EXPECT_EQ(frame.SetProgressPos(3), 1);
        // The pane draws for the frame's own screen, so the expected image needs the same pixel
        // ratio; otherwise the two would differ in size on a scaled display.
        EXPECT_EQ(frame.GetAnimationIconPane()->pixmap().toImage(),
                  IconImage(entry.icon, pixelRatio));
        EXPECT_EQ(frame.GetAnimationPeriod(), entry.period);
        // With a single frame the index could never reach 1 and the picture could not change, so
        // the checks below need at least two.
        ASSERT_GE(frame.GetAnimationFrameCount(), 2);
        // Kept as a value of its own, so it still holds the first picture after the pane has moved
        // on to the next.
        const QPixmap first = frame.GetAnimationFramePane()->pixmap();
        EXPECT_EQ(first.deviceIndependentSize(), QSizeF(16, 16));
        firstFrames[entry.kind - 1] = first.toImage();

        // The next frame comes one period later, not before.
        EXPECT_TRUE(WaitFor([&] { return frame.GetAnimationFrameIndex() == 1; }));
        // A tenth is allowed for timers that fire slightly early: at least 450 ms for the period
        // of 500 and 180 ms for that of 200. A slow machine only makes the elapsed time longer,
        // which does no harm here.
        EXPECT_GE(clock.elapsed(), entry.period * 9 / 10);
        EXPECT_NE(frame.GetAnimationFramePane()->pixmap().toImage(), first.toImage());

        frame.ShowProgress(false, 0, false, 0, 100, false, false);
        EXPECT_TRUE(frame.GetAnimationPane()->isHidden());
        EXPECT_EQ(frame.GetAnimationPeriod(), 0) << "the timer goes with the display";
        EXPECT_TRUE(frame.GetPromptPane()->isVisible());
    }
    EXPECT_NE(firstFrames[0], firstFrames[1]) << "each kind has its own strip";

    // A kind of no known picture shows the text only.
    ASSERT_EQ(frame.ShowProgress(true, 3, true, 0, 10, false, false), 1);
    EXPECT_TRUE(frame.GetAnimationPane()->isHidden());
    EXPECT_TRUE(frame.GetProgressBar()->isHidden());
    EXPECT_TRUE(frame.GetProgressTextPane()->isVisible());
    EXPECT_EQ(frame.SetProgressRange(0, 5), 1);
    EXPECT_EQ(frame.GetProgressPos(), -1);
    frame.ShowProgress(false, 0, false, 0, 100, false, false);
}

TEST_F(MainFrameStatus, TimedInformationShowsInColourAndIsRecalledByTheIcon) {
    CMainFrame frame;
    frame.resize(800, 600);
    frame.show();
    EXPECT_FALSE(frame.GetInformationPane()->isVisible()) << "no information yet";
    EXPECT_EQ(frame.GetInformationPane()->icon().pixmap(QSize(16, 16)).toImage(),
              IconImage(457, 1.0))
        << "the program's own information mark";

    // An empty text leaves nothing to show: the prompt stays, the timer runs.
    frame.SetStatusInformation(QStringLiteral(""), 3000);
    // The timer and the information mode are separate states: the period alone starts the timer,
    // while the mode needs a text.
    EXPECT_FALSE(frame.IsInformationMode());
    EXPECT_TRUE(frame.IsInformationTimerActive());
    EXPECT_TRUE(frame.GetPromptPane()->isVisible());
    EXPECT_TRUE(frame.GetLastInformation().isEmpty());

    // Without a period: shown, no timer, not kept.
    frame.SetStatusInformation(QStringLiteral("Kept open"), 0);
    EXPECT_TRUE(frame.IsInformationMode());
    // This also shows that a call without a period stops the 3000 ms timer left running by the
    // call before it; otherwise that timer would later end a text meant to stay.
    EXPECT_FALSE(frame.IsInformationTimerActive());
    EXPECT_EQ(frame.GetInformationTextPane()->text(), QStringLiteral("Kept open"));
    EXPECT_TRUE(frame.GetLastInformation().isEmpty());
    // The icon serves to recall a kept text, and so far none has been kept.
    EXPECT_FALSE(frame.GetInformationPane()->isVisible());

    // The colours are text first, then background. With the red byte lowest, 0x0000FF is red and
    // 0x00FF00 is green.
    frame.SetStatusInformation(QStringLiteral("Saved"), 30, 0x0000FF, 0x00FF00);
    EXPECT_TRUE(frame.IsInformationTimerActive());
    EXPECT_EQ(frame.GetLastInformation(), QStringLiteral("Saved"));
    EXPECT_TRUE(frame.GetInformationPane()->isVisible()) << "the icon comes with the first";
    const auto* bar = qobject_cast<const CRibbonStatusBar*>(frame.statusBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_clrInfoTextColor, 0x0000FFu);
    EXPECT_EQ(bar->m_clrInfoBackground, 0x00FF00u);
    // Red text on a green band, COLORREF being blue-green-red.
    const QImage shown = frame.GetInformationTextPane()->grab().toImage();
    bool red = false;
    bool green = false;
    // One row through the middle crosses both the letters and the band. Letter edges are blended
    // with the background, so red is matched with a tolerance, while the plain band must be
    // exactly green.
    for (int x = 0; x < shown.width(); ++x) {
        const QColor pixel = shown.pixelColor(x, shown.height() / 2);
        red = red || (pixel.red() > 200 && pixel.green() < 80);
        green = green || pixel == QColor(0, 255, 0);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);
    EXPECT_FALSE(frame.GetPromptPane()->isVisible());

    QElapsedTimer clock;
    clock.start();
    while (frame.IsInformationMode() && clock.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(frame.IsInformationMode()) << "the text returns to normal";
    EXPECT_FALSE(frame.IsInformationTimerActive());
    EXPECT_TRUE(frame.GetPromptPane()->isVisible());
    // In the same byte order 0xFF0000 is blue, so the default is white text on a blue band.
    EXPECT_EQ(bar->m_clrInfoBackground, 0xFF0000u) << "the default colours are back";
    EXPECT_EQ(bar->m_clrInfoTextColor, 0xFFFFFFu);
    EXPECT_TRUE(frame.GetInformationPane()->isVisible()) << "the icon stays to recall it";

    // A progress display ends the information and hides the icon meanwhile;
    // once it is over the prompt shows, not an empty information.
    frame.SetStatusInformation(QStringLiteral("Opened"), 3000);
    // The information has most of its 3000 ms left, so it is the progress display that ends it and
    // not the timer. The text itself stays kept for the icon.
    frame.ShowProgress(true, 0, false, 0, 10, false, false);
    EXPECT_FALSE(frame.GetInformationTextPane()->isVisible());
    EXPECT_FALSE(frame.GetInformationPane()->isVisible());
    EXPECT_FALSE(frame.IsInformationMode());
    EXPECT_EQ(frame.GetLastInformation(), QStringLiteral("Opened"));
    frame.ShowProgress(false, 0, false, 0, 100, false, false);
    EXPECT_TRUE(frame.GetInformationPane()->isVisible());
    EXPECT_TRUE(frame.GetPromptPane()->isVisible());
    EXPECT_FALSE(frame.GetInformationTextPane()->isVisible());
}

// The hint of a hovered control and the panes take turns, never painted over
// each other: new information takes the bar from the hint; information that
// ends under a hint leaves the prompt waiting until the hint goes.
TEST_F(MainFrameStatus, HintsOfHoveredControlsAndThePanesTakeTurns) {
    CMainFrame frame;
    frame.resize(800, 600);
    frame.show();
    QStatusBar* bar = frame.statusBar();
    // showMessage puts up a temporary message of the status bar, the same kind Qt uses for the
    // status tips of hovered controls.
    bar->showMessage(QStringLiteral("Hint"));
    EXPECT_FALSE(frame.GetPromptPane()->isVisible());
    frame.SetStatusInformation(QStringLiteral("Refused"), 30);
    EXPECT_TRUE(bar->currentMessage().isEmpty());
    EXPECT_TRUE(frame.GetInformationTextPane()->isVisible());

    // The second hint comes while the information is still on, so its timer has to run out
    // underneath the hint.
    bar->showMessage(QStringLiteral("Hint"));
    EXPECT_FALSE(frame.GetInformationTextPane()->isVisible());
    EXPECT_TRUE(WaitFor([&] { return !frame.IsInformationMode(); }));
    EXPECT_FALSE(frame.GetPromptPane()->isVisible()) << "not over the hint";
    EXPECT_FALSE(frame.GetInformationPane()->isVisible());
    // Only now may the panes return. The information ended meanwhile, so the prompt and the recall
    // icon appear and the old text does not.
    bar->clearMessage();
    EXPECT_TRUE(frame.GetPromptPane()->isVisible());
    EXPECT_TRUE(frame.GetInformationPane()->isVisible());
    EXPECT_FALSE(frame.GetInformationTextPane()->isVisible());
}

TEST_F(MainFrameStatus, ThePromptIsTheCurrentInputsTextUpToTheCut) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        QString text = QStringLiteral("untouched");
        ASSERT_EQ(manager.GetRunningCommandCount(), 0);
        EXPECT_FALSE(frame.GetPromptText(text)) << "no command runs";

        // The command has to stay active and wait for an input, because the prompt is read from
        // the current item of that input.
        ASSERT_TRUE(manager.StartCommandById(33412));
        QK2Command::CommandBase* command = manager.GetActiveCommand();
        ASSERT_NE(command, nullptr);
        const int index = command->GetViewInputParameter();
        ASSERT_GE(index, 0);
        QK2Command::ParameterItemBase* item = command->GetCurrentItem(index);
        ASSERT_NE(item, nullptr);
        // The mark that ends the prompt is read from the string resources, so the test follows its
        // wording there instead of repeating it.
        const QString cut = LoadResString(10270);
        ASSERT_FALSE(cut.isEmpty());
        // The rows cover a cut in the middle, no cut at all and a cut at the very start, which
        // leaves an empty prompt.
        const struct {
            QString description;
            QString prompt;
        } cases[] = {
            {QStringLiteral("Pick the start point") + cut + QStringLiteral("Shift keeps it level"),
             QStringLiteral("Pick the start point")},
            {QStringLiteral("Pick the end point"), QStringLiteral("Pick the end point")},
            {cut + QStringLiteral("only detail"), QString()},
        };
        for (const auto& entry : cases) {
            item->SetDescription(entry.description);
            // The answer is true for the empty prompt as well: it tells that a running command
            // supplies the prompt, not that there is text in it.
            ASSERT_TRUE(frame.GetPromptText(text));
            EXPECT_EQ(text, entry.prompt);
            frame.UpdatePromptPane();
            EXPECT_EQ(frame.GetPromptPane()->text(),
                      entry.prompt.isEmpty() ? QString() : entry.prompt);
        }

        // Once the command ends, the idle message the manager sends shows.
        manager.CancelAllCommands();
        // The pane is read only after the pending events have run, so an update that waits in the
        // queue is not missed.
        QApplication::processEvents();
        EXPECT_EQ(frame.GetPromptPane()->text(), LoadResString(57345));
    });
}

TEST_F(MainFrameStatus, CoordinatesAndSelectionFollowSelectionsAndUndo) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        ASSERT_NE(doc, nullptr);
        Draw2dDocument& core = *doc->GetDraw2dDocument();
        const QPointF at(40, 50);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers the move before it returns, so the coordinates can be read on the
        // next line. It is the only mouse move in this test; later changes of the pane must come
        // from the document.
        QApplication::sendEvent(view, &move);
        const QString plain = frame.GetUserOriginPane()->text();
        ASSERT_FALSE(plain.isEmpty());

        const RecordId line = apptest::AddLine(*doc, 0);
        SelectionManager& selection = *core.GetSelectionManager();
        selection.SelectFeature(FeatureLayout(line, -1));
        // Announces the changed selection; the pane is expected to follow from this notice alone.
        selection.SendSelectionNotify();
        EXPECT_EQ(frame.GetSelectionPane()->text(), LoadResString(10123).arg(1))
            << "a selection shows without a mouse move";

        // Undoing the line takes it out of the selection.
        ASSERT_TRUE(core.Undo());
        EXPECT_EQ(selection.GetSelectedFeatureCount(), 0);
        EXPECT_TRUE(frame.GetSelectionPane()->text().isEmpty());

        // A user origin set, then undone: the coordinates follow both.
        core.BeginUndoOperation();
        core.SetDrawingUserOrigin(core.GetActiveDrawingID(), TqGePnt2d(10, 10));
        core.EndUndoOperation();
        EXPECT_TRUE(frame.GetUserOriginPane()->text().startsWith(QStringLiteral("* ")));
        ASSERT_TRUE(core.Undo());
        // Equal to the text saved at the start: the mark for a user origin is gone and the values
        // are again those of the same mouse position.
        EXPECT_EQ(frame.GetUserOriginPane()->text(), plain);

        // On a tab that shows no drawing no coordinates apply.
        frame.GetActiveTabView()->ShowDrawingTableTab();
        ASSERT_EQ(frame.FindActiveDrawingView(), nullptr);
        // The pane need not be empty as soon as the tab changes, so the test allows the event loop
        // up to a second.
        EXPECT_TRUE(WaitFor([&] { return frame.GetUserOriginPane()->text().isEmpty(); }, 1000));
    });
}

TEST_F(MainFrameStatus, CommandsAndClosesWaitWhileALongOperationRuns) {
    CMainFrame frame;
    frame.resize(800, 600);
    frame.show();
    ASSERT_EQ(frame.ShowProgress(true, 0, true, 0, 10, false, false), 1);
    EXPECT_TRUE(frame.IsLongOperationRunning());
    EXPECT_FALSE(frame.GetCommandRouter()->RouteCommand(CMainFrame::kIdAppExit))
        << "no command starts inside the operation";
    // The event queue takes ownership of a posted event and deletes it, so it has to come from
    // new. Posting leaves the close waiting until the pump below delivers it, as happens to a
    // click during a long operation.
    QCoreApplication::postEvent(&frame, new QCloseEvent);
    frame.PumpProgressMessages();
    EXPECT_TRUE(frame.isVisible()) << "the window stays while the operation holds it";
    // A refused close is not taken for a cancel, so the operation runs on to its end.
    EXPECT_EQ(frame.IsProgressCancelled(), 0);

    frame.ShowProgress(false, 0, false, 0, 100, false, false);
    EXPECT_FALSE(frame.IsLongOperationRunning());
    EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(CMainFrame::kIdAppExit));
    EXPECT_FALSE(frame.isVisible()) << "afterwards the same command closes the window";
}

TEST_F(MainFrameStatus, ARegionSearchReportsToTheFrameAndEscStopsIt) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        ASSERT_NE(doc, nullptr);
        Draw2dDocument& core = *doc->GetDraw2dDocument();
        // A square of four lines running on beyond its corners.
        const auto add = [&](double x1, double y1, double x2, double y2) {
            const auto line =
                FeatureCreator::CreateLineFeature(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
            line->SetLayerID(core.GetCurrentLayerID());
            // Each line is added inside an undo operation of its own.
            core.BeginUndoOperation();
            core.AddFeature(line.get(), core.GetActiveDrawingID(), 1);
            core.EndUndoOperation();
        };
        // The lines lie on y = 0, x = 10, y = 10 and x = 0 and run 5 beyond each corner. They
        // cross at (0,0), (10,0), (10,10) and (0,10), so the point (3,4) searched below lies
        // inside a closed square that no line ends on.
        add(-5, 0, 15, 0);
        add(10, -5, 10, 15);
        add(15, 10, -5, 10);
        add(0, 15, 0, -5);

        // The commands reach the frame's callback through their manager.
        void* context = nullptr;
        // The call returns the function and fills in its context. Both are needed together, since
        // the callback finds its frame only through that pointer.
        ASSERT_EQ(app.GetCommandManager()->GetNotifyProgressFunction(context),
                  &CMainFrame::NotifyProgressCallback);
        ASSERT_EQ(context, &frame);
        TqRegionSearcher searcher(&core);
        searcher.SetNotifyProgressFunction(&CMainFrame::NotifyProgressCallback, context);
        // The search first runs undisturbed to prove that the region is found; the second run
        // differs only in the Esc key, so its other result must come from the cancel.
        ASSERT_EQ(searcher.SearchRegion(view->GetDraw2dView(), TqGePnt2d(3, 4), 0),
                  TqRegionSearcher::kFound);
        EXPECT_FALSE(frame.IsProgressShown()) << "the end stage closes the display";

        // Esc while the display shows, as the user presses it mid-search.
        QTimer esc;
        // A timer of 0 fires whenever events are processed. The search blocks this thread, so the
        // key can get in only while a progress report lets events through. The check for a shown
        // display keeps Esc from reaching the frame at any other time.
        QObject::connect(&esc, &QTimer::timeout, &frame, [&frame] {
            if (frame.IsProgressShown()) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&frame, &key);
            }
        });
        esc.start(0);
        EXPECT_EQ(searcher.SearchRegion(view->GetDraw2dView(), TqGePnt2d(3, 4), 0),
                  TqRegionSearcher::kCancelled);
        esc.stop();
        EXPECT_FALSE(frame.IsProgressShown());
        // The cancel is cleared together with the display, so a later operation does not start out
        // cancelled.
        EXPECT_EQ(frame.IsProgressCancelled(), 0);
    });
}

}  // namespace
