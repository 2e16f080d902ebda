/*
 * Checks the values behind the drawing view: the grid's settings and geometry, the stored view
 * slots, and the transforms applied to features. A GridSetting is filled through setters that
 * mostly return 1 when they accept and 0 when they refuse, and is then handed to a GridFeature,
 * which answers questions about points and lines. After a setting is changed, the tests pass it on
 * again through SetGridSetting. Transforms are tried on bare points first and then on features,
 * both in place and as new objects. The tests share no objects, only the two helpers and the
 * tolerance.
 */
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/settings/GridFeature.h"
#include "core/vivoru/settings/GridSetting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using testsupport::kNaN;
using testsupport::kTol;

// Compares each coordinate by itself, so a distance slightly above kTol can still pass. A NaN
// coordinate fails. Failures are reported at these lines, not at the caller's, and the test
// carries on.
void ExpectPoint(const TqGePnt2d& actual, double x, double y) {
    EXPECT_NEAR(actual.X(), x, kTol);
    EXPECT_NEAR(actual.Y(), y, kTol);
}

// The visibility and whole-window flags are the opposite of what a new setting has, and paired
// values differ from each other, so swapped or forgotten members show up in a comparison.
GridSetting MakeFullGridSetting() {
    GridSetting setting;
    setting.ShowGrid(1);
    setting.SetColorRef1(0x0000FF);
    setting.SetColorRef2(0xFF0000);
    setting.SetNGridCount(4);
    setting.SetType(kGridDrawLine);
    setting.SetOrigin(1.5, -2.0);
    setting.SetStep(2.0, 3.0);
    setting.SetAngle(30.0, -15.0);
    setting.SetGridAllWindow(0);
    setting.SetMinGridPnt(-10.0, -20.0);
    setting.SetMaxGridPnt(10.0, 20.0);
    return setting;
}

// ---------------------------------------------------------------------------
// GridSetting

TEST(GridSettingTest, CopyAndAssignmentTakeEveryValue) {
    const GridSetting source = MakeFullGridSetting();
    // Without this difference from the defaults, a copy that took nothing over could still compare
    // equal.
    ASSERT_FALSE(source == GridSetting());

    GridSetting copy(source);
    EXPECT_TRUE(copy == source);
    GridSetting assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    EXPECT_EQ(assigned.GetColorRef1(), 0x0000FFu);
    EXPECT_EQ(assigned.GetNGridCount(), 4);
    double a1 = 0.0;
    double a2 = 0.0;
    assigned.GetAngle(a1, a2);
    EXPECT_EQ(a1, 30.0);
    EXPECT_EQ(a2, -15.0);
    ExpectPoint(assigned.GetMaxGridPnt(), 10.0, 20.0);

    // The reference makes the next line an assignment of the object to itself, which must leave
    // the values intact.
    GridSetting& alias = assigned;
    assigned = alias;
    EXPECT_TRUE(assigned == source);

    // Every value takes part in the comparison.
    GridSetting other = source;
    // Only one coordinate of the last corner differs, by 0.5, so the comparison has to reach that
    // far.
    other.SetMaxGridPnt(10.0, 20.5);
    EXPECT_FALSE(other == source);
}

TEST(GridSettingTest, CountLimits) {
    struct Case {
        int count;
        int accepted;
    };
    // The accepted counts run from 2 to 100, and the rows lie on both sides of each limit.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{100, 1}, Case{101, 0}, Case{-5, 0}}) {
        GridSetting setting;
        // Starts from a known valid count, so that a refused call can be recognised by the 7 that
        // remains.
        setting.SetNGridCount(7);
        EXPECT_EQ(setting.SetNGridCount(c.count), c.accepted) << c.count;
        EXPECT_EQ(setting.GetNGridCount(), c.accepted ? c.count : 7) << c.count;
    }
}

TEST(GridSettingTest, StepAndAngleRefusalsKeepThePair) {
    GridSetting setting;
    ASSERT_EQ(setting.SetStep(2.0, 3.0), 1);
    const double badSteps[][2] = {
        {0.0, 1.0}, {1.0, -1.0}, {1e16, 1.0}, {1.0, kNaN}, {HUGE_VAL, 1.0}};
    for (const auto& step : badSteps) {
        // One bad value is enough to refuse the pair, whichever place it stands in.
        EXPECT_EQ(setting.SetStep(step[0], step[1]), 0) << step[0] << ", " << step[1];
    }
    // Very unequal steps are fine as long as each is valid. 1e15 is still taken, while 1e16 was
    // refused above.
    EXPECT_EQ(setting.SetStep(1e15, 1e-9), 1);
    EXPECT_EQ(setting.GetStepX(), 1e15);
    EXPECT_EQ(setting.GetStepY(), 1e-9);

    ASSERT_EQ(setting.SetAngle(10.0, 20.0), 1);
    // Out of -90..90, or directions 1 and 2 parallel (angle1 - angle2 = ±90).
    const double badAngles[][2] = {{90.5, 0.0}, {0.0, -91.0},  {kNaN, 0.0},
                                   {90.0, 0.0}, {45.0, -45.0}, {-60.0, 30.0}};
    for (const auto& angle : badAngles) {
        EXPECT_EQ(setting.SetAngle(angle[0], angle[1]), 0) << angle[0] << ", " << angle[1];
    }
    // All six refusals are behind us here, so a call that stored its first angle before checking
    // the second would show.
    EXPECT_EQ(setting.GetAngle1(), 10.0);
    EXPECT_EQ(setting.GetAngle2(), 20.0);
    // Direction 2 stands at angle2 + 90, so equal angles give perpendicular axes even at the
    // limit. In the next line the difference is -90.5, half a degree from parallel, and that is
    // accepted.
    EXPECT_EQ(setting.SetAngle(90.0, 90.0), 1);
    EXPECT_EQ(setting.SetAngle(-90.0, 0.5), 1);
}

TEST(GridSettingTest, TypeOriginAndRangeRefusals) {
    GridSetting setting;
    EXPECT_EQ(setting.SetType(kGridDrawLine), 1);
    EXPECT_EQ(setting.SetType(-1), 0);  // the dialog's "no button"
    // The count is one past the last valid type.
    EXPECT_EQ(setting.SetType(kGridDrawTypeCount), 0);
    EXPECT_EQ(setting.GetType(), kGridDrawLine);

    EXPECT_EQ(setting.SetOrigin(3.0, 4.0), 1);
    EXPECT_EQ(setting.SetOrigin(kNaN, 0.0), 0);
    ExpectPoint(setting.GetOrigin(), 3.0, 4.0);

    // The corners are set one by one, so a minimum above the old maximum is
    // taken as it comes.
    EXPECT_EQ(setting.SetMinGridPnt(500.0, 500.0), 1);
    EXPECT_EQ(setting.SetMaxGridPnt(HUGE_VAL, 0.0), 0);
    ExpectPoint(setting.GetMinGridPnt(), 500.0, 500.0);

    // Flags are normalised: each non-zero value, negative ones included, is stored as 1.
    setting.SetGridAllWindow(5);
    EXPECT_EQ(setting.GetGridAllWindow(), 1);
    setting.ShowGrid(-3);
    EXPECT_EQ(setting.IsShowGrid(), 1);
}

// ---------------------------------------------------------------------------
// GridFeature

TEST(GridSettingFeatureTest, BuildsLinesAndDirectionsFromTheSetting) {
    GridSetting setting;
    setting.SetOrigin(1.0, 2.0);
    setting.SetStep(2.0, 4.0);
    setting.SetAngle(30.0, 30.0);  // an isometric grid: axes at 30° and 120°
    const GridFeature grid(setting);

    EXPECT_FALSE(grid.IsShow());
    EXPECT_TRUE(grid.IsAllWindow());
    ExpectPoint(grid.GetGridLine1().GetLocation(), 1.0, 2.0);
    // A grid direction is the unit axis times its step, so its length is the spacing: 2 at 30° is
    // about (1.732, 1). The second is 4 at 120°, about (-2, 3.464).
    EXPECT_NEAR(grid.GetGridDirection1().X(), 2.0 * std::cos(M_PI / 6.0), kTol);
    EXPECT_NEAR(grid.GetGridDirection1().Y(), 2.0 * std::sin(M_PI / 6.0), kTol);
    EXPECT_NEAR(grid.GetGridDirection2().X(), 4.0 * std::cos(2.0 * M_PI / 3.0), kTol);
    EXPECT_NEAR(grid.GetGridDirection2().Y(), 4.0 * std::sin(2.0 * M_PI / 3.0), kTol);
    // The line, unlike the grid direction, carries a unit vector, so the step does not appear
    // here.
    EXPECT_NEAR(grid.GetGridLine2().GetDirection().X(), std::cos(2.0 * M_PI / 3.0), kTol);

    // Goes from grid indices to a point and back. The point is the origin plus 3 times direction 1
    // minus 2 times direction 2, about (10.196, -1.928), and solving for the indices must return 3
    // and -2 although the axes are turned.
    const TqGePnt2d p = grid.GetGridPoint(3.0, -2.0);
    double i = 0.0;
    double j = 0.0;
    grid.GetGridCoordinates(p, i, j);
    EXPECT_NEAR(i, 3.0, kTol);
    EXPECT_NEAR(j, -2.0, kTol);

    GridFeature copy;
    copy = grid;
    EXPECT_TRUE(copy == grid);
    EXPECT_FALSE(GridFeature() == grid);
}

TEST(GridSettingFeatureTest, NearestGridPointAndMajorLines) {
    GridSetting setting;
    setting.SetOrigin(1.0, 1.0);
    setting.SetStep(10.0, 5.0);
    setting.SetNGridCount(5);
    GridFeature grid(setting);

    TqGePnt2d hit;
    // Relative to the origin the probe is (13, -4.6), which is (1.3, -0.92) in steps. Rounded to
    // (1, -1) this gives (1 + 10, 1 - 5) = (11, -4).
    ASSERT_TRUE(grid.GetNearestGridPoint(TqGePnt2d(14.0, -3.6), hit));
    ExpectPoint(hit, 11.0, -4.0);
    EXPECT_TRUE(grid.IsMajorLine(0));
    EXPECT_TRUE(grid.IsMajorLine(-10));
    EXPECT_FALSE(grid.IsMajorLine(3));

    // Limited to a range: a nearest point outside it is no hit; one on the
    // border is.
    setting.SetGridAllWindow(0);
    setting.SetMinGridPnt(31.0, 11.0);  // given in reverse order
    setting.SetMaxGridPnt(1.0, 1.0);
    grid.SetGridSetting(setting);
    EXPECT_FALSE(grid.IsAllWindow());
    // The nearest grid point is (51, 6), beyond the right border at 31. It is not replaced by the
    // closest point inside the range.
    EXPECT_FALSE(grid.GetNearestGridPoint(TqGePnt2d(50.0, 5.0), hit));
    // In steps the probe is at (2.9, 2.2), so the nearest point is index (3, 2), exactly on the
    // corner (31, 11).
    ASSERT_TRUE(grid.GetNearestGridPoint(TqGePnt2d(30.0, 12.0), hit));
    ExpectPoint(hit, 31.0, 11.0);
}

TEST(GridSettingFeatureTest, NearestPointOnASkewedGridIsTheTrueNearest) {
    // Steep skew: the rounded grid coordinates give a farther point than a
    // neighbour does.
    GridSetting setting;
    setting.SetAngle(0.0, -80.0);  // direction 2 is 10° above +X
    setting.SetStep(1.0, 1.0);
    const GridFeature grid(setting);
    // In grid coordinates the probe is about (-0.47, 0.58). Rounding gives index (0, 1), which is
    // 0.89 away, while index (-1, 1) is only 0.137 away and the origin 0.141.
    const TqGePnt2d probe(0.1, 0.1);
    TqGePnt2d hit;
    ASSERT_TRUE(grid.GetNearestGridPoint(probe, hit));
    double best = HUGE_VAL;
    // Searching all 49 points around the origin gives a reference that does not rely on rounding.
    // Distances are compared rather than points, so either of two equally near points would do.
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            best = std::min(best, grid.GetGridPoint(i, j).Distance(probe));
        }
    }
    EXPECT_NEAR(hit.Distance(probe), best, kTol);
}

TEST(GridSettingFeatureTest, IndexRangeCoversABoxAndHonoursTheRange) {
    GridSetting setting;
    setting.SetStep(10.0, 10.0);
    GridFeature grid(setting);
    long long i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    // The range holds the indices whose lines fall within the box: x = -10, 0, 10 and 20 give -1
    // to 2. Only y = 0 lies between 0 and 9, and it counts although it is on the border.
    ASSERT_TRUE(grid.GetGridIndexRange(TqGeBndBox2d(-15.0, 0.0, 25.0, 9.0), i0, i1, j0, j1));
    EXPECT_EQ(i0, -1);
    EXPECT_EQ(i1, 2);
    EXPECT_EQ(j0, 0);
    EXPECT_EQ(j1, 0);
    // No grid line passes between 1 and 9, so there is no range. The same answer comes for a box
    // that was never given any extent.
    EXPECT_FALSE(grid.GetGridIndexRange(TqGeBndBox2d(1.0, 1.0, 9.0, 9.0), i0, i1, j0, j1));
    EXPECT_FALSE(grid.GetGridIndexRange(TqGeBndBox2d(), i0, i1, j0, j1));

    setting.SetGridAllWindow(0);
    setting.SetMinGridPnt(0.0, 0.0);
    setting.SetMaxGridPnt(20.0, 20.0);
    grid.SetGridSetting(setting);
    // The box is first cut down to the allowed range. In x that leaves 0 to 20, indices 0 to 2,
    // and in y 5 to 20, indices 1 to 2.
    ASSERT_TRUE(grid.GetGridIndexRange(TqGeBndBox2d(-100.0, 5.0, 100.0, 100.0), i0, i1, j0, j1));
    EXPECT_EQ(i0, 0);
    EXPECT_EQ(i1, 2);
    EXPECT_EQ(j0, 1);
    EXPECT_EQ(j1, 2);
    EXPECT_FALSE(grid.GetGridIndexRange(TqGeBndBox2d(50.0, 50.0, 60.0, 60.0), i0, i1, j0, j1));
}

// ---------------------------------------------------------------------------
// ViewControlSetting

TEST(ViewSlotTest, EnabledUnlessScaleZeroOrNoDrawing) {
    EXPECT_EQ(ViewControlSetting().IsEnableSetting(), 0);
    // The arguments are the index, centre, scale, drawing ID and layout ID. This row has a drawing
    // but no scale, and the next one a scale but no drawing.
    EXPECT_EQ(ViewControlSetting(0, TqGePnt2d(), 0.0, 5, -1).IsEnableSetting(), 0);
    EXPECT_EQ(ViewControlSetting(0, TqGePnt2d(), 2.0, -1, -1).IsEnableSetting(), 0);
    // A negative scale and drawing ID 0 both count as set. The next row shows that the scale is
    // compared with exactly zero, without a tolerance.
    EXPECT_EQ(ViewControlSetting(0, TqGePnt2d(), -0.5, 0, -1).IsEnableSetting(), 1);
    EXPECT_EQ(ViewControlSetting(0, TqGePnt2d(), 1e-300, 7, 3).IsEnableSetting(), 1);
}

TEST(ViewSlotTest, CopyAssignmentAndCentre) {
    const ViewControlSetting source(3, TqGePnt2d(10.0, -4.0), 2.5, 12, 40);
    ViewControlSetting copy;
    // The target is a default slot before the assignment, so equality shows that the values were
    // carried over.
    copy = source;
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.GetIndex(), 3);
    EXPECT_EQ(copy.GetLayoutID(), 40);
    ViewControlSetting constructed(source);
    EXPECT_TRUE(constructed == source);

    constructed.SetCenterPoint(constructed.GetCenterPoint());  // its own member
    ExpectPoint(constructed.GetCenterPoint(), 10.0, -4.0);
    constructed.SetCenterPoint(TqGePnt2d(1.0, 2.0));
    EXPECT_FALSE(constructed == source);
}

TEST(ViewSlotTest, NextAndPreviousEnabledSlotWrapRound) {
    std::array<ViewControlSetting, kViewControlSettingCount> slots;
    // A default slot is not enabled, so giving each one its index alone does not make it a
    // candidate for the search.
    for (int i = 0; i < kViewControlSettingCount; ++i) {
        slots[i].SetIndex(i);
    }
    // With no slot enabled, the search must end after one round and report -1, in both directions.
    EXPECT_EQ(FindViewControlSettingNextIndex(slots, 0, 0), -1);
    EXPECT_EQ(FindViewControlSettingNextIndex(slots, -1, 1), -1);

    // A slot needs both a scale and a drawing to be found. The gaps between 1, 4 and 9 make the
    // search pass over unused slots.
    for (int i : {1, 4, 9}) {
        slots[i].SetScale(1.0);
        slots[i].SetDrawingID(100 + i);
    }
    struct Case {
        int index;
        int previous;
        int expected;
    };
    // The middle value selects the direction: 0 goes forward, 1 goes backward. An index that names
    // no slot starts from the matching end, so -1 gives 1 going forward and 9 going backward.
    const Case cases[] = {
        {1, 0, 4},  {4, 0, 9},  {9, 0, 1},  // forward, wrapping after the last
        {4, 1, 1},  {1, 1, 9},  {0, 1, 9},  // backward, wrapping before the first
        {2, 0, 4},  {2, 1, 1},              // from a slot not in use
        {-1, 0, 1}, {-1, 1, 9}, {10, 0, 1}  // no current slot yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindViewControlSettingNextIndex(slots, c.index, c.previous), c.expected)
            << c.index << " previous " << c.previous;
    }

    // A lone enabled slot is its own next and previous.
    slots[1].SetScale(0.0);
    // Slot 1 was switched off through its scale, slot 9 is switched off through its drawing.
    // Either is enough, which leaves only slot 4.
    slots[9].SetDrawingID(-1);
    EXPECT_EQ(FindViewControlSettingNextIndex(slots, 4, 0), 4);
    EXPECT_EQ(FindViewControlSettingNextIndex(slots, 4, 1), 4);
    // The starting slot does not have to be enabled itself: from 7 the backward search arrives at
    // 4.
    EXPECT_EQ(FindViewControlSettingNextIndex(slots, 7, 1), 4);
}

// ---------------------------------------------------------------------------
// TransformFeature

TEST(TransformFeatureTest, ScaleThenRotateThenMoveBaseToTarget) {
    const TqGePnt2d base(1.0, 1.0);
    const TqGePnt2d target(10.0, 0.0);
    // The arguments are the base, x scale, y scale, size scale, angle in degrees and target. The
    // two scales differ so that a swap of the axes, or turning before scaling, would give other
    // points.
    TransformFeature transform(base, 2.0, 3.0, 2.0, 90.0, target);

    // (2, 1) - base = (1, 0) -> scaled (2, 0) -> turned (0, 2) -> + target.
    ExpectPoint(transform.TransformPoint(TqGePnt2d(2.0, 1.0)), 10.0, 2.0);
    // (1, 2) - base = (0, 1) -> (0, 3) -> (-3, 0) -> (7, 0).
    ExpectPoint(transform.TransformPoint(TqGePnt2d(1.0, 2.0)), 7.0, 0.0);
    // The base becomes the origin of the scaling and turning, so it lands exactly on the target
    // whatever the scales and angle are.
    ExpectPoint(transform.TransformPoint(base), 10.0, 0.0);
    EXPECT_FALSE(transform.IsMirror());

    double sx = 0.0;
    double sy = 0.0;
    transform.GetScale(sx, sy);
    EXPECT_EQ(sx, 2.0);
    EXPECT_EQ(sy, 3.0);
    EXPECT_EQ(transform.GetSizeScale(), 2.0);
    EXPECT_EQ(transform.GetAngle(), 90.0);
    ExpectPoint(transform.GetOriginPoint(), 1.0, 1.0);
    ExpectPoint(transform.GetLocate(), 10.0, 0.0);

    const TransformFeature move(TqGePnt2d(1.0, 2.0), TqGePnt2d(4.0, -2.0));
    // The two-point form only shifts, here by (4 - 1, -2 - 2) = (3, -4).
    ExpectPoint(move.TransformPoint(TqGePnt2d(0.0, 0.0)), 3.0, -4.0);
    EXPECT_TRUE(TransformFeature().GetTransform().IsIdentity());
}

TEST(TransformFeatureTest, RefusedTransformKeepsTheOldOne) {
    // Starts from a real move instead of the identity, so a refused call that reset the transform
    // would be noticed too.
    TransformFeature transform(TqGePnt2d(), TqGePnt2d(1.0, 1.0));
    const TransformFeature before = transform;
    // The refusals cover a zero scale, one too close to zero, a coordinate that is not a number,
    // an infinite angle, and a mirror line whose two points nearly coincide and so give no
    // direction.
    EXPECT_EQ(transform.SetTransform(TqGePnt2d(), 0.0, 1.0, 1.0, 0.0, TqGePnt2d()), 0);
    EXPECT_EQ(transform.SetTransform(TqGePnt2d(), 1.0, 1e-11, 1.0, 0.0, TqGePnt2d()), 0);
    EXPECT_EQ(transform.SetTransform(TqGePnt2d(kNaN, 0.0), TqGePnt2d()), 0);
    EXPECT_EQ(transform.SetTransform(TqGePnt2d(), 1.0, 1.0, 1.0, HUGE_VAL, TqGePnt2d()), 0);
    EXPECT_EQ(transform.SetMirror(TqGePnt2d(2.0, 2.0), TqGePnt2d(2.0, 2.0 + 1e-8)), 0);
    EXPECT_TRUE(transform == before);

    transform.SetUserDefineHatchTransform(7);
    TransformFeature copy;
    copy = transform;
    // The flag is stored as 1 for any non-zero value, here 7, and the copy has to carry it along.
    EXPECT_EQ(copy.IsUserDefineHatchTransform(), 1);
    EXPECT_TRUE(copy == transform);
}

TEST(TransformFeatureTest, MirrorAcrossALine) {
    TransformFeature mirror;
    // The line y = x + 1.
    ASSERT_EQ(mirror.SetMirror(TqGePnt2d(0.0, 1.0), TqGePnt2d(2.0, 3.0)), 1);
    EXPECT_TRUE(mirror.IsMirror());
    // Mirroring in y = x + 1 takes (x, y) to (y - 1, x + 1), so (3, 0) becomes (-1, 4). The second
    // point lies on the line and stays.
    ExpectPoint(mirror.TransformPoint(TqGePnt2d(3.0, 0.0)), -1.0, 4.0);
    ExpectPoint(mirror.TransformPoint(TqGePnt2d(5.0, 6.0)), 5.0, 6.0);

    // The record describes the same map: scale (1, -1), turn by twice 45°.
    double sx = 0.0;
    double sy = 0.0;
    mirror.GetScale(sx, sy);
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, -1.0);
    EXPECT_NEAR(mirror.GetAngle(), 90.0, kTol);
    // Rebuilding from the recorded values has to give the same map, so code that stores or passes
    // on only the record does not lose the mirroring.
    const TransformFeature rebuilt(mirror.GetOriginPoint(), sx, sy, mirror.GetSizeScale(),
                                   mirror.GetAngle(), mirror.GetLocate());
    // Compares the whole matrix, two rows by three columns counted from 1, rather than a few
    // sample points.
    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 3; ++column) {
            EXPECT_NEAR(rebuilt.GetTransform().Value(row, column),
                        mirror.GetTransform().Value(row, column), kTol);
        }
    }
}

TEST(TransformFeatureTest, TransformedLineAndMirroredArc) {
    Line2dFeature line;
    ASSERT_EQ(line.SetPoint(TqGePnt2d(0.0, 0.0), TqGePnt2d(2.0, 0.0)), 1);
    line.SetColorNo(5);
    const TransformFeature turn(TqGePnt2d(), 1.0, 1.0, 1.0, 90.0, TqGePnt2d(1.0, 1.0));
    const std::unique_ptr<Feature2dBase> turned = turn.Transformed(line);
    ASSERT_NE(turned, nullptr);
    const auto& turnedLine = static_cast<const Line2dFeature&>(*turned);
    // The start (0, 0) moves to (1, 1). The end (2, 0) turns to (0, 2) and then moves to (1, 3).
    ExpectPoint(turnedLine.GetStartPoint(), 1.0, 1.0);
    ExpectPoint(turnedLine.GetEndPoint(), 1.0, 3.0);
    // Attributes that are not geometry, such as the colour, have to come along into the new
    // feature.
    EXPECT_EQ(turnedLine.GetColorNo(), 5);
    ExpectPoint(line.GetEndPoint(), 2.0, 0.0);  // the source is untouched

    // Quarter arc from (1, 0) to (0, 1), counter-clockwise; mirrored in the
    // X axis it runs clockwise from (1, 0) to (0, -1).
    Arc2dFeature arc;
    TransformFeature mirror;
    ASSERT_EQ(mirror.SetMirror(TqGePnt2d(-5.0, 0.0), TqGePnt2d(5.0, 0.0)), 1);
    const std::unique_ptr<Feature2dBase> mirrored = mirror.Transformed(arc);
    ASSERT_NE(mirrored, nullptr);
    const auto& mirroredArc = static_cast<const Arc2dFeature&>(*mirrored);
    ExpectPoint(mirroredArc.GetStartPoint(), 1.0, 0.0);
    ExpectPoint(mirroredArc.GetEndPoint(), 0.0, -1.0);
    // A mirrored arc keeps its shape only if its sense of rotation is reversed. Exchanging the end
    // points is not enough to describe it.
    EXPECT_NE(mirroredArc.GetDirection(), arc.GetDirection());

    // In place.
    ASSERT_TRUE(mirror.Transform(arc));
    // The arc itself has now been mirrored, so this has to stay last: the direction check above
    // needs the original arc.
    EXPECT_TRUE(arc.IsEqual(mirroredArc));
}

TEST(TransformFeatureTest, UnevenScaleRefusesACircleInPlaceAndCopiesItAsAnEllipse) {
    Circle2dFeature circle(TqGePnt2d(1.0, 1.0), 2.0);
    circle.SetColorNo(7);
    const TransformFeature stretch(TqGePnt2d(), 2.0, 1.0, 1.0, 0.0, TqGePnt2d());
    // An object cannot change its class in place, and a circle stretched unevenly is no longer a
    // circle. The call reports failure and must leave the radius as it was.
    EXPECT_FALSE(stretch.Transform(circle));
    EXPECT_EQ(circle.GetRadius(), 2.0);

    // A new feature can change class: the circle stretched along x.
    const std::unique_ptr<Feature2dBase> stretched = stretch.Transformed(circle);
    ASSERT_NE(stretched, nullptr);
    // The type is checked before the cast below, because static_cast would not notice a feature of
    // another class.
    ASSERT_EQ(stretched->GetFeatureType(), kFeatureEllipse);
    const auto& ellipse = static_cast<const Ellipse2dFeature&>(*stretched);
    // The centre (1, 1) is stretched to (2, 1). The radius 2 doubles to 4 along x and stays 2
    // along y.
    ExpectPoint(ellipse.GetCenterPoint(), 2.0, 1.0);
    EXPECT_NEAR(ellipse.GetMajorRadius(), 4.0, kTol);
    EXPECT_NEAR(ellipse.GetMinorRadius(), 2.0, kTol);
    // An ellipse looks the same after half a turn, so an angle of 180 is as good as 0.
    EXPECT_NEAR(std::fmod(ellipse.GetAngle(), 180.0), 0.0, kTol);
    EXPECT_EQ(ellipse.GetColorNo(), 7);

    const std::unique_ptr<Feature2dBase> even =
        TransformFeature::Transformed(circle, TqGePnt2d(), 3.0, 3.0, 1.0, 0.0, TqGePnt2d());
    ASSERT_NE(even, nullptr);
    // Equal scales keep the circle a circle, with radius 2 * 3 = 6.
    ASSERT_EQ(even->GetFeatureType(), kFeatureCircle);
    EXPECT_EQ(static_cast<const Circle2dFeature&>(*even).GetRadius(), 6.0);
    // A transform that is refused, here for its zero scales, gives no feature at all, so callers
    // have to check for null.
    EXPECT_EQ(TransformFeature::Transformed(circle, TqGePnt2d(), 0.0, 0.0, 1.0, 0.0, TqGePnt2d()),
              nullptr);
}

TEST(TransformFeatureTest, SizeScaleReachesMarkers) {
    // The point-marker commands scale only the size: base and target at the
    // origin, unit scales, the layout's inverse scale as the size factor.
    PointMarker2dFeature marker(TqGePnt2d(4.0, 5.0));
    ASSERT_EQ(marker.SetSize(2.0), 1);
    const TransformFeature sizeOnly(TqGePnt2d::kOrigin, 1.0, 1.0, 0.25, 0.0, TqGePnt2d::kOrigin);
    ASSERT_TRUE(sizeOnly.TransformPointMarkerFeature(marker));
    // Only the size factor acts on the size, 2 * 0.25 = 0.5, while the unit scales leave the
    // position alone.
    EXPECT_NEAR(marker.GetSize(), 0.5, kTol);
    ExpectPoint(marker.GetPoint(), 4.0, 5.0);

    // A negative factor (a scale through -1) still gives a positive size.
    const std::unique_ptr<Feature2dBase> flipped =
        TransformFeature::Transformed(marker, TqGePnt2d(), -1.0, -1.0, -2.0, 0.0, TqGePnt2d());
    ASSERT_NE(flipped, nullptr);
    const auto& flippedMarker = static_cast<const PointMarker2dFeature&>(*flipped);
    // The marker was changed in place above and now has size 0.5, so the factor -2 gives 0.5 * 2 =
    // 1. The scales of -1 still apply to its position, which goes to the opposite side of the
    // origin.
    EXPECT_NEAR(flippedMarker.GetSize(), 1.0, kTol);
    ExpectPoint(flippedMarker.GetPoint(), -4.0, -5.0);
}

}  // namespace
