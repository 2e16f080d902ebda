/*
 * Holds the static functions of TqCurveParam to values worked out by hand: length of a curve or of
 * a parameter range, the parameter reached after a given length, end and middle points, and moves
 * by whole turns. The two length directions are tied together, since a parameter found from a
 * length is measured back with GetCurveLength. Bounded curves are expected to clamp at their ends,
 * while periodic ones run on through the seam where the parameter starts again. The tests share
 * the sample splines and the length constants below but no changing state, so they can run in any
 * order.
 */
#include "core/tqconvoc/TqCurveParam.h"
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
#include <limits>
#include <memory>

namespace {

using TqGe::kPi;
// The perimeter of the ellipse with semi-axes 2 and 1.
constexpr double kEllipsePerimeter = 9.688448220547675;
// The length of y = x² from x = 0 to 1: (2√5 + asinh 2) / 4.
const double kParabolaLength = (2.0 * std::sqrt(5.0) + std::asinh(2.0)) / 4.0;

using testsupport::IsNearPoint;

using samplesplines::Parabola;

using samplesplines::PeriodicSpline;

}  // namespace

// The curves are chosen so that the exact length is known. The arc across 0 turns
// counter-clockwise from 1.5π to 0.5π, a sweep of π at radius 2, hence 2π; the clockwise one
// sweeps π/2, hence π. The polyline repeats the vertex (3, 0), so a side of zero length must add
// nothing: 5 + 4 + 0 + 3 = 12.
TEST(TqCurveParam, LengthsOfEveryKind) {
    const TqGeEllipse2d ellipse({1, 1}, TqGeVec2d(1, 1), 2.0, 1.0, 0);
    const struct {
        // Added to the failure message, because the cases share one assertion.
        const char* name;
        std::unique_ptr<TqGeEntity2d> curve;
        double length;
        // Straight and circular shapes have a simple formula and get 1e-12; the elliptic and
        // spline lengths are compared at 1e-9.
        double tolerance;
    } cases[] = {
        {"segment", std::make_unique<TqGeLineSeg2d>(TqGePnt2d(1, 1), TqGePnt2d(4, 5)), 5.0, 1e-12},
        {"circle", std::make_unique<TqGeCircle2d>(TqGePnt2d(1, 1), 3.0, 0), 6 * kPi, 1e-12},
        {"arc across 0", std::make_unique<TqGeArc2d>(TqGePnt2d(), 2.0, 1.5 * kPi, 0.5 * kPi, 1),
         2 * kPi, 1e-12},
        {"cw arc", std::make_unique<TqGeArc2d>(TqGePnt2d(), 2.0, 0.5 * kPi, 0.0, 0), kPi, 1e-12},
        {"polyline",
         std::make_unique<TqGePolyline2d>(TqArrayOfGePnt2d{{0, 0}, {3, 4}, {3, 0}, {3, 0}, {0, 0}}),
         12.0, 1e-12},
        {"ellipse", std::make_unique<TqGeEllipse2d>(ellipse), kEllipsePerimeter, 1e-9},
        {"quarter of an ellipse",
         std::make_unique<TqGeEllipseArc2d>(TqGePnt2d(), TqGeVec2d(0, 1), 2.0, 1.0, kPi, 1.5 * kPi,
                                            1),
         kEllipsePerimeter / 4, 1e-9},
        {"parabola", std::make_unique<TqGeBSplineCurve2d>(Parabola()), kParabolaLength, 1e-9},
        {"line", std::make_unique<TqGeLine2d>(), 2 * TqGe::kInfinite, 1e88},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(TqCurveParam::GetCurveLength(*c.curve), c.length, c.tolerance) << c.name;
    }
}

TEST(TqCurveParam, LengthBetweenParameters) {
    const TqGeCircle2d circle({0, 0}, 2.0);
    // Either order; a periodic curve runs on past its range.
    EXPECT_NEAR(TqCurveParam::GetCurveLength(circle, 1.0, 2.5), 3.0, 1e-12);
    // The length is unsigned: swapping the ends still gives 1.5 · 2 = 3, not -3.
    EXPECT_NEAR(TqCurveParam::GetCurveLength(circle, 2.5, 1.0), 3.0, 1e-12);
    EXPECT_NEAR(TqCurveParam::GetCurveLength(circle, 1.5 * kPi, 2.5 * kPi), 2 * kPi, 1e-12);
    // Bounded curves clamp to their range.
    const TqGeLineSeg2d segment({0, 0}, {10, 0});
    // Only the part on the segment counts: [-5, 4] shrinks to [0, 4], and [8, 20] on the next line
    // to [8, 10].
    EXPECT_DOUBLE_EQ(TqCurveParam::GetCurveLength(segment, -5.0, 4.0), 4.0);
    EXPECT_DOUBLE_EQ(TqCurveParam::GetCurveLength(segment, 8.0, 20.0), 2.0);
    const TqGeBSplineCurve2d parabola = Parabola();
    EXPECT_NEAR(TqCurveParam::GetCurveLength(parabola, -1.0, 2.0), kParabolaLength, 1e-9);
    // The integral of √(1 + 4x²) from 0 to x is (2x√(1 + 4x²) + asinh 2x) / 4, which at x = 0.5
    // gives the expected value.
    EXPECT_NEAR(TqCurveParam::GetCurveLength(parabola, 0.0, 0.5),
                (std::sqrt(2.0) + std::asinh(1.0)) / 4.0, 1e-9);
    const TqGeEllipse2d ellipse({0, 0}, TqGeVec2d(1, 0), 2.0, 1.0);
    EXPECT_NEAR(TqCurveParam::GetCurveLength(ellipse, 1.5 * kPi, 2 * kPi), kEllipsePerimeter / 4,
                1e-9);
    EXPECT_NEAR(TqCurveParam::GetCurveLength(ellipse, 1.5 * kPi, 2.5 * kPi), kEllipsePerimeter / 2,
                1e-9)
        << "across the seam";
    // Far parameters count whole turns instead of walking them; no end is no length.
    EXPECT_NEAR(TqCurveParam::GetCurveLength(ellipse, 1.5 * kPi, 1.5 * kPi + 1e6 * 2 * kPi),
                1e6 * kEllipsePerimeter, 1e-3);
    // An infinite end has no whole number of turns to count, so the answer must be exactly 0
    // rather than infinity or NaN.
    EXPECT_EQ(TqCurveParam::GetCurveLength(ellipse, 0.0, std::numeric_limits<double>::infinity()),
              0.0);
}

// Walks a signed length from a start parameter, then measures the stretch between the two
// parameters. The ellipse arc and the splines matter most here, because their parameter does not
// advance in proportion to length.
TEST(TqCurveParam, ParameterAtLengthRoundTrips) {
    const TqGeEllipseArc2d arc({0, 0}, TqGeVec2d(1, 1), 2.0, 1.0, 0.5, 4.0, 1);
    const TqGeBSplineCurve2d parabola = Parabola();
    const TqGeBSplineCurve2d periodic = PeriodicSpline();
    const TqGeArc2d cwArc({1, 1}, 2.0, 3.0, 1.0, 0);
    const TqGePolyline2d polyline({{0, 0}, {3, 4}, {3, 0}});
    const TqGeEntity2d* curves[] = {&arc, &parabola, &periodic, &cwArc, &polyline};
    for (const TqGeEntity2d* curve : curves) {
        SCOPED_TRACE(curve->GetEntityType());
        const double first = TqCurveParam::FirstParameter(*curve);
        const double last = TqCurveParam::LastParameter(*curve);
        // Starting a quarter of the way in leaves room for the backward step of a tenth and the
        // forward step of half the length. From an end, one of them would be clamped and the
        // measured length would no longer match.
        const double from = first + 0.25 * (last - first);
        const double total = TqCurveParam::GetCurveLength(*curve);
        for (const double length : {0.0, 0.1 * total, 0.5 * total, -0.1 * total}) {
            double parameter = 0.0;
            TqGePnt2d point;
            ASSERT_EQ(TqCurveParam::GetLengthParameter(*curve, length, from, parameter, point), 1);
            EXPECT_NEAR(TqCurveParam::GetCurveLength(*curve, from, parameter), std::abs(length),
                        1e-8)
                << length;
            // GetCurveLength drops the sign, so the direction is checked separately. A length of 0
            // counts as forward and must not land below the start.
            EXPECT_EQ(length >= 0.0, parameter >= from);
            EXPECT_TRUE(
                IsNearPoint(point, TqCurveParam::GetPointFromParameter(*curve, parameter), 1e-12));
        }
    }
}

TEST(TqCurveParam, LengthsBeyondTheEndClamp) {
    const TqGeLineSeg2d segment({0, 0}, {10, 0});
    const TqGeEllipseArc2d arc({0, 0}, TqGeVec2d(1, 0), 2.0, 1.0, 0.0, kPi, 1);
    double parameter = -1.0;
    TqGePnt2d point;
    // An overshoot of 1e-7 still succeeds, and the parameter must be the end itself, compared
    // exactly.
    EXPECT_EQ(TqCurveParam::GetLengthParameter(segment, 10.0 + 1e-7, 0.0, parameter, point), 1);
    EXPECT_EQ(parameter, 10.0);
    EXPECT_TRUE(IsNearPoint(point, {10, 0}, 0.0));
    // Three back from 2 would be -1, so the walk stops at the start of the segment.
    EXPECT_EQ(TqCurveParam::GetLengthParameter(segment, -3.0, 2.0, parameter, point), 1);
    EXPECT_EQ(parameter, 0.0);
    EXPECT_EQ(
        TqCurveParam::GetLengthParameter(arc, kEllipsePerimeter / 2 + 1e-7, 0.0, parameter, point),
        1);
    EXPECT_EQ(parameter, kPi);

    // A periodic curve stops one turn on, its parameter not wrapped.
    const TqGeCircle2d circle({0, 0}, 1.0);
    // The circumference is about 6.28, so a length of 10 is more than one turn. The walk stops at
    // 1 + 2π, which keeps the result above the start instead of returning to 1.
    EXPECT_EQ(TqCurveParam::GetLengthParameter(circle, 10.0, 1.0, parameter, point), 1);
    EXPECT_DOUBLE_EQ(parameter, 1.0 + 2 * kPi);
    const TqGeEllipse2d ellipse({0, 0}, TqGeVec2d(1, 0), 2.0, 1.0);
    EXPECT_EQ(TqCurveParam::GetLengthParameter(ellipse, kEllipsePerimeter / 4, 1.5 * kPi, parameter,
                                               point),
              1);
    EXPECT_NEAR(parameter, 2 * kPi, 1e-9);
    EXPECT_EQ(TqCurveParam::GetLengthParameter(ellipse, kEllipsePerimeter / 2, 1.5 * kPi, parameter,
                                               point),
              1);
    EXPECT_NEAR(parameter, 2.5 * kPi, 1e-9) << "across the seam";
    EXPECT_TRUE(IsNearPoint(point, {0, 1}, 1e-9));
}

TEST(TqCurveParam, PointsAndRanges) {
    // Clockwise lower half from angle 0 to π: the middle lies below the centre.
    const TqGeArc2d arc({1, 1}, 2.0, 0.0, kPi, 0);
    // Set to -1 so that values left unwritten would show up in the comparisons below.
    double first = -1.0;
    double last = -1.0;
    ASSERT_TRUE(TqCurveParam::FirstLastParameter(arc, first, last));
    EXPECT_EQ(first, arc.FirstParameter());
    EXPECT_EQ(last, arc.LastParameter());
    EXPECT_TRUE(IsNearPoint(TqCurveParam::GetFirstParamePoint(arc), {3, 1}, 1e-12));
    EXPECT_TRUE(IsNearPoint(TqCurveParam::GetLastParamePoint(arc), {-1, 1}, 1e-12));
    // Clockwise from (3, 1) to (-1, 1) passes under the centre (1, 1) at distance 2. A middle
    // taken counter-clockwise would be (1, 3).
    EXPECT_TRUE(IsNearPoint(TqCurveParam::GetCenterParamePoint(arc), {1, -1}, 1e-12));
    EXPECT_TRUE(IsNearPoint(
        TqCurveParam::GetCenterParamePoint(TqGeLine2d(TqGePnt2d(2, 3), TqGeDir2d())), {2, 3}, 0.0));

    // Not a usable curve: zero answers.
    const TqGeCircle2d degenerate({1, 1}, 0.0);
    double parameter = 7.0;
    TqGePnt2d point(5, 5);
    // The failed call must still write 0 to first. GetLengthParameter behaves differently: it
    // returns 0 but leaves the caller's parameter at 7.
    EXPECT_FALSE(TqCurveParam::FirstLastParameter(degenerate, first, last));
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(TqCurveParam::GetCurveLength(degenerate), 0.0);
    EXPECT_EQ(TqCurveParam::LastParameter(degenerate), 0.0);
    EXPECT_EQ(TqCurveParam::GetLengthParameter(degenerate, 1.0, 0.0, parameter, point), 0);
    EXPECT_EQ(parameter, 7.0) << "untouched on failure";
    EXPECT_TRUE(IsNearPoint(TqCurveParam::GetCenterParamePoint(degenerate), {0, 0}, 0.0));
}

TEST(TqCurveParam, AdjustParameterMovesByWholeTurns) {
    const TqGeCircle2d circle({0, 0}, 1.0);
    const TqGeArc2d arc({0, 0}, 1.0, 5.0, 1.0, 1);  // parameters [5, 1 + 2π]
    const TqGeBSplineCurve2d periodic = PeriodicSpline();
    const TqGeLineSeg2d segment({0, 0}, {1, 0});
    // The period is 2π for the circle and 6 for the spline, so 7.5 becomes 1.5 and -0.5 becomes
    // 5.5. The circle's range excludes its upper end: 2π becomes 0. On the arc, 0.5 moves up to
    // about 6.78, inside [5, 7.28], but 3.0 stays, since neither 3.0 nor 9.28 is on the arc. A
    // value 1e-10 below the arc's start snaps to the start rather than going up a turn.
    const struct {
        const TqGeEntity2d* curve;
        double in;
        double out;
    } cases[] = {
        {&circle, 7.0, 7.0 - 2 * kPi},
        {&circle, -1.0, 2 * kPi - 1.0},
        {&circle, 2 * kPi, 0.0},
        {&arc, 0.5, 0.5 + 2 * kPi},
        {&arc, 5.5, 5.5},
        {&arc, 3.0, 3.0},
        {&arc, 5.0 - 1e-10, 5.0},
        {&periodic, 7.5, 1.5},
        {&periodic, -0.5, 5.5},
        {&segment, 3.0, 3.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(TqCurveParam::AdjustParameter(*c.curve, c.in), c.out, 1e-12)
            << c.curve->GetEntityType() << " " << c.in;
    }
}

// Equality depends on the kind of curve. On a circle, parameters whole turns apart are the same;
// on a closed polyline the first and last parameters share a point but remain different.
TEST(TqCurveParam, SameParameterNeedsTheSamePlace) {
    const TqGePolyline2d closed({{0, 0}, {2, 0}, {2, 2}, {0, 0}});
    const TqGeCircle2d circle({0, 0}, 1.0);
    EXPECT_TRUE(TqCurveParam::IsSameParameter(closed, 2.0, 2.0 + 1e-9, 1e-7));
    EXPECT_FALSE(TqCurveParam::IsSameParameter(closed, 0.0, closed.LastParameter(), 1e-7))
        << "the two ends of a closed chain";
    // The gap is measured across the seam: 2e-9, well below the tolerance of 1e-7, although the
    // numbers differ by almost 2π.
    EXPECT_TRUE(TqCurveParam::IsSameParameter(circle, 1e-9, 2 * kPi - 1e-9, 1e-7))
        << "across the seam";
    EXPECT_FALSE(TqCurveParam::IsSameParameter(circle, 0.0, 1e-3, 1e-7));
    EXPECT_TRUE(TqCurveParam::IsSameParameter(circle, 0.0, 4 * kPi, 1e-7)) << "two turns apart";
    EXPECT_TRUE(TqCurveParam::IsSameParameter(circle, 1.0, 1.0 - 6 * kPi, 1e-7));
}
