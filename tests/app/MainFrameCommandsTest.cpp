// The main window's own commands: snapping and the snap kinds, the selection
// modes; files handed over by a second start; keys typed into text fields.

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "platform/WindowListDialog.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Drives the running program through its main window and checks each effect from the outside. The
// tests start the program inside RunProgram, act by command id, handed-over path, key event or
// button click, and then compare what the options, documents and windows hold with what StateOf
// reports for the command. Steps within a test build on the state left by the steps before them,
// so their order matters. Effects that arrive through the event loop are checked only after the
// pending events have been run.
class MainFrameCommandsTest : public apptest::ProgramTest {};

using apptest::StateOf;

// The option is one bit mask. Each command flips a single bit in it, and the command's check state
// is read back from the same mask, so both are compared after each run.
TEST_F(MainFrameCommandsTest, SnapKindCommandsToggleTheirBitAndShowIt) {
    // Command ids do not follow the order of the bits, so the pairs are spelled out: 34656 carries
    // 0x0001, while 34650, the lowest id, carries 0x0040.
    const std::pair<platform::CommandId, quint32> bits[] = {
        {34650, 0x0040}, {34651, 0x0008}, {34652, 0x0002}, {34653, 0x0010}, {34654, 0x0004},
        {34655, 0x0020}, {34656, 0x0001}, {34657, 0x0200}, {34658, 0x0100}, {34659, 0x0080},
        {34666, 0x0400}, {34667, 0x0800}, {34668, 0x1000}};
    apptest::RunProgram([&bits](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        platform::CommandRouter& router = *frame.GetCommandRouter();
        const SystemEnvironment& options = *app.GetSystemEnvironment();

        // Clears the mask first. From 0 a single command must leave exactly its own bit, and
        // running it again must return to 0, which is also the start the next pair in the table
        // needs.
        ASSERT_TRUE(router.RouteCommand(34661));
        EXPECT_EQ(options.GetSnapType(), 0u);
        for (const auto& [command, bit] : bits) {
            SCOPED_TRACE(command);
            EXPECT_EQ(StateOf(frame, command).GetCheck(), 0);
            ASSERT_TRUE(router.RouteCommand(command));
            EXPECT_EQ(options.GetSnapType(), bit) << "only its own bit";
            EXPECT_TRUE(StateOf(frame, command).IsEnabled());
            EXPECT_EQ(StateOf(frame, command).GetCheck(), 1);
            ASSERT_TRUE(router.RouteCommand(command));
            EXPECT_EQ(options.GetSnapType(), 0u);
        }

        // All on, then a bit command takes away just its bit; all and none
        // carry no check state.
        ASSERT_TRUE(router.RouteCommand(34660));
        // All sets the full 16 bits, more than the thirteen kinds in the table, which add up to
        // 0x1FFF.
        EXPECT_EQ(options.GetSnapType(), 0xFFFFu);
        ASSERT_TRUE(router.RouteCommand(34656));
        // 0xFFFF without the 0x0001 of 34656 is 0xFFFE. So that command loses its check, while
        // 34650 keeps its own because 0x0040 is still set.
        EXPECT_EQ(options.GetSnapType(), 0xFFFEu);
        EXPECT_EQ(StateOf(frame, 34656).GetCheck(), 0);
        EXPECT_EQ(StateOf(frame, 34650).GetCheck(), 1);
        // An empty optional is different from 0: these two act once and have no on or off to show,
        // yet they remain enabled.
        EXPECT_FALSE(StateOf(frame, 34660).GetCheck().has_value());
        EXPECT_FALSE(StateOf(frame, 34661).GetCheck().has_value());
        EXPECT_TRUE(StateOf(frame, 34661).IsEnabled());
    });
}

TEST_F(MainFrameCommandsTest, SnappingAndAngularSnappingSwitchAndEnableTheirSettings) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        platform::CommandRouter& router = *frame.GetCommandRouter();
        const SystemEnvironment& options = *app.GetSystemEnvironment();

        // The starting value is read, not assumed. If snapping was on, the first run must turn it
        // off and show check 0; if it was off, the check becomes 1. The second run restores the
        // start.
        const bool snap = options.GetSnapEnabled();
        ASSERT_TRUE(router.RouteCommand(34649));
        EXPECT_EQ(options.GetSnapEnabled(), !snap);
        EXPECT_EQ(StateOf(frame, 34649).GetCheck(), snap ? 0 : 1);
        ASSERT_TRUE(router.RouteCommand(34649));
        EXPECT_EQ(options.GetSnapEnabled(), snap);

        // The command toggles, so it is sent only when the mode is on. Either way the mode is off
        // afterwards, and the next run is certain to switch it on.
        if (options.GetSnapAngularEnabled()) {
            ASSERT_TRUE(router.RouteCommand(34662));
        }
        EXPECT_EQ(StateOf(frame, 34662).GetCheck(), 0);
        EXPECT_FALSE(StateOf(frame, 34663).IsEnabled()) << "settings of angular snapping only";
        ASSERT_TRUE(router.RouteCommand(34662));
        EXPECT_TRUE(options.GetSnapAngularEnabled());
        EXPECT_EQ(StateOf(frame, 34662).GetCheck(), 1);
        EXPECT_TRUE(StateOf(frame, 34663).IsEnabled());
    });
}

// These commands choose a value, they do not toggle: within a pair one stores 2 and the other 1,
// and only the chosen one is checked.
TEST_F(MainFrameCommandsTest, SelectionPartAndSideModesAreStoredAndChecked) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        platform::CommandRouter& router = *frame.GetCommandRouter();
        const auto options = [&app] { return app.GetSystemEnvironment(); };

        // 2 is chosen before 1, so the step to 1 is a real change whatever mode the program
        // started with.
        ASSERT_TRUE(router.RouteCommand(34137));
        EXPECT_EQ(options()->GetSelectionPartMode(), 2);
        EXPECT_EQ(StateOf(frame, 34137).GetCheck(), 1);
        EXPECT_EQ(StateOf(frame, 34136).GetCheck(), 0);
        ASSERT_TRUE(router.RouteCommand(34136));
        EXPECT_EQ(options()->GetSelectionPartMode(), 1);

        // The part mode was left at 1 above and the side mode now becomes 2. Different numbers
        // make it visible if one command wrote into the other's setting.
        ASSERT_TRUE(router.RouteCommand(34139));
        EXPECT_EQ(options()->GetSelectionSideMode(), 2);
        EXPECT_EQ(options()->GetSelectionPartMode(), 1) << "the other mode stays";
        EXPECT_EQ(StateOf(frame, 34139).GetCheck(), 1);
        ASSERT_TRUE(router.RouteCommand(34138));
        EXPECT_EQ(options()->GetSelectionSideMode(), 1);
        EXPECT_EQ(StateOf(frame, 34138).GetCheck(), 1);
    });
}

TEST_F(MainFrameCommandsTest, ResettingTheUserOriginIsOneUndoStepOnTheActiveDrawing) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        Draw2dDocument* core = app.GetCommandManager()->GetDocument();
        ASSERT_NE(core, nullptr) << "the program starts with a new drawing";
        EXPECT_TRUE(StateOf(frame, 34345).IsEnabled());
        ASSERT_TRUE(StateOf(frame, 34346).IsEnabled());
        // An origin away from zero gives the reset something to change and gives Undo a value to
        // bring back.
        core->SetDrawingUserOrigin(core->GetActiveDrawingID(), TqGePnt2d(30, -12));
        ASSERT_EQ(core->GetActiveDrawingFeature()->GetUserOrigin().X(), 30);

        ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34346));
        // This reference is read only before the undo. Afterwards the drawing is asked for its
        // origin again, so the last check does not depend on the reference still being good.
        const TqGePnt2d& origin = core->GetActiveDrawingFeature()->GetUserOrigin();
        EXPECT_EQ(origin.X(), 0);
        EXPECT_EQ(origin.Y(), 0);
        ASSERT_TRUE(core->CanUndo());
        // A single Undo has to bring X back to 30. A reset recorded as several steps could stop
        // short of that here.
        core->Undo();
        EXPECT_EQ(core->GetActiveDrawingFeature()->GetUserOrigin().X(), 30);
    });
}

TEST_F(MainFrameCommandsTest, HandedOverFilesOpenInTheOrderTheyCame) {
    // Both paths are made absolute because they are later compared as plain strings with the path
    // names of the open documents.
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("handover-order"));
    const QString first = QFileInfo(folder + QStringLiteral("/first.vmcd")).absoluteFilePath();
    const QString second = QFileInfo(folder + QStringLiteral("/second.vmcd")).absoluteFilePath();
    apptest::RunProgram([&](CQK2App& app) {
        {
            // Exists only to write the two files. The block destroys it before the program is
            // asked to open them.
            CQK2Doc drawing;
            ASSERT_TRUE(drawing.OnNewDocument());
            ASSERT_TRUE(drawing.DoSave(first, true));
            ASSERT_TRUE(drawing.DoSave(second, true));
        }
        CMainFrame& frame = *app.GetMainFrame();
        // Collects the paths template by template, in the order each template lists its documents.
        // That order is what shows which file was opened first.
        const auto openPaths = [&app] {
            QStringList paths;
            for (const platform::MultiDocTemplate* docTemplate : app.GetDocTemplates()) {
                for (const platform::Document* document : docTemplate->GetDocuments()) {
                    // The program's first, untitled drawing has no path.
                    if (!document->GetPathName().isEmpty()) {
                        paths.append(document->GetPathName());
                    }
                }
            }
            return paths;
        };
        ASSERT_TRUE(openPaths().isEmpty());

        // Both come before the window gets to open either.
        EXPECT_EQ(frame.OnCopyData(1, second), 1u);
        // The second file is handed over before the first, so a list sorted by name would not pass
        // for one in order of arrival.
        EXPECT_EQ(frame.OnCopyData(1, first), 1u);
        EXPECT_TRUE(openPaths().isEmpty()) << "nothing opens inside the sender's call";
        // One run of the event loop has to open both waiting files and leave the queue empty.
        QCoreApplication::processEvents();
        EXPECT_EQ(openPaths(), QStringList({second, first}));
        EXPECT_TRUE(frame.GetQueuedPaths().isEmpty());

        // Open already: shown, not opened again.
        EXPECT_EQ(frame.OnCopyData(0, first), 1u);
        // Both values of the first argument are tried on the open file. Each call returns 1 and
        // queues nothing, and after the events have run there are still two paths.
        EXPECT_EQ(frame.OnCopyData(1, first), 1u);
        EXPECT_TRUE(frame.GetQueuedPaths().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(openPaths().size(), 2);
        app.CloseAllDocuments();
    });
}

TEST_F(MainFrameCommandsTest, KeysTypedIntoATextFieldPassTheWindowsShortcuts) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        const SystemEnvironment& options = *app.GetSystemEnvironment();
        // Snapping on a key no control uses for itself.
        QList<AcceleratorEntry> table = frame.GetAcceleratorTable();
        // Works on a copy of the table, which takes effect only when it is set again. The command
        // is the snapping toggle, so a shortcut that fires can be seen in the options.
        table.append({QKeySequence(Qt::CTRL | Qt::Key_F9), 34649});
        frame.SetAcceleratorTable(table);

        // All three widgets are children of the frame: its shortcuts apply to them, and it deletes
        // them.
        auto* edit = new QLineEdit(&frame);
        auto* list = new QComboBox(&frame);
        auto* button = new QPushButton(&frame);
        // Qt offers a key as ShortcutOverride before it looks for shortcuts, and a widget that
        // accepts the event gets the key for itself. Events are created accepted, so without
        // ignore() a widget that leaves the event alone would seem to have claimed the key.
        const auto overridden = [](QWidget* widget, Qt::Key key, Qt::KeyboardModifiers with) {
            QKeyEvent event(QEvent::ShortcutOverride, key, with);
            event.ignore();
            QApplication::sendEvent(widget, &event);
            return event.isAccepted();
        };
        EXPECT_TRUE(overridden(edit, Qt::Key_F9, Qt::ControlModifier));
        EXPECT_TRUE(overridden(list, Qt::Key_F9, Qt::ControlModifier));
        EXPECT_FALSE(overridden(button, Qt::Key_F9, Qt::ControlModifier));
        EXPECT_FALSE(overridden(edit, Qt::Key_Tab, Qt::ControlModifier))
            << "Ctrl+Tab still changes windows";

        // The whole way of a key press: in the field the shortcut stays
        // silent and the field gets the key; elsewhere it runs.
        frame.show();
        frame.activateWindow();
        const bool snap = options.GetSnapEnabled();
        // The events are run after each change of focus so that it has taken effect before the key
        // is sent.
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_F9, Qt::ControlModifier);
        EXPECT_EQ(options.GetSnapEnabled(), snap);
        button->setFocus();
        QApplication::processEvents();
        // Window shortcuts fire only in the active window. Asserting this first keeps a window
        // that never became active from looking like a shortcut that does not work.
        ASSERT_EQ(QApplication::activeWindow(), &frame);
        QTest::keyClick(button, Qt::Key_F9, Qt::ControlModifier);
        EXPECT_EQ(options.GetSnapEnabled(), !snap);
    });
}

}  // namespace

TEST_F(MainFrameCommandsTest, ANewWindowShowsTheSameDrawingAndEachWindowIsNumbered) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        platform::CommandRouter& router = *frame.GetCommandRouter();
        QMdiArea& area = *frame.GetMdiArea();
        ASSERT_EQ(area.subWindowList().size(), 1);
        auto* doc = qobject_cast<CQK2Doc*>(
            qobject_cast<CChildFrame*>(area.subWindowList().front())->GetDocument());
        ASSERT_NE(doc, nullptr);
        // The bare title is kept from before the second window exists; the numbers and the star
        // are then expected behind it, as in title:2*.
        const QString title = doc->GetTitle();
        EXPECT_TRUE(StateOf(frame, 57648).IsEnabled());

        ASSERT_TRUE(router.RouteCommand(57648));
        // Creation order stays the same whichever window is active, so windows[0] is the first
        // window and windows[1] the new one.
        const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
        ASSERT_EQ(windows.size(), 2);
        EXPECT_EQ(doc->GetFrames().size(), 2);
        EXPECT_EQ(area.activeSubWindow(), windows[1]) << "the new window comes to the front";
        EXPECT_EQ(windows[0]->windowTitle(), title + QStringLiteral(":1"));
        EXPECT_EQ(windows[1]->windowTitle(), title + QStringLiteral(":2"));

        // A change in one window is the document's: both carry the mark.
        Draw2dDocument& model = *doc->GetDraw2dDocument();
        // The change is made as an undo operation on the model, not through a window, and the
        // title is read only after the events have run.
        model.BeginUndoOperation();
        model.SetDrawingUserOrigin(model.GetActiveDrawingID(), TqGePnt2d(5, 5));
        model.EndUndoOperation();
        QApplication::processEvents();
        EXPECT_EQ(windows[1]->windowTitle(), title + QStringLiteral(":2*"));

        // Closing one of two windows asks nothing and keeps the document;
        // the other is its only window again.
        platform::MessageBoxRecorder boxes(platform::kIdCancel);
        // Should a message box appear, the recorder would note it and answer Cancel, so an
        // unwanted question shows up in its list instead of stopping the test.
        ASSERT_TRUE(windows[1]->close());
        // Carries out deferred deletions now. Otherwise the closed window could still be in the
        // list when the windows are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(boxes.boxes.isEmpty());
        ASSERT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(area.subWindowList().front()->windowTitle(), title + QStringLiteral("*"));

        // Without a document there is nothing to show again.
        doc->SetModifiedFlag(false);
        // The modified flag was cleared just before, so closing the last window has no unsaved
        // change to ask about.
        area.subWindowList().front()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(StateOf(frame, 57648).IsEnabled());
    });
}

TEST_F(MainFrameCommandsTest, TheWindowListActivatesSavesAndClosesTheChosenWindows) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        QMdiArea& area = *frame.GetMdiArea();
        // Adds a second drawing, so that the two windows belong to two documents which can be
        // modified and closed separately.
        ASSERT_NE(app.OnFileNew(), nullptr);
        QApplication::processEvents();
        const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
        ASSERT_EQ(windows.size(), 2);
        ASSERT_EQ(area.activeSubWindow(), windows[1]);

        // The dialog is never run modally. Its buttons are clicked directly, so it can still be
        // used after Activate has set its result.
        platform::WindowListDialog dialog(area, &frame);
        QListWidget& list = *dialog.GetList();
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text(), windows[0]->windowTitle());
        EXPECT_TRUE(list.item(1)->isSelected()) << "the active window is chosen";
        EXPECT_TRUE(dialog.GetActivateButton()->isEnabled());

        // Activate the first: the dialog closes.
        list.clearSelection();
        list.item(0)->setSelected(true);
        dialog.GetActivateButton()->click();
        EXPECT_EQ(area.activeSubWindow(), windows[0]);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);

        // Two chosen: no activating; closing both asks each modified one.
        list.selectAll();
        EXPECT_FALSE(dialog.GetActivateButton()->isEnabled());
        // Only the second document is marked modified. The first window closes without a word, the
        // second asks once, gets Cancel and stays: one box and one row left.
        auto* second = qobject_cast<CChildFrame*>(windows[1])->GetDocument();
        second->SetModifiedFlag(true);
        platform::MessageBoxRecorder boxes(platform::kIdCancel);
        dialog.GetCloseWindowsButton()->click();
        EXPECT_EQ(boxes.boxes.size(), 1) << "the modified drawing asks, and stays";
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.item(0)->text(), windows[1]->windowTitle());
        EXPECT_TRUE(list.item(0)->isSelected());
        // Takes back the mark set above, so the drawing is no longer modified when the program
        // ends.
        second->SetModifiedFlag(false);
    });
}

TEST_F(MainFrameCommandsTest, CtrlShowsTheHandlesPointerAtOnceWithoutAMove) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        apptest::AddLine(*doc, 0);
        Draw2dView& core = *view->GetDraw2dView();
        const QPoint middle = core.ConvertPointWorldToClient(TqGePnt2d(5, 2.5)).toPoint();
        frame.activateWindow();
        // The window has to be active before the pointer and key events that follow, so the test
        // waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QTest::mouseMove(view, middle);
        QTest::mouseClick(view, Qt::LeftButton, {}, middle);
        // The click must have selected exactly one feature, because handles can be met only on a
        // selection.
        ASSERT_EQ(doc->GetDraw2dDocument()->GetSelectionManager()->GetSelectedFeatureCount(), 1);
        const QPoint end = core.ConvertPointWorldToClient(TqGePnt2d(10, 5)).toPoint();
        QTest::mouseMove(view, end);
        ASSERT_NE(app.GetCommandManager()->GetFeatureTracker(), nullptr);
        // The shape is recorded, not fixed to a certain one. It must differ from the arrow, or the
        // checks below could not tell a restored pointer from an untouched one.
        const Qt::CursorShape onHandle = view->cursor().shape();
        ASSERT_NE(onHandle, Qt::ArrowCursor) << "the pointer rests on the selection";

        // Setting the arrow by hand wipes the pointer's shape. The mouse does not move again, so
        // only the key event can bring the shape back; the release is tested in the same way.
        view->setCursor(Qt::ArrowCursor);
        QTest::keyPress(view, Qt::Key_Control);
        EXPECT_EQ(view->cursor().shape(), onHandle);
        view->setCursor(Qt::ArrowCursor);
        QTest::keyRelease(view, Qt::Key_Control);
        EXPECT_EQ(view->cursor().shape(), onHandle);

        // A key typed into a field stays the field's.
        view->setCursor(Qt::ArrowCursor);
        // A local child of the frame. It is destroyed at the end of this function, before the
        // frame, and so leaves its parent in time.
        QLineEdit edit(&frame);
        edit.show();
        edit.setFocus();
        QTest::keyPress(&edit, Qt::Key_Control);
        // The arrow set above must remain: the key went to the field and did not refresh the
        // view's pointer.
        EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
        QTest::keyRelease(&edit, Qt::Key_Control);
    });
}
