/*
 * Checks the measuring functions on points, single features, pairs of features and polygons,
 * mostly through tables of cases worked out by hand. Angles are in degrees, and directions are
 * brought into the range from 0 up to but not including 360. Input without an answer, such as a
 * null feature, a missing segment or the length of an endless line, gives 0 or a failure code.
 * Output arguments are preset to a recognisable value, which shows that a failed call leaves them
 * alone. The helpers at the top build features the tables point to.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/tools/MeasureTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Uses EXPECT because an ASSERT returns without a value and so does not compile in a function that
// has a result. A line that cannot be set is reported and the test goes on.
Line2dFeature CheckedLine(const TqGePnt2d& start, const TqGePnt2d& end) {
    Line2dFeature line;
    EXPECT_EQ(line.SetPoint(start, end), 1);
    return line;
}

Polyline2dFeature MakePolyline(const TqArrayOfGePnt2d& points) {
    Polyline2dFeature polyline;
    EXPECT_EQ(polyline.SetPointArray(points), 1);
    return polyline;
}

// Angles are in degrees, and the direction decides which way the arc runs from start to end: 0 to
// 90 is a quarter turn counter-clockwise but three quarters of a turn clockwise.
Arc2dFeature MakeArc(const TqGePnt2d& centre, double radius, double start, double end,
                     int direction = kArcCounterClockwise) {
    Arc2dFeature arc;
    arc.SetCenterPoint(centre);
    arc.SetRadius(radius);
    arc.SetAngle(start, end);
    arc.SetDirection(direction);
    return arc;
}

}  // namespace

// The two-point form gives the direction from p1 to p2. The three-point form gives the
// counter-clockwise turn from the first ray to the second, so swapping the rays changes 90 into
// 270.
TEST(MeasureToolTest, AnglesOfPointsAreNormalisedDegrees) {
    struct Case {
        TqGePnt2d p1;
        TqGePnt2d p2;
        double degrees;
    };
    // The direction to (1, -1e-14) lies about 5.7e-13 degrees below a full turn. Merely adding 360
    // to the small negative angle would give a value next to 360 and miss the expected 0 by a
    // whole turn.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 0.0},    {{0, 0}, {0, 1}, 90.0},     {{1, 1}, {0, 0}, 225.0},
        {{0, 0}, {1, -1}, 315.0}, {{0, 0}, {1, -1e-14}, 0.0},  // just below a full turn is 0, not
                                                               // 360
        {{2, 3}, {2, 3}, 0.0},                                 // no direction
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MeasureTool::GetAngle(c.p1, c.p2), c.degrees, 1e-12)
            << c.p2.X() << ", " << c.p2.Y();
    }
    const TqGePnt2d vertex(1, 1);
    EXPECT_NEAR(MeasureTool::GetAngle(vertex, {2, 1}, {1, 2}), 90.0, 1e-12);
    EXPECT_NEAR(MeasureTool::GetAngle(vertex, {1, 2}, {2, 1}), 270.0, 1e-12);
    EXPECT_NEAR(MeasureTool::GetAngle(vertex, {3, 1}, {2, 1}), 0.0, 1e-12);
    EXPECT_NEAR(MeasureTool::GetAngle(vertex, {0, 1}, {2, 1}), 180.0, 1e-12);
    // A ray point that falls on the vertex has no direction; the answer is then exactly 0,
    // whichever ray it is.
    EXPECT_EQ(MeasureTool::GetAngle(vertex, vertex, {2, 1}), 0.0);
    EXPECT_EQ(MeasureTool::GetAngle(vertex, {2, 1}, vertex), 0.0);
}

// The first table is about the length along the curve, the second about the signed step from start
// to end on each axis. Curves without an end have neither: their length is 0 and the second call
// fails.
TEST(MeasureToolTest, LengthsOfBoundedCurves) {
    const Line2dFeature line = CheckedLine({1, 1}, {4, 5});
    const Polyline2dFeature polyline = MakePolyline({{0, 0}, {4, 0}, {4, 3}});
    const Circle2dFeature circle(TqGePnt2d(5, 5), 2);
    const Arc2dFeature quarter = MakeArc({0, 0}, 2, 0, 90);
    // Has the same ends as the quarter but runs the other way round: 270 degrees at radius 2 are 3
    // pi long, against pi. The X and Y steps of the two are equal, as they depend on the ends
    // alone.
    const Arc2dFeature clockwise = MakeArc({0, 0}, 2, 0, 90, kArcClockwise);
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(2, 1);
    EllipseArc2dFeature halfEllipse;
    halfEllipse.SetRadius(2, 1);
    halfEllipse.SetStartEndAngle(0, 180);
    const InfiniteLine2dFeature endless(TqGePnt2d(0, 0), TqGeDir2d(1, 1));
    const SemiInfiniteLine2dFeature half(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    const PointMarker2dFeature marker(TqGePnt2d(1, 1));

    // Ramanujan's series for the perimeter of a 2 x 1 ellipse.
    const double ellipsePerimeter = 9.688448220547675;
    struct Case {
        const Feature2dBase* feature;
        double length;
    };
    const Case cases[] = {
        {&line, 5.0},
        {&polyline, 7.0},
        {&circle, 4.0 * TqGe::kPi},
        {&quarter, TqGe::kPi},
        {&clockwise, 3.0 * TqGe::kPi},
        {&ellipse, ellipsePerimeter},
        {&halfEllipse, ellipsePerimeter / 2.0},
        {&endless, 0.0},
        {&half, 0.0},
        {&marker, 0.0},
        {nullptr, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MeasureTool::GetFeatureLength(c.feature), c.length, 1e-7)
            << (c.feature ? c.feature->GetFeatureType() : -1);
    }

    struct XYCase {
        const Feature2dBase* feature;
        int ok;
        double dx;
        double dy;
    };
    // The closed circle succeeds with steps of 0, which differs from failure: endless lines,
    // markers and null answer 0 and leave the preset -1 in place. The half ellipse runs from (2,
    // 0) to (-2, 0), hence -4.
    const XYCase xyCases[] = {
        {&line, 1, 3, 4},       {&polyline, 1, 4, 3}, {&quarter, 1, -2, 2},
        {&clockwise, 1, -2, 2}, {&circle, 1, 0, 0},   {&halfEllipse, 1, -4, 0},
        {&endless, 0, -1, -1},  {&marker, 0, -1, -1}, {nullptr, 0, -1, -1},
    };
    for (const XYCase& c : xyCases) {
        double dx = -1;
        double dy = -1;
        EXPECT_EQ(MeasureTool::GetFeatureLengthXY(c.feature, dx, dy), c.ok);
        EXPECT_NEAR(dx, c.dx, 1e-9);
        EXPECT_NEAR(dy, c.dy, 1e-9);
    }
}

// What is measured depends on the kind: the direction of a line or of the chosen polyline segment,
// the swept angle of an arc, the angle of a text. A circle gives 0.
TEST(MeasureToolTest, AngleOfOneFeature) {
    const Line2dFeature line = CheckedLine({1, 1}, {0, 0});
    const Polyline2dFeature polyline = MakePolyline({{0, 0}, {4, 0}, {4, 3}});
    const InfiniteLine2dFeature endless(TqGePnt2d(3, 3), TqGeDir2d(-1, 1));
    const SemiInfiniteLine2dFeature half(TqGePnt2d(0, 0), TqGeDir2d(0, -1));
    // Both arcs sweep 20 degrees across the 0° seam.
    const Arc2dFeature counterClockwise = MakeArc({0, 0}, 1, 350, 10);
    const Arc2dFeature clockwise = MakeArc({0, 0}, 1, 10, 350, kArcClockwise);
    // Same angles as the clockwise arc with the direction reversed, so it sweeps the remaining 340
    // degrees.
    const Arc2dFeature large = MakeArc({0, 0}, 1, 10, 350);
    const Circle2dFeature circle(TqGePnt2d(0, 0), 1);
    Text2dFeature text;
    text.SetText(QStringLiteral("A"));
    text.SetAngle(-30);
    struct Case {
        const Feature2dBase* feature;
        int segment;
        double degrees;
    };
    // Three points make segments 0 and 1, so 2 and -1 are out of range. They give 0, which a
    // caller cannot tell from the true 0 of the horizontal segment. The text's -30 is brought to
    // 330.
    const Case cases[] = {
        {&line, 0, 225.0},     {&polyline, 0, 0.0},
        {&polyline, 1, 90.0},  {&polyline, 2, 0.0},
        {&polyline, -1, 0.0},  {&endless, 0, 135.0},
        {&half, 0, 270.0},     {&counterClockwise, 0, 20.0},
        {&clockwise, 0, 20.0}, {&large, 0, 340.0},
        {&circle, 0, 0.0},     {&text, 0, 330.0},
        {nullptr, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MeasureTool::GetFeatureAngle(c.feature, c.segment), c.degrees, 1e-9)
            << (c.feature ? c.feature->GetFeatureType() : -1) << " segment " << c.segment;
    }
}

// The angle between two features opens towards their pick points.
TEST(MeasureToolTest, AngleBetweenTwoFeaturesFollowsThePicks) {
    const Line2dFeature xAxis = CheckedLine({-5, 0}, {5, 0});
    const Line2dFeature diagonal = CheckedLine({-5, -5}, {5, 5});
    const Line2dFeature parallel = CheckedLine({0, 2}, {3, 2});
    // Segment 1 starts at (10, 5), so its crossing with the diagonal at (5, 5) lies on its
    // extension, which counts as well.
    const Polyline2dFeature corner = MakePolyline({{10, 0}, {10, 5}, {15, 5}});
    const InfiniteLine2dFeature vertical(TqGePnt2d(2, 7), TqGeDir2d(0, 1));
    const Arc2dFeature arc = MakeArc({0, 0}, 1, 270, 90);
    const Circle2dFeature circle(TqGePnt2d(0, 0), 1);
    struct Case {
        const Feature2dBase* feature1;
        const Feature2dBase* feature2;
        TqGePnt2d pick1;
        TqGePnt2d pick2;
        int segment2;
        double degrees;
    };
    // Each feature gives a ray from the crossing towards its pick, and the result is the smaller
    // angle between the two. Picks at (3, 0) and (-3, -3) give rays at 0 and 225 degrees, and 225
    // folds to 135. Parallel lines have no crossing, yet the call succeeds with 0.
    const Case cases[] = {
        {&xAxis, &diagonal, {3, 0}, {3, 3}, 0, 45.0},
        {&xAxis, &diagonal, {3, 0}, {-3, -3}, 0, 135.0},
        {&xAxis, &diagonal, {-3, 0}, {-3, -3}, 0, 45.0},
        {&diagonal, &xAxis, {2, 2}, {-1, 0}, 0, 135.0},
        {&xAxis, &parallel, {1, 0}, {1, 2}, 0, 0.0},
        {&xAxis, &vertical, {4, 0}, {2, -3}, 0, 90.0},
        // The second segment of the corner runs along y = 5; it crosses the
        // diagonal at (5, 5).
        {&diagonal, &corner, {4, 4}, {12, 5}, 1, 135.0},
        // The arc's tangent at (1, 0) is vertical; a pick on the crossing
        // itself takes the tangent's own direction (up).
        {&xAxis, &arc, {3, 0}, {1, 0}, 0, 90.0},
    };
    for (const Case& c : cases) {
        double angle = -1;
        ASSERT_EQ(MeasureTool::GetFeatureAngle(c.feature1, c.feature2, c.pick1, c.pick2, angle, 0,
                                               c.segment2),
                  1);
        EXPECT_NEAR(angle, c.degrees, 1e-9) << c.pick1.X() << " " << c.pick2.X();
    }
    double angle = -1;
    // These fail in turn on a circle, on a segment index the polyline does not have, and on a pick
    // at the arc's centre, from which no point of the arc is nearer than another. The angle keeps
    // its -1 throughout.
    EXPECT_EQ(MeasureTool::GetFeatureAngle(&xAxis, &circle, {1, 0}, {1, 0}, angle, 0, 0), 0);
    EXPECT_EQ(MeasureTool::GetFeatureAngle(&xAxis, &corner, {1, 0}, {1, 0}, angle, 0, 5), 0);
    EXPECT_EQ(MeasureTool::GetFeatureAngle(&xAxis, &arc, {1, 0}, {0, 0}, angle, 0, 0), 0);
    EXPECT_EQ(angle, -1);
}

TEST(MeasureToolTest, LinePointsOfTwoFeatures) {
    const Line2dFeature line = CheckedLine({1, 2}, {3, 4});
    const Polyline2dFeature polyline = MakePolyline({{0, 0}, {4, 0}, {4, 3}});
    const InfiniteLine2dFeature endless(TqGePnt2d(5, 5), TqGeDir2d(0, 1));
    const Circle2dFeature circle(TqGePnt2d(0, 0), 1);
    TqGePnt2d a1;
    TqGePnt2d a2;
    TqGePnt2d b1;
    TqGePnt2d b2;
    ASSERT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&line, &polyline, a1, a2, b1, b2, 0, 1),
              1);
    EXPECT_TRUE(a1.IsEqual({1, 2}, 0) && a2.IsEqual({3, 4}, 0));
    EXPECT_TRUE(b1.IsEqual({4, 0}, 0) && b2.IsEqual({4, 3}, 0));
    // An endless line has no ends to give, so it answers with its base point and the point one
    // unit along its direction: (5, 5) and (5, 6).
    ASSERT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&endless, &line, a1, a2, b1, b2, 0, 0),
              1);
    EXPECT_TRUE(a1.IsEqual({5, 5}, 0) && a2.IsEqual({5, 6}, 1e-15));

    const TqGePnt2d kept(-9, -9);
    // In the first two failing calls the line on its own would be fine, yet a1 has to keep its
    // value. Nothing may be written until both features have given their points.
    a1 = a2 = b1 = b2 = kept;
    EXPECT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&line, &circle, a1, a2, b1, b2, 0, 0),
              0);
    EXPECT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&line, &polyline, a1, a2, b1, b2, 0, 2),
              0);
    EXPECT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(nullptr, &line, a1, a2, b1, b2, 0, 0),
              0);
    EXPECT_TRUE(a1.IsEqual(kept, 0) && b2.IsEqual(kept, 0));
}

// The angle between two lines that a dimension at the position shows: of
// the four at the crossing, the one holding the position, counter-clockwise
// from first to second; each ray point where the feature reaches farthest
// along its ray, else at the position's distance from the vertex.
TEST(MeasureToolTest, StartAndEndPointFromTwoLinesFollowThePosition) {
    // One line as the function takes it: two points, the kind, and the pick on it. The kind tells
    // how far the line reaches: a segment stops at both points, a half line at its first, an
    // infinite line at neither.
    struct Side {
        TqGePnt2d start;
        TqGePnt2d end;
        int kind;
        TqGePnt2d pick;
    };
    struct Case {
        const char* what;
        Side a;
        Side b;
        TqGePnt2d position;
        TqGePnt2d vertex;
        TqGePnt2d first;
        TqGePnt2d second;
        double degrees;
    };
    // Distance of the positions at (±3, ±3) from the corner at the origin, about 4.243. The two
    // segments do not reach to the negative side, so ray points there fall at this distance.
    const double r = std::sqrt(18.0);  // |(3, 3)|
    const Side xSegment{{0, 0}, {10, 0}, kFeatureLine, {5, 0}};
    const Side ySegment{{0, 0}, {0, 10}, kFeatureLine, {0, 5}};
    const Side yThrough{{0, -10}, {0, 10}, kFeatureLine, {0, -6}};
    const Side diagonal{{-4, -4}, {6, 6}, kFeaturePolyline, {5, 5}};
    const Side xCross{{-5, 0}, {5, 0}, kFeaturePolyline, {2, 0}};
    // A position on one of the lines belongs to two angles, and the other line decides: a segment
    // by the side its pick is on, an endless line by its own direction. With B picked at (0, -6)
    // the angle runs from 270 to 360 degrees, with (0, 6) from 0 to 90. The endless A is picked on
    // the right at (9, 0), yet its ray goes left and ends 5 from the vertex, as far as the
    // position.
    const Case cases[] = {
        {"corner", xSegment, ySegment, {3, 3}, {0, 0}, {10, 0}, {0, 10}, 90},
        {"left of the corner", xSegment, ySegment, {-3, 3}, {0, 0}, {0, 10}, {-r, 0}, 90},
        {"opposite the corner", xSegment, ySegment, {-3, -3}, {0, 0}, {-r, 0}, {0, -r}, 90},
        {"below the corner", xSegment, ySegment, {3, -3}, {0, 0}, {0, -r}, {10, 0}, 90},
        {"order of the picks", ySegment, xSegment, {3, 3}, {0, 0}, {10, 0}, {0, 10}, 90},
        {"obtuse of a cross", xCross, diagonal, {0, 1}, {0, 0}, {6, 6}, {-5, 0}, 135},
        {"acute of a cross", xCross, diagonal, {1, 0.5}, {0, 0}, {5, 0}, {6, 6}, 45},
        {"on line A, B picked below", xSegment, yThrough, {4, 0}, {0, 0}, {0, -10}, {10, 0}, 90},
        {"on line A, B picked above", xSegment, Side{{0, -10}, {0, 10}, kFeatureLine, {0, 6}},
         {4, 0}, {0, 0}, {10, 0}, {0, 10}, 90},
        {"endless lines", Side{{0, 2}, {1, 2}, kFeatureInfiniteLine, {9, 9}},
         Side{{3, 0}, {3, 1}, kFeatureInfiniteLine, {9, 9}}, {1, 4}, {3, 2},
         {3, 2 + std::sqrt(8.0)}, {3 - std::sqrt(8.0), 2}, 90},
        {"on line B, endless A runs its own way", Side{{5, 0}, {4, 0}, kFeatureInfiniteLine, {9, 0}},
         yThrough, {0, 5}, {0, 0}, {0, 10}, {-5, 0}, 90},
        {"half line beyond its base", Side{{0, 0}, {1, 0}, kFeatureSemiInfiniteLine, {1, 0}},
         Side{{5, -5}, {5, 5}, kFeatureLine, {5, 1}}, {8, 2}, {5, 0}, {5 + std::sqrt(13.0), 0},
         {5, 5}, 90},
        {"half line back to its base", Side{{0, 0}, {1, 0}, kFeatureSemiInfiniteLine, {1, 0}},
         Side{{5, -5}, {5, 5}, kFeatureLine, {5, 1}}, {2, 2}, {5, 0}, {5, 5}, {0, 0}, 90},
    };
    // The half line starts at (0, 0) and meets x = 5 at (5, 0). To the right it has no end, so the
    // position (8, 2) sets the distance, the root of 3² + 2² = 13. To the left it stops at its
    // base, which becomes the ray point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TqGePnt2d vertex;
        TqGePnt2d first;
        TqGePnt2d second;
        ASSERT_EQ(MeasureTool::GetStartAndEndPointFromTwoLine(
                      c.a.start, c.a.end, c.a.kind, c.b.start, c.b.end, c.b.kind, c.a.pick,
                      c.b.pick, c.position, vertex, first, second),
                  1);
        EXPECT_NEAR(vertex.Distance(c.vertex), 0.0, 1e-9);
        EXPECT_NEAR(first.Distance(c.first), 0.0, 1e-9);
        EXPECT_NEAR(second.Distance(c.second), 0.0, 1e-9);
        // Measuring the three results again checks the order of first and second: swapped, 90
        // would come out as 270.
        EXPECT_NEAR(MeasureTool::GetAngle(vertex, first, second), c.degrees, 1e-9);
    }

    struct Failure {
        const char* what;
        Side a;
        Side b;
        TqGePnt2d position;
        int result;
    };
    // -1 stands for two lines without a single crossing, be they parallel, opposed or the same
    // line; -2 for a line whose points coincide; -3 for a position too close to the vertex to
    // choose an angle. (5e-8, 5e-8) is about 7.1e-8 away and already counts as the vertex.
    const Failure failures[] = {
        {"parallel", xSegment, Side{{0, 5}, {10, 5}, kFeatureLine, {}}, {3, 3}, -1},
        {"opposite", xSegment, Side{{10, 5}, {0, 5}, kFeatureLine, {}}, {3, 3}, -1},
        {"one line", xSegment, Side{{20, 0}, {30, 0}, kFeatureInfiniteLine, {}}, {3, 3}, -1},
        {"no direction", xSegment, Side{{3, 3}, {3, 3}, kFeatureLine, {}}, {3, 3}, -2},
        {"position at the vertex", xSegment, ySegment, {0, 0}, -3},
        {"position next to the vertex", xSegment, ySegment, {5e-8, 5e-8}, -3},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        const TqGePnt2d kept(-9, -9);
        TqGePnt2d vertex = kept;
        TqGePnt2d first = kept;
        TqGePnt2d second = kept;
        EXPECT_EQ(MeasureTool::GetStartAndEndPointFromTwoLine(f.a.start, f.a.end, f.a.kind,
                                                              f.b.start, f.b.end, f.b.kind, {},
                                                              {}, f.position, vertex, first, second),
                  f.result);
        EXPECT_TRUE(vertex.IsEqual(kept, 0) && first.IsEqual(kept, 0) && second.IsEqual(kept, 0));
    }
}

TEST(MeasureToolTest, AreasAndCentroids) {
    const Circle2dFeature circle(TqGePnt2d(3, 3), 2);
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(3, 1);
    const Line2dFeature line = CheckedLine({0, 0}, {1, 1});
    EXPECT_NEAR(MeasureTool::GetFeatureArea(&circle), 4 * TqGe::kPi, 1e-12);
    EXPECT_NEAR(MeasureTool::GetFeatureArea(&ellipse), 3 * TqGe::kPi, 1e-12);
    EXPECT_EQ(MeasureTool::GetFeatureArea(&line), 0.0);
    EXPECT_EQ(MeasureTool::GetFeatureArea(nullptr), 0.0);

    // An L of three unit squares, far from the origin; its centroid is at
    // (5/6, 5/6) from the corner.
    const double far = 1e6;
    // Seen from the corner, the squares have their centres at (0.5, 0.5), (1.5, 0.5) and (0.5,
    // 1.5), whose mean is 2.5 / 3 on both axes. Neighbouring doubles near 1e6 are about 1.2e-10
    // apart, so the centroid's tolerance of 1e-9 leaves room for a few steps of rounding.
    const TqArrayOfGePnt2d shape = {{far, far},         {far + 2, far},     {far + 2, far + 1},
                                    {far + 1, far + 1}, {far + 1, far + 2}, {far, far + 2}};
    // The same shape with its first point repeated at the end and run the other way round. The
    // area has to stay +3 and the centroid unchanged, so neither closing nor orientation may
    // matter.
    TqArrayOfGePnt2d reversedClosed = shape;
    reversedClosed.Add(shape.First());
    reversedClosed.Reverse();
    // The cast makes both entries pointers to const. Without it the braced list would hold two
    // different pointer types and the loop could not deduce its type.
    for (const TqArrayOfGePnt2d* polygon :
         {&shape, static_cast<const TqArrayOfGePnt2d*>(&reversedClosed)}) {
        EXPECT_NEAR(MeasureTool::GetPolygonArea(*polygon), 3.0, 1e-9);
        TqGePnt2d centroid;
        ASSERT_EQ(MeasureTool::GetPolygonCentroid(*polygon, centroid), 1);
        EXPECT_NEAR(centroid.X(), far + 5.0 / 6.0, 1e-9);
        EXPECT_NEAR(centroid.Y(), far + 5.0 / 6.0, 1e-9);
    }

    const TqGePnt2d kept(-1, -1);
    // No points, too few points, and a closed polygon whose points lie on one line enclose
    // nothing. A centroid is weighted by area and has no value at area 0, so the call answers 0
    // and keeps the output.
    for (const TqArrayOfGePnt2d& flat : {TqArrayOfGePnt2d{}, TqArrayOfGePnt2d{{0, 0}, {1, 1}},
                                         TqArrayOfGePnt2d{{0, 0}, {1, 1}, {2, 2}, {0, 0}}}) {
        TqGePnt2d centroid = kept;
        EXPECT_EQ(MeasureTool::GetPolygonArea(flat), 0.0);
        EXPECT_EQ(MeasureTool::GetPolygonCentroid(flat, centroid), 0);
        EXPECT_TRUE(centroid.IsEqual(kept, 0));
    }
}
