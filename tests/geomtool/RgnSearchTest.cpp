/*
 * Checks the RgnSearch geometry queries on small 2D curves whose answers can be worked out by
 * hand: parameter lookup, intersection, side of a point, closedness and curve kind. The helpers in
 * the unnamed namespace build the curves as Open CASCADE handles, and Intersect gathers all
 * outputs of one intersection call into a value the tests read. The curves have simple
 * parametrisations, so expected parameters follow from distances, angles or corner positions. The
 * tests share no state and can run in any order.
 */
#include "core/tqge/TqGe.h"
#include "geomtool/RgnSearch.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Elips2d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using TqGe::kPi;

// gp_Dir2d normalises the vector, so a parameter on the segment is the distance from (x1, y1) and
// trimming to [0, length] ends at (x2, y2). From (1, -1) to (1, 3) the range is [0, 4], and (1, 0)
// has parameter 1. The two points must differ, because a zero vector has no direction.
Handle(Geom2d_TrimmedCurve) Segment(double x1, double y1, double x2, double y2) {
    const gp_Pnt2d a(x1, y1);
    const gp_Pnt2d b(x2, y2);
    const double length = a.Distance(b);
    Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, b)));
    return new Geom2d_TrimmedCurve(line, 0.0, length);
}

// A line through (x, y) along (dx, dy), trimmed to [first, last].
Handle(Geom2d_TrimmedCurve)
    LinePiece(double x, double y, double dx, double dy, double first, double last) {
    // The direction is normalised, so first and last are distances from (x, y) however long (dx,
    // dy) is. Passing RgnSearch::kInfinite, negated or not, for one or both of them makes a ray or
    // an unbounded line.
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(x, y), gp_Dir2d(dx, dy));
    return new Geom2d_TrimmedCurve(line, first, last);
}

// The x axis of the circle is fixed to (1, 0), so a parameter is the counter-clockwise angle in
// radians from there. The tests rely on this both for expected parameters and for the inside being
// on the left.
Handle(Geom2d_Circle) Circle(double x, double y, double r) {
    return new Geom2d_Circle(gp_Circ2d(gp_Ax22d(gp_Pnt2d(x, y), gp_Dir2d(1, 0)), r));
}

// The angles are in radians and the arc runs counter-clockwise from a1 to a2: (0, 0, 1, 0, kPi /
// 2) goes from (1, 0) to (0, 1). Parameters stay those of the full circle and do not restart at 0.
Handle(Geom2d_TrimmedCurve) Arc(double x, double y, double r, double a1, double a2) {
    return new Geom2d_TrimmedCurve(Circle(x, y, r), a1, a2);
}

// Builds a degree-1 spline through the corners, with knots 0, 1, 2 and so on, so the corner at
// position k, counted from zero, has parameter k and each span is linear in between. Needs at
// least two corners.
Handle(Geom2d_BSplineCurve) Polyline(std::initializer_list<gp_Pnt2d> corners) {
    const int n = static_cast<int>(corners.size());
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal knots(1, n);
    TColStd_Array1OfInteger mults(1, n);
    int i = 1;
    for (const gp_Pnt2d& p : corners) {
        poles(i) = p;
        knots(i) = i - 1;
        // For n poles of degree 1 the multiplicities must add up to n + 2. Two at each end also
        // makes the curve start and end exactly on the outer corners.
        mults(i) = (i == 1 || i == n) ? 2 : 1;
        ++i;
    }
    return new Geom2d_BSplineCurve(poles, knots, mults, 1);
}

// The results of one intersection call. Entry k of the three sequences describes the same point,
// parameters1 being on the first curve given and parameters2 on the second. Open CASCADE sequences
// count from 1.
struct Intersection {
    int found = 0;
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal parameters1;
    TColStd_SequenceOfReal parameters2;
};

// The tolerance is derived from the same pair of curves, so these tests exercise
// GetIntersectionTolerance together with IntersectCurves.
Intersection Intersect(const Handle(Geom2d_Curve) & c1, const Handle(Geom2d_Curve) & c2) {
    Intersection r;
    r.found = RgnSearch::IntersectCurves(c1, c2, r.points, &r.parameters1, &r.parameters2,
                                         RgnSearch::GetIntersectionTolerance(c1, c2));
    return r;
}

}  // namespace

// The arc is asked at both its ends, which count as on the curve. Starting u at -1, a value no
// case expects, shows that the first call writes it.
TEST(RgnSearchParameter, FindsParametersOnEveryShape) {
    double u = -1.0;
    EXPECT_EQ(RgnSearch::GetCurveParameter(Segment(0, 0, 4, 0), gp_Pnt2d(3, 0), u), 1);
    EXPECT_NEAR(u, 3.0, 1e-9);
    EXPECT_EQ(RgnSearch::GetCurveParameter(Arc(0, 0, 1, 0, kPi / 2), gp_Pnt2d(0, 1), u), 1);
    EXPECT_NEAR(u, kPi / 2, 1e-9);
    EXPECT_EQ(RgnSearch::GetCurveParameter(Arc(0, 0, 1, 0, kPi / 2), gp_Pnt2d(1, 0), u), 1);
    EXPECT_NEAR(u, 0.0, 1e-9);

    // A degree-1 spline: a corner and points inside each span.
    const Handle(Geom2d_BSplineCurve) poly =
        Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2), gp_Pnt2d(0, 2)});
    // Expected values are the span's first knot plus the fraction of the span covered. (2, 1.5) is
    // 1.5 of 2 up the second span, giving 1.75; the third span runs from x = 2 back to 0, so x =
    // 0.5 gives 2 + 1.5 / 2 = 2.75.
    for (const auto& [point, expected] :
         std::vector<std::pair<gp_Pnt2d, double>>{{gp_Pnt2d(1, 0), 0.5},
                                                  {gp_Pnt2d(2, 0), 1.0},
                                                  {gp_Pnt2d(2, 1.5), 1.75},
                                                  {gp_Pnt2d(0.5, 2), 2.75}}) {
        EXPECT_EQ(RgnSearch::GetCurveParameter(poly, point, u), 1) << point.X() << "," << point.Y();
        EXPECT_NEAR(u, expected, 1e-7);
    }
}

TEST(RgnSearchParameter, DegreeOneSplineFindsWhatTheWholeCurveSearchMisses) {
    // Open CASCADE's search over this whole polyline misses points just
    // before its first corner; one span at a time finds them.
    const Handle(Geom2d_BSplineCurve) poly =
        Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2), gp_Pnt2d(0, 2), gp_Pnt2d(0, 1)});
    // The points come from evaluating the curve, so they lie on it and t itself is the expected
    // answer: t = 0.96 is (1.92, 0), just short of the corner (2, 0).
    for (const double t : {0.96, 0.97, 0.98, 0.99}) {
        double u = -1.0;
        EXPECT_EQ(RgnSearch::GetCurveParameter(poly, poly->Value(t), u), 1) << t;
        EXPECT_NEAR(u, t, 1e-7);
    }
}

// A failed lookup also sets u to 0.0, which is why u is given 5.0 before each call. As 0.0 is also
// the valid parameter of a segment's start, callers must go by the return value.
TEST(RgnSearchParameter, OffTheCurveOrNullAnswersZero) {
    double u = 5.0;
    EXPECT_EQ(RgnSearch::GetCurveParameter(Segment(0, 0, 4, 0), gp_Pnt2d(2, 1), u), 0);
    EXPECT_EQ(u, 0.0);
    u = 5.0;
    EXPECT_EQ(RgnSearch::GetCurveParameter(Handle(Geom2d_Curve)(), gp_Pnt2d(0, 0), u), 0);
    EXPECT_EQ(u, 0.0);
}

// The crossing (1, 0) is one unit from the start of each segment, since the second starts at (1,
// -1). The return value and the number of points must agree.
TEST(RgnSearchIntersect, CrossingSegmentsGiveOnePointWithParameters) {
    const Intersection r = Intersect(Segment(0, 0, 4, 0), Segment(1, -1, 1, 3));
    ASSERT_EQ(r.found, 1);
    ASSERT_EQ(r.points.Length(), 1);
    EXPECT_NEAR(r.points(1).Distance(gp_Pnt2d(1, 0)), 0.0, 1e-9);
    EXPECT_NEAR(r.parameters1(1), 1.0, 1e-9);
    EXPECT_NEAR(r.parameters2(1), 1.0, 1e-9);
}

// Both argument orders are tried, because the single touching point must not depend on which curve
// ends there, nor appear twice.
TEST(RgnSearchIntersect, SegmentEndTouchingAnotherMiddleIsReportedOnce) {
    for (const bool touchingFirst : {false, true}) {
        const Handle(Geom2d_Curve) a = Segment(0, 0, 4, 0);
        const Handle(Geom2d_Curve) b = Segment(2, 0, 2, 3);
        const Intersection r = touchingFirst ? Intersect(b, a) : Intersect(a, b);
        ASSERT_EQ(r.points.Length(), 1) << touchingFirst;
        EXPECT_NEAR(r.points(1).Distance(gp_Pnt2d(2, 0)), 0.0, 1e-9);
    }
}

// Both segments lie on one line and have only (1, 0) in common, at the end of the first (parameter
// 1) and the start of the second (parameter 0). A search on the underlying lines alone would find
// no single crossing.
TEST(RgnSearchIntersect, CollinearSegmentsSharingAnEndGiveToleranceZeroAndOnePoint) {
    const Handle(Geom2d_Curve) a = Segment(0, 0, 1, 0);
    const Handle(Geom2d_Curve) b = Segment(1, 0, 3, 0);
    EXPECT_EQ(RgnSearch::GetIntersectionTolerance(a, b), 0.0);
    const Intersection r = Intersect(a, b);
    ASSERT_EQ(r.points.Length(), 1);
    EXPECT_NEAR(r.points(1).Distance(gp_Pnt2d(1, 0)), 0.0, 1e-9);
    EXPECT_NEAR(r.parameters1(1), 1.0, 1e-9);
    EXPECT_NEAR(r.parameters2(1), 0.0, 1e-9);
}

// The arcs share a whole basis circle but only the point (0, 1). Both parameters are kPi / 2,
// since each is an angle on that circle and not a distance from its arc's start.
TEST(RgnSearchIntersect, ArcsOfOneCircleMeetingEndToEndGiveTheSharedEndOnce) {
    const Intersection r = Intersect(Arc(0, 0, 1, 0, kPi / 2), Arc(0, 0, 1, kPi / 2, kPi));
    ASSERT_EQ(r.points.Length(), 1);
    EXPECT_NEAR(r.points(1).Distance(gp_Pnt2d(0, 1)), 0.0, 1e-9);
    EXPECT_NEAR(r.parameters1(1), kPi / 2, 1e-9);
    EXPECT_NEAR(r.parameters2(1), kPi / 2, 1e-9);
}

// The order of the hits is not part of the contract checked here, so the full circle's two points
// are looked up with ContainsPoint.
TEST(RgnSearchIntersect, LineThroughCircleAndArcKeepsOnlyPointsOnTheArc) {
    const Handle(Geom2d_Curve) line = new Geom2d_Line(gp_Pnt2d(-5, 0), gp_Dir2d(1, 0));
    Intersection r = Intersect(line, Circle(0, 0, 2));
    ASSERT_EQ(r.points.Length(), 2);
    EXPECT_EQ(RgnSearch::ContainsPoint(gp_Pnt2d(2, 0), r.points), 1);
    EXPECT_EQ(RgnSearch::ContainsPoint(gp_Pnt2d(-2, 0), r.points), 1);

    // The upper half arc meets the line at both its ends; the lower half of
    // another arc only once.
    r = Intersect(line, Arc(0, 0, 2, 0, kPi));
    EXPECT_EQ(r.points.Length(), 2);
    // This arc covers the left half, from (0, 2) through (-2, 0) to (0, -2), so (2, 0) must be
    // dropped. The arc is now the first curve: its parameter is kPi, and the line's is 3 because
    // it starts at x = -5.
    r = Intersect(Arc(0, 0, 2, kPi / 2, 3 * kPi / 2), line);
    ASSERT_EQ(r.points.Length(), 1);
    EXPECT_NEAR(r.points(1).Distance(gp_Pnt2d(-2, 0)), 0.0, 1e-9);
    EXPECT_NEAR(r.parameters1(1), kPi, 1e-9);
    EXPECT_NEAR(r.parameters2(1), 3.0, 1e-9);
}

// The outputs are filled beforehand to show that a call without hits empties them and does not
// append. Either parameter list may be left out by passing nullptr.
TEST(RgnSearchIntersect, DisjointOrNullCurvesAnswerZeroAndClearTheOutputs) {
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(9, 9));
    TColStd_SequenceOfReal p1;
    p1.Append(1.0);
    EXPECT_EQ(RgnSearch::IntersectCurves(Segment(0, 0, 1, 0), Segment(0, 1, 1, 1), points, &p1,
                                         nullptr, 0.0),
              0);
    EXPECT_TRUE(points.IsEmpty());
    EXPECT_TRUE(p1.IsEmpty());
    EXPECT_EQ(RgnSearch::IntersectCurves(Handle(Geom2d_Curve)(), Segment(0, 1, 1, 1), points,
                                         nullptr, nullptr, 1e-9),
              0);
}

// A ray and a line trimmed at both infinities count as one kind, so they give 0.0 together, while
// a finite segment with a ray gives 1e-9. An untrimmed Geom2d_Line paired with a segment gives
// 1e-9 as well.
TEST(RgnSearchTolerance, ZeroOnlyForLinePiecesOfOneKind) {
    const Handle(Geom2d_Curve) segment = Segment(0, 0, 1, 0);
    const Handle(Geom2d_Curve) ray = LinePiece(0, 1, 1, 0, 0.0, RgnSearch::kInfinite);
    const Handle(Geom2d_Curve) line =
        LinePiece(0, 2, 1, 0, -RgnSearch::kInfinite, RgnSearch::kInfinite);
    EXPECT_EQ(RgnSearch::GetIntersectionTolerance(segment, segment), 0.0);
    EXPECT_EQ(RgnSearch::GetIntersectionTolerance(ray, line), 0.0);
    EXPECT_EQ(RgnSearch::GetIntersectionTolerance(segment, ray), 1e-9);
    EXPECT_EQ(RgnSearch::GetIntersectionTolerance(segment, Arc(0, 0, 1, 0, 1)), 1e-9);
    EXPECT_EQ(RgnSearch::GetIntersectionTolerance(segment,
                                                  new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0))),
              1e-9);
}

// Sides are seen along the curve's direction: 1 is left, 2 is right, and 0 means on the curve or
// no curve. Reversing the segment therefore turns (1, 1) from 1 into 2, and the inside of a
// counter-clockwise circle is 1.
TEST(RgnSearchSide, LeftRightAndOn) {
    struct Case {
        Handle(Geom2d_Curve) curve;
        gp_Pnt2d point;
        int side;
    };
    // The centres of the circle and the arc are included because every point of the curve is
    // equally near to them, so no nearest point is singled out, yet the answer must still be 1.
    const std::vector<Case> cases = {
        {Segment(0, 0, 4, 0), gp_Pnt2d(1, 1), 1},
        {Segment(0, 0, 4, 0), gp_Pnt2d(1, -1), 2},
        {Segment(0, 0, 4, 0), gp_Pnt2d(2, 0), 0},
        // Beyond the segment's end the side is taken from its line.
        {Segment(0, 0, 4, 0), gp_Pnt2d(9, 1), 1},
        {Segment(4, 0, 0, 0), gp_Pnt2d(1, 1), 2},
        {Circle(0, 0, 2), gp_Pnt2d(0.5, 0.5), 1},
        {Circle(0, 0, 2), gp_Pnt2d(3, 0), 2},
        {Circle(0, 0, 2), gp_Pnt2d(0, 0), 1},
        {Arc(1, 1, 2, 0, 1), gp_Pnt2d(1, 1), 1},
        {Circle(0, 0, 2), gp_Pnt2d(0, 2), 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(RgnSearch::JudgePointSide(cases[i].curve, cases[i].point), cases[i].side)
            << "case " << i;
    }
    EXPECT_EQ(RgnSearch::JudgePointSide(Handle(Geom2d_Curve)(), gp_Pnt2d(0, 0)), 0);
}

// Trimming matters here: (5, 0) is on the segment's line and (-1, 0) on the arc's circle, but both
// lie outside the trimmed range. End points count as on the curve. An arc closes only with a full
// turn, a polyline when its last corner repeats the first.
TEST(RgnSearchShape, PointOnCurveAndClosedCurves) {
    EXPECT_EQ(RgnSearch::IsPointOnCurve(Segment(0, 0, 4, 0), gp_Pnt2d(4, 0)), 1);
    EXPECT_EQ(RgnSearch::IsPointOnCurve(Segment(0, 0, 4, 0), gp_Pnt2d(5, 0)), 0);
    EXPECT_EQ(RgnSearch::IsPointOnCurve(Arc(0, 0, 1, 0, kPi / 2), gp_Pnt2d(1, 0)), 1);
    EXPECT_EQ(RgnSearch::IsPointOnCurve(Arc(0, 0, 1, 0, kPi / 2), gp_Pnt2d(-1, 0)), 0);

    const Handle(Geom2d_Curve) ellipse =
        new Geom2d_Ellipse(gp_Elips2d(gp_Ax22d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 2.0, 1.0));
    EXPECT_EQ(RgnSearch::IsClosedCurve(Circle(0, 0, 1)), 1);
    EXPECT_EQ(RgnSearch::IsClosedCurve(ellipse), 1);
    EXPECT_EQ(RgnSearch::IsClosedCurve(Arc(0, 0, 1, 0, 2 * kPi)), 1);
    EXPECT_EQ(RgnSearch::IsClosedCurve(Arc(0, 0, 1, 0, kPi)), 0);
    EXPECT_EQ(RgnSearch::IsClosedCurve(
                  Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1), gp_Pnt2d(0, 0)})),
              1);
    EXPECT_EQ(RgnSearch::IsClosedCurve(Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)})),
              0);
    EXPECT_EQ(RgnSearch::IsClosedCurve(new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0))), 0);
    EXPECT_EQ(RgnSearch::IsClosedCurve(Handle(Geom2d_Curve)()), 0);
}

// The kinds overlap: a circle arc is also a trimmed conic, an ellipse arc is a conic but no circle
// arc, and a line piece is neither. One infinite end is enough to make a piece infinite.
TEST(RgnSearchShape, KindsOfTrimmedCurves) {
    const Handle(Geom2d_TrimmedCurve) segment = Segment(0, 0, 1, 0);
    const Handle(Geom2d_TrimmedCurve) ray = LinePiece(0, 0, 1, 0, -RgnSearch::kInfinite, 0.0);
    const Handle(Geom2d_TrimmedCurve) arc = Arc(0, 0, 1, 0, 1);
    const Handle(Geom2d_TrimmedCurve) ellipseArc = new Geom2d_TrimmedCurve(
        new Geom2d_Ellipse(gp_Elips2d(gp_Ax22d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 2.0, 1.0)), 0.0,
        1.0);
    EXPECT_EQ(RgnSearch::IsFiniteLinePiece(segment), 1);
    EXPECT_EQ(RgnSearch::IsInfiniteLinePiece(segment), 0);
    EXPECT_EQ(RgnSearch::IsFiniteLinePiece(ray), 0);
    EXPECT_EQ(RgnSearch::IsInfiniteLinePiece(ray), 1);
    EXPECT_EQ(RgnSearch::IsFiniteLinePiece(arc), 0);
    EXPECT_EQ(RgnSearch::IsCircleArc(arc), 1);
    EXPECT_EQ(RgnSearch::IsCircleArc(ellipseArc), 0);
    EXPECT_EQ(RgnSearch::IsTrimmedConic(arc), 1);
    EXPECT_EQ(RgnSearch::IsTrimmedConic(ellipseArc), 1);
    EXPECT_EQ(RgnSearch::IsTrimmedConic(segment), 0);
    EXPECT_EQ(RgnSearch::IsTrimmedConic(Circle(0, 0, 1)), 0);
    EXPECT_EQ(RgnSearch::IsFiniteLinePiece(Handle(Geom2d_TrimmedCurve)()), 0);
    EXPECT_EQ(RgnSearch::IsCircleArc(Handle(Geom2d_TrimmedCurve)()), 0);
}

// A distance equal to the tolerance still counts as the same point. ContainsPoint takes no
// tolerance, so its built-in one is bracketed: 0.5e-7 away matches and 2e-7 does not. The match is
// the second entry, so the search must go past the first.
TEST(RgnSearchShape, SamePointAndContainsPointAreInclusive) {
    EXPECT_EQ(RgnSearch::IsSamePoint(gp_Pnt2d(0, 0), gp_Pnt2d(0.5, 0), 0.5), 1);
    EXPECT_EQ(RgnSearch::IsSamePoint(gp_Pnt2d(0, 0), gp_Pnt2d(0.6, 0), 0.5), 0);
    TColgp_SequenceOfPnt2d points;
    EXPECT_EQ(RgnSearch::ContainsPoint(gp_Pnt2d(0, 0), points), 0);
    points.Append(gp_Pnt2d(5, 5));
    points.Append(gp_Pnt2d(1, 0));
    EXPECT_EQ(RgnSearch::ContainsPoint(gp_Pnt2d(1, 0.5e-7), points), 1);
    EXPECT_EQ(RgnSearch::ContainsPoint(gp_Pnt2d(1, 2e-7), points), 0);
}
