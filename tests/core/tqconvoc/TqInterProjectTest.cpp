/*
 * Checks curve intersection and point projection on known figures of many curve kinds. Small
 * builders return curves through a shared base pointer, so one table can mix lines, arcs,
 * ellipses, splines and polylines. A result is checked twice: its points against the expected
 * ones, and its parameters by evaluating the curve there and comparing with the reported point.
 * Separate tests cover reused objects, empty results, indices out of range and degenerate curves.
 */
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/tqge/TqGeRay2d.h"
#include "tests/core/tqconvoc/SampleSplines.h"
#include "tests/support/PointChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using TqGe::kPi;
// The line y = 1 meets a circle of radius 2 about the origin at x = ±√(4 - 1).
const double kRoot3 = std::sqrt(3.0);

using testsupport::IsNearPoint;

using CurvePtr = std::shared_ptr<TqGeCurveEnt2d>;

CurvePtr Segment(double x1, double y1, double x2, double y2) {
    return std::make_shared<TqGeLineSeg2d>(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
}

CurvePtr Line(double x, double y, double dx, double dy) {
    return std::make_shared<TqGeLine2d>(TqGePnt2d(x, y), TqGeDir2d(dx, dy));
}

CurvePtr Circle(double x, double y, double r, int sense = 1) {
    return std::make_shared<TqGeCircle2d>(TqGePnt2d(x, y), r, sense);
}

// The sense decides which way the arc runs from start to end: from 0 to π, 1 takes the upper half
// and 0 the lower half.
CurvePtr Arc(double x, double y, double r, double start, double end, int sense) {
    return std::make_shared<TqGeArc2d>(TqGePnt2d(x, y), r, start, end, sense);
}

// y = x² on [0, 1]; its parameter is x.
CurvePtr SharedParabola() {
    return std::make_shared<TqGeBSplineCurve2d>(samplesplines::Parabola());
}

}  // namespace

TEST(TqInterCurveCurve2d, KnownPointsInOrderAlongTheFirstCurve) {
    const CurvePtr ellipse =
        std::make_shared<TqGeEllipse2d>(TqGePnt2d(), TqGeVec2d(1, 0), 2.0, 1.0, 1);
    // The major axis points along y, so the arc runs from (1, 3) through (0, 1) to (1, -1). A
    // horizontal cut at y = 1 therefore meets it at (0, 1) but not at (2, 1).
    const CurvePtr rotatedArc = std::make_shared<TqGeEllipseArc2d>(
        TqGePnt2d(1, 1), TqGeVec2d(0, 1), 2.0, 1.0, 0.0, kPi, 1);  // the half left of x = 1
    const CurvePtr square = std::make_shared<TqGePolyline2d>(
        TqArrayOfGePnt2d{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}});
    // An open polyline of three edges with its corners on the unit circle. The two inner corners
    // belong to two edges each and still have to be reported once.
    const CurvePtr diamond =
        std::make_shared<TqGePolyline2d>(TqArrayOfGePnt2d{{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    // Points are listed by rising parameter of a, so reversing a reverses them. An empty list
    // stands for curves that miss and also for curves that share a whole stretch, which has no
    // isolated points. Curves on the same carrier that meet only at their ends, such as the two
    // halves of one circle, do report those ends. For the spline and the circle, (x - 1)² + x⁴ = 1
    // reduces to x(x³ + x - 2) = 0, giving x = 0 and x = 1.
    const struct {
        const char* name;
        CurvePtr a;
        CurvePtr b;
        std::vector<TqGePnt2d> points;
    } cases[] = {
        {"lines", Line(0, 0, 1, 1), Line(4, 0, 0, 1), {{4, 4}}},
        {"segments crossing", Segment(0, 0, 2, 2), Segment(0, 2, 2, 0), {{1, 1}}},
        {"segments short of each other", Segment(0, 0, 1, 1), Segment(3, 0, 3, 5), {}},
        {"segments touching at an end", Segment(0, 0, 2, 0), Segment(2, 0, 2, 5), {{2, 0}}},
        {"ray from its start",
         std::make_shared<TqGeRay2d>(TqGePnt2d(0, 0), TqGeDir2d(1, 0)),
         Segment(-1, -1, -1, 1),
         {}},
        {"parallel lines", Line(0, 0, 1, 0), Line(0, 1, -1, 0), {}},
        {"coincident lines", Line(0, 0, 1, 1), Line(3, 3, -1, -1), {}},
        {"collinear segments overlapping", Segment(0, 0, 2, 0), Segment(1, 0, 5, 0), {}},
        {"collinear segments end to end", Segment(0, 0, 2, 0), Segment(5, 0, 2, 0), {{2, 0}}},
        {"line through a circle", Line(-5, 1, 1, 0), Circle(0, 0, 2), {{-kRoot3, 1}, {kRoot3, 1}}},
        {"reversed line through a circle",
         Line(5, 1, -1, 0),
         Circle(0, 0, 2, 0),
         {{kRoot3, 1}, {-kRoot3, 1}}},
        {"tangent line", Line(-5, 2, 1, 0), Circle(0, 0, 2), {{0, 2}}},
        {"circle and segment", Circle(0, 0, 2), Segment(0, 0, 0, 5), {{0, 2}}},
        {"upper half arc and the x axis",
         Arc(0, 0, 2, 0, kPi, 1),
         Line(0, 0, 1, 0),
         {{2, 0}, {-2, 0}}},
        {"lower half arc misses a chord above", Arc(0, 0, 2, 0, kPi, 0), Line(0, 1, 1, 0), {}},
        {"circles", Circle(0, 0, 2), Circle(2, 0, 2), {{1, kRoot3}, {1, -kRoot3}}},
        {"circles tangent outside", Circle(0, 0, 1), Circle(3, 0, 2), {{1, 0}}},
        {"circles tangent inside", Circle(0, 0, 1), Circle(-1, 0, 2), {{1, 0}}},
        {"concentric circles", Circle(0, 0, 1), Circle(0, 0, 2), {}},
        {"one circle twice", Circle(0, 0, 1), Circle(0, 0, 1, 0), {}},
        {"halves of one circle",
         Arc(0, 0, 1, 0, kPi, 1),
         Arc(0, 0, 1, kPi, 0, 1),
         {{1, 0}, {-1, 0}}},
        {"overlapping arcs", Arc(0, 0, 1, 0, 2, 1), Arc(0, 0, 1, 1, 3, 1), {}},
        {"ellipse and a line", ellipse, Line(1, -5, 0, 1), {{1, kRoot3 / 2}, {1, -kRoot3 / 2}}},
        {"segment and a rotated elliptic arc", Segment(-5, 1, 5, 1), rotatedArc, {{0, 1}}},
        {"spline and a segment", SharedParabola(), Segment(-1, 0.25, 2, 0.25), {{0.5, 0.25}}},
        {"spline and a circle through its ends",
         SharedParabola(),
         Circle(1, 0, 1),
         {{0, 0}, {1, 1}}},
        {"polyline through a circle", square, Circle(2, 2, 1), {{2, 1}, {1, 2}}},
        {"polyline corners on a circle",
         diamond,
         Circle(0, 0, 1),
         {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
        {"ellipse and its inner tangent circle", ellipse, Circle(0, 0, 1), {{0, 1}, {0, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TqInterCurveCurve2d inter(*c.a, *c.b);
        // Finding no points is still a completed computation, so this holds for the empty rows
        // too.
        ASSERT_TRUE(inter.IsDone());
        // The loop below indexes the expected points with the reported count, so a mismatch has to
        // stop here.
        ASSERT_EQ(inter.NbPoints(), static_cast<int>(c.points.size()));
        for (int i = 0; i < inter.NbPoints(); ++i) {
            EXPECT_TRUE(IsNearPoint(inter.GetPoint(i), c.points[static_cast<size_t>(i)], 1e-7))
                << i;
            EXPECT_TRUE(IsNearPoint(c.a->Value(inter.GetParameter1(i)), inter.GetPoint(i), 1e-7))
                << i;
            EXPECT_TRUE(IsNearPoint(c.b->Value(inter.GetParameter2(i)), inter.GetPoint(i), 1e-7))
                << i;
            // The range checks carry no tolerance: a crossing found a hair beyond an end has to
            // come back with a parameter inside the range.
            EXPECT_GE(inter.GetParameter1(i), c.a->FirstParameter());
            EXPECT_LE(inter.GetParameter1(i), c.a->LastParameter());
            EXPECT_GE(inter.GetParameter2(i), c.b->FirstParameter());
            EXPECT_LE(inter.GetParameter2(i), c.b->LastParameter());
            if (i > 0) {
                EXPECT_LE(inter.GetParameter1(i - 1), inter.GetParameter1(i));
            }
        }
    }
}

TEST(TqInterCurveCurve2d, ArcParametersLieInTheArcRange) {
    // Parameters [5, 1 + 2π]: the crossing at angle 0.5 has parameter 0.5 + 2π.
    const TqGeArc2d arc({0, 0}, 1.0, 5.0, 1.0, 1);
    // This is a full line, so it also meets the circle at angle 0.5 + π, about 3.64. Neither that
    // value nor the one a full turn later, about 9.92, lies in the arc's range up to about 7.28,
    // which leaves one point.
    const TqGeLine2d ray(TqGePnt2d(0, 0), TqGeDir2d::FromAngle(0.5));
    const TqInterCurveCurve2d inter(arc, ray);
    ASSERT_EQ(inter.NbPoints(), 1);
    EXPECT_NEAR(inter.GetParameter1(0), 0.5 + 2 * kPi, 1e-12);
    EXPECT_NEAR(inter.GetParameter2(0), 1.0, 1e-12);
}

TEST(TqInterCurveCurve2d, NoPointsNeverCrash) {
    // An object without curves is not done, and reading from it throws instead of returning a
    // default point.
    TqInterCurveCurve2d inter;
    EXPECT_FALSE(inter.IsDone());
    EXPECT_THROW((void)inter.GetPoint(0), std::out_of_range);

    // Parallel lines separate the two states: the computation is done, yet there is nothing to
    // read.
    inter.Init(TqGeLine2d(TqGePnt2d(0, 0), TqGeDir2d(1, 0)),
               TqGeLine2d(TqGePnt2d(0, 1), TqGeDir2d(1, 0)), TqGeTol());
    EXPECT_TRUE(inter.IsDone());
    EXPECT_EQ(inter.NbPoints(), 0);
    EXPECT_THROW((void)inter.GetPoint(0), std::out_of_range);
    EXPECT_THROW((void)inter.GetParameter1(-1), std::out_of_range);

    // The circles are temporaries that die with this statement, so the later queries can rest only
    // on what Init stored.
    inter.Init(*Circle(0, 0, 1), *Circle(0.5, 0, 1), TqGeTol());
    ASSERT_EQ(inter.NbPoints(), 2);
    EXPECT_THROW((void)inter.GetParameter2(2), std::out_of_range);

    // A circle of radius zero makes Init fail, and the two points of the previous call must not
    // survive it.
    EXPECT_FALSE(inter.Init(TqGeCircle2d({0, 0}, 0.0), *Circle(0, 0, 1), TqGeTol()));
    EXPECT_EQ(inter.NbPoints(), 0) << "Init starts afresh";
}

TEST(TqInterCurveCurve2d, ToleranceDecidesTangency) {
    // The line passes 1e-5 inside the circle: two points, or one contact when
    // the tolerance swallows the gap.
    const TqGeCircle2d circle({0, 0}, 1.0);
    // The chord at this height is about 0.009 long, so the two crossings are well apart under the
    // default tolerance. At 1e-4 the gap of 1e-5 counts as touching, and they merge into one.
    const TqGeLine2d line(TqGePnt2d(0, 1 - 1e-5), TqGeDir2d(1, 0));
    EXPECT_EQ(TqInterCurveCurve2d(circle, line).NbPoints(), 2);
    EXPECT_EQ(TqInterCurveCurve2d(circle, line, TqGeTol(1e-4, 1e-12)).NbPoints(), 1);
}

TEST(TqProjectPointOnCurve2d, FeetWithinTheRangeNearestFirst) {
    // A foot is a point where the connecting line is perpendicular to the curve, so the ends of a
    // curve are not offered as substitutes: (11, 3) beyond the segment has no foot, while (10, 3)
    // has one exactly at the end. From a circle's centre no point stands out, so the list is
    // empty. With the near foot (0, -2) off the upper arc, the far one at distance 7 remains. The
    // two feet on the polyline are equally near and follow the order of the curve.
    const struct {
        const char* name;
        CurvePtr curve;
        TqGePnt2d point;
        std::vector<TqGePnt2d> feet;
    } cases[] = {
        {"segment", Segment(0, 0, 10, 0), {4, 3}, {{4, 0}}},
        {"segment end", Segment(0, 0, 10, 0), {10, 3}, {{10, 0}}},
        {"beyond a segment's end", Segment(0, 0, 10, 0), {11, 3}, {}},
        {"line", Line(0, 0, 1, 1), {0, 2}, {{1, 1}}},
        {"circle", Circle(1, 1, 2), {4, 1}, {{3, 1}, {-1, 1}}},
        {"circle from its centre", Circle(1, 1, 2), {1, 1}, {}},
        {"arc keeps its part", Arc(0, 0, 2, 0, kPi, 1), {0, 5}, {{0, 2}}},
        {"arc: only the far foot", Arc(0, 0, 2, 0, kPi, 1), {0, -5}, {{0, 2}}},
        {"polyline",
         std::make_shared<TqGePolyline2d>(TqArrayOfGePnt2d{{0, 0}, {4, 0}, {4, 4}}),
         {3, 1},
         {{3, 0}, {4, 1}}},
        {"ellipse",
         std::make_shared<TqGeEllipse2d>(TqGePnt2d(), TqGeVec2d(1, 0), 2.0, 1.0),
         {5, 0},
         {{2, 0}, {-2, 0}}},
        // The root of 2x³ + x - 1 = 0.
        {"spline", SharedParabola(), {1, 0}, {{0.5897545123014584, 0.347810384779931}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TqProjectPointOnCurve2d projection(c.point, *c.curve);
        ASSERT_EQ(projection.NbPoints(), static_cast<int>(c.feet.size()));
        for (int i = 0; i < projection.NbPoints(); ++i) {
            EXPECT_TRUE(IsNearPoint(projection.Point(i), c.feet[static_cast<size_t>(i)], 1e-7))
                << i;
            EXPECT_TRUE(
                IsNearPoint(c.curve->Value(projection.Parameter(i)), projection.Point(i), 1e-7));
            EXPECT_NEAR(projection.Distance(i), c.point.Distance(projection.Point(i)), 1e-9);
        }
        // The shortcuts for the nearest foot must return the very values stored at index 0, hence
        // the exact comparisons. Without a foot they answer differently, which the next test
        // covers.
        if (projection.NbPoints() > 0) {
            EXPECT_EQ(projection.LowerDistanceParameter(), projection.Parameter(0));
            EXPECT_EQ(projection.LowerDistance(), projection.Distance(0));
            EXPECT_EQ(projection.LowerDistancePoint(), projection.Point(0));
        }
    }
}

TEST(TqProjectPointOnCurve2d, NoFootAnswersFailureValues) {
    // A distance of -1 cannot be real, but parameter 0 and the origin can be, so only the distance
    // or the count tells a failure apart. Indexed access throws instead.
    TqProjectPointOnCurve2d projection({11, 3}, *Segment(0, 0, 10, 0));
    EXPECT_EQ(projection.NbPoints(), 0);
    EXPECT_EQ(projection.LowerDistanceParameter(), 0.0);
    EXPECT_EQ(projection.LowerDistance(), -1.0);
    EXPECT_EQ(projection.LowerDistancePoint(), TqGePnt2d());
    EXPECT_THROW((void)projection.Point(0), std::out_of_range);
    // A segment of length zero has no direction to project along and makes Init fail. The same
    // object must then work again with a proper segment.
    EXPECT_FALSE(projection.Init({0, 0}, TqGeLineSeg2d({1, 1}, {1, 1})));
    ASSERT_TRUE(projection.Init({5, 5}, *Segment(0, 0, 10, 0)));
    EXPECT_EQ(projection.NbPoints(), 1);
    EXPECT_THROW((void)projection.Parameter(1), std::out_of_range);
}
