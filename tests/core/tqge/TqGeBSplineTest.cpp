/*
 * Checks the B-spline curve against results known independently: its control polygon, Bézier and
 * circle formulas, central differences and the behaviour of Open CASCADE. The helpers build poles
 * and sample curves, and the tests then compare points, derivatives, parameter ranges and boxes
 * within a tolerance. A curve is built in one step from poles, weights, knots, multiplicities,
 * degree and a periodic flag, and IsDone tells whether that data was accepted. Tests that rely on
 * a curve's values mostly assert IsDone first, because a rejected curve still answers queries,
 * with default values. Later tests cover the limits of valid data and comparison between curves.
 */
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBSplineCurve2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The tolerance is absolute and applies to each coordinate separately. Passing 0.0 asks for
// identical coordinates.
void ExpectPoint(const TqGePnt2d& actual, const TqGePnt2d& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.X(), expected.X(), tolerance);
    EXPECT_NEAR(actual.Y(), expected.Y(), tolerance);
}

void ExpectVector(const TqGeVec2d& actual, const TqGeVec2d& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.X(), expected.X(), tolerance);
    EXPECT_NEAR(actual.Y(), expected.Y(), tolerance);
}

// The poles are (0, 0), (1, 1), (2, 1), (3, 0), (4, 1) and so on: x grows steadily while y bends
// the polygon, so from three poles on they are not all on one line.
TqArrayOfGePnt2d SomePoles(int count) {
    TqArrayOfGePnt2d poles;
    for (int i = 0; i < count; ++i) {
        poles.Add(TqGePnt2d(i, (i * i) % 3));
    }
    return poles;
}

// A rational cubic with a double inner knot and uneven spans.
TqGeBSplineCurve2d RationalCubic() {
    // The counts must balance: the multiplicities 4 + 1 + 2 + 1 + 4 make 12 flat knots, which is 8
    // poles + degree 3 + 1. Changing a pole, a multiplicity or the degree alone makes the curve
    // invalid.
    return TqGeBSplineCurve2d({{0.0, 0.0},
                               {1.0, 2.0},
                               {3.0, 2.5},
                               {4.0, 0.5},
                               {6.0, 1.0},
                               {7.0, 3.0},
                               {5.0, 4.0},
                               {2.0, 5.0}},
                              {1.0, 0.5, 2.0, 1.0, 0.8, 1.5, 1.0, 1.2}, {0.0, 0.7, 1.5, 2.2, 4.0},
                              {4, 1, 2, 1, 4}, 3);
}

// A closed curve whose poles go round an ellipse, drifting a little so that
// the seam is not a point of symmetry.
TqGeBSplineCurve2d PeriodicSpline(const std::vector<double>& knots, const std::vector<int>& mults,
                                  int degree = 3) {
    // A periodic curve has as many poles as its multiplicities add up to without the last one,
    // since the last knot is the first one a period later. Multiplicities {2, 1, 1, 1, 2}
    // therefore give 5 poles.
    TqArrayOfGePnt2d poles;
    int count = 0;
    for (size_t i = 0; i + 1 < mults.size(); ++i) {
        count += mults[i];
    }
    for (int i = 0; i < count; ++i) {
        const double angle = TqGe::kTwoPi * i / count;
        poles.Add(TqGePnt2d(3.0 * std::cos(angle) + 0.3 * i, 2.0 * std::sin(angle)));
    }
    return TqGeBSplineCurve2d(poles, {}, knots, mults, degree, true);
}

}  // namespace

TEST(TqGeBSpline, DegreeOneIsItsControlPolygon) {
    const TqArrayOfGePnt2d poles{{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {5.0, 5.0}};
    const std::vector<double> knots{0.0, 2.0, 3.0, 8.0};
    const TqGeBSplineCurve2d spline(poles, {}, knots, {2, 1, 1, 2}, 1);
    ASSERT_TRUE(spline.IsDone());
    EXPECT_EQ(spline.GetEntityType(), kTqGeBSpline);
    EXPECT_FALSE(spline.IsRational());
    EXPECT_FALSE(spline.IsPeriodic());
    EXPECT_DOUBLE_EQ(spline.FirstParameter(), 0.0);
    EXPECT_DOUBLE_EQ(spline.LastParameter(), 8.0);

    for (int i = 0; i < 4; ++i) {
        ExpectPoint(spline.Value(knots[static_cast<size_t>(i)]), poles[i]);
    }
    // Between knots the point moves along the edge, at the speed the knot
    // spacing gives; at an inner knot the derivative is the next edge's.
    for (int i = 0; i < 3; ++i) {
        const size_t k = static_cast<size_t>(i);
        const TqGeVec2d edge = poles[i + 1] - poles[i];
        const double span = knots[k + 1] - knots[k];
        for (double f : {0.0, 0.25, 0.8}) {
            SCOPED_TRACE(knots[k] + f * span);
            // On the last edge, f = 0.25 gives u = 3 + 0.25 * 5 = 4.25, the point (2, 1) + 0.25 *
            // (3, 4) = (2.75, 2) and the derivative (3, 4) / 5 = (0.6, 0.8).
            ExpectPoint(spline.Value(knots[k] + f * span), poles[i] + edge * f);
            ExpectVector(spline.D1(knots[k] + f * span), edge * (1.0 / span));
        }
    }
    // The end edges continue beyond the range.
    ExpectPoint(spline.Value(-1.0), TqGePnt2d(-1.0, 0.0));
    // One unit past the last knot adds a fifth of the edge (3, 4) to the end pole: (5, 5) + (0.6,
    // 0.8).
    ExpectPoint(spline.Value(9.0), TqGePnt2d(5.6, 5.8));
}

TEST(TqGeBSpline, QuadraticBezierMatchesItsClosedForm) {
    const TqGePnt2d p0(0.0, 0.0);
    const TqGePnt2d p1(2.0, 4.0);
    const TqGePnt2d p2(5.0, 1.0);
    // Knots 1 and 3: t = (u - 1) / 2 runs over the Bézier's [0, 1].
    const TqGeBSplineCurve2d spline({p0, p1, p2}, {}, {1.0, 3.0}, {3, 3}, 2);
    ASSERT_TRUE(spline.IsDone());
    EXPECT_DOUBLE_EQ(spline.FirstParameter(), 1.0);
    EXPECT_DOUBLE_EQ(spline.LastParameter(), 3.0);
    EXPECT_EQ(spline.StartPoint(), p0);

    // Values outside [0, 1] check that the polynomial continues beyond the ends.
    for (double t : {-0.5, 0.0, 0.1, 0.5, 0.75, 1.0, 1.5}) {
        SCOPED_TRACE(t);
        const double s = 1.0 - t;
        const TqGePnt2d expected(s * s * p0.X() + 2 * s * t * p1.X() + t * t * p2.X(),
                                 s * s * p0.Y() + 2 * s * t * p1.Y() + t * t * p2.Y());
        // The closing factor 0.5 is dt/du, since u advances 2 while t advances 1. At t = 0.5, so u
        // = 2, the point is (2.25, 2.25) and the derivative is ((2, 4) + (3, -3)) * 0.5 = (2.5,
        // 0.5).
        const TqGeVec2d derivative = ((p1 - p0) * (2 * s) + (p2 - p1) * (2 * t)) * 0.5;
        ExpectPoint(spline.Value(1.0 + 2.0 * t), expected);
        ExpectVector(spline.D1(1.0 + 2.0 * t), derivative);
    }
}

TEST(TqGeBSpline, RationalQuadraticIsAnExactQuarterCircle) {
    const double r = 2.5;
    // The middle weight is the cosine of half the arc's angle, cos 45° = √0.5. With the middle
    // pole where the end tangents meet, that makes the curve a true circular arc; any other weight
    // gives a different conic.
    const TqGeBSplineCurve2d arc({{r, 0.0}, {r, r}, {0.0, r}}, {1.0, std::sqrt(0.5), 1.0},
                                 {0.0, 1.0}, {3, 3}, 2);
    ASSERT_TRUE(arc.IsDone());
    EXPECT_TRUE(arc.IsRational());
    for (int i = 0; i <= 20; ++i) {
        const double u = i / 20.0;
        SCOPED_TRACE(u);
        const TqGePnt2d p = arc.Value(u);
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), r, 1e-14);
        EXPECT_GE(p.X(), -1e-15);
        EXPECT_GE(p.Y(), -1e-15);
        // The tangent is perpendicular to the radius, and the arc runs counter-clockwise.
        const TqGeVec2d d = arc.D1(u);
        EXPECT_NEAR(d.Dot(TqGeVec2d(p.X(), p.Y())), 0.0, 1e-12);
        // A positive cross product of radius and tangent means a left turn. It also rules out a
        // zero derivative, which would pass the perpendicularity check above.
        EXPECT_GT(TqGeVec2d(p.X(), p.Y()).Crossed(d), 0.0);
    }
    ExpectPoint(arc.Value(0.5), TqGePnt2d(r * std::sqrt(0.5), r * std::sqrt(0.5)));

    TqGeBndBox2d expected;
    expected.Add(TqGePnt2d(0.0, 0.0));
    expected.Add(TqGePnt2d(r, r));
    EXPECT_EQ(arc.GetBox(), expected);
}

TEST(TqGeBSpline, DerivativeMatchesCentralDifferences) {
    const TqGeBSplineCurve2d curves[] = {
        RationalCubic(),
        PeriodicSpline({0.0, 1.0, 2.5, 3.0, 4.0, 5.5, 7.0}, {1, 1, 1, 1, 1, 1, 1}),
        TqGeBSplineCurve2d(SomePoles(7), {}, {0.0, 1.0, 2.0, 3.0, 5.0, 6.0, 7.0, 8.0, 9.0},
                           {1, 1, 1, 1, 2, 1, 1, 1, 1}, 2),
    };
    // The step balances two errors: a larger one lets the curve's bending into the quotient, a
    // smaller one magnifies rounding. Rounding near 1e-15 in a point becomes about 1e-9 after
    // division by 2h, well inside the tolerance used below.
    const double h = 1e-6;
    for (const TqGeBSplineCurve2d& curve : curves) {
        ASSERT_TRUE(curve.IsDone());
        const double first = curve.FirstParameter();
        const double last = curve.LastParameter();
        // The 37 samples run from about 9% of the range before its start (i = 0 gives -2.63 / 30)
        // to about 11% past its end (i = 36 gives 33.37 / 30).
        for (int i = 0; i <= 36; ++i) {
            // Off the knots, where the curve is smooth, and beyond the range.
            const double u = first + (last - first) * (i - 3 + 0.37) / 30.0;
            SCOPED_TRACE(u);
            const TqGeVec2d difference = (curve.Value(u + h) - curve.Value(u - h)) * (0.5 / h);
            // The tolerance grows with the derivative's length, so fast stretches are held to a
            // relative error and slow ones to an absolute one.
            ExpectVector(curve.D1(u), difference, 1e-6 * (1.0 + difference.Magnitude()));
        }
    }
}

TEST(TqGeBSpline, ParameterRangeIsOpenCascades) {
    // An unclamped end starts the range at the knot degree + 1 places into
    // the flat knot sequence, not at the first knot.
    const struct {
        const char* name;
        int poles;
        std::vector<double> knots;
        std::vector<int> mults;
        int degree;
        bool periodic;
        double first;
        double last;
        double period;
    } cases[] = {
        {"clamped", 3, {1.0, 3.0}, {3, 3}, 2, false, 1.0, 3.0, 0.0},
        {"uniform", 4, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1, 1}, 3, false, 3.0, 4.0, 0.0},
        {"half clamped", 3, {0, 1, 2, 3, 4}, {2, 1, 1, 1, 1}, 2, false, 1.0, 2.0, 0.0},
        {"periodic", 6, {0, 1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1, 1}, 3, true, 0.0, 6.0, 6.0},
        {"periodic double end", 3, {-1.0, 0.5, 2.0}, {2, 1, 2}, 2, true, -1.0, 2.0, 3.0},
    };
    // In the half clamped row the flat knots are 0, 0, 1, 2, 3, 4. With degree 2 the range starts
    // at index 2, value 1, and ends at the index equal to the pole count, 3, value 2. Periodic
    // rows instead run from the first knot to the last, and only they have a period other than 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TqGeBSplineCurve2d spline(SomePoles(c.poles), {}, c.knots, c.mults, c.degree,
                                        c.periodic);
        ASSERT_TRUE(spline.IsDone());
        EXPECT_EQ(spline.IsPeriodic(), c.periodic);
        EXPECT_DOUBLE_EQ(spline.FirstParameter(), c.first);
        EXPECT_DOUBLE_EQ(spline.LastParameter(), c.last);
        EXPECT_DOUBLE_EQ(spline.Period(), c.period);
    }

    // The uniform cubic's range ends are the classic (P0 + 4 P1 + P2) / 6.
    const TqArrayOfGePnt2d poles{{0.0, 0.0}, {6.0, 0.0}, {6.0, 6.0}, {0.0, 12.0}};
    const TqGeBSplineCurve2d uniform(poles, {}, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1, 1},
                                     3);
    ExpectPoint(uniform.StartPoint(), TqGePnt2d(5.0, 1.0));
    ExpectPoint(uniform.EndPoint(), TqGePnt2d(5.0, 6.0));
    // At the start of a uniform cubic span the derivative is (P2 - P0) / 2, here (6, 6) / 2. The
    // start point above is likewise (0 + 24 + 6) / 6 = 5 in x and (0 + 0 + 6) / 6 = 1 in y.
    ExpectVector(uniform.D1(3.0), TqGeVec2d(3.0, 3.0));
}

TEST(TqGeBSpline, PeriodicCurveRepeatsAndIsSmoothAcrossTheSeam) {
    // Simple end knots give a C2 seam on a cubic, double ones a C1 seam.
    const TqGeBSplineCurve2d curves[] = {
        PeriodicSpline({0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, {1, 1, 1, 1, 1, 1, 1}),
        PeriodicSpline({0.5, 1.0, 2.0, 4.0, 4.5}, {2, 1, 1, 1, 2}),
        // Few knots: the knots around the seam wrap more than one period.
        PeriodicSpline({0.0, 1.0, 2.5}, {1, 1, 1}, 5),
    };
    for (const TqGeBSplineCurve2d& curve : curves) {
        // The pole count tells the three curves apart in a failure message: 6, 5 and 2.
        SCOPED_TRACE(curve.GetPoles().Length());
        ASSERT_TRUE(curve.IsDone());
        ASSERT_TRUE(curve.IsPeriodic());
        const double first = curve.FirstParameter();
        const double last = curve.LastParameter();
        const double period = curve.Period();
        EXPECT_DOUBLE_EQ(period, last - first);
        EXPECT_TRUE(curve.IsClosed());
        ExpectPoint(curve.Value(first), curve.Value(last), 1e-12);
        ExpectVector(curve.D1(first), curve.D1(last), 1e-12);
        // Approaching the seam from either side.
        ExpectPoint(curve.Value(last - 1e-9), curve.Value(first), 1e-8);
        // The two parameters lie 2e-9 apart across the seam, so the derivatives differ slightly
        // even on a smooth curve; the wider tolerance leaves room for that.
        ExpectVector(curve.D1(last - 1e-9), curve.D1(first + 1e-9), 1e-7);

        for (int i = 0; i < 10; ++i) {
            const double u = first + period * (i + 0.3) / 10.0;
            SCOPED_TRACE(u);
            // Adding whole periods to u rounds it, so the repeated points and derivatives get a
            // looser tolerance than the seam itself.
            ExpectPoint(curve.Value(u + period), curve.Value(u), 1e-11);
            ExpectPoint(curve.Value(u - 2.0 * period), curve.Value(u), 1e-11);
            ExpectVector(curve.D1(u + 3.0 * period), curve.D1(u), 1e-10);
        }
    }
}

TEST(TqGeBSpline, PeriodicCornerTakesTheDerivativeArrivingAtTheEnd) {
    // End multiplicity = degree leaves only C0 at the seam: the last
    // parameter, and any whole number of periods above it, give the
    // derivative of the last span, as Open CASCADE does.
    const TqGeBSplineCurve2d curve = PeriodicSpline({0.0, 1.0, 2.0, 3.0}, {3, 1, 1, 3});
    ASSERT_TRUE(curve.IsDone());
    const double period = curve.Period();
    const TqGeVec2d arriving = curve.D1(3.0);
    const TqGeVec2d leaving = curve.D1(0.0);
    // The seam must have a real corner. If both derivatives were equal, the checks below would
    // pass whichever side D1 chose.
    EXPECT_GT((arriving - leaving).Magnitude(), 0.1);
    ExpectVector(arriving, curve.D1(3.0 - 1e-9), 1e-6);
    ExpectVector(leaving, curve.D1(1e-9), 1e-6);
    // The two directions differ: 3 + 2 * 3 = 9 lies above the range and comes back to its end,
    // giving the arriving derivative, while -3 lies below it and comes back to 0, giving the
    // leaving one.
    ExpectVector(curve.D1(3.0 + 2.0 * period), arriving, 1e-12);
    ExpectVector(curve.D1(-period), leaving, 1e-12);
    ExpectPoint(curve.Value(3.0), curve.Value(0.0), 1e-12);
}

TEST(TqGeBSpline, InvalidDataIsNotDone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        int poles;
        std::vector<double> weights;
        std::vector<double> knots;
        std::vector<int> mults;
        int degree;
        bool periodic;
    } cases[] = {
        {"degree 0", 2, {}, {0.0, 1.0}, {1, 1}, 0, false},
        {"degree 26", 27, {}, {0.0, 1.0}, {27, 27}, 26, false},
        {"one pole", 1, {}, {0.0, 1.0}, {1, 2}, 1, false},
        {"one knot", 2, {}, {0.0}, {4}, 1, false},
        {"knots and mults differ in count", 3, {}, {0.0, 1.0, 2.0}, {2, 2}, 1, false},
        {"decreasing knots", 3, {}, {0.0, 2.0, 1.0}, {2, 1, 2}, 1, false},
        {"repeated knot", 3, {}, {0.0, 1.0, 1.0}, {2, 1, 2}, 1, false},
        {"knots one step of a double apart",
         3,
         {},
         {1.0, std::nextafter(1.0, 2.0), 2.0},
         {2, 1, 2},
         1,
         false},
        {"zero multiplicity", 3, {}, {0.0, 1.0, 2.0}, {3, 0, 3}, 2, false},
        {"inner multiplicity above degree", 6, {}, {0.0, 1.0, 2.0}, {3, 3, 3}, 2, false},
        {"end multiplicity above degree + 1", 4, {}, {0.0, 1.0}, {4, 3}, 2, false},
        {"too many poles", 4, {}, {0.0, 1.0}, {3, 3}, 2, false},
        {"too few poles", 2, {}, {0.0, 1.0}, {3, 3}, 2, false},
        {"weights and poles differ in count", 3, {1.0, 2.0}, {0.0, 1.0}, {3, 3}, 2, false},
        {"zero weight", 3, {1.0, 0.0, 1.0}, {0.0, 1.0}, {3, 3}, 2, false},
        {"negative weight", 3, {1.0, -0.5, 1.0}, {0.0, 1.0}, {3, 3}, 2, false},
        {"periodic end multiplicities differ", 3, {}, {0.0, 1.0, 2.0, 3.0}, {1, 1, 1, 2}, 3, true},
        {"periodic end multiplicity above degree", 4, {}, {0.0, 1.0, 2.0}, {3, 1, 3}, 2, true},
        {"periodic pole count", 4, {}, {0.0, 1.0, 2.0, 3.0}, {1, 1, 1, 1}, 3, true},
        // Open CASCADE takes the rest, but they describe no curve: no span
        // between the unclamped ends, values that are not numbers.
        {"unclamped ends leave no range", 2, {}, {0.0, 1.0}, {3, 3}, 3, false},
        {"infinite knot", 2, {}, {0.0, inf}, {2, 2}, 1, false},
        {"NaN weight", 3, {1.0, nan, 1.0}, {0.0, 1.0}, {3, 3}, 2, false},
    };
    // Many rows keep the remaining counts consistent so that the named fault alone can cause the
    // rejection. For the end multiplicity above degree + 1, 4 + 3 = 7 still equals 4 poles +
    // degree 2 + 1. Keep that balance when adding a row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row whose unclamped ends leave no range has flat knots 0, 0, 0, 1, 1, 1. Degree 3
        // puts the start at index 3, value 1, and 2 poles put the end at index 2, value 0, so the
        // end comes before the start.
        const TqGeBSplineCurve2d spline(SomePoles(c.poles), c.weights, c.knots, c.mults, c.degree,
                                        c.periodic);
        EXPECT_FALSE(spline.IsDone());
        // A rejected curve answers with default values, an empty range and a void box, whatever
        // data it was given.
        EXPECT_EQ(spline.Value(0.5), TqGePnt2d());
        EXPECT_EQ(spline.D1(0.5), TqGeVec2d());
        EXPECT_EQ(spline.FirstParameter(), 0.0);
        EXPECT_EQ(spline.LastParameter(), 0.0);
        EXPECT_EQ(spline.Period(), 0.0);
        EXPECT_TRUE(spline.GetBox().IsVoid());
    }

    // The table builds its poles from a count, so a bad coordinate needs its own case. Without the
    // NaN these three poles would make a valid quadratic.
    TqArrayOfGePnt2d badPole = SomePoles(3);
    badPole[1] = TqGePnt2d(nan, 0.0);
    EXPECT_FALSE(TqGeBSplineCurve2d(badPole, {}, {0.0, 1.0}, {3, 3}, 2).IsDone());
}

TEST(TqGeBSpline, LimitsOpenCascadeAcceptsAreDone) {
    const struct {
        const char* name;
        int poles;
        std::vector<double> knots;
        std::vector<int> mults;
        int degree;
        bool periodic;
    } cases[] = {
        {"degree 25", 26, {0.0, 1.0}, {26, 26}, 25, false},
        {"two poles", 2, {0.0, 1.0}, {2, 2}, 1, false},
        {"inner multiplicity = degree", 5, {0.0, 1.0, 2.0}, {3, 2, 3}, 2, false},
        {"periodic end multiplicity = degree", 5, {0.0, 1.0, 2.0, 3.0}, {3, 1, 1, 3}, 3, true},
        {"periodic with two poles", 2, {0.0, 1.0, 2.0}, {1, 1, 1}, 3, true},
        {"negative knots", 3, {-3.0, -2.0, -1.0}, {2, 1, 2}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TqGeBSplineCurve2d spline(SomePoles(c.poles), {}, c.knots, c.mults, c.degree,
                                        c.periodic);
        EXPECT_TRUE(spline.IsDone());
        // Each row that is not periodic has end multiplicities of degree + 1, which makes the
        // curve start and end on its outer poles. An unclamped row added here would fail these two
        // checks.
        if (!c.periodic) {
            ExpectPoint(spline.StartPoint(), spline.GetPoles().First(), 1e-12);
            ExpectPoint(spline.EndPoint(), spline.GetPoles().Last(), 1e-12);
        }
    }
}

TEST(TqGeBSpline, EqualWeightsMakeAPolynomialCurve) {
    const TqArrayOfGePnt2d poles{{0.0, 0.0}, {1.0, 3.0}, {4.0, 1.0}};
    const TqGeBSplineCurve2d weighted(poles, {2.0, 2.0, 2.0}, {0.0, 1.0}, {3, 3}, 2);
    const TqGeBSplineCurve2d polynomial(poles, {}, {0.0, 1.0}, {3, 3}, 2);
    ASSERT_TRUE(weighted.IsDone());
    EXPECT_FALSE(weighted.IsRational());
    // A common weight cancels out of the rational formula, so the curve drops its weights and
    // compares equal to one built without them.
    EXPECT_TRUE(weighted.GetWeights().empty());
    EXPECT_TRUE(weighted.IsEqual(polynomial));
    ExpectPoint(weighted.Value(0.3), polynomial.Value(0.3));
}

TEST(TqGeBSpline, ComparesCopiesWithinTolerance) {
    const TqGeBSplineCurve2d spline = RationalCubic();
    const std::unique_ptr<TqGeEntity2d> copy = spline.Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEntityType(), kTqGeBSpline);
    EXPECT_TRUE(copy->IsEqual(spline));
    // A copy holds the same numbers and runs the same arithmetic, so the points must agree with no
    // tolerance at all.
    ExpectPoint(static_cast<const TqGeBSplineCurve2d&>(*copy).Value(1.1), spline.Value(1.1), 0.0);

    // Rebuilds the curve with one knot, one pole and one weight moved by the given amounts; a
    // shift of 0 leaves that part as it was. The shifts stay tiny, so the knots keep increasing
    // and the weights stay positive.
    const auto changed = [&spline](double knotShift, double poleShift, double weightShift) {
        std::vector<double> knots = spline.GetKnots();
        knots[2] += knotShift;
        TqArrayOfGePnt2d poles = spline.GetPoles();
        poles[3] = poles[3] + TqGeVec2d(0.0, poleShift);
        std::vector<double> weights = spline.GetWeights();
        weights[1] += weightShift;
        return TqGeBSplineCurve2d(poles, weights, knots, spline.GetMultiplicities(),
                                  spline.GetDegree());
    };
    // These calls bracket the default tolerances: knots and weights may differ by 0.5e-9 but not
    // by 1e-8, poles by 0.5e-7 but not by 2e-7. Raising the first tolerance value to 1e-6 lets the
    // same pole shift pass.
    EXPECT_TRUE(spline.IsEqual(changed(0.5e-9, 0.5e-7, 0.5e-9)));
    EXPECT_FALSE(spline.IsEqual(changed(1e-8, 0.0, 0.0)));
    EXPECT_FALSE(spline.IsEqual(changed(0.0, 2e-7, 0.0)));
    EXPECT_FALSE(spline.IsEqual(changed(0.0, 0.0, 1e-8)));
    EXPECT_TRUE(spline.IsEqual(changed(0.0, 2e-7, 0.0), TqGeTol(1e-6, 1e-12)));

    const TqGeBSplineCurve2d polynomial(spline.GetPoles(), {}, spline.GetKnots(),
                                        spline.GetMultiplicities(), spline.GetDegree());
    EXPECT_FALSE(spline.IsEqual(polynomial));
    // With the poles and knots kept, a higher degree needs more flat knots: 5 + 1 + 1 + 1 + 5 = 13
    // = 8 + 4 + 1. The curve is asserted valid so that the inequality cannot come from a rejected
    // one.
    const TqGeBSplineCurve2d raised(spline.GetPoles(), spline.GetWeights(), spline.GetKnots(),
                                    {5, 1, 1, 1, 5}, 4);
    ASSERT_TRUE(raised.IsDone());
    EXPECT_FALSE(spline.IsEqual(raised));

    // The box encloses the poles rather than the curve alone: x reaches 7 through the pole (7, 3),
    // which the curve only approaches because no inner knot has multiplicity 3.
    EXPECT_EQ(spline.GetBox(), TqGeBndBox2d(0.0, 0.0, 7.0, 5.0));
}
