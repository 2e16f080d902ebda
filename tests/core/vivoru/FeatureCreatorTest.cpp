/*
 * Feeds points, lengths, angles and features to the creators and compares the geometry that comes
 * back with hand-computed values. Many tests are tables whose features are built while the array
 * is initialised; a loop then checks the finished results, naming the case in the failure message.
 * A creator hands back an owning pointer that is null when the input is refused, so a result is
 * asserted non-null before it is read. Bad input is gathered in separate tables or direct null
 * checks. The small values 1e-8 and 5e-8 stand on the refused side of the length tolerance, while
 * 1e-7 is still accepted as a radius.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/settings/PointMarkerSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using FC = FeatureCreator;

using testsupport::kInf;
using testsupport::kNaN;
using testsupport::kTol;
// Only x is NaN and y is an ordinary zero, so a creator has to refuse a point for a single bad
// coordinate.
const TqGePnt2d kNaNPoint(kNaN, 0.0);

// Compares each coordinate by itself within kTol, so a failure shows which axis is off; the name
// tells which table row it came from.
void ExpectPoint(const TqGePnt2d& actual, double x, double y, const char* name = "") {
    EXPECT_NEAR(actual.X(), x, kTol) << name;
    EXPECT_NEAR(actual.Y(), y, kTol) << name;
}

// The expected list holds the distinct corners only, without the closing one. Order and starting
// vertex count: the same outline begun at another corner fails.
void ExpectVertices(const Polyline2dFeature& polyline, const std::vector<TqGePnt2d>& expected,
                    const char* name) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling loop goes
    // on with its next case.
    ASSERT_EQ(polyline.GetPointSize(), static_cast<int>(expected.size()) + 1) << name;
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        ExpectPoint(polyline.GetPoint(i), expected[i].X(), expected[i].Y(), name);
    }
    // Closed: the first vertex repeated exactly.
    EXPECT_EQ(polyline.GetPoint(polyline.GetPointSize() - 1), polyline.GetPoint(0)) << name;
    // A separate check from the repeated vertex above: the polyline must also report itself as
    // closed.
    EXPECT_TRUE(polyline.IsClosed()) << name;
}

// Input a creator must refuse, with what it gave.
struct Refused {
    // The creator runs while the table is being built, so the row owns the outcome and the name is
    // all that is left to tell which input it was.
    const char* name;
    std::unique_ptr<Feature2dBase> result;
};

// Taking the array by reference lets N be deduced and avoids copying rows, which own a unique_ptr
// and cannot be copied. The check is an EXPECT, so one wrongly accepted input does not hide the
// others.
template <std::size_t N>
void ExpectAllNull(const Refused (&cases)[N]) {
    for (const Refused& c : cases) {
        EXPECT_EQ(c.result, nullptr) << c.name;
    }
}

// Sets the ends directly instead of going through a creator, so the features used as input here do
// not depend on the code under test.
Line2dFeature LineBetween(const TqGePnt2d& start, const TqGePnt2d& end) {
    Line2dFeature line;
    line.SetPoint(start, end);
    return line;
}

// ---------------------------------------------------------------------------
// Lines

struct LineCase {
    // The row owns the line built by the creator, next to the ends it should have. Direction
    // matters: swapped ends fail.
    const char* name;
    std::unique_ptr<Line2dFeature> line;
    TqGePnt2d start;
    TqGePnt2d end;
};

// Each form fixes the start and derives the end, so both ends are checked, not just the length or
// the slope.
TEST(FeatureCreatorLines, EveryFormBuildsItsLine) {
    const TqGePnt2d o(0, 0);
    // With a length, the end point gives only the direction: from (1, 1) toward (31, 41) is (30,
    // 40), 50 long, so length 5 ends at (4, 5). With an angle too, it gives only the sign: at 90
    // degrees, (3, -1) lies behind the start and turns the line down to (0, -2). Without a length,
    // the end is dropped square onto the line: (2, 0) on the 45 degree line lands on (1, 1). An
    // end or side that favours neither way takes the positive one.
    const LineCase cases[] = {
        {"two points", FC::CreateLineFeature({1, 2}, {4, 6}), {1, 2}, {4, 6}},
        {"length toward a far end", FC::CreateLineFeature({1, 1}, 5.0, {31, 41}), {1, 1}, {4, 5}},
        {"length, angle, end ahead", FC::CreateLineFeature({0, 0}, 2.0, 90.0, {3, 1}), o, {0, 2}},
        {"length, angle, end behind",
         FC::CreateLineFeature({0, 0}, 2.0, 90.0, {3, -1}),
         o,
         {0, -2}},
        {"length, angle, end on the start",
         FC::CreateLineFeature({0, 0}, 2.0, 0.0, {0, 0}),
         o,
         {2, 0}},
        {"angle, foot of the end", FC::CreateAngledLineFeature(45.0, {0, 0}, {2, 0}), o, {1, 1}},
        {"angle, foot behind the start",
         FC::CreateAngledLineFeature(0.0, {1, 1}, {-3, 5}),
         {1, 1},
         {-3, 1}},
        {"angle and length", FC::CreateAngledLineFeature(180.0, {1, 1}, 4.0), {1, 1}, {-3, 1}},
        {"horizontal to a point", FC::CreateHorizontalLineFeature({1, 2}, {5, 9}), {1, 2}, {5, 2}},
        {"horizontal, side to the left",
         FC::CreateHorizontalLineFeature({1, 2}, 3.0, {0, 100}),
         {1, 2},
         {-2, 2}},
        {"horizontal, side level",
         FC::CreateHorizontalLineFeature({1, 2}, 3.0, {1, 9}),
         {1, 2},
         {4, 2}},
        {"vertical to a point", FC::CreateVerticalLineFeature({1, 2}, {5, 9}), {1, 2}, {1, 9}},
        {"vertical, side below",
         FC::CreateVerticalLineFeature({1, 2}, 3.0, {100, 1}),
         {1, 2},
         {1, -1}},
        {"either, leaning horizontal",
         FC::CreateHorizontalVerticalLineFeature({0, 0}, {5, 3}),
         o,
         {5, 0}},
        {"either, leaning vertical",
         FC::CreateHorizontalVerticalLineFeature({0, 0}, {3, -5}),
         o,
         {0, -5}},
        {"either, a tie is horizontal",
         FC::CreateHorizontalVerticalLineFeature({0, 0}, {-2, 2}),
         o,
         {-2, 0}},
        {"either, length toward the side",
         FC::CreateHorizontalVerticalLineFeature({0, 0}, 4.0, {1, -3}),
         o,
         {0, -4}},
    };
    for (const LineCase& c : cases) {
        const std::unique_ptr<Line2dFeature>& line = c.line;
        // Stops the whole test on null, because the lines after it dereference the pointer.
        ASSERT_NE(line, nullptr) << c.name;
        ExpectPoint(line->GetStartPoint(), c.start.X(), c.start.Y(), c.name);
        ExpectPoint(line->GetEndPoint(), c.end.X(), c.end.Y(), c.name);
        // New features carry no base values of their own.
        EXPECT_EQ(line->GetRecordID(), kNoRecord) << c.name;
        EXPECT_EQ(line->GetColorNo(), 0) << c.name;
    }
}

// A direction is fixed by the form, the end is where that line meets the feature, and the pick
// only chooses among the crossings. The pick need not lie on the line or on the feature.
TEST(FeatureCreatorLines, UpToAFeatureTheCrossingNearestThePick) {
    const Circle2dFeature circle(TqGePnt2d(10, 0), 2);
    // An L: up x = 4 from y = -1 to 6, then left along y = 6.
    Polyline2dFeature corner;
    // The upper leg runs on to x = -1 so that it crosses x = 0. From the origin, the horizontal
    // line then meets the L at (4, 0) and the vertical one at (0, 6), giving the either-way form
    // one hit in each direction.
    ASSERT_EQ(corner.SetPointArray({TqGePnt2d(4, -1), TqGePnt2d(4, 6), TqGePnt2d(-1, 6)}), 1);
    const Line2dFeature upright = LineBetween({3, -10}, {3, 10});
    // Curves whose crossings Open CASCADE finds: x^2/16 + y^2/4 = 1 about
    // (0, 10), and a symmetric quadratic spline whose top is at (0, 2).
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(TqGePnt2d(0, 10));
    ellipse.SetRadius(4, 2);
    BSplineCurve2dFeature spline;
    // With three poles and degree 2 the curve at its middle is a quarter of each outer pole plus
    // half of the inner one: y = 0.5 * 4 = 2, not the pole's own 4.
    spline.SetPointArray({TqGePnt2d(-2, 0), TqGePnt2d(0, 4), TqGePnt2d(2, 0)});
    spline.SetDegree(2);

    // The circle meets y = 0 at x = 8 and x = 12; pick (12, 0.5) takes 12 and pick (7, 0) takes 8.
    // On the ellipse, y = 11 leaves x^2 = 16 * (1 - 1/4) = 12, so x = 2 * sqrt(3). For the L, pick
    // (0.5, 5.8) is about 0.5 from (0, 6) but almost 7 from (4, 0), so the vertical line wins.
    const LineCase cases[] = {
        {"horizontal, far side",
         FC::CreateHorizontalLineFeature({0, 0}, &circle, {12, 0.5}),
         {0, 0},
         {12, 0}},
        {"horizontal, near side",
         FC::CreateHorizontalLineFeature({0, 0}, &circle, {7, 0}),
         {0, 0},
         {8, 0}},
        {"horizontal, backwards",
         FC::CreateHorizontalLineFeature({20, 0}, &circle, {13, 0}),
         {20, 0},
         {12, 0}},
        // Starting on the feature: that crossing makes no line, the other does.
        {"horizontal, from the curve",
         FC::CreateHorizontalLineFeature({8, 0}, &circle, {8, 0}),
         {8, 0},
         {12, 0}},
        {"vertical",
         FC::CreateVerticalLineFeature({10, -5}, &circle, {10.3, 3}),
         {10, -5},
         {10, 2}},
        {"angled", FC::CreateAngledLineFeature(45.0, {0, 0}, &upright, {0, 0}), {0, 0}, {3, 3}},
        {"horizontal to an ellipse",
         FC::CreateHorizontalLineFeature({-9, 11}, &ellipse, {3, 11}),
         {-9, 11},
         {2 * std::sqrt(3.0), 11}},
        {"vertical to a spline",
         FC::CreateVerticalLineFeature({0, -3}, &spline, {0, 1}),
         {0, -3},
         {0, 2}},
        {"either, pick near the vertical hit",
         FC::CreateHorizontalVerticalLineFeature({0, 0}, &corner, {0.5, 5.8}),
         {0, 0},
         {0, 6}},
        {"either, pick near the horizontal hit",
         FC::CreateHorizontalVerticalLineFeature({0, 0}, &corner, {4.2, 1}),
         {0, 0},
         {4, 0}},
    };
    for (const LineCase& c : cases) {
        const std::unique_ptr<Line2dFeature>& line = c.line;
        ASSERT_NE(line, nullptr) << c.name;
        ExpectPoint(line->GetStartPoint(), c.start.X(), c.start.Y(), c.name);
        ExpectPoint(line->GetEndPoint(), c.end.X(), c.end.Y(), c.name);
    }
    // Axis-parallel lines stay exactly so whatever the crossing's rounding.
    const auto vertical = FC::CreateVerticalLineFeature({10.1, -5}, &circle, {10, 3});
    ASSERT_NE(vertical, nullptr);
    // Compared exactly, not within kTol: the end must take its x from the start point. A value
    // such as 10.1 has no exact binary form, so an x worked out from the crossing could differ in
    // its last digits.
    EXPECT_EQ(vertical->GetEndPoint().X(), 10.1);

    const PointMarker2dFeature marker(TqGePnt2d(5, 0));
    // The line y = 5 passes above the circle, whose top is at y = 2. In the marker case below, the
    // point lies right on the line and still gives nothing to cross.
    EXPECT_EQ(FC::CreateHorizontalLineFeature({0, 5}, &circle, {10, 5}), nullptr);  // misses
    EXPECT_EQ(FC::CreateHorizontalLineFeature({0, 0}, &marker, {5, 0}), nullptr);   // no curve
    EXPECT_EQ(FC::CreateVerticalLineFeature({0, 0}, nullptr, {0, 0}), nullptr);
    EXPECT_EQ(FC::CreateAngledLineFeature(90.0, {0, 0}, &upright, {3, 0}), nullptr);  // parallel
    EXPECT_EQ(FC::CreateAngledLineFeature(kNaN, {0, 0}, &upright, {3, 0}), nullptr);
    // Both directions miss here: y = 20 runs above the L, which ends at y = 6, and x = 20 runs to
    // the right of it. The either-way form gives null only when neither line has a hit.
    EXPECT_EQ(FC::CreateHorizontalVerticalLineFeature({20, 20}, &corner, {0, 0}), nullptr);
}

// The chosen segment comes back as a line that keeps the polyline's own direction, from the
// earlier vertex to the later one.
TEST(FeatureCreatorLines, PolylineSegmentNearestThePoint) {
    Polyline2dFeature polyline;
    // The repeated vertex is a segment of no length, never chosen.
    ASSERT_EQ(polyline.SetPointArray(
                  {TqGePnt2d(0, 0), TqGePnt2d(4, 0), TqGePnt2d(4, 0), TqGePnt2d(4, 3)}),
              1);
    // (5, 1) is 1 away from the upright segment and sqrt(2) away from the end of the bottom one,
    // so the upright one is chosen.
    const auto right = FC::CreateLineFeatureFromPolylineSegment(&polyline, {5, 1});
    ASSERT_NE(right, nullptr);
    ExpectPoint(right->GetStartPoint(), 4, 0);
    ExpectPoint(right->GetEndPoint(), 4, 3);
    const auto bottom = FC::CreateLineFeatureFromPolylineSegment(&polyline, {1, -1});
    ASSERT_NE(bottom, nullptr);
    ExpectPoint(bottom->GetStartPoint(), 0, 0);
    ExpectPoint(bottom->GetEndPoint(), 4, 0);
    // At the corner the first of the touching segments wins.
    const auto corner = FC::CreateLineFeatureFromPolylineSegment(&polyline, {4, 0});
    ASSERT_NE(corner, nullptr);
    // The start alone settles it: the bottom segment starts at (0, 0), while the repeated vertex
    // and the upright segment both start at (4, 0).
    ExpectPoint(corner->GetStartPoint(), 0, 0);

    const Line2dFeature line = LineBetween({0, 0}, {1, 0});
    // A plain line is refused too, although it would have a nearest segment of its own: the
    // creator takes polylines only.
    EXPECT_EQ(FC::CreateLineFeatureFromPolylineSegment(&line, {0, 0}), nullptr);
    EXPECT_EQ(FC::CreateLineFeatureFromPolylineSegment(nullptr, {0, 0}), nullptr);
    EXPECT_EQ(FC::CreateLineFeatureFromPolylineSegment(&polyline, kNaNPoint), nullptr);
}

// Covers the forms without a feature. Null is the sole sign of refusal, so each row differs from
// usable input in one respect.
TEST(FeatureCreatorLines, DegenerateInputGivesNull) {
    const TqGePnt2d o(0, 0);
    // About 1.4e-8 from the origin: a different point to an exact comparison, but the same point
    // to the creators.
    const TqGePnt2d nearO(1e-8, -1e-8);
    // Several rows fail through what is derived, not through the input itself. With angle 0, the
    // end (0, 5) drops back onto the start and leaves no length; the horizontal line from (1, 1)
    // to (1, 9) collapses the same way. An end on the start is refused when it must give the
    // direction, but not when an angle already does, as the row with length 2 in the table of good
    // lines shows.
    const Refused cases[] = {
        {"coincident ends", FC::CreateLineFeature(o, nearO)},
        {"end not finite", FC::CreateLineFeature(o, kNaNPoint)},
        {"start not finite", FC::CreateLineFeature(TqGePnt2d(kInf, 0), {1, 1})},
        {"no direction for the length", FC::CreateLineFeature(o, 5.0, nearO)},
        {"zero length", FC::CreateLineFeature(o, 0.0, {1, 0})},
        {"negative length", FC::CreateLineFeature(o, -2.0, {1, 0})},
        {"length NaN", FC::CreateLineFeature(o, kNaN, {1, 0})},
        {"length infinite", FC::CreateLineFeature(o, kInf, 30.0, {1, 0})},
        {"length too short for a line", FC::CreateAngledLineFeature(0.0, o, 5e-8)},
        {"angle NaN", FC::CreateLineFeature(o, 1.0, kNaN, {1, 0})},
        {"angle infinite", FC::CreateAngledLineFeature(kInf, o, 1.0)},
        {"side point NaN", FC::CreateLineFeature(o, 1.0, 0.0, kNaNPoint)},
        {"end square to the angle", FC::CreateAngledLineFeature(0.0, o, {0, 5})},
        {"horizontal, end straight above", FC::CreateHorizontalLineFeature({1, 1}, {1, 9})},
        {"vertical, end level", FC::CreateVerticalLineFeature({1, 1}, {9, 1})},
        {"horizontal, zero length", FC::CreateHorizontalLineFeature(o, 0.0, {1, 0})},
        {"vertical, side NaN", FC::CreateVerticalLineFeature(o, 1.0, kNaNPoint)},
        {"either, end on the start", FC::CreateHorizontalVerticalLineFeature(o, nearO)},
    };
    ExpectAllNull(cases);
}

// ---------------------------------------------------------------------------
// Circles and arcs

TEST(FeatureCreatorCircles, CentreAndRadiusOrPointAndThreePoints) {
    const auto byPoint = FC::CreateCircleFeature(TqGePnt2d(1, 1), TqGePnt2d(4, 5));
    ASSERT_NE(byPoint, nullptr);
    ExpectPoint(byPoint->GetCenterPoint(), 1, 1);
    // The second point lies on the circle: the offset (3, 4) gives radius 5.
    EXPECT_NEAR(byPoint->GetRadius(), 5, kTol);

    // The smallest radius the arc command passes on.
    const auto tiny = FC::CreateCircleFeature(TqGePnt2d(1, 1), 1e-7);
    ASSERT_NE(tiny, nullptr);
    // An exact comparison: the radius has to be stored as given, without being rounded or raised
    // to a minimum.
    EXPECT_EQ(tiny->GetRadius(), 1e-7);

    struct Case {
        TqGePnt2d p1, p2, p3;
        TqGePnt2d centre;
        double radius;
    };
    // The centre is equally far from the three points: (1, 1) is sqrt(2) from each in the first
    // row. In the last row the squared coordinates are near 1e12, where neighbouring doubles are
    // about 1e-4 apart, so working with raw squares would blur a circle of radius 3.
    const Case cases[] = {
        {{0, 0}, {2, 0}, {0, 2}, {1, 1}, std::sqrt(2.0)},
        {{5, 1}, {1, 5}, {-3, 1}, {1, 1}, 4},
        // Far from the origin the centre stays accurate.
        {{1e6 + 3, 1e6}, {1e6, 1e6 + 3}, {1e6 - 3, 1e6}, {1e6, 1e6}, 3},
    };
    for (const Case& c : cases) {
        const auto circle = FC::CreateCircleFeature(c.p1, c.p2, c.p3);
        ASSERT_NE(circle, nullptr);
        ExpectPoint(circle->GetCenterPoint(), c.centre.X(), c.centre.Y());
        EXPECT_NEAR(circle->GetRadius(), c.radius, kTol);
    }
}

// The first and third points are the ends, and the second only decides which way round the arc
// goes.
TEST(FeatureCreatorCircles, ArcThroughThreePointsRunsTheirWay) {
    struct Case {
        const char* name;
        TqGePnt2d p1, p2, p3;
        double start, end;
        int direction;
    };
    // The first and third rows share their ends and angles, 0 to 180, and differ only in the
    // direction that the middle point forces. In the last row the way from 90 through 270 to 0 is
    // a sweep of 270 degrees counter-clockwise, so the shorter way must not be preferred.
    const Case cases[] = {
        {"over the top, counter-clockwise", {1, 0}, {0, 1}, {-1, 0}, 0, 180, kArcCounterClockwise},
        {"over the top, clockwise", {-1, 0}, {0, 1}, {1, 0}, 180, 0, kArcClockwise},
        {"under the bottom", {1, 0}, {0, -1}, {-1, 0}, 0, 180, kArcClockwise},
        {"the long way", {0, 1}, {0, -1}, {1, 0}, 90, 0, kArcCounterClockwise},
    };
    for (const Case& c : cases) {
        const auto arc = FC::CreateArcFeature(c.p1, c.p2, c.p3);
        ASSERT_NE(arc, nullptr) << c.name;
        ExpectPoint(arc->GetCenterPoint(), 0, 0, c.name);
        EXPECT_NEAR(arc->GetRadius(), 1, kTol) << c.name;
        EXPECT_NEAR(arc->GetStartAngle(), c.start, 1e-9) << c.name;
        EXPECT_NEAR(arc->GetEndAngle(), c.end, 1e-9) << c.name;
        EXPECT_EQ(arc->GetDirection(), c.direction) << c.name;
        // Ties the angles back to the input: the arc starts at the first point and ends at the
        // third, also when it runs clockwise.
        ExpectPoint(arc->GetStartPoint(), c.p1.X(), c.p1.Y(), c.name);
        ExpectPoint(arc->GetEndPoint(), c.p3.X(), c.p3.Y(), c.name);
    }
}

// Centre and radius come from the circle; each end supplies just an angle, in one of three ways,
// and the two ends may be given in different ways.
TEST(FeatureCreatorCircles, ArcOnACircleByAnglePointOrFeature) {
    const Circle2dFeature circle(TqGePnt2d(1, 1), 2);
    const Line2dFeature upright = LineBetween({1, -5}, {1, 5});  // crosses at (1, 3) and (1, -1)
    const Line2dFeature level = LineBetween({-5, 1}, {5, 1});    // crosses at (3, 1) and (-1, 1)
    // Fills the pick argument for ends given by an angle or a point, where the result does not
    // depend on a pick.
    const TqGePnt2d unset;
    using V = FC::ArcEndValue;
    // Kind and value travel separately and must agree: the kind says how the value is to be read.
    // The pick matters when a feature crosses the circle more than once.
    struct Case {
        const char* name;
        int startKind;
        V startValue;
        TqGePnt2d startPick;
        int endKind;
        V endValue;
        TqGePnt2d endPick;
        int direction;
        double start, end;
    };
    // A point counts by its direction from the centre (1, 1), not its distance: (1, 5) is 4 above
    // it, outside the circle, and gives 90 degrees. The angle -90 is brought into the range of one
    // turn as 270. For the upright line, pick (1.2, 2.5) is nearest the crossing (1, 3), at 90
    // degrees, while pick (0, -2) is nearest (1, -1), at 270.
    const Case cases[] = {
        {"two angles", FC::kArcEndAngle, 30.0, unset, FC::kArcEndAngle, 120.0, unset,
         kArcCounterClockwise, 30, 120},
        {"point, then a negative angle", FC::kArcEndPoint, TqGePnt2d(1, 5), unset, FC::kArcEndAngle,
         -90.0, unset, kArcClockwise, 90, 270},
        {"two features", FC::kArcEndFeature, &upright, TqGePnt2d(1.2, 2.5), FC::kArcEndFeature,
         &level, TqGePnt2d(-2, 1), kArcCounterClockwise, 90, 180},
        {"feature, other crossing, then a point", FC::kArcEndFeature, &upright, TqGePnt2d(0, -2),
         FC::kArcEndPoint, TqGePnt2d(9, 1), unset, kArcCounterClockwise, 270, 0},
    };
    for (const Case& c : cases) {
        const auto arc = FC::CreateArcFeature(&circle, c.startKind, c.startValue, c.startPick,
                                              c.endKind, c.endValue, c.endPick, c.direction);
        ASSERT_NE(arc, nullptr) << c.name;
        ExpectPoint(arc->GetCenterPoint(), 1, 1, c.name);
        EXPECT_EQ(arc->GetRadius(), 2) << c.name;
        EXPECT_NEAR(arc->GetStartAngle(), c.start, 1e-9) << c.name;
        EXPECT_NEAR(arc->GetEndAngle(), c.end, 1e-9) << c.name;
        EXPECT_EQ(arc->GetDirection(), c.direction) << c.name;
    }

    // Lies at y = 10, well above the circle's top at y = 3, so there is no crossing to take an
    // angle from.
    const Line2dFeature away = LineBetween({10, 10}, {20, 10});
    // Typed as a feature pointer, so that the value fits the feature kind and the null itself is
    // the bad input.
    const Feature2dBase* none = nullptr;
    // Kinds are written as plain numbers here: 0 goes with an angle, 1 with a point and 2 with a
    // feature. A point on the centre has no direction and so no angle. 30 and 390 degrees are the
    // same place on the circle, which leaves no arc between them; it is not taken as a full turn.
    const Refused refused[] = {
        {"no circle", FC::CreateArcFeature(nullptr, 0, 0.0, unset, 0, 90.0, unset, 0)},
        {"value of another kind",
         FC::CreateArcFeature(&circle, 0, TqGePnt2d(1, 5), unset, 0, 90.0, unset, 0)},
        {"unknown kind", FC::CreateArcFeature(&circle, 3, 0.0, unset, 0, 90.0, unset, 0)},
        {"point on the centre",
         FC::CreateArcFeature(&circle, 1, TqGePnt2d(1, 1), unset, 0, 9.0, unset, 0)},
        {"point not finite", FC::CreateArcFeature(&circle, 1, kNaNPoint, unset, 0, 9.0, unset, 0)},
        {"angle NaN", FC::CreateArcFeature(&circle, 0, kNaN, unset, 0, 9.0, unset, 0)},
        {"feature off the circle",
         FC::CreateArcFeature(&circle, 2, &away, unset, 0, 9.0, unset, 0)},
        {"null feature", FC::CreateArcFeature(&circle, 0, 9.0, unset, 2, none, unset, 0)},
        {"ends one turn apart", FC::CreateArcFeature(&circle, 0, 30.0, unset, 0, 390.0, unset, 0)},
        {"unknown direction", FC::CreateArcFeature(&circle, 0, 30.0, unset, 0, 90.0, unset, 2)},
    };
    ExpectAllNull(refused);
}

TEST(FeatureCreatorCircles, DegenerateInputGivesNull) {
    const TqGePnt2d o(0, 0);
    EXPECT_EQ(FC::CreateCircleFeature(o, TqGePnt2d(5e-8, 0)), nullptr);
    EXPECT_EQ(FC::CreateCircleFeature(o, kNaNPoint), nullptr);
    EXPECT_EQ(FC::CreateCircleFeature(kNaNPoint, 1.0), nullptr);
    // The range has an upper end as well: 1e15 is finite but already too large.
    for (const double radius : {0.0, -1.0, kNaN, kInf, 1e15}) {
        EXPECT_EQ(FC::CreateCircleFeature(o, radius), nullptr) << radius;
    }
    struct Triple {
        const char* name;
        TqGePnt2d p1, p2, p3;
    };
    // A middle point h off a chord of half length a gives a radius of about a^2 / (2h). In the
    // third row that is 1 / 1e-7 = 1e7, an acceptable size, so the row is refused for being nearly
    // straight. In the last row it is 1e18 / 4e-7 = 2.5e18, so there the size is the reason.
    const Triple triples[] = {
        {"collinear", {0, 0}, {1, 1}, {2, 2}},
        {"collinear, middle outside", {0, 0}, {2, 2}, {1, 1}},
        {"within the tolerance of one line", {0, 0}, {1, 5e-8}, {2, 0}},
        {"first and second coincide", {0, 0}, {0, 0}, {2, 3}},
        {"first and third coincide", {1, 1}, {0, 2}, {1, 1}},
        {"not finite", {0, 0}, {1, 0}, kNaNPoint},
        // Nearly collinear across a long way: a radius beyond 1e15.
        {"radius too large", {-1e9, 0}, {0, 2e-7}, {1e9, 0}},
    };
    // Circle and arc creators get the same triples, as they must agree on which three points
    // define a circle.
    for (const Triple& t : triples) {
        EXPECT_EQ(FC::CreateCircleFeature(t.p1, t.p2, t.p3), nullptr) << t.name;
        EXPECT_EQ(FC::CreateArcFeature(t.p1, t.p2, t.p3), nullptr) << t.name;
    }
}

// ---------------------------------------------------------------------------
// Rectangles and polygons

TEST(FeatureCreatorPolylines, RectangleByCorners) {
    const auto rectangle = FC::CreatePolylineFeature(TqGePnt2d(1, 1), TqGePnt2d(4, 3));
    ASSERT_NE(rectangle, nullptr);
    // The first corner given stays vertex 0, and the outline leaves it horizontally. With the
    // corners swapped below, the same rectangle therefore starts at (4, 3).
    ExpectVertices(*rectangle, {{1, 1}, {4, 1}, {4, 3}, {1, 3}}, "corners");
    const auto reversed = FC::CreatePolylineFeature(TqGePnt2d(4, 3), TqGePnt2d(1, 1));
    ASSERT_NE(reversed, nullptr);
    ExpectVertices(*reversed, {{4, 3}, {1, 3}, {1, 1}, {4, 1}}, "reversed corners");

    EXPECT_EQ(FC::CreatePolylineFeature(TqGePnt2d(1, 1), TqGePnt2d(1, 1)), nullptr);
    // The corners are 4 apart, yet the height is only 5e-8: width and height must each be long
    // enough, not just the diagonal.
    EXPECT_EQ(FC::CreatePolylineFeature(TqGePnt2d(1, 1), TqGePnt2d(5, 1 + 5e-8)), nullptr);
    EXPECT_EQ(FC::CreatePolylineFeature(TqGePnt2d(1, 1), TqGePnt2d(1, 5)), nullptr);
    EXPECT_EQ(FC::CreatePolylineFeature(TqGePnt2d(1, 1), kNaNPoint), nullptr);
}

// The alignment number names the spot of the rectangle that is put on the given point, counted
// along rows of three from the lower left: 0 to 2 at the bottom, 3 to 5 in the middle, 6 to 8 at
// the top.
TEST(FeatureCreatorPolylines, RectangleBySizeOnItsAlignmentPoint) {
    struct Case {
        const char* name;
        double degrees;
        int alignment;
        std::vector<TqGePnt2d> vertices;
    };
    // 4 wide, 2 high, placed at (10, 10).
    const Case cases[] = {
        {"lower left", 0, 0, {{10, 10}, {14, 10}, {14, 12}, {10, 12}}},
        {"lower middle", 0, 1, {{8, 10}, {12, 10}, {12, 12}, {8, 12}}},
        {"centre", 0, 4, {{8, 9}, {12, 9}, {12, 11}, {8, 11}}},
        {"middle right", 0, 5, {{6, 9}, {10, 9}, {10, 11}, {6, 11}}},
        {"upper right", 0, 8, {{6, 8}, {10, 8}, {10, 10}, {6, 10}}},
        {"lower left, turned", 90, 0, {{10, 10}, {10, 14}, {8, 14}, {8, 10}}},
        {"upper middle, turned", 90, 7, {{12, 8}, {12, 12}, {10, 12}, {10, 8}}},
    };
    for (const Case& c : cases) {
        const auto rectangle =
            FC::CreateRectanglePolylineFeature(4, 2, c.degrees, c.alignment, TqGePnt2d(10, 10));
        ASSERT_NE(rectangle, nullptr) << c.name;
        ExpectVertices(*rectangle, c.vertices, c.name);
    }

    const TqGePnt2d p(10, 10);
    // One argument is spoilt at a time. Alignments -1 and 9 are the first values outside 0 to 8 on
    // either side.
    EXPECT_EQ(FC::CreateRectanglePolylineFeature(0, 2, 0, 4, p), nullptr);
    EXPECT_EQ(FC::CreateRectanglePolylineFeature(4, -2, 0, 4, p), nullptr);
    EXPECT_EQ(FC::CreateRectanglePolylineFeature(kNaN, 2, 0, 4, p), nullptr);
    EXPECT_EQ(FC::CreateRectanglePolylineFeature(4, 2, kInf, 4, p), nullptr);
    EXPECT_EQ(FC::CreateRectanglePolylineFeature(4, 2, 0, -1, p), nullptr);
    EXPECT_EQ(FC::CreateRectanglePolylineFeature(4, 2, 0, 9, p), nullptr);
    EXPECT_EQ(FC::CreateRectanglePolylineFeature(4, 2, 0, 4, kNaNPoint), nullptr);
}

TEST(FeatureCreatorPolylines, RegularPolygonsOfEveryConstruction) {
    // The sine of 60 degrees, used for the expected triangle and hexagon vertices.
    const double h = std::sqrt(3.0) / 2.0;
    struct Case {
        const char* name;
        std::unique_ptr<Polyline2dFeature> polygon;
        std::vector<TqGePnt2d> vertices;
    };
    // For the inscribed form the angle points at the first vertex, for the circumscribed one at
    // the middle of the first side, whose ends are then (1, -1) and (1, 1). A side length is
    // turned into a radius first: side / (2 * sin(180 / n)) is 2 / (2 * 0.5) = 2 for the hexagon.
    // Two given vertices put the polygon on the left of the way between them: going from (1, 0) to
    // (0, 0), left is down, hence the tip at (0.5, -h).
    const Case cases[] = {
        {"inscribed square",
         FC::CreateInscribedPolygonPolylineFeature(4, {0, 0}, 2, 0),
         {{2, 0}, {0, 2}, {-2, 0}, {0, -2}}},
        {"inscribed triangle turned",
         FC::CreateInscribedPolygonPolylineFeature(3, {1, 1}, 1, 90),
         {{1, 2}, {1 - h, 0.5}, {1 + h, 0.5}}},
        // The circle touches the first side in its middle, at the angle.
        {"circumscribed square",
         FC::CreateCircumscribedPolygonPolylineFeature(4, {0, 0}, 1, 0),
         {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}},
        {"hexagon by its side",
         FC::CreateOneSidePolygonPolylineFeature(6, {0, 0}, 2, 90),
         {{0, 2}, {-2 * h, 1}, {-2 * h, -1}, {0, -2}, {2 * h, -1}, {2 * h, 1}}},
        {"square on a side",
         FC::CreateVertexPolygonPolylineFeature(4, {0, 0}, {2, 0}),
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"triangle on a side, to its left",
         FC::CreateVertexPolygonPolylineFeature(3, {1, 0}, {0, 0}),
         {{1, 0}, {0, 0}, {0.5, -h}}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.polygon, nullptr) << c.name;
        ExpectVertices(*c.polygon, c.vertices, c.name);
    }

    // Both ends of the side count range; the given vertices are kept exactly.
    const TqGePnt2d first(0.1, 0.7);
    const TqGePnt2d second(0.3, 0.2);
    for (const int sides : {FC::kMinPolygonSides, FC::kMaxPolygonSides}) {
        const auto polygon = FC::CreateVertexPolygonPolylineFeature(sides, first, second);
        ASSERT_NE(polygon, nullptr) << sides;
        EXPECT_EQ(polygon->GetPointSize(), sides + 1);
        EXPECT_EQ(polygon->GetPoint(0), first);
        EXPECT_EQ(polygon->GetPoint(1), second);
        // The two given vertices set the length for all sides, sqrt(0.04 + 0.25), about 0.54.
        const double side = first.Distance(second);
        // The last step compares the final corner with the closing vertex, so an error that builds
        // up around the polygon would show in the closing side.
        for (int i = 0; i < sides; ++i) {
            EXPECT_NEAR(polygon->GetPoint(i).Distance(polygon->GetPoint(i + 1)), side, 1e-9)
                << sides << " " << i;
        }
    }
}

TEST(FeatureCreatorPolylines, DegeneratePolygonsGiveNull) {
    const TqGePnt2d o(0, 0);
    // A good radius and a permitted count can still clash: 1024 sides on radius 1e-5 are 2 * 1e-5
    // * sin(180 / 1024 degrees), about 6e-8 long, too short to keep neighbouring vertices apart.
    const Refused cases[] = {
        {"2 sides", FC::CreateInscribedPolygonPolylineFeature(2, o, 1, 0)},
        {"1025 sides", FC::CreateCircumscribedPolygonPolylineFeature(1025, o, 1, 0)},
        {"0 sides", FC::CreateOneSidePolygonPolylineFeature(0, o, 1, 0)},
        {"negative sides", FC::CreateVertexPolygonPolylineFeature(-4, o, {1, 0})},
        {"zero radius", FC::CreateInscribedPolygonPolylineFeature(5, o, 0, 0)},
        {"negative radius", FC::CreateCircumscribedPolygonPolylineFeature(5, o, -1, 0)},
        {"radius NaN", FC::CreateInscribedPolygonPolylineFeature(5, o, kNaN, 0)},
        {"radius too large", FC::CreateInscribedPolygonPolylineFeature(5, o, 1e15, 0)},
        {"sides too short for their points",
         FC::CreateInscribedPolygonPolylineFeature(1024, o, 1e-5, 0)},
        {"zero side", FC::CreateOneSidePolygonPolylineFeature(5, o, 0, 0)},
        {"angle NaN", FC::CreateOneSidePolygonPolylineFeature(5, o, 1, kNaN)},
        {"centre NaN", FC::CreateInscribedPolygonPolylineFeature(5, kNaNPoint, 1, 0)},
        {"coincident vertices", FC::CreateVertexPolygonPolylineFeature(5, o, {5e-8, 0})},
        {"vertex NaN", FC::CreateVertexPolygonPolylineFeature(5, o, kNaNPoint)},
    };
    ExpectAllNull(cases);
}

// ---------------------------------------------------------------------------
// Point markers

TEST(FeatureCreatorMarkers, MarkerTakesTheSettingsDefinedValues) {
    // The setters answer 1 when they accept a value; asserting this keeps a refused setting from
    // passing as a creator error.
    PointMarkerSetting setting;
    ASSERT_EQ(setting.SetType(3), 1);
    ASSERT_EQ(setting.SetColorNo(4), 1);
    ASSERT_EQ(setting.SetSize(2.5), 1);
    ASSERT_EQ(setting.SetRotateAngle(30), 1);
    const auto marker = FC::CreatePointMarkerFeature(nullptr, TqGePnt2d(3, -2), &setting);
    ASSERT_NE(marker, nullptr);
    ExpectPoint(marker->GetPoint(), 3, -2);
    EXPECT_EQ(marker->GetMarkerType(), 3);
    EXPECT_EQ(marker->GetColorNo(), 4);
    EXPECT_EQ(marker->GetSize(), 2.5);
    EXPECT_EQ(marker->GetAngle(), 30);

    // From a base marker: its values stay where the setting is unset (and
    // unset is no size or angle, though DBL_MAX is a finite number).
    PointMarker2dFeature base(TqGePnt2d(9, 9));
    // These values differ from the ones in the setting above, so a mix-up between the two sources
    // would show.
    base.SetMarkerType(5);
    base.SetSize(7);
    base.SetAngle(15);
    base.SetColorNo(2);
    base.SetLayerID(6);
    PointMarkerSetting unset;
    unset.SetUndefined();
    const auto copied = FC::CreatePointMarkerFeature(&base, TqGePnt2d(1, 2), &unset);
    ASSERT_NE(copied, nullptr);
    ExpectPoint(copied->GetPoint(), 1, 2);
    EXPECT_EQ(copied->GetMarkerType(), 5);
    EXPECT_EQ(copied->GetSize(), 7);
    EXPECT_EQ(copied->GetAngle(), 15);
    EXPECT_EQ(copied->GetColorNo(), 2);
    // No layer was set through the setting, so the 6 can only have come from the base marker.
    EXPECT_EQ(copied->GetLayerID(), 6);
    // The creator must work on its own copy: the base marker stays where it was.
    ExpectPoint(base.GetPoint(), 9, 9);

    const auto plain = FC::CreatePointMarkerFeature(nullptr, TqGePnt2d(1, 2), nullptr);
    ASSERT_NE(plain, nullptr);
    // Without base and setting, the result must equal a marker constructed from the point alone,
    // with a tolerance of 0.
    EXPECT_TRUE(plain->IsEqual(PointMarker2dFeature(TqGePnt2d(1, 2)), 0.0));
    // The point is checked whether or not a base marker or a setting is given; a good base does
    // not make up for a bad point.
    EXPECT_EQ(FC::CreatePointMarkerFeature(nullptr, kNaNPoint, &setting), nullptr);
    EXPECT_EQ(FC::CreatePointMarkerFeature(&base, kNaNPoint, nullptr), nullptr);
}

TEST(FeatureCreatorMarkers, RelativeMarkerByAngleOrTowardAPoint) {
    const TqGePnt2d base(100, 100);
    // The type of the last argument selects the form: a double is an angle in degrees, a point is
    // a target to head for.
    const auto up = FC::CreateRelativePointMarkerFeature(base, 10, 90.0);
    ASSERT_NE(up, nullptr);
    ExpectPoint(up->GetPoint(), 100, 110);
    const auto back = FC::CreateRelativePointMarkerFeature(base, 5, -180.0);
    ASSERT_NE(back, nullptr);
    ExpectPoint(back->GetPoint(), 95, 100);
    const auto toward = FC::CreateRelativePointMarkerFeature(base, 10, TqGePnt2d(103, 104));
    ASSERT_NE(toward, nullptr);
    // The target gives only the direction: (3, 4) is 5 long, so distance 10 doubles it to (6, 8),
    // past the target itself.
    ExpectPoint(toward->GetPoint(), 106, 108);
    // Distance 0 is allowed here, unlike the zero length of a line, and puts the marker on the
    // base point.
    const auto onBase = FC::CreateRelativePointMarkerFeature(base, 0, TqGePnt2d(0, 0));
    ASSERT_NE(onBase, nullptr);
    ExpectPoint(onBase->GetPoint(), 100, 100);

    // A negative distance is refused, not taken as the opposite direction; the angle is there for
    // that, as with -180 above.
    EXPECT_EQ(FC::CreateRelativePointMarkerFeature(base, -1, 0.0), nullptr);
    EXPECT_EQ(FC::CreateRelativePointMarkerFeature(base, kNaN, 0.0), nullptr);
    EXPECT_EQ(FC::CreateRelativePointMarkerFeature(base, 1, kInf), nullptr);
    EXPECT_EQ(FC::CreateRelativePointMarkerFeature(kNaNPoint, 1, 0.0), nullptr);
    // A target only 5e-8 from the base gives no usable direction.
    EXPECT_EQ(FC::CreateRelativePointMarkerFeature(base, 1, TqGePnt2d(100, 100 + 5e-8)), nullptr);
    EXPECT_EQ(FC::CreateRelativePointMarkerFeature(base, 1, kNaNPoint), nullptr);
}

}  // namespace
