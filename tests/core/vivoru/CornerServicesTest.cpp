// Fillets between lines, arcs, circles and polyline segments, and chamfers
// between lines: the arc or chamfer line and the trimmed curves for each
// configuration, the trim modes, and the refusals.

#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/edit/FeatureChamfering.h"
#include "core/vivoru/edit/FeatureFilletting.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "tests/core/vivoru/GeometryAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// For values compared directly, such as the radius; points get the wider 1e-6 used by the helpers
// below.
constexpr double kCornerTol = 1e-7;
// The missing leg of a right triangle with hypotenuse 6 and leg 4: 36 - 16 = 20. It recurs
// wherever a fillet of radius 1 touches a circle of radius 5 from outside and its centre lies 4
// from that circle's centre along one axis.
const double kRoot20 = std::sqrt(20.0);

using geometryassertions::P;

// Returned as a shared base pointer so that a case table can own lines, arcs and circles alike;
// the services under test receive the raw pointer.
std::shared_ptr<Feature2dBase> SharedSegment(double x1, double y1, double x2, double y2) {
    auto line = std::make_shared<Line2dFeature>();
    line->SetPoint(P(x1, y1), P(x2, y2));
    return line;
}

// The angles are in degrees. The direction is left as a new Arc2dFeature has it.
std::shared_ptr<Feature2dBase> ArcOf(double x, double y, double r, double from, double to) {
    auto arc = std::make_shared<Arc2dFeature>();
    arc->SetCenterPoint(P(x, y));
    arc->SetRadius(r);
    arc->SetAngle(from, to);
    return arc;
}

::testing::AssertionResult NearCornerPoint(const TqGePnt2d& actual, const TqGePnt2d& expected) {
    return geometryassertions::IsNearPoint(actual, expected, 1e-6);
}

::testing::AssertionResult IsCornerSegment(const Feature2dBase* feature, const TqGePnt2d& a,
                                           const TqGePnt2d& b) {
    return geometryassertions::IsSegmentBetween(feature, a, b, 1e-6);
}

// An arc with these ends, whichever way it runs: its start and end points.
void ExpectArcEnds(const Feature2dBase* feature, const TqGePnt2d& a, const TqGePnt2d& b,
                   const char* name) {
    // The cast also gives null for a null feature, so a missing arc fails here by name. The fatal
    // check leaves only this helper, and the calling test goes on.
    const auto* arc = dynamic_cast<const Arc2dFeature*>(feature);
    ASSERT_NE(arc, nullptr) << name;
    const bool forward =
        arc->GetStartPoint().IsEqual(a, 1e-6) && arc->GetEndPoint().IsEqual(b, 1e-6);
    const bool backward =
        arc->GetStartPoint().IsEqual(b, 1e-6) && arc->GetEndPoint().IsEqual(a, 1e-6);
    EXPECT_TRUE(forward || backward)
        << name << ": (" << arc->GetStartPoint().X() << ", " << arc->GetStartPoint().Y() << ") to ("
        << arc->GetEndPoint().X() << ", " << arc->GetEndPoint().Y() << ")";
}

// The midpoint of an arc as it runs.
TqGePnt2d ArcMiddle(const Arc2dFeature& arc) {
    // The plain difference can have the wrong sign or size when the arc passes 0°. From 350° to
    // 10° it is -340, while the arc really sweeps 20° and has its middle at 360°, not at 180°.
    double sweep = arc.GetEndAngle() - arc.GetStartAngle();
    // A clockwise sweep is turned positive for the correction and then negated again, so that half
    // of it is walked backwards from the start angle. From 10° to 350° this gives -20 and a middle
    // at 0°.
    if (arc.GetDirection() == kArcClockwise) {
        sweep = -TqGe::CorrectAngle(-sweep);
    } else {
        sweep = TqGe::CorrectAngle(sweep);
    }
    // Arc angles are kept in degrees, while cos and sin take radians.
    const double middle = (arc.GetStartAngle() + 0.5 * sweep) * TqGe::kDegToRad;
    return arc.GetCenterPoint() + TqGeVec2d(std::cos(middle), std::sin(middle)) * arc.GetRadius();
}

// ---- fillets

TEST(FeatureFillettingTest, TheArcTouchesBothCurvesOnThePickedSides) {
    // Each row gives two curves with their picks and a radius, then the expected arc. The picks
    // matter as much as the curves, because the same pair can allow several fillets.
    struct Case {
        const char* name;
        std::shared_ptr<Feature2dBase> first;
        TqGePnt2d pick1;
        std::shared_ptr<Feature2dBase> second;
        TqGePnt2d pick2;
        double radius;
        TqGePnt2d centre;
        TqGePnt2d touch1;
        TqGePnt2d touch2;
        // The arc's middle lies toward the corner.
        TqGePnt2d middle;
    };
    // The cosine of 45°. In a right-angled corner the arc's middle lies one radius from the centre
    // along the diagonal, hence 2 - 2 * r2 for a radius of 2.
    const double r2 = std::sqrt(0.5);
    // The expected centres follow from distances. Against a line the centre lies one radius away;
    // against a circle touched from outside it lies at the sum of the radii. For the line x = 3
    // and the arc of radius 5, a fillet of 1 has x = 3 + 1 = 4 and distance 5 + 1 = 6 from the
    // origin, so y is the root of 20. The touch point on the arc lies 5/6 of the way to that
    // centre.
    const Case cases[] = {
        {"corner of two lines", SharedSegment(0, 0, 10, 0), P(8, 0), SharedSegment(0, 0, 0, 10),
         P(0, 8), 2, P(2, 2), P(2, 0), P(0, 2), P(2 - 2 * r2, 2 - 2 * r2)},
        // Crossing lines: the picks choose the quadrant.
        {"crossing lines", SharedSegment(-10, 0, 10, 0), P(5, 0), SharedSegment(0, 10, 0, -10),
         P(0, -5), 2, P(2, -2), P(2, 0), P(0, -2), P(2 - 2 * r2, -2 + 2 * r2)},
        {"lines that end short", SharedSegment(2, 0, 10, 0), P(8, 0), SharedSegment(0, 10, 0, 2),
         P(0, 8), 1, P(1, 1), P(1, 0), P(0, 1), P(1 - r2, 1 - r2)},
        // Outside the arc's circle, to the right of the line.
        {"line and arc", SharedSegment(3, -2, 3, 10), P(3, 8), ArcOf(0, 0, 5, 0, 180), P(4.9, 1), 1,
         P(4, kRoot20), P(3, kRoot20), P(10.0 / 3, 5 * kRoot20 / 6), P(3.087, 4.064)},
        {"two arcs", ArcOf(0, 0, 5, 0, 180), P(-4.33, 2.5), ArcOf(6, 0, 5, 0, 180), P(10.33, 2.5),
         1, P(3, std::sqrt(27.0)), P(2.5, std::sqrt(27.0) * 5 / 6), P(3.5, std::sqrt(27.0) * 5 / 6),
         P(3, std::sqrt(27.0) - 1)},
        // A line touching a circle at (0, 0): the circle keeps its form.
        {"line tangent to a circle", SharedSegment(-10, 0, 10, 0), P(6, 0),
         std::make_shared<Circle2dFeature>(P(0, 5), 5), P(5, 5), 1, P(kRoot20, 1), P(kRoot20, 0),
         P(0, 5) + TqGeVec2d(kRoot20, -4) * (5.0 / 6), P(3.559, 0.592)},
        // Apart: the arc bridges the gap, the line keeps its picked side.
        {"line and a circle apart", SharedSegment(0, 0, 10, 0), P(9, 0),
         std::make_shared<Circle2dFeature>(P(5, 10), 3), P(7, 10), 4, P(5 + std::sqrt(13.0), 4),
         P(5 + std::sqrt(13.0), 0), P(5, 10) + TqGeVec2d(std::sqrt(13.0), -6) * (3.0 / 7),
         P(4.752, 2.931)},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no result can be left over from the one before.
        FeatureFilletting fillet;
        ASSERT_NE(fillet.FilletFeature(c.first.get(), c.pick1, c.second.get(), c.pick2, c.radius,
                                       FeatureFilletting::kTrimBoth),
                  0)
            << c.name;
        const Arc2dFeature* arc = fillet.GetFilletFeature();
        ASSERT_NE(arc, nullptr) << c.name;
        EXPECT_TRUE(NearCornerPoint(arc->GetCenterPoint(), c.centre)) << c.name;
        EXPECT_NEAR(arc->GetRadius(), c.radius, kCornerTol) << c.name;
        // The ends alone cannot tell the short arc from the rest of its circle, which has the same
        // two ends. The check of the middle settles that: the two middles are a whole diameter
        // apart, at least 2 here, so a tolerance of 0.3 is ample.
        ExpectArcEnds(arc, c.touch1, c.touch2, c.name);
        // The short way, facing the corner.
        EXPECT_LT(ArcMiddle(*arc).Distance(c.middle), 0.3) << c.name;
        // In these cases something is left of both curves, so neither may be marked for deletion.
        EXPECT_FALSE(fillet.IsDeleteFeature1()) << c.name;
        EXPECT_FALSE(fillet.IsDeleteFeature2()) << c.name;
    }
}

TEST(FeatureFillettingTest, TrimmedCurvesKeepTheirPickedParts) {
    FeatureFilletting fillet;
    const auto bottom = SharedSegment(0, 0, 10, 0);
    const auto side = SharedSegment(0, 10, 0, 0);
    ASSERT_NE(fillet.FilletFeature(bottom.get(), P(8, 0), side.get(), P(0, 8), 2,
                                   FeatureFilletting::kTrimBoth),
              0);
    // In a right-angled corner the touch points lie one radius from the corner, so a radius of 2
    // takes 2 from each line and keeps the part with the pick.
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature1(), P(2, 0), P(10, 0)));
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature2(), P(0, 2), P(0, 10)));

    // Lines that end short are drawn out to the touch points.
    const auto shortBottom = SharedSegment(2, 0, 10, 0);
    // With radius 3 the touch point (3, 0) lies inside the line, which is cut back from 2 to 3.
    // With radius 1 below, it lies before the line's start, which is drawn out from 2 to 1. The
    // same object is used again, so each call has to replace the earlier results.
    ASSERT_NE(fillet.FilletFeature(shortBottom.get(), P(8, 0), side.get(), P(0, 8), 3,
                                   FeatureFilletting::kTrimBoth),
              0);
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature1(), P(3, 0), P(10, 0)));
    ASSERT_NE(fillet.FilletFeature(shortBottom.get(), P(8, 0), side.get(), P(0, 8), 1,
                                   FeatureFilletting::kTrimBoth),
              0);
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature1(), P(1, 0), P(10, 0)));

    // The arc keeps its part toward its pick: from 0° up to the touch point.
    const auto upright = SharedSegment(3, -2, 3, 10);
    const auto arc = ArcOf(0, 0, 5, 0, 180);
    // The pick (4.9, 1) lies near the 0° end, on the right of the touch point, so the rest of the
    // arc up to 180° is dropped.
    ASSERT_NE(fillet.FilletFeature(upright.get(), P(3, 8), arc.get(), P(4.9, 1), 1,
                                   FeatureFilletting::kTrimBoth),
              0);
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature1(), P(3, kRoot20), P(3, 10)));
    const auto* kept = dynamic_cast<const Arc2dFeature*>(fillet.GetTrimmedFeature2());
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(kept->GetStartAngle(), 0, 1e-9);
    // The touch point lies on the ray from the arc's centre to the fillet's centre (4, root of
    // 20), so its angle is that of the ray, about 48.19°.
    EXPECT_NEAR(kept->GetEndAngle(), std::atan2(kRoot20, 4) * TqGe::kRadToDeg, 1e-6);

    // A circle keeps its form; a polyline takes part by its picked segment.
    const Circle2dFeature circle(P(0, 5), 5);
    Polyline2dFeature ell;
    // The pick (6, 0) falls on the second segment, from (-10, 0) to (10, 0). The trimmed result is
    // a single segment and does not carry the first one along.
    ell.SetPointArray({P(-10, 10), P(-10, 0), P(10, 0)});
    ASSERT_NE(
        fillet.FilletFeature(&ell, P(6, 0), &circle, P(5, 5), 1, FeatureFilletting::kTrimBoth), 0);
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature1(), P(kRoot20, 0), P(10, 0)));
    // No trimmed curve together with no deletion mark means that the curve stays as it is. A
    // caller has to read both to tell this from a curve that vanished.
    EXPECT_EQ(fillet.GetTrimmedFeature2(), nullptr);
    EXPECT_FALSE(fillet.IsDeleteFeature2());
}

// Ellipses and splines go to the iterative solver: the arc touches the
// curve where it runs the radius from it; an elliptic arc is trimmed along
// its ellipse.
TEST(FeatureFillettingTest, EllipsesAndSplinesAreFilletedToo) {
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(10, 5);
    // The ground runs 3 below the lowest point of the ellipse. A circle of radius 2 is too wide to
    // pass under it, so it wedges in on either side and the picks decide which.
    const auto ground = SharedSegment(-20, -8, 20, -8);
    FeatureFilletting fillet;
    ASSERT_NE(fillet.FilletFeature(ground.get(), P(15, -8), &ellipse, P(9, -2), 2,
                                   FeatureFilletting::kTrimBoth),
              0);
    const Arc2dFeature* arc = fillet.GetFilletFeature();
    ASSERT_NE(arc, nullptr);
    const TqGePnt2d centre = arc->GetCenterPoint();
    // Touching the ground from above puts the centre one radius over it: -8 + 2 = -6.
    EXPECT_NEAR(centre.Y(), -6, 1e-7);
    EXPECT_GT(centre.X(), 0.0) << "on the side of the picks";
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&ellipse);
    // The touch on the ellipse has no simple closed form to compare with, so the test measures the
    // centre's distance to the curve, which must equal the radius.
    EXPECT_NEAR(TqProjectPointOnCurve2d(centre, *curve).LowerDistance(), 2, 1e-6);
    // The touch point on a level line lies straight below the centre, so its x can be taken from
    // the result.
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature1(), P(centre.X(), -8), P(20, -8)));
    EXPECT_EQ(fillet.GetTrimmedFeature2(), nullptr) << "a whole ellipse keeps its form";

    EllipseArc2dFeature lower;
    lower.SetRadius(10, 5);
    // These angles are parameters of the ellipse, not directions from its centre. The crossing at
    // x = 6 has the parameter whose cosine is 6/10, which on the lower half is 306.87°; the point
    // itself is (6, -4).
    lower.SetStartEndAngle(200, 340);
    const auto upright = SharedSegment(6, -10, 6, 0);
    ASSERT_NE(fillet.FilletFeature(&lower, P(-5, -4.33), upright.get(), P(6, -8), 1,
                                   FeatureFilletting::kTrimBoth),
              0);
    const auto* trimmed = dynamic_cast<const EllipseArc2dFeature*>(fillet.GetTrimmedFeature1());
    ASSERT_NE(trimmed, nullptr);
    EXPECT_NEAR(trimmed->GetStartAngle(), 200, 1e-9) << "the picked end stays";
    // Only a bound is checked: the arc takes a little of the curve before the crossing, so the
    // kept part must end sooner.
    EXPECT_LT(trimmed->GetEndAngle(), 306.87) << "short of the crossing at x = 6";

    // A hump crossed by a level line near (0.85, 1): the arc rounds the
    // corner outside the hump, above the line.
    BSplineCurve2dFeature spline;
    spline.SetPointArray({P(0, 0), P(3, 4), P(7, 4), P(10, 0)});
    const auto level = SharedSegment(-5, 1, 15, 1);
    // The picks choose the part of the hump to the right of the left crossing and the part of the
    // line to its left, which places the arc outside the hump.
    ASSERT_NE(fillet.FilletFeature(&spline, P(5, 3), level.get(), P(-3, 1), 0.5,
                                   FeatureFilletting::kTrimBoth),
              0);
    ASSERT_NE(fillet.GetFilletFeature(), nullptr);
    const TqGePnt2d round = fillet.GetFilletFeature()->GetCenterPoint();
    // The arc sits on the line from above, so its centre is at 1 + 0.5.
    EXPECT_NEAR(round.Y(), 1.5, 1e-6);
    EXPECT_LT(round.X(), 0.85);
    ASSERT_NE(fillet.GetTrimmedFeature1(), nullptr);
    // A trimmed spline has to remain a spline and not come back as some other kind of curve.
    EXPECT_EQ(fillet.GetTrimmedFeature1()->GetFeatureType(), kFeatureBSplineCurve);
    // The line is cut below the arc's centre and keeps its left end, the side of the pick at x =
    // -3.
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature2(), P(round.X(), 1), P(-5, 1)));
}

TEST(FeatureFillettingTest, TrimModesRadiusZeroAndVanishingCurves) {
    const auto bottom = SharedSegment(0, 0, 10, 0);
    const auto side = SharedSegment(0, 10, 0, 0);
    struct Mode {
        int mode;
        bool first;
        bool second;
    };
    // The mode decides only which curves are trimmed. The arc is made in all four, and a curve
    // left out by the mode gives no trimmed feature even though the call succeeds.
    for (const Mode m : {Mode{FeatureFilletting::kTrimBoth, true, true},
                         Mode{FeatureFilletting::kTrimFirst, true, false},
                         Mode{FeatureFilletting::kTrimSecond, false, true},
                         Mode{FeatureFilletting::kTrimNone, false, false}}) {
        FeatureFilletting fillet;
        ASSERT_NE(fillet.FilletFeature(bottom.get(), P(8, 0), side.get(), P(0, 8), 2, m.mode), 0);
        EXPECT_NE(fillet.GetFilletFeature(), nullptr) << m.mode;
        EXPECT_EQ(fillet.GetTrimmedFeature1() != nullptr, m.first) << m.mode;
        EXPECT_EQ(fillet.GetTrimmedFeature2() != nullptr, m.second) << m.mode;
    }
    // Radius 0: no arc, the lines drawn out to their corner.
    FeatureFilletting fillet;
    // The two lines miss their corner by 2 and by 3, so both have to be lengthened to reach (0,
    // 0).
    const auto apartBottom = SharedSegment(2, 0, 10, 0);
    const auto apartSide = SharedSegment(0, 10, 0, 3);
    ASSERT_NE(fillet.FilletFeature(apartBottom.get(), P(8, 0), apartSide.get(), P(0, 8), 0,
                                   FeatureFilletting::kTrimBoth),
              0);
    // Success without an arc: a nonzero return does not promise a fillet feature, so the pointer
    // needs its own check.
    EXPECT_EQ(fillet.GetFilletFeature(), nullptr);
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature1(), P(0, 0), P(10, 0)));
    EXPECT_TRUE(IsCornerSegment(fillet.GetTrimmedFeature2(), P(0, 0), P(0, 10)));
    // A line as long as the fillet takes of it vanishes: it is to be deleted.
    const auto stub = SharedSegment(0, 0, 2, 0);
    // The touch point lies 2 from the corner, exactly at the far end of the stub, so a piece of
    // zero length would be left.
    ASSERT_NE(fillet.FilletFeature(stub.get(), P(1.5, 0), side.get(), P(0, 8), 2,
                                   FeatureFilletting::kTrimBoth),
              0);
    EXPECT_EQ(fillet.GetTrimmedFeature1(), nullptr);
    // The deletion mark is what sets this apart from a curve that needs no trimming, since both
    // give a null trimmed feature.
    EXPECT_TRUE(fillet.IsDeleteFeature1());
    EXPECT_FALSE(fillet.IsDeleteFeature2());
}

TEST(FeatureFillettingTest, RefusedPairsGiveNothing) {
    const auto bottom = SharedSegment(0, 0, 10, 0);
    const auto side = SharedSegment(0, 10, 0, 0);
    const auto parallel = SharedSegment(0, 5, 10, 5);
    // Its lowest point is (5, 7), straight above the line, so a circle touching both needs a
    // radius of at least 3.5. Radius 4 works for the same pair in the test of the touching arcs,
    // while 2 and 0 must fail here.
    const Circle2dFeature far(P(5, 10), 3);
    // Comparisons with NaN are false, so a test for a negative radius alone would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        const Feature2dBase* second;
        TqGePnt2d pick2;
        double radius;
        int mode;
    };
    // The first curve and its pick stay the same in every row, so each refusal comes from the
    // second curve, the radius or the mode given there.
    const Case cases[] = {
        {"parallel lines", parallel.get(), P(5, 5), 2, FeatureFilletting::kTrimBoth},
        // The touch point (20, 0) lies beyond the line's far end.
        {"radius too large", side.get(), P(0, 8), 20, FeatureFilletting::kTrimBoth},
        // 7 apart: no circle of 2 touches both.
        {"curves that do not meet", &far, P(5, 7), 2, FeatureFilletting::kTrimBoth},
        {"radius 0 apart", &far, P(5, 7), 0, FeatureFilletting::kTrimBoth},
        {"negative radius", side.get(), P(0, 8), -1, FeatureFilletting::kTrimBoth},
        {"radius not a number", side.get(), P(0, 8), nan, FeatureFilletting::kTrimBoth},
        {"trim mode", side.get(), P(0, 8), 2, 4},
        {"no feature", nullptr, P(0, 8), 2, FeatureFilletting::kTrimBoth},
    };
    for (const Case& c : cases) {
        FeatureFilletting fillet;
        EXPECT_EQ(fillet.FilletFeature(bottom.get(), P(8, 0), c.second, c.pick2, c.radius, c.mode),
                  0)
            << c.name;
        // A refusal leaves no half result: neither the arc nor either trimmed curve may be set.
        EXPECT_EQ(fillet.GetFilletFeature(), nullptr) << c.name;
        EXPECT_EQ(fillet.GetTrimmedFeature1(), nullptr) << c.name;
        EXPECT_EQ(fillet.GetTrimmedFeature2(), nullptr) << c.name;
    }
}

// ---- chamfers

TEST(FeatureChamferingTest, ChamferEndsLieAtTheirDistancesFromTheCorner) {
    const auto bottom = SharedSegment(0, 0, 10, 0);
    const auto side = SharedSegment(0, 10, 0, 0);
    const auto shortBottom = SharedSegment(2, 0, 10, 0);
    // Passes through the corner instead of ending there, so only the pick can tell which half the
    // chamfer belongs to.
    const auto crossing = SharedSegment(0, -10, 0, 10);
    struct Case {
        const char* name;
        const Feature2dBase* first;
        TqGePnt2d pick1;
        const Feature2dBase* second;
        TqGePnt2d pick2;
        int form;  // 0 length, 1 two distances, 2 distance and angle
        // What the two values mean depends on the form: the chamfer's own length with value2
        // unused, the distances along the first and second line, or the distance along the first
        // line and an angle in degrees.
        double value1;
        double value2;
        TqGePnt2d end1;
        TqGePnt2d end2;
    };
    // A length of 2√2 in a right-angled corner is the slanted side over two equal legs of 2. With
    // a distance and an angle, the second leg is the distance times the tangent: 2 * tan 60° =
    // 2√3. The crossing lines are picked at (0, -8), so the second end lies below the corner.
    const Case cases[] = {
        {"two distances", bottom.get(), P(8, 0), side.get(), P(0, 8), 1, 2, 3, P(2, 0), P(0, 3)},
        {"length", bottom.get(), P(8, 0), side.get(), P(0, 8), 0, 2 * std::sqrt(2.0), 0, P(2, 0),
         P(0, 2)},
        {"distance and angle", bottom.get(), P(8, 0), side.get(), P(0, 8), 2, 2, 45, P(2, 0),
         P(0, 2)},
        {"steeper angle", bottom.get(), P(8, 0), side.get(), P(0, 8), 2, 2, 60, P(2, 0),
         P(0, 2 * std::sqrt(3.0))},
        {"lines that end short", shortBottom.get(), P(8, 0), side.get(), P(0, 8), 1, 1, 1, P(1, 0),
         P(0, 1)},
        {"crossing lines", bottom.get(), P(8, 0), crossing.get(), P(0, -8), 1, 2, 2, P(2, 0),
         P(0, -2)},
    };
    for (const Case& c : cases) {
        FeatureChamfering chamfer;
        // Starts as a failure, so a case counts only once the chosen call has reported success.
        int done = 0;
        switch (c.form) {
            // The three forms differ only in how the two distances are given, so after the switch
            // the same checks apply to all of them.
            case 0:
                done = chamfer.ChamferFeatureByFace(c.first, c.pick1, c.second, c.pick2, c.value1,
                                                    FeatureFilletting::kTrimBoth);
                break;
            case 1:
                done = chamfer.ChamferFeatureBy2Edge(c.first, c.pick1, c.second, c.pick2, c.value1,
                                                     c.value2, FeatureFilletting::kTrimBoth);
                break;
            default:
                done = chamfer.ChamferFeatureByDistanceAngle(c.first, c.pick1, c.second, c.pick2,
                                                             c.value1, c.value2,
                                                             FeatureFilletting::kTrimBoth);
        }
        ASSERT_NE(done, 0) << c.name;
        EXPECT_TRUE(IsCornerSegment(chamfer.GetChamferFeature(), c.end1, c.end2)) << c.name;
        // Each line now runs from the chamfer away from the corner.
        const auto* trimmed1 = dynamic_cast<const Line2dFeature*>(chamfer.GetTrimmedFeature1());
        const auto* trimmed2 = dynamic_cast<const Line2dFeature*>(chamfer.GetTrimmedFeature2());
        // Both casts are checked before use, as a null pointer here would crash the comparisons
        // below.
        ASSERT_NE(trimmed1, nullptr) << c.name;
        ASSERT_NE(trimmed2, nullptr) << c.name;
        // Either end may be the one at the chamfer, since trimming need not keep the direction of
        // the line.
        EXPECT_TRUE(NearCornerPoint(trimmed1->GetStartPoint(), c.end1) ||
                    NearCornerPoint(trimmed1->GetEndPoint(), c.end1))
            << c.name;
        EXPECT_TRUE(NearCornerPoint(trimmed2->GetStartPoint(), c.end2) ||
                    NearCornerPoint(trimmed2->GetEndPoint(), c.end2))
            << c.name;
        // A trimmed line with one end at the chamfer could still be the wrong half. The pick must
        // lie on what was kept, and a result of zero or more counts as a hit.
        EXPECT_GE(trimmed1->HitTest(c.pick1, 1e-9), 0.0) << c.name;
        EXPECT_GE(trimmed2->HitTest(c.pick2, 1e-9), 0.0) << c.name;
    }

    // No distances: the lines meet at their corner, without a chamfer line;
    // a line the chamfer takes whole vanishes.
    FeatureChamfering chamfer;
    // Two zero distances act like a fillet of radius 0: the first line is drawn out from x = 2 to
    // the corner. The second gives no trimmed line because the mode trims only the first.
    ASSERT_NE(chamfer.ChamferFeatureBy2Edge(shortBottom.get(), P(8, 0), side.get(), P(0, 8), 0, 0,
                                            FeatureFilletting::kTrimFirst),
              0);
    EXPECT_EQ(chamfer.GetChamferFeature(), nullptr);
    EXPECT_TRUE(IsCornerSegment(chamfer.GetTrimmedFeature1(), P(0, 0), P(10, 0)));
    EXPECT_EQ(chamfer.GetTrimmedFeature2(), nullptr);
    // The first distance equals the whole length of the line, so nothing remains of it. The
    // chamfer line is still made, from the line's far end (10, 0) to (0, 3).
    ASSERT_NE(chamfer.ChamferFeatureBy2Edge(bottom.get(), P(8, 0), side.get(), P(0, 8), 10, 3,
                                            FeatureFilletting::kTrimBoth),
              0);
    EXPECT_TRUE(chamfer.IsDeleteFeature1());
    EXPECT_EQ(chamfer.GetTrimmedFeature1(), nullptr);
    EXPECT_TRUE(IsCornerSegment(chamfer.GetChamferFeature(), P(10, 0), P(0, 3)));
}

TEST(FeatureChamferingTest, RefusedPairsGiveNothing) {
    const auto bottom = SharedSegment(0, 0, 10, 0);
    const auto side = SharedSegment(0, 10, 0, 0);
    const auto parallel = SharedSegment(0, 5, 10, 5);
    // The chamfer takes lines only; the fillet accepts the same kind of arc.
    const auto arc = ArcOf(0, 0, 5, 0, 180);
    struct Case {
        const char* name;
        const Feature2dBase* second;
        TqGePnt2d pick1;
        double distance1;
        double distance2;
    };
    // The first line is 10 long, so a distance of 12 has no end on it. A single zero distance is
    // refused although two zeros are accepted, as it would put one chamfer end on the corner
    // itself. A pick on the corner does not say which side to keep.
    const Case cases[] = {
        {"parallel lines", parallel.get(), P(8, 0), 1, 1},
        {"an arc", arc.get(), P(8, 0), 1, 1},
        {"distance too large", side.get(), P(8, 0), 12, 1},
        {"one distance 0", side.get(), P(8, 0), 0, 1},
        {"negative distance", side.get(), P(8, 0), -1, 1},
        {"pick at the corner", side.get(), P(0, 0), 1, 1},
    };
    for (const Case& c : cases) {
        FeatureChamfering chamfer;
        // The second pick is the same throughout, so only the values in the row can cause the
        // refusal.
        EXPECT_EQ(
            chamfer.ChamferFeatureBy2Edge(bottom.get(), c.pick1, c.second, P(0, 8), c.distance1,
                                          c.distance2, FeatureFilletting::kTrimBoth),
            0)
            << c.name;
        EXPECT_EQ(chamfer.GetChamferFeature(), nullptr) << c.name;
    }
    FeatureChamfering chamfer;
    // 90° at the corner leaves the chamfer no end on the second line from 90° on.
    EXPECT_EQ(chamfer.ChamferFeatureByDistanceAngle(bottom.get(), P(8, 0), side.get(), P(0, 8), 2,
                                                    90, FeatureFilletting::kTrimBoth),
              0);
    // At 0° the chamfer would run along the first line and meet the second only at the corner,
    // which leaves it no distance there.
    EXPECT_EQ(chamfer.ChamferFeatureByDistanceAngle(bottom.get(), P(8, 0), side.get(), P(0, 8), 2,
                                                    0, FeatureFilletting::kTrimBoth),
              0);
}

}  // namespace
