/*
 * Tests the tracker that moves and reshapes selected features by handle, by body or with arrow
 * keys. A fixture holds a document, a view and an editable layer; tests add and select features
 * and take the tracker from the selection manager, which offers one only while something is
 * selected and tracking is enabled. A drag runs as BeginTrack, Tracking between the calls that
 * open and close temporary drawing, then EndTrack or CancelTrack. A single feature shows vertex
 * handles, several share box handles. Results are read back from the document, often again after
 * an undo.
 */
#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/selection/SelectionTracker.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/OverlayList.h"
#include "core/vivoru/view/RenderStyle.h"
#include "tests/core/vivoru/TestViewHost.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using TestHost = TestViewHost;

constexpr int kTolerance = 4;

// A paper shown at 2 px/mm with world (50, 50) at client (200, 150), on an
// editable current layer.
struct TrackerFixture {
    Draw2dDocument document;
    // Declared before view, which is built with its address and is destroyed ahead of it.
    TestHost host;
    Draw2dView view{&host};
    RecordId paper = kNoRecord;
    RecordId self = kNoRecord;
    RecordId layer = kNoRecord;

    TrackerFixture() {
        layer = document.AddLayer(QStringLiteral("L"));
        document.SetCurrentLayerID(layer);
        DrawingFeatureBase* drawing = document.GetActiveDrawingFeature();
        paper = drawing->GetDrawingID();
        self = document.GetActiveLayoutID();
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(drawing);
        view.SetActiveLayout(drawing->ChangePartLayoutByID(self));
        view.SetViewControlSetting(TqGePnt2d(50, 50), 2.0, paper, self);
    }

    // Writes the layer into the caller's own feature before handing it to the document. The
    // defaults kNoRecord and -1 stand for the paper and the fixture's layer.
    RecordId Add(Feature2dBase& feature, RecordId drawing = kNoRecord, RecordId onLayer = -1) {
        feature.SetLayerID(onLayer != -1 ? onLayer : layer);
        return document.AddFeature(&feature, drawing != kNoRecord ? drawing : paper, 1);
    }
    SelectionManager& Selection() { return *document.GetSelectionManager(); }
    // Adds to the selection; features selected before stay selected. Without a layout the active
    // one is used.
    void Select(RecordId id, RecordId layout = kNoRecord) {
        Selection().SelectFeature(FeatureLayout(id, layout != kNoRecord ? layout : self));
    }
    // Needs a selected feature and enabled tracking, since GetFeatureTracker returns null
    // otherwise. The same tracker stays while the selection is not emptied and tracking stays
    // enabled, so a test may hold the reference across edits.
    SelectionTracker& Tracker() {
        auto* tracker = dynamic_cast<SelectionTracker*>(Selection().GetFeatureTracker());
        EXPECT_NE(tracker, nullptr);
        return *tracker;
    }
    // The pixel a world point falls on, as the program's pointer gives it.
    QPoint Pixel(const TqGePnt2d& world) const {
        // Client x is 200 + 2 * (x - 50) and client y, which grows downwards, is 150 - 2 * (y -
        // 50): world (30, 10) falls on pixel (160, 230). Floor rather than truncation keeps
        // negative coordinates on the right pixel.
        const QPointF client = view.ConvertPointWorldToClient(world);
        return {static_cast<int>(std::floor(client.x())), static_cast<int>(std::floor(client.y()))};
    }
    // The world point the pointer stands for on the pixel of world.
    TqGePnt2d Centre(const TqGePnt2d& world) const {
        // The result can lie a fraction of a pixel away from world, so drags of a feature's body
        // compute their target from it.
        return view.ConvertPointClientToWorld(Pixel(world), 1);
    }
    TqGePnt2d Handle(int handle) {
        TqGePnt2d point;
        EXPECT_TRUE(Tracker().GetHandlePoint(view, handle, point));
        return point;
    }
    // A drag as the command manager runs it: press where from shows, one
    // move with its preview, release; the world points are what snapping
    // left. The answer of EndTrack, or -1 when the track did not start.
    int Drag(const TqGePnt2d& from, const TqGePnt2d& to, int* previewed = nullptr) {
        SelectionTracker& tracker = Tracker();
        if (tracker.BeginTrack(view, Pixel(from), kTolerance) == 0) {
            return -1;
        }
        EXPECT_TRUE(view.BeginDrawTemporaryFeature(nullptr));
        // Pixel and world point are passed separately: the pixel is rounded to whole numbers,
        // while to keeps the exact target that the checks expect.
        tracker.Tracking(view, QPointF(Pixel(to)), to, 0x0000FF);
        view.EndDrawTemporaryFeature();
        // Counted before EndTrack, which takes the preview away.
        if (previewed != nullptr) {
            *previewed = view.GetOverlay(1).GetCount();
        }
        return tracker.EndTrack(view, to);
    }
    // Refers to the object stored in the document. Fetch it again after an edit or undo, since the
    // stored object can be replaced: a stretch turns a circle into an ellipse, which is another
    // type.
    template <class T>
    const T& Get(RecordId id) const {
        const auto* feature = dynamic_cast<const T*>(document.GetFeature(id));
        EXPECT_NE(feature, nullptr);
        return *feature;
    }
};

Line2dFeature MakeLine(const TqGePnt2d& start, const TqGePnt2d& end) {
    Line2dFeature line;
    line.SetPoint(start, end);
    return line;
}

void ExpectTrackedPointNear(const TqGePnt2d& actual, const TqGePnt2d& expected,
                            double tolerance = 1e-9) {
    EXPECT_NEAR(actual.X(), expected.X(), tolerance);
    EXPECT_NEAR(actual.Y(), expected.Y(), tolerance);
}

}  // namespace

TEST(SelectionTrackerTest, ExistsWhileFeaturesAreSelectedAndTrackingIsEnabled) {
    TrackerFixture f;
    Line2dFeature a = MakeLine({10, 10}, {30, 10});
    Line2dFeature b = MakeLine({10, 40}, {30, 60});
    const RecordId first = f.Add(a);
    const RecordId second = f.Add(b);
    SelectionManager& selection = f.Selection();
    EXPECT_EQ(selection.GetFeatureTracker(), nullptr);

    f.Select(first);
    FeatureTrackerBase* tracker = selection.GetFeatureTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(f.Tracker().GetHandleCount(f.view), 2);
    // The same tracker follows the selection: two features show the box.
    f.Select(second);
    EXPECT_EQ(selection.GetFeatureTracker(), tracker);
    EXPECT_TRUE(f.Tracker().IsBoxHandles(f.view));
    EXPECT_EQ(f.Tracker().GetHandleCount(f.view), SelectionTracker::kBoxHandleCount);
    // Both lines together span x 10 to 30 and y 10 to 60. The handles go round from the lower left
    // corner by way of the lower right, upper right and upper left, with the edge middles between
    // them, and the centre comes last.
    const std::vector<TqGePnt2d> box = {{10, 10}, {20, 10}, {30, 10}, {30, 35}, {30, 60},
                                        {20, 60}, {10, 60}, {10, 35}, {20, 35}};
    for (int i = 0; i < SelectionTracker::kBoxHandleCount; ++i) {
        ExpectTrackedPointNear(f.Handle(i), box[static_cast<std::size_t>(i)]);
    }
    // With one feature left the tracker shows vertex handles again, and handle 1 is the end of the
    // second line.
    selection.UnselectFeature(FeatureRecord(first, -1));
    EXPECT_EQ(f.Tracker().GetHandleCount(f.view), 2);
    ExpectTrackedPointNear(f.Handle(1), {30, 60});

    // A running command has no tracker, whatever is selected meanwhile.
    selection.SetFeatureTrackerEnabled(0);
    EXPECT_EQ(selection.GetFeatureTracker(), nullptr);
    f.Select(first);
    EXPECT_EQ(selection.GetFeatureTracker(), nullptr);
    selection.SetFeatureTrackerEnabled(1);
    // Fetched anew, because after disabling and enabling the test asks for a tracker but not for
    // the same one.
    tracker = selection.GetFeatureTracker();
    EXPECT_NE(tracker, nullptr);

    // Replacing the selection keeps the tracker; emptying it, also by
    // deleting the features, drops it.
    selection.SelectFeatures({FeatureLayout(first, f.self)}, 1, 0);
    EXPECT_EQ(selection.GetFeatureTracker(), tracker);
    selection.UnselectAll();
    EXPECT_EQ(selection.GetFeatureTracker(), nullptr);
    f.Select(second);
    ASSERT_NE(selection.GetFeatureTracker(), nullptr);
    f.document.DeleteFeature(second);
    EXPECT_EQ(selection.GetFeatureTracker(), nullptr);
}

// Each kind's vertex handles: what a drag of one does, and that one undo
// brings the feature and its handles back.
TEST(SelectionTrackerTest, DraggingAVertexHandleEditsThatPointInOneUndoStep) {
    struct Case {
        const char* name;
        std::function<RecordId(TrackerFixture&)> add;
        int handle;
        TqGePnt2d to;
        std::function<void(TrackerFixture&, RecordId)> check;
    };
    const std::vector<Case> cases = {
        {"line end",
         [](TrackerFixture& f) {
             Line2dFeature line = MakeLine({10, 10}, {30, 10});
             return f.Add(line);
         },
         1,
         {35, 25},
         [](TrackerFixture& f, RecordId id) {
             ExpectTrackedPointNear(f.Get<Line2dFeature>(id).GetStartPoint(), {10, 10});
             ExpectTrackedPointNear(f.Get<Line2dFeature>(id).GetEndPoint(), {35, 25});
         }},
        {"closed polyline first vertex",
         [](TrackerFixture& f) {
             Polyline2dFeature square;
             // The first and last points coincide. Dragging handle 0 must move points 0 and 4
             // together, or the square would open.
             square.SetPointArray({{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}});
             return f.Add(square);
         },
         0,
         {5, 5},
         [](TrackerFixture& f, RecordId id) {
             const Polyline2dFeature& square = f.Get<Polyline2dFeature>(id);
             ExpectTrackedPointNear(square.GetPoint(0), {5, 5});
             ExpectTrackedPointNear(square.GetPoint(4), {5, 5});
             ExpectTrackedPointNear(square.GetPoint(1), {30, 10});
             EXPECT_TRUE(square.IsClosed());
         }},
        {"arc end lands where dropped, through the old middle",
         [](TrackerFixture& f) {
             // Runs from (60, 50) to (50, 60), and handle 2 is its end. The start, the old middle
             // near (57.07, 57.07) and the drop point determine a new circle, so centre and radius
             // both change.
             Arc2dFeature arc;
             arc.SetCenterPoint({50, 50});
             arc.SetRadius(10);
             arc.SetAngle(0, 90);
             return f.Add(arc);
         },
         2,
         {42, 52},
         [](TrackerFixture& f, RecordId id) {
             const Arc2dFeature& arc = f.Get<Arc2dFeature>(id);
             ExpectTrackedPointNear(arc.GetStartPoint(), {60, 50}, 1e-7);
             ExpectTrackedPointNear(arc.GetEndPoint(), {42, 52}, 1e-7);
             const double middle = 45 * TqGe::kDegToRad;
             const TqGePnt2d oldMiddle(50 + 10 * std::cos(middle), 50 + 10 * std::sin(middle));
             // The old middle lies one radius from the new centre exactly when the new circle
             // still passes through it.
             EXPECT_NEAR(arc.GetCenterPoint().Distance(oldMiddle), arc.GetRadius(), 1e-7);
             EXPECT_EQ(arc.GetDirection(), kArcCounterClockwise);
         }},
        {"elliptic arc end slides along the ellipse",
         [](TrackerFixture& f) {
             // Here the ellipse stays as it is and only the end angle changes. The drop point (30,
             // 50) is the end of the major axis, 20 left of the centre, so the end goes from 90 to
             // 180.
             EllipseArc2dFeature arc;
             arc.SetCenterPoint({50, 50});
             arc.SetRadius(20, 10);
             arc.SetStartEndAngle(0, 90);
             return f.Add(arc);
         },
         2,
         {30, 50},
         [](TrackerFixture& f, RecordId id) {
             const EllipseArc2dFeature& arc = f.Get<EllipseArc2dFeature>(id);
             EXPECT_NEAR(arc.GetStartAngle(), 0, 1e-9);
             EXPECT_NEAR(arc.GetEndAngle(), 180, 1e-9);
             EXPECT_NEAR(arc.GetMajorRadius(), 20, 1e-12);
         }},
        {"circle centre moves the circle",
         [](TrackerFixture& f) {
             Circle2dFeature circle({50, 50}, 5);
             return f.Add(circle);
         },
         0,
         {60, 40},
         [](TrackerFixture& f, RecordId id) {
             ExpectTrackedPointNear(f.Get<Circle2dFeature>(id).GetCenterPoint(), {60, 40});
             EXPECT_DOUBLE_EQ(f.Get<Circle2dFeature>(id).GetRadius(), 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackerFixture f;
        const RecordId id = c.add(f);
        // A copy taken before the drag, because the stored feature is what the drag edits.
        const std::unique_ptr<Feature2dBase> before = f.document.GetFeature(id)->Clone();
        f.Select(id);
        const TqGePnt2d from = f.Handle(c.handle);
        // Makes sure the press lands on the wanted handle before the drag relies on it.
        ASSERT_EQ(
            f.Tracker().HitTest(f.view, f.view.ConvertPointWorldToClient(from), kTolerance, 1),
            c.handle);
        int previewed = 0;
        ASSERT_EQ(f.Drag(from, c.to, &previewed), 1);
        EXPECT_EQ(previewed, 1);
        // The preview goes with the track.
        EXPECT_TRUE(f.view.GetOverlay(1).IsEmpty());
        EXPECT_EQ(f.Tracker().GetStateFlags(), 0u);
        c.check(f, id);

        ASSERT_TRUE(f.document.Undo());
        EXPECT_TRUE(f.document.GetFeature(id)->IsEqual(*before));
        ExpectTrackedPointNear(f.Handle(c.handle), from);
    }
}

TEST(SelectionTrackerTest, ATrackChangesNothingUntilThePointerLeavesTheThreshold) {
    TrackerFixture f;
    Line2dFeature line = MakeLine({10, 10}, {30, 10});
    const RecordId id = f.Add(line);
    // Kept to compare addresses: a track that changes nothing must leave the very same object in
    // the document, not an equal one.
    const Feature2dBase* stored = f.document.GetFeature(id);
    f.Select(id);
    SelectionTracker& tracker = f.Tracker();
    const QPoint start = f.Pixel({30, 10});
    ASSERT_EQ(tracker.BeginTrack(f.view, start, kTolerance), 1);
    TqGePnt2d base;
    double angle = 0.0;
    ASSERT_EQ(tracker.GetBasePoint(f.view, base, angle), 1);
    ExpectTrackedPointNear(base, {30, 10});

    // Two pixels from the press is still within the threshold: Tracking returns 0, no preview is
    // drawn and the state flags do not show a move.
    const QPointF near(start.x() + 2, start.y());
    ASSERT_TRUE(f.view.BeginDrawTemporaryFeature(nullptr));
    EXPECT_EQ(tracker.Tracking(f.view, near, f.view.ConvertPointClientToWorld(near), 0xFF), 0);
    f.view.EndDrawTemporaryFeature();
    EXPECT_EQ(tracker.GetStateFlags(),
              FeatureTrackerBase::kTracking | FeatureTrackerBase::kDragging);
    EXPECT_TRUE(f.view.GetOverlay(1).IsEmpty());
    // Releasing without having moved returns 0 but still ends the track, which clears the flags
    // and leaves no base point to ask for.
    EXPECT_EQ(tracker.EndTrack(f.view, f.view.ConvertPointClientToWorld(near)), 0);
    EXPECT_EQ(f.document.GetFeature(id), stored);
    EXPECT_EQ(tracker.GetStateFlags(), 0u);
    EXPECT_EQ(tracker.GetBasePoint(f.view, base, angle), 0);

    // One pixel further it moves; a cancelled track still changes nothing.
    ASSERT_EQ(tracker.BeginTrack(f.view, start, kTolerance), 1);
    const QPointF far(start.x() + 3, start.y());
    ASSERT_TRUE(f.view.BeginDrawTemporaryFeature(nullptr));
    EXPECT_EQ(tracker.Tracking(f.view, far, f.view.ConvertPointClientToWorld(far), 0xFF), 1);
    f.view.EndDrawTemporaryFeature();
    EXPECT_TRUE(tracker.IsMoved());
    EXPECT_FALSE(f.view.GetOverlay(1).IsEmpty());
    tracker.CancelTrack(f.view);
    EXPECT_EQ(tracker.GetStateFlags(), 0u);
    EXPECT_TRUE(f.view.GetOverlay(1).IsEmpty());
    EXPECT_EQ(f.document.GetFeature(id), stored);
    // Off every handle and feature nothing starts.
    EXPECT_EQ(tracker.BeginTrack(f.view, f.Pixel({20, 30}), kTolerance), 0);
    EXPECT_FALSE(tracker.IsTracking());
}

// Two lines and a circle: the box runs from (10, 10) to (50, 40).
TEST(SelectionTrackerTest, BoxHandlesScaleAboutTheOppositeHandleAndTheCentreOrBodyMoves) {
    struct Case {
        const char* name;
        int grab;      // a handle, or -1 for the middle of the first line
        TqGePnt2d to;  // for -1, the move from where the pointer grabbed
        TqGeGTrsf2d expected;
    };
    TqGeGTrsf2d moved;
    // The centre handle is at (30, 25), so dropping it at (35, 21) is this move.
    moved.SetTranslation(TqGeVec2d(5, -4));
    TqGeGTrsf2d corner;
    // The lower right handle (50, 10) scales about (10, 40). Seen from there the handle is at (40,
    // -30) and the pointer at (66, -37), so the projection is (66 * 40 + 37 * 30) / (50 * 50) =
    // 1.5.
    corner.SetScale(TqGePnt2d(10, 40), 1.5);
    TqGeGTrsf2d stretched;
    // The right handle (50, 25) scales about the left one (10, 25). Pulling it to x = 90 widens 40
    // to 80, a factor of 2; the pointer's y of 0 has no effect.
    stretched.SetScale(TqGePnt2d(10, 25), 2.0, 1.0);
    const std::vector<Case> cases = {
        {"centre", SelectionTracker::kBoxCenter, {35, 21}, moved},
        {"on a feature off the handles", -1, {5, -4}, moved},
        // Off the diagonal: the even scale follows the pointer's projection.
        {"lower right corner", SelectionTracker::kBoxLowerRight, {76, 3}, corner},
        {"right edge stretches x only", SelectionTracker::kBoxRight, {90, 0}, stretched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackerFixture f;
        Line2dFeature a = MakeLine({10, 10}, {30, 10});
        Line2dFeature b = MakeLine({20, 40}, {40, 20});
        Circle2dFeature circle({45, 30}, 5);
        const std::vector<RecordId> ids = {f.Add(a), f.Add(b), f.Add(circle)};
        for (const RecordId id : ids) {
            f.Select(id);
        }
        // A body drag is measured from the world point of the pressed pixel. Building the target
        // from that point makes the move exactly (5, -4) instead of a fraction of a pixel off.
        const TqGePnt2d from = c.grab >= 0 ? f.Handle(c.grab) : f.Centre({20, 10});
        const TqGePnt2d to = c.grab >= 0 ? c.to : from + TqGeVec2d(c.to.XY());
        // A hit on a feature away from the handles is reported as the handle count, one past the
        // last handle index.
        const int body = f.Tracker().GetHandleCount(f.view);
        EXPECT_EQ(
            f.Tracker().HitTest(f.view, f.view.ConvertPointWorldToClient(from), kTolerance, 1),
            c.grab >= 0 ? c.grab : body);
        int previewed = 0;
        ASSERT_EQ(f.Drag(from, to, &previewed), 1);
        // The preview holds one entry for each selected feature.
        EXPECT_EQ(previewed, 3);

        const auto& line = f.Get<Line2dFeature>(ids[1]);
        ExpectTrackedPointNear(line.GetStartPoint(), c.expected.Transform(TqGePnt2d(20, 40)));
        ExpectTrackedPointNear(line.GetEndPoint(), c.expected.Transform(TqGePnt2d(40, 20)));
        // An uneven stretch turns the circle into the ellipse it maps to.
        const Feature2dBase* round = f.document.GetFeature(ids[2]);
        // Only the stretch has unequal factors, 2 and 1. The circle at (45, 30) with radius 5 then
        // becomes an ellipse centred at x = 10 + 2 * 35 = 80 with radii 10 and 5; with equal
        // factors it must remain a circle.
        if (c.expected.Value(1, 1) != c.expected.Value(2, 2)) {
            const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(round);
            ASSERT_NE(ellipse, nullptr);
            ExpectTrackedPointNear(ellipse->GetCenterPoint(), {80, 30});
            EXPECT_NEAR(ellipse->GetMajorRadius(), 10, 1e-9);
            EXPECT_NEAR(ellipse->GetMinorRadius(), 5, 1e-9);
            ExpectTrackedPointNear(ellipse->GetPoint(90), {80, 35});
        } else {
            const auto* moved = dynamic_cast<const Circle2dFeature*>(round);
            ASSERT_NE(moved, nullptr);
            ExpectTrackedPointNear(moved->GetCenterPoint(),
                                   c.expected.Transform(TqGePnt2d(45, 30)));
        }
        // One undo puts all three back.
        ASSERT_TRUE(f.document.Undo());
        ExpectTrackedPointNear(f.Get<Line2dFeature>(ids[0]).GetStartPoint(), {10, 10});
        ExpectTrackedPointNear(f.Get<Line2dFeature>(ids[1]).GetEndPoint(), {40, 20});
        EXPECT_EQ(f.document.GetFeatureType(ids[2]), kFeatureCircle);
    }
}

// A part drawing laid out at (100, 60), half size, turned by 30 degrees:
// world edits land where the layout maps them from.
TEST(SelectionTrackerTest, EditsThroughATurnedScaledLayoutLandInLocalCoordinates) {
    TrackerFixture f;
    const RecordId part = f.document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout shown;
    shown.SetPaperID(f.paper);
    shown.SetDrawingID(part);
    shown.SetOrigin(TqGePnt2d(100, 60));
    shown.SetScale(1, 2, 0, 1, 1);
    shown.SetAngle(30);
    const RecordId layoutId = f.document.AddPartLayout(shown);
    const PartDrawingLayout* layout = f.view.GetPartLayoutByID(layoutId);
    ASSERT_NE(layout, nullptr);
    Line2dFeature line = MakeLine({0, 0}, {40, 0});
    // The line is stored in the part, in the part's coordinates, but selected through the layout
    // that shows it on the paper.
    const RecordId id = f.Add(line, part);
    f.Select(id, layoutId);

    TqGePnt2d end;
    // The expected points come from the layout's own conversions, so the tracker has to use the
    // same mapping both for showing handles and for storing the edit.
    layout->ConvertPointLocalToWorld(TqGePnt2d(40, 0), end);
    ExpectTrackedPointNear(f.Handle(1), end);
    ASSERT_EQ(f.Drag(end, {90, 80}), 1);
    TqGePnt2d local;
    layout->ConvertPointWorldToLocal(TqGePnt2d(90, 80), local);
    ExpectTrackedPointNear(f.Get<Line2dFeature>(id).GetEndPoint(), local);
    ExpectTrackedPointNear(f.Get<Line2dFeature>(id).GetStartPoint(), {0, 0});

    // Dragging the line itself by (10, 0) on the paper moves it by 20 along
    // the part's own -30 degrees.
    const TqGePnt2d middle = f.Centre(f.Handle(0).CenterPoint(f.Handle(1)));
    ASSERT_EQ(f.Drag(middle, {middle.X() + 10, middle.Y()}), 1);
    // At half size 10 on the paper is 20 in the part, and taking back the 30 degree turn points
    // the move to -30 degrees. The start was at (0, 0), so it lands near (17.32, -10).
    const double a = -30 * TqGe::kDegToRad;
    ExpectTrackedPointNear(f.Get<Line2dFeature>(id).GetStartPoint(),
                           {20 * std::cos(a), 20 * std::sin(a)});
}

TEST(SelectionTrackerTest, NudgeMovesTheSelectionByPixelsUnitsOrGridSteps) {
    struct Case {
        const char* name;
        int key;
        int repeat;
        int mode;
        double steps;
        TqGeVec2d expected;
    };
    // 2 px/mm; the grid steps 5 along x and 4 along y.
    const std::vector<Case> cases = {
        {"pixels, Right", 39, 3, 0, 4, {6, 0}}, {"drawing units, Up", 38, 2, 1, 1.5, {0, 3}},
        {"grid, Left", 37, 1, 2, 0, {-5, 0}},   {"grid, Down twice", 40, 2, 2, 0, {0, -8}},
        {"another key", 13, 1, 0, 4, {0, 0}},   {"unknown mode", 39, 1, 3, 4, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackerFixture f;
        // A changed copy is set back on the document. The grid must be shown, since a hidden one
        // makes mode 2 move nothing.
        GridSetting grid = *f.document.GetActiveDrawingFeature()->GetGridSetting();
        grid.SetStep(5, 4);
        grid.ShowGrid(1);
        f.document.SetDrawingGridSetting(f.paper, grid);
        Line2dFeature a = MakeLine({10, 10}, {30, 10});
        PointMarker2dFeature marker({40, 40});
        const RecordId line = f.Add(a);
        const RecordId point = f.Add(marker);
        f.Select(line);
        f.Select(point);
        // Nudge returns 1 only when something moved, and the undo below is tried just for those
        // cases.
        const bool moves = c.expected.Magnitude() > 0;
        EXPECT_EQ(f.Tracker().Nudge(f.view, c.key, c.repeat, c.mode, c.steps), moves ? 1 : 0);
        ExpectTrackedPointNear(f.Get<Line2dFeature>(line).GetEndPoint(),
                               TqGePnt2d(30, 10) + c.expected);
        ExpectTrackedPointNear(f.Get<PointMarker2dFeature>(point).GetPoint(),
                               TqGePnt2d(40, 40) + c.expected);
        if (moves) {
            ASSERT_TRUE(f.document.Undo());
            ExpectTrackedPointNear(f.Get<Line2dFeature>(line).GetEndPoint(), {30, 10});
            ExpectTrackedPointNear(f.Get<PointMarker2dFeature>(point).GetPoint(), {40, 40});
        }
    }

    // No nudge while a track runs, and none by a hidden grid.
    TrackerFixture f;
    Line2dFeature a = MakeLine({10, 10}, {30, 10});
    const RecordId line = f.Add(a);
    f.Select(line);
    EXPECT_EQ(f.Tracker().Nudge(f.view, 39, 1, 2, 0), 0);
    ASSERT_EQ(f.Tracker().BeginTrack(f.view, f.Pixel({30, 10}), kTolerance), 1);
    // Without a running track this key press would move the line by 4 pixels, that is 2 units.
    EXPECT_EQ(f.Tracker().Nudge(f.view, 39, 1, 0, 4), 0);
    ExpectTrackedPointNear(f.Get<Line2dFeature>(line).GetEndPoint(), {30, 10});
}

TEST(SelectionTrackerTest, FeaturesOnLockedLayersStayWhereTheyAre) {
    TrackerFixture f;
    const RecordId locked = f.document.AddLayer(QStringLiteral("Locked"));
    f.document.SetLayerState(locked, 1);
    Line2dFeature a = MakeLine({10, 10}, {30, 10});
    Line2dFeature b = MakeLine({10, 30}, {30, 30});
    const RecordId free = f.Add(a);
    const RecordId kept = f.Add(b, kNoRecord, locked);
    f.Select(free);
    f.Select(kept);
    // The locked line still counts for the box, which puts the centre at (20, 20) and makes this a
    // move by (10, 10). From the free line alone the centre would be (20, 10). The track succeeds
    // because one of the features can move.
    ASSERT_EQ(f.Drag(f.Handle(SelectionTracker::kBoxCenter), {30, 30}), 1);
    ExpectTrackedPointNear(f.Get<Line2dFeature>(free).GetStartPoint(), {20, 20});
    ExpectTrackedPointNear(f.Get<Line2dFeature>(kept).GetStartPoint(), {10, 30});
    EXPECT_EQ(f.Tracker().Nudge(f.view, 39, 1, 1, 1), 1);
    ExpectTrackedPointNear(f.Get<Line2dFeature>(kept).GetStartPoint(), {10, 30});

    // A locked feature alone offers its handles but nothing to drag.
    f.Selection().UnselectAll();
    f.Select(kept);
    EXPECT_EQ(
        f.Tracker().HitTest(f.view, f.view.ConvertPointWorldToClient({30, 30}), kTolerance, 1), 1);
    // HitTest finds the handle, yet BeginTrack refuses the track, which Drag reports as -1.
    EXPECT_EQ(f.Drag({30, 30}, {40, 40}), -1);
}

TEST(SelectionTrackerTest, SelectedVertexHandlesMoveTogether) {
    TrackerFixture f;
    Polyline2dFeature polyline;
    polyline.SetPointArray({{10, 10}, {20, 10}, {30, 10}, {40, 10}});
    const RecordId id = f.Add(polyline);
    f.Select(id);
    SelectionTracker& tracker = f.Tracker();
    // SelectHandle toggles and returns 1 in both directions, so the second call for handle 3 takes
    // it out again. The four points have handles 0 to 3, and 4 is turned down with 0.
    EXPECT_EQ(tracker.SelectHandle(f.view, 1), 1);
    EXPECT_EQ(tracker.SelectHandle(f.view, 2), 1);
    EXPECT_EQ(tracker.SelectHandle(f.view, 3), 1);
    EXPECT_EQ(tracker.SelectHandle(f.view, 3), 1);
    EXPECT_FALSE(tracker.IsHandleSelected(f.view, 3));
    EXPECT_TRUE(tracker.IsHandleSelected(f.view, 2));
    EXPECT_EQ(tracker.SelectHandle(f.view, 4), 0);

    // Handle 1 is picked, so its move by (0, 10) also applies to handle 2; handle 3 was taken out
    // and its point stays.
    ASSERT_EQ(f.Drag({20, 10}, {20, 20}), 1);
    const Polyline2dFeature& once = f.Get<Polyline2dFeature>(id);
    ExpectTrackedPointNear(once.GetPoint(1), {20, 20});
    ExpectTrackedPointNear(once.GetPoint(2), {30, 20});
    ExpectTrackedPointNear(once.GetPoint(3), {40, 10});
    // The edit made the picked handles name other points: they are dropped,
    // and a handle not picked moves alone.
    EXPECT_FALSE(tracker.IsHandleSelected(f.view, 1));
    // Picks handle 1 but drags handle 0, so point 1 must not follow.
    tracker.SelectHandle(f.view, 1);
    ASSERT_EQ(f.Drag({10, 10}, {0, 0}), 1);
    const Polyline2dFeature& twice = f.Get<Polyline2dFeature>(id);
    ExpectTrackedPointNear(twice.GetPoint(0), {0, 0});
    ExpectTrackedPointNear(twice.GetPoint(1), {20, 20});

    // Box handles are not picked.
    PointMarker2dFeature marker({60, 60});
    // A second selected feature switches the tracker to box handles.
    f.Select(f.Add(marker));
    EXPECT_EQ(tracker.SelectHandle(f.view, SelectionTracker::kBoxLowerLeft), 0);
}

TEST(SelectionTrackerTest, CursorShapesAndPaintedHandles) {
    TrackerFixture f;
    Line2dFeature line = MakeLine({10, 10}, {30, 10});
    const RecordId id = f.Add(line);
    f.Select(id);
    SelectionTracker& tracker = f.Tracker();
    // Gives the shape set for a world point, or -1 when the tracker sets none. The host's cursor
    // is reset first so that a shape from an earlier call cannot pass for a new one. SetCursor is
    // given no position, so HitTest runs before it with the pixel in question.
    const auto cursorAt = [&](const TqGePnt2d& world) {
        f.host.cursor = -1;
        tracker.HitTest(f.view, QPointF(f.Pixel(world)), kTolerance, 0);
        return tracker.SetCursor(f.view, kTolerance, 1) != 0 ? f.host.cursor : -1;
    };
    EXPECT_EQ(cursorAt({30, 10}), Qt::CrossCursor);
    EXPECT_EQ(cursorAt({20, 10}), Qt::SizeAllCursor);
    EXPECT_EQ(cursorAt({20, 30}), -1);
    // Away from handles and features SetCursor must also leave the host's cursor untouched.
    EXPECT_EQ(f.host.cursor, -1);

    Circle2dFeature circle({50, 30}, 5);
    const RecordId round = f.Add(circle);
    f.Select(round);
    // The box runs from (10, 10) to (55, 35).
    EXPECT_EQ(cursorAt({10, 10}), Qt::SizeBDiagCursor);
    EXPECT_EQ(cursorAt({55, 10}), Qt::SizeFDiagCursor);
    EXPECT_EQ(cursorAt({32.5, 35}), Qt::SizeVerCursor);
    EXPECT_EQ(cursorAt({10, 22.5}), Qt::SizeHorCursor);
    EXPECT_EQ(cursorAt({32.5, 22.5}), Qt::SizeAllCursor);
    QRectF rect;
    ASSERT_TRUE(tracker.GetHandleClientRect(f.view, SelectionTracker::kBoxCenter, rect));
    EXPECT_EQ(rect.size(), QSizeF(SelectionTracker::kHandleSize, SelectionTracker::kHandleSize));
    EXPECT_TRUE(rect.contains(f.view.ConvertPointWorldToClient({32.5, 22.5})));
    // The handle count is one past the last index, so there is no rectangle for it.
    EXPECT_FALSE(tracker.GetHandleClientRect(f.view, SelectionTracker::kBoxHandleCount, rect));

    // Filled squares with an outline; picked vertex handles in red.
    f.Selection().UnselectRecord(round);
    tracker.SelectHandle(f.view, 0);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painting before the image is read.
        QPainter painter(&image);
        tracker.PaintHandles(f.view, painter);
    }
    const QPoint picked = f.Pixel({10, 10});
    const QPoint plain = f.Pixel({30, 10});
    EXPECT_EQ(image.pixelColor(picked), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(plain), ColorRefToQColor(f.view.GetSelectedFeatureColor()));
    // Three pixels from the centre is the outline and five is already background, which bounds the
    // painted size from both sides.
    EXPECT_EQ(image.pixelColor(plain + QPoint(3, 0)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(plain + QPoint(5, 0)), QColor(Qt::white));
}

// Through a stretch that also mirrors, a turned elliptic arc keeps every
// point where the map sends it: its ends and the middle of its sweep.
TEST(SelectionTrackerTest, AStretchMapsTurnedEllipticArcsExactly) {
    TrackerFixture f;
    EllipseArc2dFeature arc;
    arc.SetCenterPoint({30, 30});
    arc.SetRadius(10, 4);
    arc.SetAngle(30);
    arc.SetStartEndAngle(20, 200);
    const RecordId id = f.Add(arc);
    // The second feature is there to bring up box handles; the arc alone would show its vertex
    // handles.
    PointMarker2dFeature marker({10, 10});
    f.Select(id);
    f.Select(f.Add(marker));
    const TqGePnt2d anchor = f.Handle(SelectionTracker::kBoxLeft);
    const TqGePnt2d from = f.Handle(SelectionTracker::kBoxRight);
    TqGeGTrsf2d map;
    // The same map as the drag below, which drops the right handle 1.5 box widths to the left of
    // the anchor. That is a factor of -1.5 along x, while y keeps its scale whatever the pointer's
    // y.
    map.SetScale(anchor, -1.5, 1.0);
    ASSERT_EQ(f.Drag(from, {anchor.X() - 1.5 * (from.X() - anchor.X()), 0}), 1);

    const auto& mapped = f.Get<EllipseArc2dFeature>(id);
    // Mirroring reverses the sense of the arc, but its start is still the image of the old start
    // and its end that of the old end.
    EXPECT_EQ(mapped.GetDirection(), kArcClockwise);
    ExpectTrackedPointNear(mapped.GetStartPoint(), map.Transform(arc.GetStartPoint()), 1e-9);
    ExpectTrackedPointNear(mapped.GetEndPoint(), map.Transform(arc.GetEndPoint()), 1e-9);
    // The arc now runs clockwise, so its sweep is start minus end and its middle lies half a sweep
    // back from the start. In the source arc the middle is at (20 + 200) / 2 = 110.
    const double sweep = TqGe::CorrectAngle(mapped.GetStartAngle() - mapped.GetEndAngle());
    ExpectTrackedPointNear(mapped.GetPoint(mapped.GetStartAngle() - sweep / 2),
                           map.Transform(arc.GetPoint(110)), 1e-9);
}
