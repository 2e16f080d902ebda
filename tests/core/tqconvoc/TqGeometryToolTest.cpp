/*
 * Exercises the static helpers of TqGeometryTool with tables of small figures that can be checked
 * by hand: boxes, polygons, segments, point chains and doubles to round. A table row holds the
 * input and the expected answer, and a loop feeds the rows to the helper, tagging a failure with
 * the row's name or input. Where a helper has a symmetry, the same rows run again with swapped
 * arguments or a reversed polygon, and the expected answer is converted instead of being written
 * twice. The tests share only constants and the small builders, so they can run in any order.
 */
#include "core/tqconvoc/TqGeometryTool.h"

#include "core/tqge/TqGe.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::kInf;
using testsupport::kNaN;

// The gap pushes each side outwards: Box(0, 0, 1, 1, 0.5) is expected to cover -0.5 to 1.5 in both
// x and y.
TqGeBndBox2d Box(double xmin, double ymin, double xmax, double ymax, double gap = 0.0) {
    TqGeBndBox2d box(xmin, ymin, xmax, ymax);
    box.SetGap(gap);
    return box;
}

// The answer GetOverlapBox gives with its arguments swapped.
int Swapped(int overlap) {
    // Codes 2 and 3 tell which box holds the other, so they trade places. Codes 0 and 1 do not
    // depend on the order and stay.
    return overlap == 2 ? 3 : overlap == 3 ? 2 : overlap;
}

// The expected code is 0 when the boxes meet but neither holds the other, 1 when they are apart or
// one is void, 2 when a lies inside b and 3 when b lies inside a. A shared edge or corner already
// counts as meeting.
struct OverlapCase {
    std::string name;
    TqGeBndBox2d a;
    TqGeBndBox2d b;
    int expected;
};

TEST(TqGeometryToolBox, OverlapTableBothOrders) {
    // The gap rows use fractions that doubles hold exactly, so the borderline is sharp. The boxes
    // lie 0.5 apart in x: gaps of 0.25 + 0.25 just touch and give 0, as does a single gap of 0.5,
    // while 0.125 + 0.125 leaves 0.25 open and gives 1. Where the gap makes a contain b, a grows
    // to -0.5..1.5 and so covers b's -0.25..1.
    const std::vector<OverlapCase> cases = {
        {"partial overlap", Box(0, 0, 2, 2), Box(1, 1, 3, 3), 0},
        {"apart in x", Box(0, 0, 1, 1), Box(2, 0, 3, 1), 1},
        {"apart in y", Box(0, 0, 1, 1), Box(0, 2, 1, 3), 1},
        {"apart diagonally, projections overlap in neither", Box(0, 0, 1, 1), Box(2, 2, 3, 3), 1},
        {"touching along an edge", Box(0, 0, 1, 1), Box(1, 0, 2, 1), 0},
        {"touching at a corner", Box(0, 0, 1, 1), Box(1, 1, 2, 2), 0},
        {"crossing bands", Box(0, 1, 3, 2), Box(1, 0, 2, 3), 0},
        {"a strictly inside b", Box(1, 1, 2, 2), Box(0, 0, 3, 3), 2},
        {"a inside b touching its border", Box(0, 0, 1, 1), Box(0, 0, 3, 3), 2},
        {"equal boxes", Box(0, 0, 1, 1), Box(0, 0, 1, 1), 2},
        {"b inside a", Box(0, 0, 3, 3), Box(1, 1, 2, 2), 3},
        {"point box inside", Box(1, 1, 1, 1), Box(0, 0, 3, 3), 2},
        {"degenerate segments crossing", Box(0, 5, 10, 5), Box(5, 0, 5, 10), 0},
        {"void a", TqGeBndBox2d(), Box(0, 0, 1, 1), 1},
        {"both void", TqGeBndBox2d(), TqGeBndBox2d(), 1},
        {"gaps close the distance exactly", Box(0, 0, 1, 1, 0.25), Box(1.5, 0, 2, 1, 0.25), 0},
        {"one gap closes the distance", Box(0, 0, 1, 1), Box(1.5, 0, 2, 1, 0.5), 0},
        {"gap too small", Box(0, 0, 1, 1, 0.125), Box(1.5, 0, 2, 1, 0.125), 1},
        {"gap makes a contain b", Box(0, 0, 1, 1, 0.5), Box(-0.25, 0, 1, 1), 3},
        {"infinite line box through a piece", Box(-2e100, 5, 2e100, 5, 2e-7), Box(0, 0, 10, 10), 0},
        {"infinite line box past a piece", Box(-2e100, 11, 2e100, 11, 2e-7), Box(0, 0, 10, 10), 1},
        {"infinite box holds everything", Box(-2e100, -2e100, 2e100, 2e100, 2e-7),
         Box(-1e99, 0, 1e99, 1), 3},
        {"true infinities", Box(-kInf, 0, kInf, 1), Box(-kInf, -kInf, kInf, kInf), 2},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(TqGeometryTool::GetOverlapBox(c.a, c.b), c.expected) << c.name;
        // Equal boxes lie inside each other: a inside b either way round.
        const int swapped = c.a == c.b ? c.expected : Swapped(c.expected);
        EXPECT_EQ(TqGeometryTool::GetOverlapBox(c.b, c.a), swapped) << c.name << " (swapped)";
    }
}

TEST(TqGeometryToolBox, TransformBoxMapsCornersAndKeepsVoid) {
    TqGeGTrsf2d quarterTurn;
    quarterTurn.SetRotation(TqGePnt2d(0, 0), TqGe::kHalfPi);
    EXPECT_TRUE(TqGeometryTool::TransformBox(TqGeBndBox2d(), quarterTurn).IsVoid());

    double xmin, ymin, xmax, ymax;
    // A quarter turn counter-clockwise sends (x, y) to (-y, x), so the 2 by 1 box becomes -1..0 in
    // x and 0..2 in y.
    const TqGeBndBox2d turned = TqGeometryTool::TransformBox(Box(0, 0, 2, 1), quarterTurn);
    // This has to be an ASSERT: the four doubles start uninitialised, and the checks below must
    // not read them if Get reports no box.
    ASSERT_TRUE(turned.Get(xmin, ymin, xmax, ymax));
    EXPECT_NEAR(xmin, -1, 1e-12);
    EXPECT_NEAR(ymin, 0, 1e-12);
    EXPECT_NEAR(xmax, 0, 1e-12);
    EXPECT_NEAR(ymax, 2, 1e-12);

    // The gap is part of the box, so it travels with the corners.
    const TqGeGTrsf2d shift(1, 0, 10, 0, 1, -5);
    ASSERT_TRUE(
        TqGeometryTool::TransformBox(Box(0, 0, 1, 1, 0.5), shift).Get(xmin, ymin, xmax, ymax));
    EXPECT_DOUBLE_EQ(xmin, 9.5);
    EXPECT_DOUBLE_EQ(ymin, -5.5);
    EXPECT_DOUBLE_EQ(xmax, 11.5);
    EXPECT_DOUBLE_EQ(ymax, -3.5);

    // A box that stands for an endless horizontal line has to come out as an endless vertical one,
    // still with finite bounds.
    ASSERT_TRUE(TqGeometryTool::TransformBox(Box(-2e100, 3, 2e100, 3), quarterTurn)
                    .Get(xmin, ymin, xmax, ymax));
    EXPECT_TRUE(std::isfinite(ymin) && std::isfinite(ymax));
    // In doubles the cosine of the quarter turn is about 6e-17, not zero. Multiplied by 2e100 it
    // can move x by about 1.2e84, so the -3 is only recoverable to within 1e85.
    EXPECT_NEAR(xmin, -3, 1e85);
    EXPECT_LE(ymin, -1.9e100);
    EXPECT_GE(ymax, 1.9e100);
}

// The expected code is 2 inside, 1 on the border within the tolerance and 0 outside. For a
// clockwise polygon the nonzero codes turn negative.
struct PolygonCase {
    TqGePnt2d point;
    int expected;
};

// Leaves the tolerance at its default, so rows closer to an edge than 1e-7 expect the border code
// and rows farther off do not.
void ExpectPolygon(const std::string& name, const TqArrayOfGePnt2d& polygon,
                   const std::vector<PolygonCase>& cases) {
    for (const PolygonCase& c : cases) {
        EXPECT_EQ(TqGeometryTool::JudgePointInPolygon(polygon, c.point), c.expected)
            << name << " at (" << c.point.X() << ", " << c.point.Y() << ")";
    }
}

// Takes the polygon by value, so only the copy is reversed and the caller can go on using the
// original.
TqArrayOfGePnt2d Reversed(TqArrayOfGePnt2d polygon) {
    polygon.Reverse();
    return polygon;
}

// Listed counter-clockwise, so its inside answers +2. The closing edge from (0, 4) back to (0, 0)
// is implied.
const TqArrayOfGePnt2d kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

TEST(TqGeometryToolPolygon, ConvexSquareBothOrientations) {
    // The tiny offsets bracket the tolerance: 5e-8 below the bottom edge is still border, 2e-7
    // below is outside, and 1e-6 above is inside. The rows at (-1, 0), (5, 0) and (-1, 4) are
    // outside but level with a horizontal edge, where a ray would run along that edge.
    const std::vector<PolygonCase> ccw = {
        {{2, 2}, 2},     {{5, 2}, 0},    {{-1, 0}, 0}, {{2, -1}, 0},    {{4, 2}, 1},
        {{2, 4}, 1},     {{0, 0}, 1},    {{4, 4}, 1},  {{2, -5e-8}, 1}, {{4 + 9e-8, 4}, 1},
        {{2, -2e-7}, 0}, {{2, 1e-6}, 2}, {{0, 2}, 1},  {{-1, 4}, 0},    {{5, 0}, 0},
    };
    ExpectPolygon("ccw square", kSquare, ccw);

    std::vector<PolygonCase> cw = ccw;
    for (PolygonCase& c : cw) {
        // Reversing the polygon flips its orientation but moves no edge, so only the sign changes
        // and 0 stays 0.
        c.expected = -c.expected;
    }
    ExpectPolygon("cw square", Reversed(kSquare), cw);
}

TEST(TqGeometryToolPolygon, DuplicatesAndClosingPointChangeNothing) {
    // Repeated points make edges of length zero and the last point closes the ring explicitly.
    // Neither may add a crossing, alter the orientation or hide the border at (0, 0).
    const TqArrayOfGePnt2d messy = {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    const std::vector<PolygonCase> cases = {{{2, 2}, 2}, {{5, 2}, 0},  {{4, 2}, 1},
                                            {{0, 0}, 1}, {{-1, 0}, 0}, {{2, 0}, 1}};
    ExpectPolygon("messy ccw square", messy, cases);
    std::vector<PolygonCase> cw = cases;
    for (PolygonCase& c : cw) {
        c.expected = -c.expected;
    }
    ExpectPolygon("messy cw square", Reversed(messy), cw);
}

TEST(TqGeometryToolPolygon, RayThroughVertices) {
    // Points level with vertices: a horizontal ray meets the boundary exactly
    // at a vertex, which a naive crossing count counts twice or not at all.
    const TqArrayOfGePnt2d diamond = {{2, 0}, {4, 2}, {2, 4}, {0, 2}};
    ExpectPolygon("diamond", diamond,
                  {{{1, 2}, 2},
                   {{3, 2}, 2},
                   {{-1, 2}, 0},
                   {{5, 2}, 0},
                   {{2, 0}, 1},
                   {{-1, 0}, 0},
                   {{-1, 4}, 0},
                   {{2, 2}, 2}});
}

TEST(TqGeometryToolPolygon, ConcaveShapes) {
    // (3, 3) lies in the bounding box but in the cut-out part, so a box test alone would get it
    // wrong. (5, 1) and (-1, 1) are level with the edge from (4, 1) to (1, 1), which meets the
    // reflex corner.
    const TqArrayOfGePnt2d lShape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    const std::vector<PolygonCase> lCases = {
        {{0.5, 3}, 2}, {{3, 0.5}, 2}, {{3, 3}, 0}, {{1, 1}, 1},
        {{2, 1}, 1},   {{1, 2}, 1},   {{5, 1}, 0}, {{-1, 1}, 0},
    };
    ExpectPolygon("ccw L", lShape, lCases);
    std::vector<PolygonCase> cw = lCases;
    for (PolygonCase& c : cw) {
        c.expected = -c.expected;
    }
    ExpectPolygon("cw L", Reversed(lShape), cw);

    // The notch spans x from 1 to 2 and y from 1 to 3. Its floor at (1.5, 1) is border, but its
    // open mouth at (1.5, 3) has no edge and is outside, although that point lies between two top
    // edges on the same line.
    const TqArrayOfGePnt2d uShape = {{0, 0}, {3, 0}, {3, 3}, {2, 3},
                                     {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    ExpectPolygon("U", uShape,
                  {{{1.5, 2}, 0},
                   {{0.5, 2}, 2},
                   {{2.5, 2}, 2},
                   {{1.5, 0.5}, 2},
                   {{1.5, 1}, 1},
                   {{1.5, 3}, 0},
                   {{-1, 1}, 0},
                   {{0.5, 1}, 2},
                   {{4, 3}, 0},
                   {{1.5, 3 + 1e-9}, 0}});
}

TEST(TqGeometryToolPolygon, SelfTouchingAndSelfCrossing) {
    // Two triangles that meet in the vertex (1, 1), both counter-clockwise.
    const TqArrayOfGePnt2d touching = {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}};
    ExpectPolygon("touching bow-tie", touching,
                  {{{0.5, 1}, 2}, {{1.5, 1}, 2}, {{1, 1}, 1}, {{1, 0.5}, 0}, {{1, 1.5}, 0}});

    // A slit running down from the top edge: its points are border, both
    // sides of it inside.
    const TqArrayOfGePnt2d slit = {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 2}, {2, 4}, {0, 4}};
    ExpectPolygon("square with a slit", slit,
                  {{{2, 3}, 1}, {{2, 2}, 1}, {{1, 3}, 2}, {{3, 3}, 2}, {{2, 1}, 2}, {{2, 5}, 0}});

    // A figure eight crossing at (1, 1): the left lobe runs counter-clockwise,
    // the right one clockwise. Each lobe answers with its own sign; the area
    // sums to zero, so the border answers +1.
    const TqArrayOfGePnt2d eight = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    ExpectPolygon("figure eight", eight,
                  {{{0.5, 1}, 2}, {{1.5, 1}, -2}, {{1, 1}, 1}, {{2, 1}, 1}, {{1, 0.5}, 0}});
}

// With fewer than three distinct points there is no inside, so only 1 and 0 are possible. The
// repeated points in the longer lists have to collapse to the same segment for the shared rows to
// hold.
TEST(TqGeometryToolPolygon, FewerThanThreeDistinctPoints) {
    ExpectPolygon("empty", TqArrayOfGePnt2d(), {{{0, 0}, 0}});
    ExpectPolygon("one point", {{1, 1}}, {{{1, 1}, 1}, {{1, 1 + 5e-8}, 1}, {{2, 1}, 0}});
    const std::vector<PolygonCase> segment = {{{1, 0}, 1}, {{0, 0}, 1}, {{1, 1}, 0}, {{3, 0}, 0}};
    ExpectPolygon("two points", {{0, 0}, {2, 0}}, segment);
    ExpectPolygon("there and back", {{0, 0}, {2, 0}, {0, 0}}, segment);
    ExpectPolygon("back and forth", {{2, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 0}}, segment);
    // Collinear points enclose nothing and have no orientation either way.
    ExpectPolygon("collinear", {{0, 0}, {1, 1}, {3, 3}}, {{{2, 2}, 1}, {{1, 2}, 0}});
    ExpectPolygon("collinear reversed", {{3, 3}, {1, 1}, {0, 0}}, {{{2, 2}, 1}, {{1, 2}, 0}});
}

TEST(TqGeometryToolPolygon, ToleranceAndFarPolygons) {
    // The point is 0.05 from the bottom edge: far outside under the default tolerance, but border
    // under 0.1. The same distance on the inner side also gives 1 and not 2, so the border answer
    // takes precedence over the inside one.
    EXPECT_EQ(TqGeometryTool::JudgePointInPolygon(kSquare, TqGePnt2d(2, -0.05)), 0);
    EXPECT_EQ(TqGeometryTool::JudgePointInPolygon(kSquare, TqGePnt2d(2, -0.05), 0.1), 1);
    EXPECT_EQ(TqGeometryTool::JudgePointInPolygon(kSquare, TqGePnt2d(2, 0.05), 0.1), 1);
    // A zero tolerance still accepts a point exactly on an edge, and a negative one must not
    // disturb a point well inside. A NaN coordinate answers outside.
    EXPECT_EQ(TqGeometryTool::JudgePointInPolygon(kSquare, TqGePnt2d(2, 0), 0.0), 1);
    EXPECT_EQ(TqGeometryTool::JudgePointInPolygon(kSquare, TqGePnt2d(2, 2), -1.0), 2);
    EXPECT_EQ(TqGeometryTool::JudgePointInPolygon(kSquare, TqGePnt2d(kNaN, 2)), 0);

    // Far from the origin the area must still carry the orientation.
    const double o = 1e9 + 0.3;
    const TqArrayOfGePnt2d farCw = {{o, o}, {o, o + 1}, {o + 1, o + 1}, {o + 1, o}};
    ExpectPolygon("far cw square", farCw,
                  {{{o + 0.5, o + 0.5}, -2}, {{o + 0.5, o}, -1}, {{o + 2, o}, 0}});

    // A sampled circle: many short edges and points near, not on, them.
    TqArrayOfGePnt2d circle;
    // The 1000 edges are about 0.0063 long and stray less than 5e-6 from the true circle, so
    // points 0.01 off the radius are clearly inside or outside. The sample for i = 0 is (1, 0)
    // itself, hence border.
    for (int i = 0; i < 1000; ++i) {
        const double t = TqGe::kTwoPi * i / 1000;
        circle.Add(TqGePnt2d(std::cos(t), std::sin(t)));
    }
    ExpectPolygon("sampled circle", circle,
                  {{{0.99, 0}, 2}, {{-0.5, -0.5}, 2}, {{1.01, 0}, 0}, {{0, -1.2}, 0}, {{1, 0}, 1}});
}

// Many points against one polygon answer as each point alone would, the
// points level with vertices, on edges and just off them included.
TEST(TqGeometryToolPolygon, ManyPointsAnswerAsEachAlone) {
    TqArrayOfGePnt2d star;  // concave, with horizontal and vertical edges
    // The radius alternates between 10 and 4. Rounding to whole numbers puts the vertices on the
    // grid scanned below, so many of the scanned points are level with a vertex.
    for (int i = 0; i < 40; ++i) {
        const double t = TqGe::kTwoPi * i / 40;
        const double r = i % 2 == 0 ? 10.0 : 4.0;
        star.Add(TqGePnt2d(std::round(r * std::cos(t)), std::round(r * std::sin(t))));
    }
    TqArrayOfGePnt2d slit = {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 2}, {2, 4}, {0, 4}};
    for (int i = 0; i < 20; ++i) {
        // For i = 0 this repeats the last vertex (0, 4), and the run then goes down in steps of
        // 0.2 to (0, 0.2), just short of the first vertex.
        slit.Add(TqGePnt2d(0, 4 - i * 0.2));  // a run of points along one edge
    }
    // Seventeen collinear points enclose nothing, so a point can only count here by lying near the
    // line.
    const TqArrayOfGePnt2d flat = {{0, 0},  {1, 0},  {2, 0},  {3, 0},  {4, 0},  {5, 0},
                                   {6, 0},  {7, 0},  {8, 0},  {9, 0},  {10, 0}, {11, 0},
                                   {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}};
    for (const auto& [name, polygon] :
         {std::pair{"star", star}, std::pair{"slit", slit}, std::pair{"flat", flat}}) {
        for (const double tolerance : {0.0, 1e-7, 0.3}) {
            for (double y = -11.0; y <= 11.0; y += 0.5) {
                for (double x = -11.0; x <= 17.0; x += 1.0) {
                    // The offsets pair with the tolerances. On a horizontal edge, 1e-8 is off for
                    // tolerance 0 but on for 1e-7, and -0.29 counts as on only for 0.3.
                    for (const double dy : {0.0, 1e-8, -0.29}) {
                        const TqGePnt2d point(x, y + dy);
                        // Border counts as in, and the sign is ignored, so the orientation of the
                        // polygon plays no part.
                        const bool alone =
                            TqGeometryTool::JudgePointInPolygon(polygon, point, tolerance) != 0;
                        // The loops make 35,235 combinations, so the first mismatch ends the test
                        // instead of flooding the output.
                        ASSERT_EQ(TqGeometryTool::ArePointsInPolygon(polygon, {point}, tolerance),
                                  alone)
                            << name << " " << x << " " << y + dy << " tolerance " << tolerance;
                    }
                }
            }
        }
    }
    // All inside but one.
    TqArrayOfGePnt2d points = {{0, 0}, {1, 1}, {-2, 1}, {3, -3}};
    EXPECT_TRUE(TqGeometryTool::ArePointsInPolygon(star, points));
    points.Add(TqGePnt2d(9, 9));
    EXPECT_FALSE(TqGeometryTool::ArePointsInPolygon(star, points));
    // One NaN point is enough for false, while an empty list has no point that fails and gives
    // true.
    EXPECT_FALSE(TqGeometryTool::ArePointsInPolygon(star, {TqGePnt2d(kNaN, 0)}));
    EXPECT_TRUE(TqGeometryTool::ArePointsInPolygon(star, TqArrayOfGePnt2d()));
}

TEST(TqGeometryToolDoubleToInt, RoundsHalfAwayAndFlagsOverflow) {
    struct Case {
        double value;
        int expected;
        bool overflow;
    };
    // A double holds both limits exactly, so adding 0.4 or 0.5 to them tests the true edge of the
    // range.
    const double intMax = INT_MAX;
    const double intMin = INT_MIN;
    // The limit applies to the rounded value: INT_MAX + 0.4 rounds back to INT_MAX, while INT_MAX
    // + 0.5 rounds away from zero to 2147483648 and overflows. 0.49999999999999994 is the largest
    // double below 0.5; adding 0.5 and taking the floor would wrongly give 1, because the sum
    // itself rounds to 1.
    const std::vector<Case> cases = {
        {0.5, 1, false},
        {-0.5, -1, false},
        {2.5, 3, false},
        {-2.5, -3, false},
        {1.4999999999999998, 1, false},
        {0.49999999999999994, 0, false},
        {-0.0, 0, false},
        {7.0, 7, false},
        {-7.6, -8, false},
        {intMax, INT_MAX, false},
        {intMax + 0.4, INT_MAX, false},
        {intMax + 0.5, 0, true},
        {intMin, INT_MIN, false},
        {intMin - 0.4, INT_MIN, false},
        {intMin - 0.5, 0, true},
        {1e300, 0, true},
        {-1e300, 0, true},
        {kNaN, 0, true},
        {kInf, 0, true},
        {-kInf, 0, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so the call has to write it in both
        // outcomes, not only on overflow.
        bool overflow = !c.overflow;
        EXPECT_EQ(TqGeometryTool::DoubleToInt(c.value, &overflow), c.expected) << c.value;
        EXPECT_EQ(overflow, c.overflow) << c.value;
        // The flag pointer may be left out, and the value must not depend on it.
        EXPECT_EQ(TqGeometryTool::DoubleToInt(c.value), c.expected) << c.value;
    }
}

// The expected code is 0 for no contact, 1 for a single point and 2 for a shared stretch. For a
// stretch, point is its first point when walking from a1 to a2, so reversing a moves it to the
// other end. With 0 the point is not looked at.
struct SegmentCase {
    std::string name;
    TqGePnt2d a1, a2, b1, b2;
    int expected;
    TqGePnt2d point;
};

TEST(TqGeometryToolSegments, IntersectionTable) {
    const std::vector<SegmentCase> cases = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}},
        {"touching at ends", {0, 0}, {1, 0}, {1, 0}, {1, 1}, 1, {1, 0}},
        {"ends within the tolerance", {0, 0}, {1, 0}, {1 + 5e-8, 0}, {2, 1}, 1, {1, 0}},
        {"ends beyond the tolerance", {0, 0}, {1, 0}, {1 + 2e-7, 0}, {2, 1}, 0, {}},
        {"T-junction on a", {0, 0}, {2, 0}, {1, 0}, {1, 1}, 1, {1, 0}},
        {"T-junction on b", {1, 0}, {1, 1}, {0, 0}, {2, 0}, 1, {1, 0}},
        {"lines cross beyond both", {0, 0}, {1, 1}, {3, 0}, {2, 1}, 0, {}},
        {"lines cross beyond one", {0, 0}, {1, 0}, {2, -1}, {2, 1}, 0, {}},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, 0, {}},
        {"parallel within the tolerance", {0, 0}, {2, 0}, {1, 5e-8}, {3, 5e-8}, 2, {1, 5e-8}},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 2, {1, 0}},
        {"collinear overlap, b reversed", {0, 0}, {2, 0}, {3, 0}, {1, 0}, 2, {1, 0}},
        {"collinear overlap, a reversed", {2, 0}, {0, 0}, {1, 0}, {3, 0}, 2, {2, 0}},
        {"overlap from within the tolerance of a1", {0, 0}, {2, 0}, {5e-8, 0}, {3, 0}, 2, {0, 0}},
        {"a within b", {1, 0}, {2, 0}, {0, 0}, {3, 0}, 2, {1, 0}},
        {"b within a", {0, 0}, {3, 0}, {2, 0}, {1, 0}, 2, {1, 0}},
        {"identical", {0, 0}, {1, 1}, {0, 0}, {1, 1}, 2, {0, 0}},
        {"diagonal overlap", {0, 0}, {2, 2}, {1, 1}, {3, 3}, 2, {1, 1}},
        {"collinear end to end", {0, 0}, {1, 0}, {1, 0}, {2, 0}, 1, {1, 0}},
        {"collinear end to end, b reversed", {0, 0}, {1, 0}, {2, 0}, {1, 0}, 1, {1, 0}},
        {"collinear end to end at a1", {1, 0}, {2, 0}, {0, 0}, {1, 0}, 1, {1, 0}},
        {"collinear disjoint", {0, 0}, {1, 0}, {2, 0}, {3, 0}, 0, {}},
        {"point a on b", {1, 0}, {1, 0}, {0, 0}, {2, 0}, 1, {1, 0}},
        {"point a off b", {1, 1}, {1, 1}, {0, 0}, {2, 0}, 0, {}},
        {"point b at a's end", {0, 0}, {2, 0}, {2, 0}, {2, 0}, 1, {2, 0}},
        {"two equal points", {1, 1}, {1, 1}, {1, 1}, {1, 1}, 1, {1, 1}},
        {"two distinct points", {1, 1}, {1, 1}, {2, 1}, {2, 1}, 0, {}},
        // b leaves a's end at a shallow angle: the lines cross well inside a,
        // outside b, yet a's end lies within the tolerance of b.
        {"shallow touch at an end", {0, 0}, {10, 0}, {10, 5e-8}, {20, 1e-6}, 1, {10, 0}},
        // b's ends lie on a within 5e-8, but b's own line misses a1 by 0.025.
        {"short segment along a long one",
         {0, 0},
         {1e6, 1},
         {5e5, 0.5},
         {5e5 + 1, 0.5 + 1.05e-6},
         2,
         {5e5, 0.5}},
        {"NaN", {kNaN, 0}, {1, 0}, {0, -1}, {0, 1}, 0, {}},
    };
    for (const SegmentCase& c : cases) {
        // An unlikely start value shows up in the comparison if a nonzero answer comes back
        // without a point.
        TqGePnt2d out(-99, -99);
        ASSERT_EQ(TqGeometryTool::GetIntersectionPointOnLineLine(c.a1, c.a2, c.b1, c.b2, out),
                  c.expected)
            << c.name;
        if (c.expected != 0) {
            // 1e-9 is tighter than the tolerance of the intersection, so it also pins down whose
            // end is returned: for ends 5e-8 apart, a's end (1, 0) passes and b's does not.
            EXPECT_NEAR(out.X(), c.point.X(), 1e-9) << c.name;
            EXPECT_NEAR(out.Y(), c.point.Y(), 1e-9) << c.name;
        }
        // Only the code is compared here. The first point of an overlap depends on which segment
        // is walked: in the row with a reversed it is (2, 0) along a but (1, 0) along b.
        TqGePnt2d swappedOut;
        EXPECT_EQ(
            TqGeometryTool::GetIntersectionPointOnLineLine(c.b1, c.b2, c.a1, c.a2, swappedOut),
            c.expected)
            << c.name << " (swapped)";
    }
}

TEST(TqGeometryToolSegments, SharedVertexIsReportedExactly) {
    // Callers compare the answer with a polygon vertex within 1e-7, and some
    // exactly: a touching end must come back as that very point.
    const TqGePnt2d p0(0.1, 0.7);
    const TqGePnt2d p1(3.3, 1.9);
    const TqGePnt2d p2(-2.7, 5.1);
    TqGePnt2d out;
    ASSERT_EQ(TqGeometryTool::GetIntersectionPointOnLineLine(p0, p1, p2, p0, out), 1);
    EXPECT_EQ(out, p0);
    // Here b ends in the middle of a, so the exact answer has to be b's end, not a point
    // recomputed on a.
    ASSERT_EQ(TqGeometryTool::GetIntersectionPointOnLineLine(p1, p2, p0, p1.CenterPoint(p2), out),
              1);
    EXPECT_EQ(out, p1.CenterPoint(p2));
}

TEST(TqGeometryToolChain, NearestSegment) {
    // Four points make three segments, and segment i runs from point i to point i + 1. No segment
    // joins the last point to the first.
    const TqArrayOfGePnt2d chain = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        TqGePnt2d point;
        int expected;
    };
    const std::vector<Case> cases = {
        {{1, -1}, 0},   {{3, 1}, 1},     {{1, 3}, 2},
        {{-1, 1.5}, 2}, {{2, 0}, 0},  // the shared vertex: the lower index
        {{3, -1}, 0},                 // equally far from both segments at (2, 0)
        {{1, 1}, 0},                  // equally far from all three
        {{2, 2}, 1},    {{kNaN, 0}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TqGeometryTool::GetNearestSegment(chain, c.point), c.expected)
            << "(" << c.point.X() << ", " << c.point.Y() << ")";
    }
    const TqArrayOfGePnt2d closed = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    // Repeating the first point adds the left side as segment 3, which is 1 away from (-1, 1).
    EXPECT_EQ(TqGeometryTool::GetNearestSegment(closed, TqGePnt2d(-1, 1)), 3);
    // A segment of length zero still counts as a candidate and keeps its index: here it ties with
    // segment 1 at distance 1 and wins as the lower one. A single point forms no segment, so the
    // answer is -1 even for a query on that point.
    EXPECT_EQ(TqGeometryTool::GetNearestSegment({{0, 0}, {0, 0}, {1, 0}}, TqGePnt2d(0, 1)), 0);
    EXPECT_EQ(TqGeometryTool::GetNearestSegment({{5, 5}, {5, 5}}, TqGePnt2d(0, 1)), 0);
    EXPECT_EQ(TqGeometryTool::GetNearestSegment({{5, 5}}, TqGePnt2d(5, 5)), -1);
    EXPECT_EQ(TqGeometryTool::GetNearestSegment(TqArrayOfGePnt2d(), TqGePnt2d()), -1);
}

TEST(TqGeometryToolChain, NearestSegmentTieAtAwkwardVertices) {
    // A point beyond the shared vertex is equally near both segments only if
    // both report that vertex itself; a foot computed as p0 + (p1 - p0) * 1
    // can miss it by an ulp and hand the tie to the wrong segment.
    for (int i = 1; i <= 60; ++i) {
        const TqGePnt2d p0(0.1 * i, 0.7 / i);
        const TqGePnt2d p1(3.3 + 0.37 * i, 1.9 - 0.11 * i);
        const TqGePnt2d p2(p1.X() - 6.0, p1.Y() + 3.2);
        // Beyond p1 along the first segment and before p1 along the second.
        const TqGeVec2d outward = (p1 - p0) - (p2 - p1) * 0.1;
        const TqGePnt2d q = p1 + outward * 0.01;
        ASSERT_EQ(TqGeometryTool::GetNearestSegment({p0, p1, p2}, q), 0) << i;
    }
}

TEST(TqGeometryToolChain, PointArrayLength) {
    EXPECT_EQ(TqGeometryTool::GetPointArrayLength(TqArrayOfGePnt2d()), 0.0);
    EXPECT_EQ(TqGeometryTool::GetPointArrayLength({{3, 4}}), 0.0);
    // The edges measure 5 and 4. A closing edge would add 3 and give 12.
    EXPECT_DOUBLE_EQ(TqGeometryTool::GetPointArrayLength({{0, 0}, {3, 4}, {3, 0}}), 9.0);
    // Open chain: no closing edge, and repeated points add nothing.
    EXPECT_DOUBLE_EQ(TqGeometryTool::GetPointArrayLength({{0, 0}, {0, 0}, {3, 4}, {3, 4}, {3, 0}}),
                     9.0);
}

TEST(TqGeometryToolChain, AngleFromXAxis) {
    const TqGePnt2d c(5, -3);
    struct Case {
        double dx, dy, degrees;
    };
    // Angles run counter-clockwise in degrees from 0 up to, but not including, 360. Coinciding
    // points have no direction and answer 0.
    const std::vector<Case> cases = {
        {1, 0, 0},    {0, 2, 90},    {-3, 0, 180}, {0, -1, 270}, {1, 1, 45},
        {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_DOUBLE_EQ(
            TqGeometryTool::GetAngleFromXAxis(c, TqGePnt2d(c.X() + k.dx, c.Y() + k.dy)), k.degrees)
            << k.dx << ", " << k.dy;
    }
    // Just below the +x axis the angle must not come back as 360.
    const double below = TqGeometryTool::GetAngleFromXAxis(TqGePnt2d(), TqGePnt2d(1, -1e-300));
    EXPECT_GE(below, 0.0);
    EXPECT_LT(below, 360.0);
    // For a y of -0.0, std::atan2 gives -π and not π, and both have to end up as exactly 180.
    EXPECT_EQ(TqGeometryTool::GetAngleFromXAxis(TqGePnt2d(), TqGePnt2d(-1, -0.0)), 180.0);
    EXPECT_EQ(TqGeometryTool::GetAngleFromXAxis(TqGePnt2d(), TqGePnt2d(kNaN, 1)), 0.0);
}

}  // namespace
