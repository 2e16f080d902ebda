// Zooming and panning in the running program while a line is drawn: the
// middle button, the wheel and the view commands reach the command manager,
// and the line goes on from the point it had.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/OverlayList.h"
#include "platform/CommandUI.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test runs inside the started program through apptest::RunProgram and sends pointer events
// to the active drawing view while a line command waits for its second point. View changes are
// proved by coordinates: the world point read under the pixel of a press must lie under the pixel
// of the release. The line's points are read as world points just before their clicks, because the
// same pixel maps elsewhere once the view has moved. Lines are counted before and after, so what
// the drawing already holds does not matter.
constexpr unsigned kLineCommand = 33412;

using ViewOperation = apptest::ProgramTest;

using apptest::Pointer;

// Walks the active drawing's feature records from -1 until kNoRecord and keeps those that are
// lines; the cast gives null for other kinds and they are skipped. The pointers refer to features
// held by the document, so collect them again after a change. The tests take back() as the line
// just drawn.
std::vector<const Line2dFeature*> LinesOf(const Draw2dDocument& document) {
    std::vector<const Line2dFeature*> lines;
    const RecordId drawing = document.GetActiveDrawingID();
    for (RecordId id = document.GetNextFeatureRecordID(drawing, -1, 0); id != kNoRecord;
         id = document.GetNextFeatureRecordID(drawing, id, 0)) {
        if (const auto* line = dynamic_cast<const Line2dFeature*>(document.GetFeature(id))) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The checked state the view commands show.
int Checked(CQK2TabView& tabs, platform::CommandId id) {
    // The handler must both accept the id and set the check. A check left unset reads as -1, so it
    // is not mistaken for the 0 of an unchecked command.
    platform::CommandUI ui(id);
    EXPECT_TRUE(tabs.OnUpdateCommand(ui));
    return ui.GetCheck().value_or(-1);
}

TEST_F(ViewOperation, TheMiddleButtonPansAndTheWheelZoomsWhileALineIsDrawn) {
    apptest::RunProgram([](CQK2App& app) {
        CQK2View* view = app.GetMainFrame()->FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        Draw2dView& core = *view->GetDraw2dView();
        const Draw2dDocument& document = *core.GetDrawDocument();
        CommandManager& manager = *app.GetCommandManager();
        // Clicks land exactly where they are made.
        app.SetSnapEnabled(false);
        Pointer pointer(*view);
        const std::size_t linesBefore = LinesOf(document).size();

        ASSERT_TRUE(manager.StartCommandById(kLineCommand));
        QK2Command::CommandBase* line = manager.GetActiveCommand();
        const TqGePnt2d start = core.ConvertPointClientToWorld(QPointF(60, 50));
        // The world length of one pixel at this moment is the tolerance for the start point. It
        // has to be read before the wheel changes the scale.
        const double startPixel = core.ConvertLengthClientToWorld(1);
        pointer.Click(QPoint(60, 50));

        // The pan runs from (200, 200) to (260, 230), 60 pixels right and 30 down, in two moves.
        // The point grabbed here must end up under the last pixel, which also shows that the steps
        // add up without drift.
        const TqGePnt2d grabbed = core.ConvertPointClientToWorld(QPointF(200, 200));
        pointer.Press(Qt::MiddleButton, QPoint(200, 200));
        EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor) << "the pan cursor shows";
        pointer.Move(QPoint(230, 210));
        pointer.Move(QPoint(260, 230));
        pointer.Release(Qt::MiddleButton, QPoint(260, 230));
        EXPECT_TRUE(core.ConvertPointClientToWorld(QPointF(260, 230)).IsEqual(grabbed, 1e-9))
            << "the drawing followed the middle button";
        EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor) << "the line's own cursor again";

        // Shift + right button pans too, and its release opens no menu.
        const TqGePnt2d held = core.ConvertPointClientToWorld(QPointF(100, 100));
        bool menuShown = false;
        // Queued before the press because a menu that runs its own event loop would hold up the
        // release; the timer fires in that loop and closes it. With no menu, the processEvents
        // call below lets the timer run while menuShown, captured by reference, still exists.
        QTimer::singleShot(0, [&menuShown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        pointer.Press(Qt::RightButton, QPoint(100, 100), Qt::ShiftModifier);
        pointer.Move(QPoint(80, 130), Qt::ShiftModifier);
        pointer.Release(Qt::RightButton, QPoint(80, 130), Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_FALSE(menuShown);
        EXPECT_TRUE(core.ConvertPointClientToWorld(QPointF(80, 130)).IsEqual(held, 1e-9));

        const double scale = core.GetScale();
        // A delta of 120 is one notch of an ordinary wheel, and one notch forward multiplies the
        // scale by 1.2. The scale is read after both pans, so the wheel alone accounts for the
        // change.
        pointer.Wheel(QPoint(100, 100), 120);
        EXPECT_NEAR(core.GetScale(), scale * 1.2, scale * 1e-9);

        EXPECT_EQ(manager.GetActiveCommand(), line) << "the line still runs";
        // Read after the pans and the zoom, since the second click is converted with the view as
        // it is now.
        const TqGePnt2d end = core.ConvertPointClientToWorld(QPointF(300, 120));
        pointer.Click(QPoint(300, 120));
        const std::vector<const Line2dFeature*> lines = LinesOf(document);
        ASSERT_EQ(lines.size(), linesBefore + 1);
        const double pixel = core.ConvertLengthClientToWorld(1);
        // Each end is compared within the size a pixel had when that end was clicked; the two
        // sizes differ because the wheel came in between.
        EXPECT_TRUE(lines.back()->GetStartPoint().IsEqual(start, startPixel))
            << "from the point clicked before the pan and zoom";
        EXPECT_TRUE(lines.back()->GetEndPoint().IsEqual(end, pixel));
        manager.CancelAllCommands();
    });
}

TEST_F(ViewOperation, TheViewCommandsRunOnTopOfALineAndEndCleanly) {
    apptest::RunProgram([](CQK2App& app) {
        CQK2TabView& tabs = *app.GetMainFrame()->GetActiveTabView();
        CQK2View* view = tabs.GetActiveDrawingView();
        ASSERT_NE(view, nullptr);
        Draw2dView& core = *view->GetDraw2dView();
        const Draw2dDocument& document = *core.GetDrawDocument();
        CommandManager& manager = *app.GetCommandManager();
        app.SetSnapEnabled(false);
        Pointer pointer(*view);

        // Each command toggles its mode; another mode takes over.
        tabs.OnCommand(34027);
        EXPECT_EQ(Checked(tabs, 34027), 1);
        EXPECT_EQ(manager.GetViewCommandMode(), 2);
        tabs.OnCommand(34027);
        EXPECT_EQ(Checked(tabs, 34027), 0);
        tabs.OnCommand(34028);
        tabs.OnCommand(34029);
        EXPECT_EQ(Checked(tabs, 34028), 0);
        EXPECT_EQ(Checked(tabs, 34029), 1);
        tabs.OnCommand(34029);
        EXPECT_EQ(manager.GetViewCommandMode(), 0);

        const std::size_t linesBefore = LinesOf(document).size();
        ASSERT_TRUE(manager.StartCommandById(kLineCommand));
        const TqGePnt2d start = core.ConvertPointClientToWorld(QPointF(80, 60));
        const double startPixel = core.ConvertLengthClientToWorld(1);
        pointer.Click(QPoint(80, 60));

        // A zoom window of two clicks during the line.
        const double scale = core.GetScale();
        tabs.OnCommand(34027);
        pointer.Click(QPoint(100, 100));
        // The rectangle is drawn on overlay 0 only between the two corners, so the overlay is
        // checked after a move and before the second click.
        pointer.Move(QPoint(180, 160));
        EXPECT_FALSE(core.GetOverlay(0).IsEmpty()) << "the rectangle follows the cursor";
        pointer.Click(QPoint(200, 175));
        EXPECT_GT(core.GetScale(), scale * 2);
        EXPECT_EQ(Checked(tabs, 34027), 0) << "it ends with its second corner";

        // Real-time pan with the left button, ended with Esc.
        tabs.OnCommand(34029);
        EXPECT_NE(view->cursor().shape(), Qt::BlankCursor);
        const TqGePnt2d grabbed = core.ConvertPointClientToWorld(QPointF(100, 100));
        pointer.Press(Qt::LeftButton, QPoint(100, 100));
        pointer.Move(QPoint(140, 90));
        pointer.Release(Qt::LeftButton, QPoint(140, 90));
        EXPECT_TRUE(core.ConvertPointClientToWorld(QPointF(140, 90)).IsEqual(grabbed, 1e-9));
        // Esc ends only the pan: the mode returns to 0 and the blank cursor of the line command is
        // back. Had it reached the line as well, the last click below could not complete it.
        pointer.Key(Qt::Key_Escape);
        EXPECT_EQ(manager.GetViewCommandMode(), 0);
        EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);

        // Real-time zoom, ended with a right click.
        tabs.OnCommand(34028);
        EXPECT_EQ(Checked(tabs, 34028), 1);
        // The press alone ends the zoom, so the check is already 0 before the button comes up.
        pointer.Press(Qt::RightButton, QPoint(150, 150));
        EXPECT_EQ(Checked(tabs, 34028), 0);
        // The release brings the command's menu; it goes unused.
        bool menuShown = false;
        // The timer is set between press and release because the release opens the menu. Nothing
        // processes events before menuShown is checked, so the menu must have come and gone by the
        // time Release returns.
        QTimer::singleShot(0, [&menuShown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        pointer.Release(Qt::RightButton, QPoint(150, 150));
        EXPECT_TRUE(menuShown);

        // The line takes its end point now.
        const TqGePnt2d end = core.ConvertPointClientToWorld(QPointF(250, 200));
        pointer.Click(QPoint(250, 200));
        const std::vector<const Line2dFeature*> lines = LinesOf(document);
        // Exactly one more line shows that the two window corners and the left drag went to the
        // view commands and were not taken as points of the line.
        ASSERT_EQ(lines.size(), linesBefore + 1);
        const double pixel = core.ConvertLengthClientToWorld(1);
        EXPECT_TRUE(lines.back()->GetStartPoint().IsEqual(start, startPixel));
        EXPECT_TRUE(lines.back()->GetEndPoint().IsEqual(end, pixel));
        manager.CancelAllCommands();
    });
}

}  // namespace
