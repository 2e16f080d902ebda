/*
 * Checks drawing features against geometry in two ways: by converting them to TqGe curves and
 * back, and by measuring how far a point lies from them. MakeArc, MakeEllipseArc and Curves build
 * the samples. The first test sends each sample through ConvertFeatureToGeom2d, then
 * ConvertGeom2dToFeature, and compares the result with the feature it started from. The second
 * looks at one converted curve at a time, because a round trip alone would not notice a sense
 * reversed in both directions. The last needs no conversion and asks HitTest directly.
 */
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"
#include "tests/core/vivoru/GeometryAssertions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using geometryassertions::Segment;

// Angles are in degrees. From 300 to 45 the counter-clockwise arc sweeps 105 degrees across the
// zero angle and the clockwise one the other 255, so the same two end points give two different
// curves.
Arc2dFeature MakeArc(double start, double end, int direction) {
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(1, 2));
    arc.SetRadius(5);
    arc.SetDirection(direction);
    arc.SetAngle(start, end);
    return arc;
}

// The unequal radii and the 30 degree tilt make a swapped axis or a lost rotation visible. From 20
// to 250 the sweep is 230 counter-clockwise and 130 clockwise.
EllipseArc2dFeature MakeEllipseArc(int direction) {
    EllipseArc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(-3, 4));
    arc.SetRadius(6, 2);
    arc.SetAngle(30);
    arc.SetDirection(direction);
    arc.SetStartEndAngle(20, 250);
    return arc;
}

std::vector<std::pair<std::string, std::shared_ptr<Feature2dBase>>> Curves() {
    Polyline2dFeature polyline;
    polyline.SetPointArray({{0, 0}, {4, 0}, {4, 3}});
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(TqGePnt2d(2, 2));
    ellipse.SetRadius(5, 3);
    ellipse.SetAngle(30);
    BSplineCurve2dFeature spline;
    spline.SetPointArray({{0, 0}, {1, 2}, {3, 2.5}, {4, 0}, {6, -1}});
    spline.SetDegree(3);
    // The multiplicities must add up to points + degree + 1: here 4 + 1 + 4 = 9 = 5 + 3 + 1. A
    // multiplicity of degree + 1 at both ends makes the curve start and end on its outer points.
    spline.SetKnots({0.0, 0.3, 1.0}, {4, 1, 4});
    // The name in each pair is what a failing assertion prints, so both directions of an arc get
    // their own entry.
    return {
        {"line", std::make_shared<Line2dFeature>(Segment(0, 0, 10, 5))},
        {"polyline", std::make_shared<Polyline2dFeature>(polyline)},
        {"circle", std::make_shared<Circle2dFeature>(TqGePnt2d(3, 4), 2.5)},
        {"arc ccw", std::make_shared<Arc2dFeature>(MakeArc(300, 45, kArcCounterClockwise))},
        {"arc cw", std::make_shared<Arc2dFeature>(MakeArc(300, 45, kArcClockwise))},
        {"ellipse", std::make_shared<Ellipse2dFeature>(ellipse)},
        {"ellipse arc ccw",
         std::make_shared<EllipseArc2dFeature>(MakeEllipseArc(kArcCounterClockwise))},
        {"ellipse arc cw", std::make_shared<EllipseArc2dFeature>(MakeEllipseArc(kArcClockwise))},
        {"spline", std::make_shared<BSplineCurve2dFeature>(spline)},
        {"infinite line",
         std::make_shared<InfiniteLine2dFeature>(TqGePnt2d(1, 1), TqGeDir2d(1, 2))},
        {"ray", std::make_shared<SemiInfiniteLine2dFeature>(TqGePnt2d(1, 1), TqGeDir2d(-1, 2))},
    };
}

}  // namespace

TEST(FeatureGeometryTest, EveryCurveKindConvertsToTqGeAndBack) {
    for (const auto& [name, feature] : Curves()) {
        const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(feature.get());
        // Fatal assertions, since the lines below dereference the pointer.
        ASSERT_NE(entity, nullptr) << name;
        ASSERT_TRUE(entity->IsDone()) << name;
        const std::unique_ptr<Feature2dBase> back = ConvertGeom2dToFeature::Convert(*entity);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_TRUE(back->IsEqual(*feature, 1e-9)) << name;
    }
    // A marker is a single point with no curve to convert to, so the answer is null, as it is for
    // a null feature.
    PointMarker2dFeature marker(TqGePnt2d(1, 1));
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&marker), nullptr);
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(nullptr), nullptr);
    // The spline is well formed, with 3 points, degree 2 and multiplicities 3 + 3 = 6, so it is
    // the unequal weights that make the conversion answer null.
    const TqGeBSplineCurve2d rational({{0, 0}, {1, 1}, {2, 0}}, {1.0, 0.5, 1.0}, {0.0, 1.0}, {3, 3},
                                      2);
    EXPECT_EQ(ConvertGeom2dToFeature::Convert(rational), nullptr);
}

TEST(FeatureGeometryTest, ArcSensesRunFromTheFeaturesStartToItsEnd) {
    for (const int direction : {kArcCounterClockwise, kArcClockwise}) {
        const Arc2dFeature arc = MakeArc(300, 45, direction);
        const auto curve = ConvertFeatureToGeom2d::Convert(&arc);
        // The reference borrows from the owning pointer above, which has to stay in scope while
        // the end points are read.
        const auto& tq = static_cast<const TqGeCurveEnt2d&>(*curve);
        EXPECT_LT(tq.StartPoint().Distance(arc.GetStartPoint()), 1e-9) << direction;
        EXPECT_LT(tq.EndPoint().Distance(arc.GetEndPoint()), 1e-9) << direction;
        const EllipseArc2dFeature ellipseArc = MakeEllipseArc(direction);
        const auto ellipseCurve = ConvertFeatureToGeom2d::Convert(&ellipseArc);
        const auto& tqEllipse = static_cast<const TqGeCurveEnt2d&>(*ellipseCurve);
        EXPECT_LT(tqEllipse.StartPoint().Distance(ellipseArc.GetStartPoint()), 1e-9) << direction;
        EXPECT_LT(tqEllipse.EndPoint().Distance(ellipseArc.GetEndPoint()), 1e-9) << direction;
    }
    // A clockwise arc from 300° to 45° passes 180°, the counter-clockwise one 0°.
    const double x = 1.0;
    const double y = 2.0;
    EXPECT_NEAR(MakeArc(300, 45, kArcClockwise).HitTest(TqGePnt2d(x - 5, y), 1e-6), 0.0, 1e-9);
    // The point (6, 2) lies on the full circle at angle 0, but outside the clockwise sweep. The
    // nearest arc point is the end at 45 degrees, about 3.83 away, so the tiny tolerance yields
    // -1.
    EXPECT_EQ(MakeArc(300, 45, kArcClockwise).HitTest(TqGePnt2d(x + 5, y), 1e-6), -1.0);
    EXPECT_NEAR(MakeArc(300, 45, kArcCounterClockwise).HitTest(TqGePnt2d(x + 5, y), 1e-6), 0.0,
                1e-9);
}

TEST(FeatureGeometryTest, HitTestAnswersTheDistanceWithinTheTolerance) {
    Polyline2dFeature polyline;
    polyline.SetPointArray({{0, 0}, {4, 0}, {4, 3}});
    Region2dFeature region;
    // The region takes ownership of its members through the unique pointers.
    region.AddFeature(std::make_unique<Line2dFeature>(Segment(0, 0, 10, 0)));
    region.AddFeature(std::make_unique<Line2dFeature>(Segment(10, 0, 10, 10)));
    const Line2dFeature line = Segment(0, 0, 10, 0);
    const Circle2dFeature circle(TqGePnt2d(0, 0), 5);
    const InfiniteLine2dFeature infinite(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    const SemiInfiniteLine2dFeature ray(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    const PointMarker2dFeature marker(TqGePnt2d(2, 2));
    // The feature pointers refer to locals of this test, which outlive the case list.
    struct Case {
        const char* name;
        const Feature2dBase* feature;
        TqGePnt2d point;
        double tolerance;
        double expected;
    };
    // Distances run to the curve, not to a filled area: (1, 0) inside the circle of radius 5
    // answers 4. Past an end the end point counts, so (13, 4) is 5 from (10, 0). The marker case
    // shows that a distance equal to the tolerance still hits, and the last case that a negative
    // tolerance misses even on the line.
    const std::vector<Case> cases = {
        {"line middle", &line, {5, 0.5}, 1.0, 0.5},
        {"line beyond its end", &line, {13, 4}, 6.0, 5.0},
        {"line too far", &line, {5, 2}, 1.0, -1.0},
        {"polyline corner outside", &polyline, {5, -1}, 2.0, std::sqrt(2.0)},
        {"circle inside", &circle, {1, 0}, 5.0, 4.0},
        {"circle centre far", &circle, {0, 0}, 1.0, -1.0},
        {"infinite line far out", &infinite, {-1e6, 0.25}, 1.0, 0.25},
        {"ray behind its start", &ray, {-3, 4}, 10.0, 5.0},
        {"marker", &marker, {2, 3}, 1.0, 1.0},
        {"region nearest member", &region, {9.5, 5}, 1.0, 0.5},
        {"negative tolerance", &line, {5, 0}, -1.0, -1.0},
    };
    for (const Case& c : cases) {
        const double distance = c.feature->HitTest(c.point, c.tolerance);
        // A miss is the exact value -1, not a computed distance, so it is compared without a
        // margin.
        if (c.expected < 0.0) {
            EXPECT_EQ(distance, -1.0) << c.name;
        } else {
            EXPECT_NEAR(distance, c.expected, 1e-9) << c.name;
        }
    }
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(TqGePnt2d(0, 0));
    ellipse.SetRadius(5, 3);
    // The quarter turn puts the radius 5 along y and the radius 3 along x, so both points below
    // are 1 outside. Without the turn (0, 6) would be 3 away and miss.
    ellipse.SetAngle(90);
    EXPECT_NEAR(ellipse.HitTest(TqGePnt2d(0, 6), 2.0), 1.0, 1e-6);
    EXPECT_NEAR(ellipse.HitTest(TqGePnt2d(4, 0), 2.0), 1.0, 1e-6);
}
