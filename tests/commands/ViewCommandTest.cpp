// Zooming and panning on top of a running command: the transparent view
// operation (real-time zoom, zoom window, real-time pan) and the view drag
// with the middle button or Shift + right button.

#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/ViewCommand.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace managertest {
namespace {

// Counts the overview refreshes.
class SkyFrame : public Frame {
public:
    void InvalidateSkyView() override { ++skyViews; }
    int skyViews = 0;
};

// The fixture puts its own counting frame in place of the base fixture's, so tests can see
// overview refreshes. The view, the document, the original frame and the manager come from the
// base class and are already built when this constructor runs. The counting frame is a member here
// and dies before them, which is why the destructor hands the old target back.
class ViewCommandTest : public ManagerTest {
protected:
    ViewCommandTest() { manager.SetNotifyTarget(&sky); }
    // The manager outlives this frame.
    ~ViewCommandTest() override { manager.SetNotifyTarget(&frame); }

    // The world point under a client pixel now.
    TqGePnt2d At(QPoint client) const { return view.ConvertPointClientToWorld(QPointF(client)); }
    // The drawing moved with the pointer from one pixel to another: what lay
    // under from lies under to.
    ::testing::AssertionResult Followed(const TqGePnt2d& world, QPoint to) const {
        // The conversion uses the view as it is at this moment, so the world point passed in must
        // have been taken before the pan. The tolerance of 1e-9 is in world units and absorbs the
        // rounding of repeated pans.
        const TqGePnt2d now = At(to);
        if (now.IsEqual(world, 1e-9)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "(" << world.X() << ", " << world.Y() << ") is now under (" << now.X() << ", "
               << now.Y() << ")";
    }
    // The command's point parameter as it is; false when empty.
    static bool PointOf(const CommandBase& command, int index, TqGePnt2d& point) {
        // The cast is unchecked, so the index must name a point parameter. An empty item
        // short-circuits the test and leaves the output point as the caller had it.
        const auto* item = static_cast<const PointParameterItem*>(command.GetCurrentItem(index));
        return !item->IsEmpty() && item->GetValue(point);
    }

    SkyFrame sky;
};

struct AddPointCase {
    const char* name;
    // The table uses 0 for no mode, 1 for real-time zoom, 2 for zoom window and 9 for real-time
    // pan.
    int mode;
    std::vector<QPoint> points;
    // The scale afterwards over the scale before.
    double scaleFactor;
    // Real-time pan: the world point under the first pixel ends under the
    // last one.
    bool drawingFollows;
    // A zoom window ends itself at its second corner and so returns to 0, while the real-time
    // modes stay on until something clears them.
    int modeAfter;
    // A real-time mode keeps one point after a step, because the next step is measured from it. A
    // finished window keeps none.
    std::size_t pointsAfter;
    int cursor;
};

// Feeds points straight to the manager's view command, without the mouse handlers, so that the
// arithmetic of each mode is checked apart from the routing of buttons. A step needs two points;
// with a single one, scale and mode must stay as they were.
TEST_F(ViewCommandTest, AddPointAppliesEachModeToConsecutivePoints) {
    constexpr int kZoom = CommandManager::kZoomCursor;
    constexpr int kPan = CommandManager::kPanCursor;
    // The zoom factor is two to the power of the upward distance over 200 pixels. From y 200 to y
    // 100 is 100 up, so 2^0.5 or about 1.41; from y 100 to y 300 is 200 down, so 2^-1 = 0.5. The
    // 30 pixels sideways in the first zoom row play no part.
    const AddPointCase cases[] = {
        {"no mode only collects", 0, {{100, 100}, {200, 50}}, 1.0, false, 0, 2, 0},
        {"zoom: up 100 pixels", 1, {{200, 200}, {230, 100}}, std::exp2(0.5), false, 1, 1, kZoom},
        {"zoom: down 200 pixels", 1, {{200, 100}, {200, 300}}, 0.5, false, 1, 1, kZoom},
        {"zoom: sideways does not", 1, {{100, 200}, {300, 200}}, 1.0, false, 1, 1, kZoom},
        {"zoom: one point waits", 1, {{100, 200}}, 1.0, false, 1, 1, kZoom},
        {"window: corners fill it", 2, {{100, 100}, {300, 300}}, 2.0, false, 0, 0, 0},
        {"window: first corner waits", 2, {{100, 100}}, 1.0, false, 2, 1, 0},
        {"pan: the drawing follows", 9, {{100, 100}, {130, 80}}, 1.0, true, 9, 1, kPan},
        {"pan: two steps", 9, {{100, 100}, {110, 100}, {90, 150}}, 1.0, true, 9, 1, kPan},
        {"pan: one point waits", 9, {{100, 100}}, 1.0, true, 9, 1, kPan},
    };
    for (const AddPointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same world rectangle, as the zooms and pans of the earlier
        // rows would otherwise add up.
        view.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(100, 100));
        const double scale = view.GetScale();
        // This has to be read before the first point is added, because a pan changes what lies
        // under the pixel.
        const TqGePnt2d under = At(c.points.front());
        // The manager's own view command, so the cursor and the end of a
        // zoom window are the manager's too.
        manager.SetViewCommandMode(c.mode);
        for (const QPoint& point : c.points) {
            manager.GetViewCommand().AddPoint(TqGeXY(point.x(), point.y()));
        }
        EXPECT_NEAR(view.GetScale(), scale * c.scaleFactor, scale * 1e-9);
        if (c.drawingFollows) {
            EXPECT_TRUE(Followed(under, c.points.back()));
        }
        EXPECT_EQ(manager.GetViewCommandMode(), c.modeAfter);
        EXPECT_EQ(manager.GetViewCommand().GetPoints().size(), c.pointsAfter);
        EXPECT_EQ(manager.GetViewOperationCursor(), c.cursor);
        // Ends a real-time mode that the row left on, so that the next row sets its own mode from
        // a cleared state.
        manager.SetViewCommandMode(0);
    }
}

// Works on a view command of its own rather than the manager's, which shows that the rules for
// modes and points lie in the command itself and hold without any mouse event.
TEST_F(ViewCommandTest, ModesAreSetClearedAndRefusedAsTheViewCommandsNeedThem) {
    ViewCommand command(&manager);
    command.SetViewMode(9);
    command.AddPoint(TqGeXY(10, 10));
    command.SetViewMode(1);
    EXPECT_TRUE(command.GetPoints().empty()) << "a new mode starts without points";
    command.AddPoint(TqGeXY(10, 10));
    command.ClearPoints();
    EXPECT_EQ(command.GetViewMode(), 1) << "a release keeps the mode";
    // The value 5 names none of the modes used here, and setting it falls back to 0 instead of
    // keeping the zoom mode that was on.
    command.SetViewMode(5);
    EXPECT_EQ(command.GetViewMode(), 0) << "an unknown mode would swallow every click";
    command.SetViewMode(2);
    command.AddPoint(TqGeXY(100, 100));
    command.AddPoint(TqGeXY(300, 300));
    EXPECT_EQ(command.GetViewMode(), 0) << "its own zoom window ends it too";
}

// Runs the real-time modes through the manager's mouse handlers. A press gives the first point,
// moves with the left button held give the next ones, and the release drops the point but keeps
// the mode.
TEST_F(ViewCommandTest, RealTimeZoomAndPanFollowPressMoveReleaseAndStartAfreshOnTheNextPress) {
    manager.SetViewCommandMode(9);
    const unsigned left = CommandManager::kLeftButton;
    manager.OnLButtonDown(left, QPoint(100, 100));
    const TqGePnt2d grabbed = At(QPoint(100, 100));
    manager.OnMouseMove(left, QPoint(120, 90));
    // The second move must add only its own 20 pixels right and 20 up. Measured from the press
    // again, the two moves would add up to 60 and 40 instead of 40 and 30, and the check below
    // would fail.
    manager.OnMouseMove(left, QPoint(140, 70));
    EXPECT_TRUE(Followed(grabbed, QPoint(140, 70)));
    // A move with the middle button held too is the drag's, not the pan's.
    const TqGePnt2d held = At(QPoint(140, 70));
    manager.OnMouseMove(left | CommandManager::kMiddleButton, QPoint(160, 70));
    EXPECT_TRUE(Followed(held, QPoint(140, 70)));
    // The count is taken just before the release, so that the increase checked below can come from
    // the release alone.
    const int skyViews = sky.skyViews;
    manager.OnLButtonUp(0, QPoint(160, 70));
    EXPECT_GT(sky.skyViews, skyViews) << "the overview follows after the drag";
    EXPECT_EQ(manager.GetViewCommandMode(), 9);

    // Moves without the button pan nothing; the next press counts from
    // itself, not from the last release.
    const TqGePnt2d before = At(QPoint(10, 10));
    manager.OnMouseMove(0, QPoint(300, 300));
    manager.OnLButtonDown(left, QPoint(300, 300));
    EXPECT_TRUE(before.IsEqual(At(QPoint(10, 10)), 1e-9));
    manager.OnMouseMove(left, QPoint(290, 300));
    // The second pan is 10 pixels to the left, so the world point that lay under (10, 10) must now
    // lie under (0, 10). Counting from the old release at (160, 70) would have given a far larger
    // shift.
    EXPECT_TRUE(Followed(before, QPoint(0, 10)));
    manager.OnLButtonUp(0, QPoint(290, 300));

    manager.SetViewCommandMode(1);
    const double scale = view.GetScale();
    manager.OnLButtonDown(left, QPoint(200, 300));
    manager.OnMouseMove(left, QPoint(200, 100));
    manager.OnLButtonUp(0, QPoint(200, 100));
    // The pointer went 200 pixels up, from y 300 to y 100, which is 2^1 and doubles the scale.
    EXPECT_NEAR(view.GetScale(), scale * 2, scale * 1e-9);
}

// Interrupts a command that has one of its two points with each kind of view operation in turn.
// After each one the command must be exactly where it was, and the click after them must still
// fill its second point.
TEST_F(ViewCommandTest, ARunningCommandKeepsItsValuesThroughEveryViewOperationAndGoesOn) {
    ScriptCommand& command = Add("T.Line", 2);
    // The values stay after each step, for the test to read.
    command.onExecute = [](ScriptCommand&, int) { return static_cast<int>(kExecuteMoreInput); };
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Line")));
    Click(20, 30);
    TqGePnt2d first;
    ASSERT_TRUE(PointOf(command, 0, first));
    // Both counters are read after the first click, so the checks below compare against a command
    // that is waiting for its second point.
    const int executes = command.executes;
    const int current = command.GetCurrentParameter();
    // Compares the command with the state saved above: the first point unchanged, the second still
    // empty, no further execute, the same current parameter, and still the active command. A
    // suspend count of 0 shows that the view operation runs on top of the command without pausing
    // it.
    const auto unchanged = [&](const char* after) {
        SCOPED_TRACE(after);
        TqGePnt2d point;
        EXPECT_TRUE(PointOf(command, 0, point) && point.IsEqual(first, 1e-12));
        EXPECT_FALSE(PointOf(command, 1, point));
        EXPECT_EQ(command.executes, executes);
        EXPECT_EQ(command.GetCurrentParameter(), current);
        EXPECT_EQ(manager.GetActiveCommand(), &command);
        EXPECT_EQ(command.suspends, 0);
    };

    // Zoom window: two clicks that the command never sees.
    manager.SetViewCommandMode(2);
    manager.OnLButtonDown(CommandManager::kLeftButton, QPoint(100, 100));
    manager.OnLButtonUp(0, QPoint(100, 100));
    manager.OnMouseMove(0, QPoint(200, 250));
    // The overlay can be drawn only between a successful BeginDraw and EndDraw, and the result is
    // read from the overlay list after the drawing has ended.
    ASSERT_TRUE(view.BeginDraw(nullptr));
    EXPECT_EQ(manager.DrawViewCommandOverlay(), 1);
    view.EndDraw();
    EXPECT_FALSE(view.GetOverlay(0).IsEmpty()) << "the rectangle follows the cursor";
    manager.OnLButtonDown(CommandManager::kLeftButton, QPoint(300, 300));
    EXPECT_EQ(manager.GetViewCommandMode(), 0);
    unchanged("zoom window");

    // Real-time pan, then real-time zoom, each ended with Esc or a right
    // click: neither ends the command nor brings the command bar forward.
    const int barShown = sky.commandBarShown;
    manager.SetViewCommandMode(9);
    manager.OnLButtonDown(CommandManager::kLeftButton, QPoint(100, 100));
    manager.OnMouseMove(CommandManager::kLeftButton, QPoint(150, 120));
    manager.OnLButtonUp(0, QPoint(150, 120));
    manager.OnEscape();
    EXPECT_EQ(manager.GetViewCommandMode(), 0);
    EXPECT_EQ(sky.commandBarShown, barShown) << "Esc went to the pan only";
    manager.SetViewCommandMode(1);
    manager.OnRButtonDown(CommandManager::kRightButton, QPoint(100, 100));
    EXPECT_EQ(manager.GetViewCommandMode(), 0);
    unchanged("pan and zoom");

    // A middle-button drag and the wheel.
    manager.OnMButtonDown(CommandManager::kMiddleButton, QPoint(200, 200));
    manager.OnMouseMove(CommandManager::kMiddleButton, QPoint(260, 180));
    manager.OnMButtonUp(0, QPoint(260, 180));
    EXPECT_NE(manager.ZoomInAt(0.2, QPoint(50, 50)), 0);
    unchanged("drag and wheel");

    // The next click is the command's again, at the view as it is now.
    const QPoint end(240, 140);
    // Taken after the last pan and zoom and before the click, since the command must read the
    // pixel through the changed view. The comparison allows a deviation of one client pixel,
    // expressed in world units.
    const TqGePnt2d endWorld = At(end);
    manager.OnLButtonDown(CommandManager::kLeftButton, end);
    TqGePnt2d second;
    ASSERT_TRUE(PointOf(command, 1, second));
    EXPECT_TRUE(second.IsEqual(endWorld, view.ConvertLengthClientToWorld(1)));
    EXPECT_GT(command.executes, executes);
}

// One point-sequence parameter, whose steps never end the command.
class SequenceCommand : public CommandBase {
public:
    SequenceCommand() { SetIdentifier(QStringLiteral("T.Sequence")); }
    const PointArrayParameterItem& Sequence() const {
        // The cast relies on CreateParameters having made the item of parameter 0 a point array,
        // so this may be called only once the parameters exist.
        return static_cast<const PointArrayParameterItem&>(*GetCurrentItem(0));
    }

protected:
    void CreateParameters() override {
        PointArrayParameterItem points;
        points.SetId(1);
        auto parameter = std::make_unique<CommandParameter>();
        parameter->SetCurrentItem(parameter->AddItem(&points));
        AddParameter(parameter);
    }
    // Always asks for more input, so the sequence can be closed only by the input under test, here
    // a double click.
    int Execute(int) override { return kExecuteMoreInput; }
};

// A double click normally finishes a point sequence. While a view mode or a view drag is on, it
// must go to the view instead, leaving the sequence open with its two points.
TEST_F(ViewCommandTest, ADoubleClickDuringAViewOperationLeavesAPointSequenceOpen) {
    auto& command = static_cast<SequenceCommand&>(
        *manager.AddCachedCommand(std::make_unique<SequenceCommand>()));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Sequence")));
    Click(10, 10);
    Click(30, 10);
    ASSERT_EQ(command.Sequence().GetPointCount(), 2);
    for (const int mode : {9, 1, 2}) {
        // The handlers are called in the order a window delivers a double click: press, release,
        // then the double-click event in place of a second press. The mode is cleared at the end
        // of each pass, so the passes do not mix.
        manager.SetViewCommandMode(mode);
        manager.OnLButtonDown(CommandManager::kLeftButton, QPoint(200, 200));
        manager.OnLButtonUp(0, QPoint(200, 200));
        manager.OnLButtonDblClk(CommandManager::kLeftButton, QPoint(200, 200));
        EXPECT_FALSE(command.Sequence().IsFinished()) << mode;
        manager.SetViewCommandMode(0);
    }
    manager.OnMButtonDown(0, QPoint(200, 200));
    manager.OnLButtonDblClk(CommandManager::kLeftButton, QPoint(200, 200));
    manager.OnMButtonUp(0, QPoint(200, 200));
    EXPECT_FALSE(command.Sequence().IsFinished()) << "during a view drag";
    EXPECT_EQ(command.Sequence().GetPointCount(), 2);
    // The control case: the same event at the same pixel with no view operation finishes the
    // sequence, so the refusals above were due to the view operations.
    manager.OnLButtonDblClk(CommandManager::kLeftButton, QPoint(200, 200));
    EXPECT_TRUE(command.Sequence().IsFinished()) << "with none, a double click ends it";
}

// A view drag pans once the pointer is two pixels from its anchor. Smaller moves leave the anchor
// in place, so a slow drag is not lost but builds up until it passes the limit.
TEST_F(ViewCommandTest, AViewDragIgnoresMovesOfAPixelAndThenPansTheWholeDistance) {
    EXPECT_EQ(manager.DragView(QPoint(50, 50)), 0) << "no drag runs";
    EXPECT_FALSE(manager.EndViewDrag());
    manager.OnMButtonDown(0, QPoint(100, 100));
    ASSERT_TRUE(manager.IsViewDragActive());
    EXPECT_EQ(manager.IsViewOperationActive(), 1);
    EXPECT_EQ(manager.GetViewOperationCursor(), CommandManager::kPanCursor);
    const TqGePnt2d grabbed = At(QPoint(100, 100));
    for (const QPoint small : {QPoint(101, 99), QPoint(99, 101), QPoint(100, 100)}) {
        EXPECT_EQ(manager.DragView(small), 0) << small.x() << ", " << small.y();
    }
    EXPECT_TRUE(Followed(grabbed, QPoint(100, 100))) << "slow moves pan nothing yet";
    // Two pixels away from the anchor, which never moved: the whole way.
    EXPECT_NE(manager.DragView(QPoint(102, 100)), 0);
    EXPECT_TRUE(Followed(grabbed, QPoint(102, 100)));
    // From the new anchor (102, 100) this is one pixel on each axis and is ignored again. Measured
    // from the press at (100, 100) it would be three pixels and would pan.
    EXPECT_EQ(manager.DragView(QPoint(103, 101)), 0) << "the anchor moved with the view";
    manager.OnMouseMove(CommandManager::kMiddleButton, QPoint(150, 60));
    EXPECT_TRUE(Followed(grabbed, QPoint(150, 60)));

    const int skyViews = sky.skyViews;
    manager.OnMButtonUp(0, QPoint(150, 60));
    EXPECT_FALSE(manager.IsViewDragActive());
    EXPECT_FALSE(manager.IsViewDragMoved());
    EXPECT_EQ(manager.IsViewOperationActive(), 0);
    EXPECT_GT(sky.skyViews, skyViews);
    manager.OnMouseMove(0, QPoint(10, 10));
    EXPECT_TRUE(Followed(grabbed, QPoint(150, 60))) << "moves after the release pan nothing";
}

struct MenuCase {
    const char* name;
    unsigned keys;
    std::vector<QPoint> moves;
    // Whether the press starts a view drag at all, which needs Shift together with the right
    // button.
    bool dragged;
    // The drawing ends under the last move.
    bool pans;
    bool menuSuppressed;
};

// The right button serves both the context menu and, with Shift, the view drag. The call made
// before a menu opens ends a running drag and tells whether that drag has used up the click.
TEST_F(ViewCommandTest, AShiftRightDragThatMovedOpensNoContextMenu) {
    const unsigned shiftRight = CommandManager::kRightButton | CommandManager::kShift;
    // The second row separates two limits: one pixel is too little to pan, yet it already counts
    // as a move and holds the menu back. Without Shift even a long move leaves the menu alone.
    const MenuCase cases[] = {
        {"Shift + right click", shiftRight, {}, true, false, false},
        {"Shift + right with a move of one pixel", shiftRight, {{101, 100}}, true, false, true},
        {"Shift + right drag", shiftRight, {{110, 100}, {160, 140}}, true, true, true},
        {"right click", CommandManager::kRightButton, {}, false, false, false},
        {"right button moved", CommandManager::kRightButton, {{160, 140}}, false, false, false},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(100, 100));
        const TqGePnt2d grabbed = At(QPoint(100, 100));
        manager.OnRButtonDown(c.keys, QPoint(100, 100));
        EXPECT_EQ(manager.IsViewDragActive(), c.dragged);
        for (const QPoint& move : c.moves) {
            manager.OnMouseMove(c.keys, move);
        }
        EXPECT_TRUE(Followed(grabbed, c.pans ? c.moves.back() : QPoint(100, 100)));
        EXPECT_EQ(manager.EndViewDragForContextMenu(), c.menuSuppressed);
        EXPECT_FALSE(manager.IsViewDragActive());
        EXPECT_FALSE(manager.EndViewDragForContextMenu()) << "the next menu opens";
    }
}

// Drag anchors and window corners are stored in client pixels, which mean something else in
// another view. Changing the view must therefore drop them, and losing the view altogether must
// end the mode as well.
TEST_F(ViewCommandTest, ANewViewOrNoneEndsWhatCountedInTheOldViewsPixels) {
    Draw2dView other;
    Host otherHost;
    other.SetHost(&otherHost);
    other.SetDrawDocument(&document);
    other.SetDrawingFeature(document.GetDrawingFeatureByIndex(0));
    // Asynchronous rendering is turned off so that the second view works in step with the test.
    // The view and its host are locals, so the manager has to be moved off them before the test
    // ends, as the later SetView calls do.
    other.SetAsyncRendering(false);
    other.InitializeView(0);
    other.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(100, 100));

    // A drag whose view goes away must not pan the next view on every move.
    manager.OnMButtonDown(0, QPoint(100, 100));
    manager.SetView(nullptr);
    EXPECT_FALSE(manager.IsViewDragActive());
    manager.SetView(&other);
    const TqGePnt2d under = other.ConvertPointClientToWorld(QPointF(10, 10));
    // The middle button was never released for the manager, so a drag surviving the change of view
    // would show up here as a shifted view.
    manager.OnMouseMove(0, QPoint(200, 200));
    EXPECT_TRUE(under.IsEqual(other.ConvertPointClientToWorld(QPointF(10, 10)), 1e-12));
    EXPECT_EQ(manager.IsViewOperationActive(), 0);

    // A zoom window's first corner stays with its view; the mode goes on.
    manager.SetViewCommandMode(2);
    manager.OnLButtonDown(CommandManager::kLeftButton, QPoint(100, 100));
    manager.SetView(&view);
    EXPECT_EQ(manager.GetViewCommandMode(), 2);
    EXPECT_TRUE(manager.GetViewCommand().GetPoints().empty());
    manager.SetView(nullptr);
    EXPECT_EQ(manager.GetViewCommandMode(), 0) << "no view, no view operation";
}

}  // namespace
}  // namespace managertest
