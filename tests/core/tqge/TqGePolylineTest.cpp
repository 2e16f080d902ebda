/*
 * Checks the polyline as a curve whose parameter is the distance travelled along its vertices. The
 * tests go from evaluation on a small chain, through the cleaning of duplicate vertices and chains
 * too short to use, to equality and boxes, and end with a large chain. Most of them rest on two
 * results of building the object: the cleaned vertex list and the running length stored for each
 * vertex. Coordinates are chosen so that lengths are whole numbers and many results can be
 * compared exactly.
 */
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "tests/support/PointChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testsupport::ExpectPoint;

// Compares each component with an absolute tolerance, which suits the derivatives here because
// they have length 1.
void ExpectVector(const TqGeVec2d& actual, double x, double y, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.X(), x, tolerance);
    EXPECT_NEAR(actual.Y(), y, tolerance);
}

// Three sides of a 3 x 4 rectangle, then a diagonal back: segment lengths 3, 4, 3, 5.
TqArrayOfGePnt2d OpenChain() {
    // The last vertex repeats the second one, not the first, so the chain touches itself and is
    // still open. The diagonal from (0, 4) to (3, 0) has direction (0.6, -0.8).
    return {{0.0, 0.0}, {3.0, 0.0}, {3.0, 4.0}, {0.0, 4.0}, {3.0, 0.0}};
}

}  // namespace

TEST(TqGePolyline, ParameterIsTheLengthAlongTheChain) {
    const TqGePolyline2d polyline(OpenChain());
    ASSERT_TRUE(polyline.IsDone());
    EXPECT_EQ(polyline.GetEntityType(), kTqGePolyline);
    // These are running sums of 3, 4, 3 and 5. Whole numbers of this size are exact in a double,
    // so the vectors can be compared without a tolerance.
    EXPECT_EQ(polyline.GetVertexParameters(), (std::vector<double>{0.0, 3.0, 7.0, 10.0, 15.0}));
    EXPECT_DOUBLE_EQ(polyline.FirstParameter(), 0.0);
    EXPECT_DOUBLE_EQ(polyline.LastParameter(), 15.0);
    EXPECT_FALSE(polyline.IsClosed());

    // At a vertex the derivative is the one of the segment starting there; at
    // the last vertex and beyond it, the last segment's. Beyond the ends the
    // end segments continue.
    const struct {
        // For 12.5 the last vertex parameter not above it is 10, so the point lies 2.5 into the
        // diagonal: (0 + 2.5 * 0.6, 4 - 2.5 * 0.8) = (1.5, 2). For 20 the same segment is carried
        // on to 10, giving (6, -4).
        double u;
        TqGePnt2d point;
        TqGeVec2d d1;
    } cases[] = {
        {-2.0, {-2.0, 0.0}, {1.0, 0.0}},  {0.0, {0.0, 0.0}, {1.0, 0.0}},
        {1.5, {1.5, 0.0}, {1.0, 0.0}},    {3.0, {3.0, 0.0}, {0.0, 1.0}},
        {6.0, {3.0, 3.0}, {0.0, 1.0}},    {7.0, {3.0, 4.0}, {-1.0, 0.0}},
        {12.5, {1.5, 2.0}, {0.6, -0.8}},  {15.0, {3.0, 0.0}, {0.6, -0.8}},
        {20.0, {6.0, -4.0}, {0.6, -0.8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u);
        ExpectPoint(polyline.Value(c.u), c.point.X(), c.point.Y());
        ExpectVector(polyline.D1(c.u), c.d1.X(), c.d1.Y());
    }
    // Vertex parameters give the vertices themselves, not a rounded neighbour.
    for (int i = 0; i < polyline.GetPoints().Length(); ++i) {
        EXPECT_EQ(polyline.Value(polyline.GetVertexParameters()[static_cast<size_t>(i)]),
                  polyline.GetPoints()[i]);
    }
    EXPECT_EQ(polyline.StartPoint(), TqGePnt2d(0.0, 0.0));
    EXPECT_EQ(polyline.EndPoint(), TqGePnt2d(3.0, 0.0));
}

TEST(TqGePolyline, MergesConsecutiveDuplicatesAndKeepsTheClosingVertex) {
    // Merging keeps the earlier point of a near pair. That drops the second, fourth and last
    // entries and leaves (0, 0), (2, 0), (2, 2), (0, 2) and (0, 0.5e-7).
    const TqGePolyline2d polyline(TqArrayOfGePnt2d{{0.0, 0.0},
                                                   {0.5e-7, 0.0},
                                                   {2.0, 0.0},
                                                   {2.0, 0.0},
                                                   {2.0, 2.0},
                                                   {0.0, 2.0},
                                                   {0.0, 0.5e-7},
                                                   {0.0, 0.0}});
    ASSERT_TRUE(polyline.IsDone());
    // The last two points are within the tolerance of each other: the second
    // is merged, and the surviving one closes the chain within the tolerance.
    EXPECT_EQ(polyline.GetPoints().Length(), 5);
    EXPECT_EQ(polyline.GetPoints()[1], TqGePnt2d(2.0, 0.0));
    // The last side stops 0.5e-7 short of the origin, so the total is just under 8.
    EXPECT_NEAR(polyline.LastParameter(), 8.0, 1e-7);
    EXPECT_TRUE(polyline.IsClosed());

    TqGePolyline2d square;
    // The closing vertex is equal to the first but not next to it, so merging leaves it alone.
    // Without it the fourth side would be lost and the length would be 3.
    square.SetPoints({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}});
    EXPECT_EQ(square.GetPoints().Length(), 5);
    EXPECT_DOUBLE_EQ(square.LastParameter(), 4.0);
    EXPECT_TRUE(square.IsClosed());
    // At the end of a closed chain the derivative belongs to the side that arrives there, not to
    // the first side that leaves the same point.
    ExpectVector(square.D1(4.0), 0.0, -1.0);
}

TEST(TqGePolyline, FewerThanTwoDistinctVerticesIsNotDone) {
    // No points, one point, two points closer than 1e-7, and three equal points: each leaves at
    // most one vertex and so no segment to evaluate.
    const TqArrayOfGePnt2d inputs[] = {
        {},
        {{1.0, 2.0}},
        {{1.0, 2.0}, {1.0, 2.0 + 0.9e-7}},
        {{1.0, 2.0}, {1.0, 2.0}, {1.0, 2.0}},
    };
    for (const TqArrayOfGePnt2d& points : inputs) {
        SCOPED_TRACE(points.Length());
        const TqGePolyline2d polyline(points);
        EXPECT_FALSE(polyline.IsDone());
        // An unusable polyline still answers every query, with a zero parameter, the origin, a
        // null vector and a void box, instead of throwing or indexing an empty list.
        EXPECT_DOUBLE_EQ(polyline.LastParameter(), 0.0);
        EXPECT_EQ(polyline.Value(0.5), TqGePnt2d());
        EXPECT_EQ(polyline.D1(0.5), TqGeVec2d());
        EXPECT_TRUE(polyline.GetBox().IsVoid());
    }

    // A not-done polyline becomes usable once it gets proper vertices.
    TqGePolyline2d polyline;
    EXPECT_FALSE(polyline.IsDone());
    // Setting points works out the state afresh, so the earlier failure does not stick.
    polyline.SetPoints({{1.0, 1.0}, {1.0, 3.0}});
    ASSERT_TRUE(polyline.IsDone());
    ExpectPoint(polyline.Value(1.0), 1.0, 2.0);
}

TEST(TqGePolyline, ComparesCopiesAndBoxes) {
    const TqGePolyline2d polyline(OpenChain());
    const std::unique_ptr<TqGeEntity2d> copy = polyline.Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEntityType(), kTqGePolyline);
    EXPECT_TRUE(copy->IsEqual(polyline));
    EXPECT_TRUE(polyline.IsEqual(*copy));

    TqArrayOfGePnt2d moved = OpenChain();
    // The vertex moves by 1e-4, which is more than the default tolerance and less than the 1e-3
    // given below.
    moved[2] = TqGePnt2d(3.0, 4.0 + 1e-4);
    const TqGePolyline2d near(moved);
    EXPECT_FALSE(polyline.IsEqual(near));
    EXPECT_TRUE(polyline.IsEqual(near, TqGeTol(1e-3, 1e-12)));

    TqArrayOfGePnt2d shorter = OpenChain();
    // Leaves four vertices. The tolerance of 10 is larger than any distance within this chain, so
    // only the different number of vertices can make the comparison fail.
    shorter.Remove(4);
    EXPECT_FALSE(polyline.IsEqual(TqGePolyline2d(shorter), TqGeTol(10.0, 1.0)));

    // A degree-1 spline through the same vertices is another kind of entity.
    const TqGeBSplineCurve2d spline(OpenChain(), {}, {0.0, 3.0, 7.0, 10.0, 15.0}, {2, 1, 1, 1, 2},
                                    1);
    // Makes sure the inequality below comes from the kind and not from a spline that failed to
    // build. Its multiplicities add up to 7, which is 5 points plus degree 1 plus 1, as a valid
    // knot vector requires.
    ASSERT_TRUE(spline.IsDone());
    EXPECT_FALSE(polyline.IsEqual(spline));

    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    ASSERT_TRUE(polyline.GetBox().Get(xmin, ymin, xmax, ymax));
    EXPECT_EQ(xmin, 0.0);
    EXPECT_EQ(ymin, 0.0);
    EXPECT_EQ(xmax, 3.0);
    EXPECT_EQ(ymax, 4.0);
}

// Makes about three evaluations for each of nearly 100,000 segments. A linear search would pass
// some 50,000 segments on average for each one, and the test would become very slow.
TEST(TqGePolyline, HundredThousandVerticesEvaluateByBinarySearch) {
    // A staircase of unit steps, so every vertex parameter is an integer.
    constexpr int kCount = 100000;
    TqArrayOfGePnt2d points;
    points.Reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Integer division makes x and y grow in turn: (0, 0), (1, 0), (1, 1), (2, 1) and so on.
        points.Add(TqGePnt2d(static_cast<double>((i + 1) / 2), static_cast<double>(i / 2)));
    }
    const TqGePolyline2d polyline(points);
    ASSERT_TRUE(polyline.IsDone());
    ASSERT_DOUBLE_EQ(polyline.LastParameter(), kCount - 1);

    // Stops one short of the count because each round reads vertex i + 1. The checks inside are
    // assertions, so a fault ends the test at the first bad index instead of printing thousands of
    // failures.
    for (int i = 0; i + 1 < kCount; ++i) {
        const TqGePnt2d& a = points[i];
        const TqGePnt2d& b = points[i + 1];
        ASSERT_EQ(polyline.Value(i), a) << i;
        const TqGePnt2d mid = polyline.Value(i + 0.25);
        ASSERT_NEAR(mid.X(), a.X() + 0.25 * (b.X() - a.X()), 1e-9) << i;
        ASSERT_NEAR(mid.Y(), a.Y() + 0.25 * (b.Y() - a.Y()), 1e-9) << i;
        // Taken at the middle of the segment, well away from the vertices where the derivative
        // changes. With unit steps it equals the difference of the two vertices.
        ASSERT_EQ(polyline.D1(i + 0.5), TqGeVec2d(b.X() - a.X(), b.Y() - a.Y())) << i;
    }
    EXPECT_EQ(polyline.EndPoint(), points.Last());
}
