// Circles tangent to curves: the classic counts of the closed-form cases,
// the curves solved iteratively, touches within range, and the inputs that
// admit no circle or a whole family of them.

#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqconvoc/TqTangentCircleSolver2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Circle = TqTangentCircleSolver2d::Circle;

std::unique_ptr<TqGeEntity2d> Line(double x1, double y1, double x2, double y2) {
    return std::make_unique<TqGeLine2d>(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
}
std::unique_ptr<TqGeEntity2d> CircleAt(double x, double y, double r) {
    return std::make_unique<TqGeCircle2d>(TqGePnt2d(x, y), r);
}
// The major axis along x, or along y when b is the larger radius.
std::unique_ptr<TqGeEntity2d> Ellipse(double x, double y, double a, double b) {
    return a >= b ? std::make_unique<TqGeEllipse2d>(TqGePnt2d(x, y), TqGeVec2d(1, 0), a, b)
                  : std::make_unique<TqGeEllipse2d>(TqGePnt2d(x, y), TqGeVec2d(0, 1), b, a);
}

// Every circle touches each curve at its touch point: the touch lies on the
// curve, on the circle, and the circle's radius meets the curve square
// there (the curve's nearest foot from the centre side agrees).
void ExpectTangent(const std::vector<Circle>& circles,
                   const std::vector<const TqGeEntity2d*>& curves) {
    for (size_t i = 0; i < circles.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "circle " << i);
        const Circle& circle = circles[i];
        ASSERT_EQ(circle.touches.size(), curves.size());
        for (size_t k = 0; k < curves.size(); ++k) {
            const TqGePnt2d& touch = circle.touches[k];
            EXPECT_NEAR(circle.centre.Distance(touch), circle.radius, 1e-6);
            const TqProjectPointOnCurve2d onCurve(touch, *curves[k]);
            ASSERT_GT(onCurve.NbPoints(), 0);
            EXPECT_LE(onCurve.LowerDistance(), 1e-6);
            // A point just off the touch toward the centre lies the small
            // step from the curve: the radius is square to it.
            const TqGePnt2d inward = touch.Translated((circle.centre - touch).Normalized() * 1e-3);
            const TqProjectPointOnCurve2d step(inward, *curves[k]);
            EXPECT_NEAR(step.LowerDistance(), 1e-3, 1e-6);
        }
    }
}

// The closed-form cases: the counts geometry books give for them.
TEST(TqTangentCircleSolver, ClosedFormCasesFindTheClassicCounts) {
    const auto a = Line(0, 0, 10, 0);
    const auto b = Line(0, 0, 0, 10);
    const auto c = Line(10, 0, 0, 10);
    EXPECT_EQ(TqTangentCircleSolver2d::ThreeCurves(*a, *b, *c).size(), 4u)
        << "the in-circle and three ex-circles";
    const auto c1 = CircleAt(0, 0, 1);
    const auto c2 = CircleAt(10, 0, 2);
    const auto c3 = CircleAt(4, 9, 1.5);
    const std::vector<Circle> apollonius = TqTangentCircleSolver2d::ThreeCurves(*c1, *c2, *c3);
    EXPECT_EQ(apollonius.size(), 8u) << "three circles apart";
    ExpectTangent(apollonius, {c1.get(), c2.get(), c3.get()});

    const std::vector<Circle> corner = TqTangentCircleSolver2d::TwoCurves(*a, *b, 2);
    ASSERT_EQ(corner.size(), 4u) << "one in each angle between the lines";
    ExpectTangent(corner, {a.get(), b.get()});
    for (const Circle& circle : corner) {
        EXPECT_NEAR(std::fabs(circle.centre.X()), 2, 1e-9);
        EXPECT_NEAR(std::fabs(circle.centre.Y()), 2, 1e-9);
    }
    EXPECT_EQ(TqTangentCircleSolver2d::TwoCurvesThroughPoint(*a, *b, TqGePnt2d(3, 5)).size(), 2u);
    EXPECT_EQ(
        TqTangentCircleSolver2d::ThroughTwoPoints(*a, TqGePnt2d(0, 2), TqGePnt2d(4, 4)).size(), 2u);
    EXPECT_EQ(TqTangentCircleSolver2d::ThroughPoint(*c1, TqGePnt2d(3, 0), 1.5).size(), 2u)
        << "the two circles through the point outside, touching from outside";

    const std::vector<Circle> about = TqTangentCircleSolver2d::AboutCentre(*c2, TqGePnt2d(13, 4));
    ASSERT_EQ(about.size(), 2u) << "touching the near and the far side";
    EXPECT_NEAR(about[0].radius + about[1].radius, 10, 1e-9);
    const std::vector<Circle> onLine = TqTangentCircleSolver2d::AboutCentre(*a, TqGePnt2d(3, 4));
    ASSERT_EQ(onLine.size(), 1u);
    EXPECT_NEAR(onLine[0].radius, 4, 1e-12);
}

// Inputs that admit no circle, or a whole family of them, find none:
// parallel lines a radius farther apart than a diameter or exactly one,
// concentric circles, a centre on the centre of a circle (only the circle
// itself), points on both sides of a line.
TEST(TqTangentCircleSolver, ParallelConcentricAndImpossibleInputsFindNone) {
    const auto low = Line(0, 0, 10, 0);
    const auto high = Line(0, 4, 10, 4);
    EXPECT_TRUE(TqTangentCircleSolver2d::TwoCurves(*low, *high, 1).empty());
    EXPECT_TRUE(TqTangentCircleSolver2d::TwoCurves(*low, *high, 2).empty()) << "a whole family";
    EXPECT_EQ(TqTangentCircleSolver2d::TwoCurvesThroughPoint(*low, *high, TqGePnt2d(5, 1)).size(),
              2u);
    EXPECT_TRUE(
        TqTangentCircleSolver2d::TwoCurvesThroughPoint(*low, *high, TqGePnt2d(5, 6)).empty());
    const auto inner = CircleAt(0, 0, 2);
    const auto outer = CircleAt(0, 0, 6);
    EXPECT_TRUE(TqTangentCircleSolver2d::TwoCurves(*inner, *outer, 1).empty());
    EXPECT_TRUE(TqTangentCircleSolver2d::TwoCurves(*inner, *outer, 2).empty()) << "the ring family";
    EXPECT_FALSE(
        TqTangentCircleSolver2d::TwoCurvesThroughPoint(*inner, *outer, TqGePnt2d(4, 0)).empty());
    EXPECT_TRUE(TqTangentCircleSolver2d::AboutCentre(*inner, TqGePnt2d(0, 0)).empty());
    EXPECT_TRUE(
        TqTangentCircleSolver2d::ThroughTwoPoints(*low, TqGePnt2d(0, 1), TqGePnt2d(0, -1)).empty());
    EXPECT_TRUE(TqTangentCircleSolver2d::ThroughPoint(*low, TqGePnt2d(0, 1), 0).empty());
    EXPECT_TRUE(TqTangentCircleSolver2d::TwoCurves(*low, *low, 1).empty()) << "the same line twice";
    EXPECT_TRUE(TqTangentCircleSolver2d::TwoCurves(*inner, *inner, 1).empty());
}

// A segment is touched only between its ends: of the circles tangent to the
// endless line, those touching beyond the segment are left out.
TEST(TqTangentCircleSolver, ASegmentIsTouchedOnlyBetweenItsEnds) {
    const TqGeLineSeg2d segment(TqGePnt2d(0, 0), TqGePnt2d(4, 0));
    const auto line = Line(0, 0, 4, 0);
    const TqGePnt2d first(0, 2);
    const TqGePnt2d second(6, 4);
    const std::vector<Circle> onLine =
        TqTangentCircleSolver2d::ThroughTwoPoints(*line, first, second);
    const std::vector<Circle> onSegment =
        TqTangentCircleSolver2d::ThroughTwoPoints(segment, first, second);
    ASSERT_EQ(onLine.size(), 2u);
    ASSERT_EQ(onSegment.size(), 1u);
    // Touching y = 0 at x² + 12x - 44 = 0: 2.94 on the segment, -14.94 off it.
    EXPECT_NEAR(onSegment[0].touches[0].X(), -6 + std::sqrt(80.0), 1e-9);
}

// A curve that is neither straight nor circular is solved numerically. An
// ellipse of equal radii is a circle the closed form solves too:
// both find the same circles, the huge ones far along a line included.
TEST(TqTangentCircleSolver, NumericSolvesFindWhatTheClosedFormFinds) {
    const auto circle = CircleAt(0, 0, 3);
    const auto round = std::make_unique<TqGeEllipse2d>(TqGePnt2d(0, 0), TqGeVec2d(1, 0), 3, 3);
    const auto line = Line(-10, -5, 10, -5);
    const auto other = CircleAt(8, 1, 1.5);
    const auto sameCircles = [](const std::vector<Circle>& closed,
                                const std::vector<Circle>& numeric) {
        ASSERT_EQ(numeric.size(), closed.size());
        for (const Circle& expected : closed) {
            EXPECT_TRUE(std::any_of(numeric.begin(), numeric.end(),
                                    [&](const Circle& found) {
                                        return found.centre.Distance(expected.centre) < 1e-6 &&
                                               std::fabs(found.radius - expected.radius) < 1e-6;
                                    }))
                << expected.centre.X() << ", " << expected.centre.Y() << " r " << expected.radius;
        }
    };
    const TqGePnt2d point(5, -3);
    {
        SCOPED_TRACE("three curves, the curved one first");
        sameCircles(TqTangentCircleSolver2d::ThreeCurves(*circle, *line, *other),
                    TqTangentCircleSolver2d::ThreeCurves(*round, *line, *other));
    }
    {
        SCOPED_TRACE("three curves, the curved one last");
        sameCircles(TqTangentCircleSolver2d::ThreeCurves(*line, *other, *circle),
                    TqTangentCircleSolver2d::ThreeCurves(*line, *other, *round));
    }
    {
        SCOPED_TRACE("two curves and a point");
        sameCircles(TqTangentCircleSolver2d::TwoCurvesThroughPoint(*line, *circle, point),
                    TqTangentCircleSolver2d::TwoCurvesThroughPoint(*line, *round, point));
    }
    {
        SCOPED_TRACE("a curve and two points");
        sameCircles(TqTangentCircleSolver2d::ThroughTwoPoints(*circle, point, TqGePnt2d(4, 4)),
                    TqTangentCircleSolver2d::ThroughTwoPoints(*round, point, TqGePnt2d(4, 4)));
    }
    {
        SCOPED_TRACE("about a centre");
        sameCircles(TqTangentCircleSolver2d::AboutCentre(*circle, point),
                    TqTangentCircleSolver2d::AboutCentre(*round, point));
    }
}

// True ellipses and splines: the circles they admit, each truly tangent.
TEST(TqTangentCircleSolver, EllipsesAndSplinesFindTheirCircles) {
    const auto ellipse = Ellipse(0, 0, 4, 2);
    const std::vector<Circle> about =
        TqTangentCircleSolver2d::AboutCentre(*ellipse, TqGePnt2d(0, 0));
    ASSERT_EQ(about.size(), 2u) << "the circles on the ends of either axis";
    EXPECT_NEAR(std::min(about[0].radius, about[1].radius), 2, 1e-9);
    EXPECT_NEAR(std::max(about[0].radius, about[1].radius), 4, 1e-9);

    // Through (±1, 3): resting on top, through the bottom vertex, and one
    // circle touching both flanks.
    const std::vector<Circle> through =
        TqTangentCircleSolver2d::ThroughTwoPoints(*ellipse, TqGePnt2d(-1, 3), TqGePnt2d(1, 3));
    EXPECT_EQ(through.size(), 3u);
    ExpectTangent(through, {ellipse.get()});

    const auto line = Line(-10, -3, 10, -3);
    const auto circle = CircleAt(7, 0, 1);
    const std::vector<Circle> three =
        TqTangentCircleSolver2d::ThreeCurves(*ellipse, *line, *circle);
    EXPECT_EQ(three.size(), 8u) << "as a line and two circles apart have";
    ExpectTangent(three, {ellipse.get(), line.get(), circle.get()});

    const auto e2 = Ellipse(12, 0, 3, 1);
    const auto e3 = Ellipse(6, 8, 2, 3);
    const std::vector<Circle> ellipses = TqTangentCircleSolver2d::ThreeCurves(*ellipse, *e2, *e3);
    EXPECT_EQ(ellipses.size(), 8u) << "as three circles apart have";
    ExpectTangent(ellipses, {ellipse.get(), e2.get(), e3.get()});
    const std::vector<Circle> twoCurved =
        TqTangentCircleSolver2d::TwoCurvesThroughPoint(*ellipse, *e2, TqGePnt2d(8, 4));
    ASSERT_FALSE(twoCurved.empty());
    ExpectTangent(twoCurved, {ellipse.get(), e2.get()});

    TqArrayOfGePnt2d poles;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {2.0, 3.0}, {4.0, 0.0}, {6.0, 3.0}}) {
        poles.Add(TqGePnt2d(x, y));
    }
    const TqGeBSplineCurve2d spline(poles, {}, {0, 1}, {4, 4}, 3);
    ASSERT_TRUE(spline.IsDone());
    // One circle through (3, -1) on the line rests against the spline's bend.
    const std::vector<Circle> pair =
        TqTangentCircleSolver2d::TwoCurvesThroughPoint(spline, *line, TqGePnt2d(3, -1));
    ASSERT_EQ(pair.size(), 1u);
    ExpectTangent(pair, {&spline, line.get()});
}

}  // namespace
