/*
 * Converts planar curves between the TqGe types and Open CASCADE in both directions and checks
 * that shape, direction of travel and, where the kind allows, parameters survive. KindCases
 * supplies TqGe entities for a round trip: each is compared with its Open CASCADE curve at equal
 * parameters, then with the entity that comes back. Curves built directly in Open CASCADE, such as
 * reversed or trimmed ones, go one way and are mostly compared at proportional positions, since
 * their parameter ranges may differ. The remaining tests pin down edge cases: non-finite numbers,
 * input that yields null, unbounded trims, angles shared exactly by two arcs, and whole turns.
 */
#include "core/tqconvoc/TqOcConv.h"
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
#include "tests/support/OutsideModelNumbers.h"
#include "tests/support/PointChecks.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax22d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using TqGe::kPi;

using testsupport::IsNearPoint;

// The parameters a curve is compared at: both ends and points between. An
// unbounded line is compared near its location.
std::vector<double> SampleParameters(double first, double last) {
    // An Open CASCADE line spans -2e100 to 2e100; eighths of that would lie so far out that a
    // tolerance of 1e-9 means nothing. The list is fixed, so for a range open at one end only it
    // can hold parameters outside the range.
    if (last - first > 1e6) {
        return {-1e3, -2.5, 0.0, 1.0, 7.5, 1e3};
    }
    std::vector<double> samples;
    // Nine samples, since i = 0 and i = 8 give the two ends: a range of 0 to 4 is sampled at 0,
    // 0.5, 1 and so on up to 4.
    for (int i = 0; i <= 8; ++i) {
        samples.push_back(first + (last - first) * i / 8.0);
    }
    return samples;
}

// The converted curve answers the entity's parameters and points.
void ExpectSameCurve(const TqGeCurveEnt2d& entity, const Handle(Geom2d_Curve) & occ) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
    // with the null handle.
    ASSERT_FALSE(occ.IsNull());
    EXPECT_DOUBLE_EQ(occ->FirstParameter(), entity.FirstParameter());
    EXPECT_DOUBLE_EQ(occ->LastParameter(), entity.LastParameter());
    for (const double u : SampleParameters(entity.FirstParameter(), entity.LastParameter())) {
        // Both sides are evaluated at the same u, so a curve of the right shape that starts
        // elsewhere or runs at another speed fails too.
        EXPECT_TRUE(IsNearPoint(TqOcConv::OcToTqPnt2d(occ->Value(u)), entity.Value(u), 1e-9))
            << "u " << u;
    }
}

// The geometry and direction of travel agree: proportional positions along
// both parameter ranges give the same point.
void ExpectSameTrace(const Handle(Geom2d_Curve) & occ, const TqGeCurveEnt2d& entity) {
    // Each curve is walked over its own range, so the ranges may differ as long as one maps
    // linearly to the other. For a trim from 1.0 to 2.5, t = 0.5 is u = 1.75 there and the middle
    // of whatever range the entity has. Both ranges must be finite.
    const double f = occ->FirstParameter();
    const double l = occ->LastParameter();
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        const TqGePnt2d expected = TqOcConv::OcToTqPnt2d(occ->Value(f + t * (l - f)));
        const double u =
            entity.FirstParameter() + t * (entity.LastParameter() - entity.FirstParameter());
        EXPECT_TRUE(IsNearPoint(entity.Value(u), expected, 1e-9)) << "t " << t;
    }
}

Handle(Geom2d_Curve)
    Trimmed(const Handle(Geom2d_Curve) & basis, double u1, double u2, bool sense = true) {
    // Returning a handle rather than a raw pointer lets a caller chain ->Reversed(): the temporary
    // handle owns the trimmed curve until the whole expression has been evaluated.
    return new Geom2d_TrimmedCurve(basis, u1, u2, sense);
}

const TqGeCurveEnt2d& AsCurve(const std::unique_ptr<TqGeEntity2d>& entity) {
    // The pointer must be checked for null first, and must outlive the reference returned. An
    // entity that is no curve makes the cast throw std::bad_cast, which gtest reports as a
    // failure.
    return dynamic_cast<const TqGeCurveEnt2d&>(*entity);
}

using samplesplines::PeriodicSpline;

// Five poles of degree 3 need multiplicities that add up to 5 + 3 + 1 = 9, here 4 + 1 + 4. The end
// multiplicity of degree + 1 makes the curve start on its first pole and end on its last.
TqGeBSplineCurve2d ClampedSpline() {
    return TqGeBSplineCurve2d({{0, 0}, {1, 2}, {3, 3}, {4, 0}, {6, 1}}, {}, {0.0, 1.5, 4.0},
                              {4, 1, 4}, 3);
}

// A rational quarter of the unit circle.
TqGeBSplineCurve2d RationalSpline() {
    // The middle weight is the cosine of half the quarter turn, which makes the arc exact: at u =
    // 0.5 the point is (0.6036, 0.6036) / 0.8536, about (0.7071, 0.7071), at distance 1 from the
    // origin. With equal weights it would be a parabola.
    return TqGeBSplineCurve2d({{1, 0}, {1, 1}, {0, 1}}, {1.0, std::sqrt(0.5), 1.0}, {0, 1}, {3, 3},
                              2);
}

struct KindCase {
    const char* name;
    std::function<std::unique_ptr<TqGeCurveEnt2d>()> make;
    // Differs from the entity's own type for the polylines, which return as splines.
    int backType;  // the kind that comes back from Open CASCADE
};

std::vector<KindCase> KindCases() {
    // The makers run after this function has returned, so they capture the centre by value; a
    // reference to this local would dangle.
    const TqGePnt2d c(1.5, -2.0);
    return {
        {"line", [] { return std::make_unique<TqGeLine2d>(TqGePnt2d(1, 2), TqGeDir2d(3, 4)); },
         kTqGeLine},
        {"ray", [] { return std::make_unique<TqGeRay2d>(TqGePnt2d(1, 2), TqGeDir2d(-1, 1)); },
         kTqGeRay},
        {"segment",
         [] { return std::make_unique<TqGeLineSeg2d>(TqGePnt2d(1, 2), TqGePnt2d(-3, 5)); },
         kTqGeLineSeg},
        {"ccw circle", [c] { return std::make_unique<TqGeCircle2d>(c, 2.5, 1); }, kTqGeCircle},
        {"cw circle", [c] { return std::make_unique<TqGeCircle2d>(c, 2.5, 0); }, kTqGeCircle},
        {"ccw arc", [c] { return std::make_unique<TqGeArc2d>(c, 2.5, 0.3, 2.0, 1); }, kTqGeArc},
        {"cw arc", [c] { return std::make_unique<TqGeArc2d>(c, 2.5, 0.3, 2.0, 0); }, kTqGeArc},
        {"ccw arc across 0", [c] { return std::make_unique<TqGeArc2d>(c, 2.5, 5.5, 1.0, 1); },
         kTqGeArc},
        {"cw arc across 0", [c] { return std::make_unique<TqGeArc2d>(c, 2.5, 1.0, 5.5, 0); },
         kTqGeArc},
        {"full-turn arc",
         [c] { return std::make_unique<TqGeArc2d>(c, 2.5, 1.0, 1.0 + 2 * kPi, 1); }, kTqGeArc},
        {"cw full-turn arc",
         [c] { return std::make_unique<TqGeArc2d>(c, 2.5, 4.0, 4.0 - 2 * kPi, 0); }, kTqGeArc},
        {"rotated ellipse",
         [c] { return std::make_unique<TqGeEllipse2d>(c, TqGeVec2d(1, 2), 3.0, 1.0, 1); },
         kTqGeEllipse},
        {"cw rotated ellipse",
         [c] { return std::make_unique<TqGeEllipse2d>(c, TqGeVec2d(-1, 2), 3.0, 1.0, 0); },
         kTqGeEllipse},
        {"elliptic arc across 0",
         [c] {
             // Counter-clockwise from 5.0 to 1.0 passes angle 0, so the sweep is 1.0 - 5.0 + 2π,
             // about 2.28, and not the negative difference of the two angles.
             return std::make_unique<TqGeEllipseArc2d>(c, TqGeVec2d(1, 1), 3.0, 2.0, 5.0, 1.0, 1);
         },
         kTqGeEllipseArc},
        {"cw elliptic arc",
         [c] {
             // Clockwise the angle falls from 1.0 to 4.0 - 2π, about -2.28, so the sweep is about
             // 3.28 and not the 3.0 between the two numbers.
             return std::make_unique<TqGeEllipseArc2d>(c, TqGeVec2d(0, 1), 3.0, 2.0, 1.0, 4.0, 0);
         },
         kTqGeEllipseArc},
        {"polyline",
         [] {
             // The sides are 3, 4, 4 and 3 long, so the vertices lie at the parameters 0, 3, 7, 11
             // and 14. The middle sample, u = 7, falls right on a corner.
             return std::make_unique<TqGePolyline2d>(
                 TqArrayOfGePnt2d{{0, 0}, {3, 0}, {3, 4}, {-1, 4}, {-1, 1}});
         },
         kTqGeBSpline},
        {"closed polyline",
         [] {
             // Closed by repeating the first point at the end; the last side, 2√2 long, brings the
             // final parameter to about 6.83.
             return std::make_unique<TqGePolyline2d>(
                 TqArrayOfGePnt2d{{0, 0}, {2, 0}, {2, 2}, {0, 0}});
         },
         kTqGeBSpline},
        {"clamped spline", [] { return std::make_unique<TqGeBSplineCurve2d>(ClampedSpline()); },
         kTqGeBSpline},
        {"periodic spline", [] { return std::make_unique<TqGeBSplineCurve2d>(PeriodicSpline()); },
         kTqGeBSpline},
        {"rational spline", [] { return std::make_unique<TqGeBSplineCurve2d>(RationalSpline()); },
         kTqGeBSpline},
    };
}

// A value that is no curve.
class PointEntity : public TqGeEntity2d {
public:
    // IsEqual below tests for the same number, so the two have to change together.
    int GetEntityType() const override { return 100; }
    std::unique_ptr<TqGeEntity2d> Copy() const override {
        return std::make_unique<PointEntity>(*this);
    }
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol&) const override {
        return other.GetEntityType() == 100;
    }
    TqGeBndBox2d GetBox() const override { return TqGeBndBox2d(); }
};

}  // namespace

TEST(TqOcConv, EveryKindKeepsItsParametrisationBothWays) {
    for (const KindCase& k : KindCases()) {
        SCOPED_TRACE(k.name);
        const std::unique_ptr<TqGeCurveEnt2d> entity = k.make();
        // An ASSERT here ends the whole test, so the kinds after a failing one are not tried; the
        // trace above names the kind that failed.
        ASSERT_TRUE(entity->IsDone());
        const Handle(Geom2d_Curve) occ = TqOcConv::ConvertToOcCurve(*entity);
        ExpectSameCurve(*entity, occ);

        const std::unique_ptr<TqGeEntity2d> back = TqOcConv::ConvertToTqCurve(occ);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetEntityType(), k.backType);
        // Equality is asked only of entities that return as their own type. A polyline returns as
        // a spline, so the parameters and points below have to vouch for it.
        if (k.backType == entity->GetEntityType()) {
            EXPECT_TRUE(back->IsEqual(*entity));
        }
        // Kinds with a +x or major-axis X keep even the parameters.
        const TqGeCurveEnt2d& curve = AsCurve(back);
        // For a full line the ends are ±2e100, where neighbouring doubles are much further apart
        // than 1e-12, so only an exact match passes.
        EXPECT_NEAR(curve.FirstParameter(), entity->FirstParameter(), 1e-12);
        EXPECT_NEAR(curve.LastParameter(), entity->LastParameter(), 1e-12);
        for (const double u : SampleParameters(entity->FirstParameter(), entity->LastParameter())) {
            EXPECT_TRUE(IsNearPoint(curve.Value(u), entity->Value(u), 1e-9)) << "u " << u;
        }
    }
}

// No NaN or infinity enters Open CASCADE: a debug build stops at the entry.
// Finite numbers pass, beyond the model too (construction geometry reaches
// far out).
TEST(TqOcConv, NonFiniteNumbersStopADebugBuildAtTheEntry) {
    // The number takes the Y place in the point and the X place in the vector, next to a plain
    // 1.0, so a single bad coordinate has to be enough to trigger the check.
    for (const auto& number : testsupport::kOutsideModelNumbers) {
        if (!std::isfinite(number.value)) {
#ifndef NDEBUG
            // The threadsafe style runs the test binary afresh for the child process instead of
            // carrying on from a bare fork, which matters once other threads exist.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            // The statement runs in a child process, so its abort does not end this test. The
            // second argument is a pattern searched for in the child's error output, so renaming
            // the checked function in the assertion breaks the match.
            EXPECT_DEATH(TqOcConv::TqToOcPnt2d(TqGePnt2d(1.0, number.value)), "IsFinitePair")
                << number.name;
            EXPECT_DEATH(TqOcConv::TqToOcVec2d(TqGeVec2d(number.value, 1.0)), "IsFinitePair")
                << number.name;
#endif
            // Stands outside the #ifndef, so with NDEBUG defined a non-finite number is skipped
            // without being passed to the conversion.
            continue;
        }
        // Compared exactly: a finite number, however large, must come through without being
        // clamped or rounded.
        EXPECT_EQ(TqOcConv::TqToOcPnt2d(TqGePnt2d(1.0, number.value)).Y(), number.value)
            << number.name;
        EXPECT_EQ(TqOcConv::TqToOcVec2d(TqGeVec2d(number.value, 1.0)).X(), number.value)
            << number.name;
    }
}

TEST(TqOcConv, PolylineKnotsAreItsVertexParameters) {
    const TqGePolyline2d polyline({{0, 0}, {3, 0}, {3, 4}});
    // DownCast gives a null handle for a curve of another type as well as for a null one, so the
    // ASSERT below covers both.
    const Handle(Geom2d_BSplineCurve) spline =
        Handle(Geom2d_BSplineCurve)::DownCast(TqOcConv::ConvertToOcCurve(polyline));
    ASSERT_FALSE(spline.IsNull());
    EXPECT_EQ(spline->Degree(), 1);
    ASSERT_EQ(spline->NbKnots(), 3);
    // Knots are counted from 1 and hold the length travelled so far: 0 at the first vertex, 3
    // after the first side, 3 + 4 = 7 after the second.
    EXPECT_EQ(spline->Knot(2), 3.0);
    EXPECT_EQ(spline->Knot(3), 7.0);
}

TEST(TqOcConv, NothingToConvertGivesNull) {
    // Entities without extent give a null handle and no exception: a circle of radius 0, a segment
    // whose ends coincide, a spline without data. The last case is an entity that is no curve at
    // all.
    EXPECT_TRUE(TqOcConv::ConvertToOcCurve(TqGeCircle2d({0, 0}, 0.0)).IsNull());
    EXPECT_TRUE(TqOcConv::ConvertToOcCurve(TqGeLineSeg2d({1, 1}, {1, 1})).IsNull());
    EXPECT_TRUE(TqOcConv::ConvertToOcCurve(TqGeBSplineCurve2d()).IsNull());
    EXPECT_TRUE(TqOcConv::ConvertToOcCurve(PointEntity()).IsNull());
    // Held as the base type on purpose, since the static type of the argument picks the overload.
    const std::unique_ptr<TqGeEntity2d> circle = std::make_unique<TqGeCircle2d>(TqGePnt2d(), 1.0);
    EXPECT_FALSE(TqOcConv::ConvertToOcCurve(*circle).IsNull()) << "through the entity overload";

    EXPECT_EQ(TqOcConv::ConvertToTqCurve(Handle(Geom2d_Curve)()), nullptr);
    EXPECT_EQ(TqOcConv::ConvertToTqCurve(new Geom2d_Parabola(gp_Ax22d(), 1.0)), nullptr)
        << "an unbounded parabola has no TqGe form";
    // A trimmed line of no length.
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0));
    // The two parameters have to differ, as Geom2d_TrimmedCurve throws on equal ones. The line's
    // direction has unit length, so this piece is 5e-8 long.
    EXPECT_EQ(TqOcConv::ConvertToTqCurve(new Geom2d_TrimmedCurve(line, 1.0, 1.0 + 5e-8)), nullptr);
}

TEST(TqOcConv, ReversedAndTrimmedCurvesKeepGeometryAndDirection) {
    const gp_Ax22d ccw(gp_Pnt2d(1, 2), gp_Dir2d(1, 0), gp_Dir2d(0, 1));
    // The X axis points at 45 degrees, so parameter 0 of these curves is not on +x and angles have
    // to be shifted in the conversion.
    const gp_Ax22d tilted(gp_Pnt2d(1, 2), gp_Dir2d(1, 1), Standard_True);
    Handle(Geom2d_Circle) circle = new Geom2d_Circle(ccw, 2.0);
    Handle(Geom2d_Circle) tiltedCircle = new Geom2d_Circle(tilted, 2.0);
    Handle(Geom2d_Ellipse) ellipse = new Geom2d_Ellipse(tilted, 3.0, 1.0);
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(1, 1), gp_Dir2d(1, 2));
    Handle(Geom2d_BSplineCurve) spline =
        Handle(Geom2d_BSplineCurve)::DownCast(TqOcConv::ConvertToOcCurve(ClampedSpline()));
    Handle(Geom2d_BSplineCurve) periodic =
        Handle(Geom2d_BSplineCurve)::DownCast(TqOcConv::ConvertToOcCurve(PeriodicSpline()));
    // Open CASCADE arrays carry their own bounds; the poles here run from 1 to 3, not from 0.
    TColgp_Array1OfPnt2d bezierPoles(1, 3);
    bezierPoles.SetValue(1, gp_Pnt2d(0, 0));
    bezierPoles.SetValue(2, gp_Pnt2d(1, 2));
    bezierPoles.SetValue(3, gp_Pnt2d(2, 0));

    // Sense 1 is expected where the curve still runs counter-clockwise, 0 where exactly one
    // reversal took place, be it of the basis, of the trimmed curve or through the trim's sense
    // flag. The arc from 5.0 to 7.0 crosses the seam at 2π and ends at about 0.72.
    const struct {
        const char* name;
        Handle(Geom2d_Curve) curve;
        int type;
        int sense;  // -1: no sense to check
    } cases[] = {
        {"reversed circle", circle->Reversed(), kTqGeCircle, 0},
        {"arc", new Geom2d_TrimmedCurve(circle, 1.0, 2.5), kTqGeArc, 1},
        {"reversed arc", Trimmed(circle, 1.0, 2.5)->Reversed(), kTqGeArc, 0},
        {"arc across the seam", new Geom2d_TrimmedCurve(circle, 5.0, 7.0, Standard_True), kTqGeArc,
         1},
        {"arc of a reversed circle", new Geom2d_TrimmedCurve(circle->Reversed(), 0.5, 2.0),
         kTqGeArc, 0},
        {"arc of a tilted circle", new Geom2d_TrimmedCurve(tiltedCircle, 0.5, 2.0), kTqGeArc, 1},
        {"reversed arc of a tilted circle", Trimmed(tiltedCircle, 0.5, 2.0)->Reversed(), kTqGeArc,
         0},
        {"opposite-sense trim", Trimmed(circle, 1.0, 2.5, false), kTqGeArc, 0},
        {"reversed ellipse", ellipse->Reversed(), kTqGeEllipse, 0},
        {"elliptic arc", new Geom2d_TrimmedCurve(ellipse, 4.0, 7.5), kTqGeEllipseArc, 1},
        {"reversed elliptic arc", Trimmed(ellipse, 4.0, 7.5)->Reversed(), kTqGeEllipseArc, 0},
        {"reversed segment", Trimmed(line, -1.0, 3.0)->Reversed(), kTqGeLineSeg, -1},
        {"reversed spline", spline->Reversed(), kTqGeBSpline, -1},
        {"trimmed spline", new Geom2d_TrimmedCurve(spline, 0.5, 3.0), kTqGeBSpline, -1},
        {"reversed trimmed spline", Trimmed(spline, 0.5, 3.0)->Reversed(), kTqGeBSpline, -1},
        {"periodic spline across its seam", new Geom2d_TrimmedCurve(periodic, 5.0, 7.5),
         kTqGeBSpline, -1},
        {"bezier", new Geom2d_BezierCurve(bezierPoles), kTqGeBSpline, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TqGeEntity2d> entity = TqOcConv::ConvertToTqCurve(c.curve);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->GetEntityType(), c.type);
        ExpectSameTrace(c.curve, AsCurve(entity));
        // The casts to a reference follow the expected type. If the EXPECT on the type has already
        // failed, they throw std::bad_cast and end the test at this case.
        if (c.type == kTqGeArc) {
            EXPECT_EQ(dynamic_cast<const TqGeArc2d&>(*entity).GetSense(), c.sense);
        } else if (c.type == kTqGeCircle) {
            EXPECT_EQ(dynamic_cast<const TqGeCircle2d&>(*entity).GetSense(), c.sense);
        } else if (c.sense >= 0) {
            // Only ellipses and elliptic arcs get here, because segments and splines carry -1.
            EXPECT_EQ(entity->GetEntityType() == kTqGeEllipse
                          ? dynamic_cast<const TqGeEllipse2d&>(*entity).GetSense()
                          : dynamic_cast<const TqGeEllipseArc2d&>(*entity).GetSense(),
                      c.sense);
        }
    }
}

TEST(TqOcConv, TiltedCirclesKeepTheirSense) {
    // A TqGe circle starts on +x: the geometry and sense stay, the start moves.
    const Handle(Geom2d_Curve) tilted =
        new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(1, 2), gp_Dir2d(1, 1), Standard_True), 2.0);
    // The start at 45 degrees is lost, but the reversal has to show as sense 0. The expected
    // circle below is built without any start direction.
    const std::unique_ptr<TqGeEntity2d> entity = TqOcConv::ConvertToTqCurve(tilted->Reversed());
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(entity->IsEqual(TqGeCircle2d({1, 2}, 2.0, 0)));
}

TEST(TqOcConv, UnboundedTrimsOfLinesBecomeRaysAndLines) {
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(1, 1), gp_Dir2d(0, 1));
    // The basis line passes (1, 1) in the direction (0, 1), so parameter u is the point (1, 1 +
    // u).
    const auto convert = [&](double u1, double u2) {
        return TqOcConv::ConvertToTqCurve(new Geom2d_TrimmedCurve(line, u1, u2));
    };
    const std::unique_ptr<TqGeEntity2d> full = convert(-2e100, 2e100);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetEntityType(), kTqGeLine);
    EXPECT_EQ(TqOcConv::ConvertToTqCurve(line)->GetEntityType(), kTqGeLine);

    // 1e100 is half of Open CASCADE's infinite value 2e100 and the smallest number its Precision
    // class counts as infinite; the end must still be taken as open.
    const std::unique_ptr<TqGeEntity2d> forward = convert(2.0, 1e100);
    ASSERT_NE(forward, nullptr);
    ASSERT_EQ(forward->GetEntityType(), kTqGeRay);
    // u = 2 on the line is (1, 3). The ray counts from there, so its own parameter 1 is (1, 4).
    EXPECT_TRUE(IsNearPoint(AsCurve(forward).StartPoint(), {1, 3}, 1e-12));
    EXPECT_TRUE(IsNearPoint(AsCurve(forward).Value(1.0), {1, 4}, 1e-12));

    // A ray runs from its finite end.
    const std::unique_ptr<TqGeEntity2d> backward = convert(-2e100, -1.0);
    ASSERT_NE(backward, nullptr);
    ASSERT_EQ(backward->GetEntityType(), kTqGeRay);
    // The finite end u = -1 is (1, 0), and the ray leaves it against the line's direction, so its
    // parameter 1 is (1, -1).
    EXPECT_TRUE(IsNearPoint(AsCurve(backward).StartPoint(), {1, 0}, 1e-12));
    EXPECT_TRUE(IsNearPoint(AsCurve(backward).Value(1.0), {1, -1}, 1e-12));
}

TEST(TqOcConv, HalvesOfOneCircleMeetInExactAngles) {
    // As the region searcher cuts circles and ellipses, then traces the pieces
    // forwards or backwards.
    TqGeArc2d upper({3, 4}, 2.0, 0.0, kPi, 1);
    TqGeArc2d lower = upper;
    // The double that ends the upper half also starts the lower one, so any difference found later
    // comes from the conversion.
    lower.SetAngle(kPi, 2 * kPi);
    TqGeEllipseArc2d upperEllipse({3, 4}, TqGeVec2d(1, 1), 3.0, 1.0, 0.0, kPi, 1);
    TqGeEllipseArc2d lowerEllipse = upperEllipse;
    lowerEllipse.SetAngle(kPi, 2 * kPi);

    // The ASSERT macros need a function that returns void, hence the output references. A failure
    // leaves only the lambda, and the caller's numbers then keep their former values.
    const auto angles = [](const Handle(Geom2d_Curve) & curve, double& start, double& end) {
        const std::unique_ptr<TqGeEntity2d> entity = TqOcConv::ConvertToTqCurve(curve);
        ASSERT_NE(entity, nullptr);
        if (entity->GetEntityType() == kTqGeArc) {
            start = dynamic_cast<const TqGeArc2d&>(*entity).GetStartAngle();
            end = dynamic_cast<const TqGeArc2d&>(*entity).GetEndAngle();
        } else {
            ASSERT_EQ(entity->GetEntityType(), kTqGeEllipseArc);
            start = dynamic_cast<const TqGeEllipseArc2d&>(*entity).GetStartAngle();
            end = dynamic_cast<const TqGeEllipseArc2d&>(*entity).GetEndAngle();
        }
        // Brings both angles into one turn, so that the lower half's end at 2π compares equal to
        // the upper half's start at 0.
        start = TqGe::CorrectRadian(start);
        end = TqGe::CorrectRadian(end);
    };
    const std::pair<const TqGeCurveEnt2d*, const TqGeCurveEnt2d*> pairs[] = {
        {&upper, &lower}, {&upperEllipse, &lowerEllipse}};
    for (const auto& [first, second] : pairs) {
        const Handle(Geom2d_Curve) a = TqOcConv::ConvertToOcCurve(*first);
        const Handle(Geom2d_Curve) b = TqOcConv::ConvertToOcCurve(*second);
        double aStart = 0, aEnd = 0, bStart = 0, bEnd = 0;
        angles(a, aStart, aEnd);
        angles(b, bStart, bEnd);
        // Exact equality on purpose: a tolerance would hide a last-bit difference between two ends
        // that are meant to be the same angle.
        EXPECT_EQ(aEnd, bStart);
        EXPECT_EQ(bEnd, aStart);
        EXPECT_EQ(aStart, 0.0);
        EXPECT_EQ(aEnd, kPi);

        // Traced the other way round: b reversed, then a reversed.
        angles(b->Reversed(), bStart, bEnd);
        angles(a->Reversed(), aStart, aEnd);
        // Reversed, b runs from 2π back to π and a from π back to 0, so they meet at π here and at
        // 0 in the next line.
        EXPECT_EQ(bEnd, aStart);
        EXPECT_EQ(aEnd, bStart);
    }
}

TEST(TqOcConv, WholeTurnTrimsStayWholeTurns) {
    // For these starts u + 2π - u rounds a hair past 2π.
    const Handle(Geom2d_Circle) circle =
        new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(1, 1), gp_Dir2d(1, 0)), 2.0);
    for (const double u : {1.73101609, 4.66, 6.26}) {
        // The final Standard_False stops the constructor from adjusting the parameters to the
        // circle's period, so u and u + 2π are kept as given.
        const std::unique_ptr<TqGeEntity2d> entity = TqOcConv::ConvertToTqCurve(
            new Geom2d_TrimmedCurve(circle, u, u + 2 * kPi, Standard_True, Standard_False));
        ASSERT_NE(entity, nullptr);
        ASSERT_EQ(entity->GetEntityType(), kTqGeArc);
        // An excess over 2π that was folded back into one turn would leave a sweep of almost
        // nothing in place of the full circle.
        EXPECT_DOUBLE_EQ(dynamic_cast<const TqGeArc2d&>(*entity).GetSweepAngle(), 2 * kPi) << u;
    }
    // The difference of the ends is 2e308, beyond the largest double of about 1.8e308, so it
    // overflows to infinity and cannot be normalised.
    EXPECT_TRUE(TqOcConv::ConvertToOcCurve(TqGeLineSeg2d({-1e308, 0}, {1e308, 0})).IsNull())
        << "no direction, and no exception either";
}

TEST(TqOcConv, OffsetCurvesAreApproximated) {
    Handle(Geom2d_Circle) circle = new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(1, 1), gp_Dir2d(1, 0)), 2.0);
    // One offset of an arc and one of a full circle, with opposite signs, so both an open and a
    // closed curve are approximated, one on each side of the source.
    const Handle(Geom2d_Curve) offsets[] = {
        new Geom2d_OffsetCurve(new Geom2d_TrimmedCurve(circle, 0.5, 2.5), 0.5),
        new Geom2d_OffsetCurve(circle, -0.5),
    };
    for (const Handle(Geom2d_Curve) & offset : offsets) {
        const std::unique_ptr<TqGeEntity2d> entity = TqOcConv::ConvertToTqCurve(offset);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->GetEntityType(), kTqGeBSpline);
        const TqGeCurveEnt2d& curve = AsCurve(entity);
        // The radius is measured on the offset curve itself, so the test does not depend on which
        // side a positive offset goes to.
        const double radius = TqOcConv::OcToTqPnt2d(offset->Value(offset->FirstParameter()))
                                  .Distance(TqGePnt2d(1, 1));
        for (const double u : SampleParameters(curve.FirstParameter(), curve.LastParameter())) {
            // The tolerance is 1e-6 and not the 1e-9 used elsewhere, because the spline only
            // approximates the offset. The distance to the centre is compared because the spline's
            // parameters need not match those of the offset curve.
            EXPECT_NEAR(curve.Value(u).Distance(TqGePnt2d(1, 1)), radius, 1e-6);
        }
        // The distances alone would also accept an arc that starts elsewhere on the same circle,
        // so the start point is checked as well.
        EXPECT_TRUE(IsNearPoint(curve.StartPoint(),
                                TqOcConv::OcToTqPnt2d(offset->Value(offset->FirstParameter())),
                                1e-6));
    }
}
