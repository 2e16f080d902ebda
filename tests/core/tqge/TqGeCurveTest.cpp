/*
 * Checks the 2D curve classes against points, derivatives, boxes and angles worked out by hand. A
 * table of factories feeds one generic test, which sees each curve only through the TqGeCurveEnt2d
 * base and so holds all kinds to the same contract. The later tests build concrete curves directly
 * to pin down angle wrapping, refused input, equality, unbounded lines and the owning entity list.
 * Constructors report bad input through IsDone rather than by throwing, so that flag is checked
 * before results are relied on. The tests share no state and can run in any order.
 */
#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/tqge/TqGeRay2d.h"
#include "tests/support/PointChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using TqGe::kPi;

using testsupport::IsNearPoint;

// Holds a factory instead of a finished curve because the table is built from an initializer list,
// which copies its elements, and a unique_ptr member could not be copied.
struct CurveCase {
    const char* name;
    std::function<std::unique_ptr<TqGeCurveEnt2d>()> make;
    TqGePnt2d start;
    TqGePnt2d end;
    TqGePnt2d middle;  // at the middle parameter
};

// The last constructor argument picks the direction: 1 runs counter-clockwise, 0 clockwise. It
// decides which way round an arc goes between the same two ends. From 0 to π about (1, 2) with
// radius 2, the middle is at angle π/2, or (1, 4), for 1 and at 3π/2, or (1, 0), for 0.
std::vector<CurveCase> CurveCases() {
    // The lambdas capture this by value because they run after the function has returned.
    const TqGePnt2d c(1.0, 2.0);
    // Both the sine and the cosine of 45 degrees, so a major radius of 2 along (1, 1) ends at (2h,
    // 2h).
    const double h = std::sqrt(0.5);
    return {
        {"segment",
         [] { return std::make_unique<TqGeLineSeg2d>(TqGePnt2d(0, 0), TqGePnt2d(3, 4)); },
         {0, 0},
         {3, 4},
         {1.5, 2}},
        {"ccw circle",
         [c] { return std::make_unique<TqGeCircle2d>(c, 2.0, 1); },
         {3, 2},
         {3, 2},
         {-1, 2}},
        {"cw circle",
         [c] { return std::make_unique<TqGeCircle2d>(c, 2.0, 0); },
         {3, 2},
         {3, 2},
         {-1, 2}},
        {"ccw upper half arc",
         [c] { return std::make_unique<TqGeArc2d>(c, 2.0, 0.0, kPi, 1); },
         {3, 2},
         {-1, 2},
         {1, 4}},
        {"cw lower half arc",
         [c] { return std::make_unique<TqGeArc2d>(c, 2.0, 0.0, kPi, 0); },
         {3, 2},
         {-1, 2},
         {1, 0}},
        {"ccw arc across 0",
         [c] { return std::make_unique<TqGeArc2d>(c, 2.0, -kPi / 2, kPi / 2, 1); },
         {1, 0},
         {1, 4},
         {3, 2}},
        {"cw arc across 0",
         [c] { return std::make_unique<TqGeArc2d>(c, 2.0, kPi / 2, -kPi / 2, 0); },
         {1, 4},
         {1, 0},
         {3, 2}},
        {"rotated ellipse",
         [] { return std::make_unique<TqGeEllipse2d>(TqGePnt2d(), TqGeVec2d(1, 1), 2.0, 1.0, 1); },
         {2 * h, 2 * h},
         {2 * h, 2 * h},
         {-2 * h, -2 * h}},
        {"ccw elliptic arc",
         [] {
             // Only the direction of the axis vector counts: its length is 3, yet the arc starts
             // at (0, 2), the major radius away. At the middle angle π/4 the point lies 2h along
             // the axis (0, 1) and h along its left normal (-1, 0), which gives (-h, 2h).
             return std::make_unique<TqGeEllipseArc2d>(TqGePnt2d(), TqGeVec2d(0, 3), 2.0, 1.0, 0.0,
                                                       kPi / 2, 1);
         },
         {0, 2},
         {-1, 0},
         {-h, 2 * h}},
        {"cw elliptic arc",
         [] {
             // Clockwise from 0 to π/2 is the three-quarter way round. Its middle is at -3π/4,
             // where (2 cos, sin) gives (-2h, -h).
             return std::make_unique<TqGeEllipseArc2d>(TqGePnt2d(), TqGeVec2d(1, 0), 2.0, 1.0, 0.0,
                                                       kPi / 2, 0);
         },
         {2, 0},
         {0, 1},
         {-2 * h, -h}},
    };
}

}  // namespace

TEST(TqGeCurve, EndsMiddleAndDerivativeOfEveryKind) {
    for (const CurveCase& c : CurveCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TqGeCurveEnt2d> curve = c.make();
        // An assertion rather than an expectation, since the evaluations below mean nothing for a
        // curve that was not built.
        ASSERT_TRUE(curve->IsDone());
        EXPECT_TRUE(IsNearPoint(curve->StartPoint(), c.start, 1e-12));
        EXPECT_TRUE(IsNearPoint(curve->EndPoint(), c.end, 1e-12));
        const double first = curve->FirstParameter();
        const double last = curve->LastParameter();
        // Holds for clockwise curves too: the parameter rises along the direction of travel, even
        // where the angle falls.
        EXPECT_LT(first, last);
        EXPECT_TRUE(IsNearPoint(curve->Value(0.5 * (first + last)), c.middle, 1e-12));
        // These fractions keep u - step and u + step inside the parameter range of every curve in
        // the table.
        for (const double t : {0.1, 0.5, 0.9}) {
            const double u = first + t * (last - first);
            const double step = 1e-6;
            // The vector between two points 2 * step apart, divided by that distance, is a central
            // difference. Its error shrinks with the square of the step, so 1e-6 is ample
            // tolerance for comparing it with D1.
            const TqGeVec2d numeric(curve->Value(u - step), curve->Value(u + step));
            const TqGeVec2d d1 = curve->D1(u);
            EXPECT_NEAR(d1.X(), numeric.X() / (2 * step), 1e-6);
            EXPECT_NEAR(d1.Y(), numeric.Y() / (2 * step), 1e-6);
        }
        // The box holds every point of the curve.
        TqGeBndBox2d box = curve->GetBox();
        // Extreme points lie exactly on the edge of a tight box, so this small gap keeps rounding
        // from putting them outside.
        box.Enlarge(1e-9);
        // The 65 samples include both ends of the parameter range.
        for (int i = 0; i <= 64; ++i) {
            EXPECT_FALSE(box.IsOut(curve->Value(first + (last - first) * i / 64.0)));
        }
    }
}

// The generic test would accept a box that is too large; this one requires the exact limits. An
// arc reaches an extreme either at an end or where it crosses a multiple of π/2. From π/4 to 3π/4
// the ends only reach y = √0.5, but the arc crosses π/2, so ymax is 1.
TEST(TqGeCurve, BoxesOfArcsAreTight) {
    const struct {
        TqGeArc2d arc;
        double xmin, ymin, xmax, ymax;
    } cases[] = {
        {TqGeArc2d({0, 0}, 1.0, 0.0, kPi / 2, 1), 0, 0, 1, 1},
        {TqGeArc2d({0, 0}, 1.0, 0.0, kPi / 2, 0), -1, -1, 1, 1},  // the long way round
        {TqGeArc2d({0, 0}, 1.0, kPi / 4, 3 * kPi / 4, 1), -std::sqrt(0.5), std::sqrt(0.5),
         std::sqrt(0.5), 1},
        {TqGeArc2d({5, 5}, 2.0, kPi, 2 * kPi, 1), 3, 3, 7, 5},
    };
    for (const auto& c : cases) {
        double xmin, ymin, xmax, ymax;
        // Get returns false for a void box, so the assertion stops the test before meaningless
        // limits are compared.
        ASSERT_TRUE(c.arc.GetBox().Get(xmin, ymin, xmax, ymax));
        EXPECT_NEAR(xmin, c.xmin, 1e-12);
        EXPECT_NEAR(ymin, c.ymin, 1e-12);
        EXPECT_NEAR(xmax, c.xmax, 1e-12);
        EXPECT_NEAR(ymax, c.ymax, 1e-12);
    }
}

// Covers how angles are brought into one turn and how the sweep survives that. The exact
// comparisons are deliberate: the shared end of two arcs must be the same number, not merely a
// close one.
TEST(TqGeCurve, ArcAngleRules) {
    // Two halves of one circle meet exactly, so they can be joined again.
    const TqGeArc2d upper({0, 0}, 1.0, 0.0, kPi, 1);
    TqGeArc2d lower = upper;
    // Replaces both angles and keeps the centre, radius and direction. The end given as 2π reads
    // back as exactly 0, which is also the start angle of the upper half.
    lower.SetAngle(kPi, 2 * kPi);
    EXPECT_EQ(upper.GetEndAngle(), lower.GetStartAngle());
    EXPECT_EQ(lower.GetEndAngle(), upper.GetStartAngle());
    EXPECT_EQ(lower.GetEndAngle(), 0.0);
    EXPECT_DOUBLE_EQ(lower.GetSweepAngle(), kPi);

    // Once wrapped, 0 and 2π are the same angle, just as 1.0 and 1.0 are below. The first must
    // count as a whole turn and the second as nothing, so the difference has to be judged from the
    // angles as given.
    const TqGeArc2d full({0, 0}, 1.0, 0.0, 2 * kPi, 1);
    EXPECT_TRUE(full.IsDone());
    EXPECT_DOUBLE_EQ(full.GetSweepAngle(), 2 * kPi);
    EXPECT_FALSE(TqGeArc2d({0, 0}, 1.0, 1.0, 1.0, 1).IsDone()) << "nothing to trim";
    // start + 2π rounds a hair past a whole turn for these starts: still a whole turn.
    for (const double start : {1.73101609, 4.66, 6.26}) {
        EXPECT_DOUBLE_EQ(TqGeArc2d({0, 0}, 1.0, start, start + 2 * kPi, 1).GetSweepAngle(), 2 * kPi)
            << start;
        // The clockwise arc reaches its whole turn by going down from the start, so the same
        // rounding must be absorbed in that direction too.
        EXPECT_DOUBLE_EQ(TqGeArc2d({0, 0}, 1.0, start, start - 2 * kPi, 0).GetSweepAngle(), 2 * kPi)
            << start;
        EXPECT_DOUBLE_EQ(
            TqGeEllipseArc2d({0, 0}, TqGeVec2d(1, 0), 2.0, 1.0, start, start + 2 * kPi, 1)
                .GetSweepAngle(),
            2 * kPi)
            << start;
    }

    // The sweep is a positive size even when the angle decreases from start to end, and the two
    // angles are not swapped to make them ascend.
    const TqGeArc2d clockwise({0, 0}, 1.0, kPi / 2, 0.0, 0);
    EXPECT_DOUBLE_EQ(clockwise.GetSweepAngle(), kPi / 2);
    EXPECT_NEAR(clockwise.GetStartAngle(), kPi / 2, 1e-15);
    EXPECT_NEAR(clockwise.GetEndAngle(), 0.0, 1e-15);
    EXPECT_EQ(clockwise.GetCircle().GetRadius(), 1.0);
}

// Bad input has to leave an object that says it is not done. None of these constructors may throw.
TEST(TqGeCurve, DegenerateInputIsNotDone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The two ends differ, but only by 5e-8, which is too short to count as a segment.
    EXPECT_FALSE(TqGeLineSeg2d({1, 1}, {1, 1 + 5e-8}).IsDone());
    EXPECT_FALSE(TqGeLine2d(TqGePnt2d(1, 1), TqGePnt2d(1, 1)).IsDone());
    EXPECT_FALSE(TqGeCircle2d({0, 0}, 0.0).IsDone());
    EXPECT_FALSE(TqGeCircle2d({0, 0}, -1.0).IsDone());
    // A finite, positive radius is still refused when it is too large.
    EXPECT_FALSE(TqGeCircle2d({0, 0}, 1e15).IsDone());
    EXPECT_FALSE(TqGeCircle2d({0, 0}, nan).IsDone());
    // NaN compares false with everything, so a range test that only looks for values out of bounds
    // would let it through.
    EXPECT_FALSE(TqGeArc2d({0, 0}, 1.0, nan, 1.0).IsDone());
    EXPECT_FALSE(TqGeEllipse2d({0, 0}, TqGeVec2d(1, 0), 1.0, 2.0).IsDone()) << "minor > major";
    EXPECT_FALSE(TqGeEllipse2d({0, 0}, TqGeVec2d(0, 0), 2.0, 1.0).IsDone()) << "no axis";
    EXPECT_FALSE(TqGeEllipseArc2d({0, 0}, TqGeVec2d(1, 0), 2.0, 0.0, 0, 1).IsDone());
    EXPECT_TRUE(TqGeEllipse2d({0, 0}, TqGeVec2d(1, 0), 1.0, 1.0).IsDone()) << "a circle is fine";
    // Ends whose distance overflows or is NaN give no direction.
    EXPECT_FALSE(TqGeLineSeg2d({-1e308, 0}, {1e308, 0}).IsDone());
    EXPECT_FALSE(TqGeLineSeg2d({nan, 0}, {1, 0}).IsDone());
    // Both points are finite, but their difference of 2e308 exceeds the largest double, about
    // 1.8e308, and becomes infinite.
    EXPECT_FALSE(TqGeLine2d(TqGePnt2d(-1e308, 0), TqGePnt2d(1e308, 0)).IsDone());
    EXPECT_FALSE(TqGeRay2d(TqGePnt2d(0, nan), TqGePnt2d(1, 0)).IsDone());
    // The direction is valid here, so the base point alone must cause the refusal.
    EXPECT_FALSE(TqGeLine2d(TqGePnt2d(nan, 0), TqGeDir2d()).IsDone());
    EXPECT_FALSE(
        TqGeRay2d(TqGePnt2d(0, std::numeric_limits<double>::infinity()), TqGeDir2d()).IsDone());
    // One bad vertex in the middle spoils the whole chain.
    EXPECT_FALSE(TqGePolyline2d(TqArrayOfGePnt2d{{0, 0}, {nan, 1}, {2, 2}}).IsDone());
    EXPECT_FALSE(TqGePolyline2d(TqArrayOfGePnt2d{{-1e308, 0}, {1e308, 0}}).IsDone());
    // Evaluating a degenerate segment stays finite.
    const TqGeLineSeg2d point({1, 1}, {1, 1});
    // Dividing by the zero length would give NaN here.
    EXPECT_TRUE(std::isfinite(point.Value(0.5).X()));
}

// Equality compares geometry and kind, with a tolerance the caller may widen. The table then
// checks what each class reports about itself through the base pointer.
TEST(TqGeCurve, KindsEqualityAndBasisCurves) {
    const TqGeLineSeg2d seg({0, 0}, {1, 0});
    EXPECT_TRUE(seg.IsEqual(TqGeLineSeg2d({1, 0}, {0, 0}))) << "the same segment either way";
    EXPECT_FALSE(seg.IsEqual(TqGeLineSeg2d({0, 0}, {1, 1e-6})));
    // The ends are 1e-6 apart, which fails under the default tolerance and passes once the first
    // value is raised to 1e-5.
    EXPECT_TRUE(seg.IsEqual(TqGeLineSeg2d({0, 0}, {1, 1e-6}), TqGeTol(1e-5, 1e-12)));
    EXPECT_FALSE(seg.IsEqual(TqGeLine2d(TqGePnt2d(0, 0), TqGePnt2d(1, 0)))) << "other kind";
    // Equal angles with opposite directions are different arcs: one sweeps 1 radian, the other 2π
    // - 1.
    EXPECT_FALSE(TqGeArc2d({0, 0}, 1, 0, 1, 1).IsEqual(TqGeArc2d({0, 0}, 1, 0, 1, 0)));
    // Both lie on y = x. Neither the base point nor the sense of direction matters for unbounded
    // lines.
    EXPECT_TRUE(TqGeLine2d(TqGePnt2d(0, 0), TqGePnt2d(1, 1))
                    .IsEqual(TqGeLine2d(TqGePnt2d(3, 3), TqGePnt2d(2, 2))));

    const struct {
        std::unique_ptr<TqGeCurveEnt2d> curve;
        int type;
        bool trimmed;
        // The kind of the curve that was cut down. A ray has a line as its basis although it does
        // not count as trimmed.
        int basisType;
    } cases[] = {
        {std::make_unique<TqGeLine2d>(TqGePnt2d(), TqGeDir2d()), kTqGeLine, false, kTqGeLine},
        {std::make_unique<TqGeRay2d>(TqGePnt2d(), TqGeDir2d()), kTqGeRay, false, kTqGeLine},
        {std::make_unique<TqGeLineSeg2d>(seg), kTqGeLineSeg, true, kTqGeLine},
        {std::make_unique<TqGeCircle2d>(TqGePnt2d(), 1.0), kTqGeCircle, false, kTqGeCircle},
        {std::make_unique<TqGeArc2d>(TqGePnt2d(), 1.0, 0, 1), kTqGeArc, true, kTqGeCircle},
        {std::make_unique<TqGeEllipseArc2d>(TqGePnt2d(), TqGeVec2d(1, 0), 2, 1, 0, 1),
         kTqGeEllipseArc, true, kTqGeEllipse},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.curve->GetEntityType(), c.type);
        EXPECT_TRUE(c.curve->IsCurveEntity());
        EXPECT_EQ(c.curve->IsTrimmedCurveEntType(), c.trimmed) << c.type;
        EXPECT_EQ(c.curve->GetBasisCurve()->GetEntityType(), c.basisType) << c.type;
        // IsEqual refuses other kinds, so this also proves that copying through the base pointer
        // keeps the concrete type.
        EXPECT_TRUE(c.curve->Copy()->IsEqual(*c.curve)) << c.type;
    }
}

TEST(TqGeCurve, UnboundedLinesReachTheInfiniteLength) {
    const TqGeLine2d line(TqGePnt2d(0, 1), TqGeDir2d(1, 0));
    EXPECT_FALSE(line.IsBounded());
    EXPECT_FALSE(line.IsClosed());
    EXPECT_EQ(line.FirstParameter(), -TqGe::kInfinite);
    double xmin, ymin, xmax, ymax;
    // The direction (1, 0) has no y part, so however far the line runs in x, both y limits stay
    // exactly 1.
    line.GetBox().Get(xmin, ymin, xmax, ymax);
    EXPECT_EQ(xmin, -TqGe::kInfinite);
    EXPECT_EQ(ymin, 1.0);
    EXPECT_EQ(ymax, 1.0);
    // The second point only gives the direction. The parameter is a length from the base point, so
    // 2.0 lands on (0, 3) and the ray continues beyond it.
    const TqGeRay2d ray(TqGePnt2d(0, 1), TqGePnt2d(0, 3));
    EXPECT_EQ(ray.FirstParameter(), 0.0);
    EXPECT_TRUE(IsNearPoint(ray.Value(2.0), TqGePnt2d(0, 3), 1e-12));
    EXPECT_DOUBLE_EQ(line.Distance(TqGePnt2d(5, 4)), 3.0);
}

// The list owns its entities: copying the list copies them, and Detach is the way to take one out
// alive.
TEST(TqGeEntityArray, OwnsCopiesAndChecksIndices) {
    TqArrayOfGeEntity2d list;
    // A null entity is refused with -1 and takes no slot, as the next Add still gets index 0.
    EXPECT_EQ(list.Add(std::unique_ptr<TqGeEntity2d>()), -1);
    EXPECT_EQ(list.Add(new TqGeCircle2d({0, 0}, 1.0)), 0);
    EXPECT_EQ(list.Add(std::make_unique<TqGeLineSeg2d>(TqGePnt2d(0, 0), TqGePnt2d(1, 1))), 1);
    // The search compares geometry within the tolerance, not addresses, so a separate circle with
    // a slightly different radius is found.
    EXPECT_TRUE(list.Contains(TqGeCircle2d({0, 0}, 1.0 + 1e-9)));
    EXPECT_FALSE(list.Contains(TqGeCircle2d({0, 0}, 2.0)));

    TqArrayOfGeEntity2d copy = list;
    list.Remove(0);
    EXPECT_EQ(list.Length(), 1);
    EXPECT_EQ(copy.Length(), 2);
    EXPECT_EQ(copy.GetAt(0)->GetEntityType(), kTqGeCircle) << "copies own their entities";
    // One entity is left in the list, so 1 is the first index past the end.
    for (const int bad : {-1, 1, 7}) {
        EXPECT_THROW((void)list.GetAt(bad), std::out_of_range);
        EXPECT_THROW(list.Remove(bad), std::out_of_range);
    }
    // Ownership passes to the caller. Emptying the list afterwards must not destroy this entity,
    // which the pointer releases at the end of the test.
    std::unique_ptr<TqGeEntity2d> detached = copy.Detach(1);
    EXPECT_EQ(detached->GetEntityType(), kTqGeLineSeg);
    copy.DeleteAllEntities();
    EXPECT_TRUE(copy.IsEmpty());
}
