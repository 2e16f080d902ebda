// Ellipses and elliptic arcs from radii, a rotation and ends of several
// kinds, and B-spline curves on control points or through points.

#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Creator = FeatureCreator;

// The first radius lies along the rotation whichever radius is the larger;
// equal radii stay an ellipse; radii or a rotation point that give no
// ellipse give none.
TEST(EllipseCreator, TheFirstRadiusLiesAlongTheRotation) {
    struct Case {
        double first, second, degrees;
        double major, minor, angle;
    };
    for (const Case& c : {Case{20, 10, 30, 20, 10, 30}, Case{10, 20, 30, 20, 10, 120},
                          Case{15, 15, 0, 15, 15, 0}, Case{10, 20, 300, 20, 10, 30}}) {
        SCOPED_TRACE(c.degrees);
        const auto ellipse = Creator::CreateEllipseFeature({5, 5}, c.first, c.second, c.degrees);
        ASSERT_NE(ellipse, nullptr);
        EXPECT_DOUBLE_EQ(ellipse->GetMajorRadius(), c.major);
        EXPECT_DOUBLE_EQ(ellipse->GetMinorRadius(), c.minor);
        EXPECT_NEAR(ellipse->GetAngle(), c.angle, 1e-9);
        const double turn = c.degrees * std::acos(-1.0) / 180;
        const TqGePnt2d alongRotation(5 + c.first * std::cos(turn), 5 + c.first * std::sin(turn));
        EXPECT_NEAR(std::hypot(alongRotation.X() - 5, alongRotation.Y() - 5), c.first, 1e-9);
        // That point lies on the ellipse.
        const double a = c.first >= c.second ? 0.0 : 270.0;
        EXPECT_NEAR(ellipse->GetPoint(a).Distance(alongRotation), 0.0, 1e-9);
    }
    EXPECT_EQ(Creator::CreateEllipseFeature({0, 0}, 0.0, 10, 0), nullptr);
    EXPECT_EQ(Creator::CreateEllipseFeature({0, 0}, 10, -1, 0), nullptr);
    EXPECT_EQ(Creator::CreateEllipseFeature({0, 0}, 10, 5, std::nan("")), nullptr);

    // Points: radii are distances in any direction, the rotation a direction.
    const auto byPoints = Creator::CreateEllipseFeature(
        {10, 10}, Creator::kEllipseValuePoint, TqGePnt2d(10, 30), Creator::kEllipseValuePoint,
        TqGePnt2d(4, 2), Creator::kEllipseValuePoint, TqGePnt2d(20, 20));
    ASSERT_NE(byPoints, nullptr);
    EXPECT_NEAR(byPoints->GetMajorRadius(), 20, 1e-9);
    EXPECT_NEAR(byPoints->GetMinorRadius(), 10, 1e-9);
    EXPECT_NEAR(byPoints->GetAngle(), 45, 1e-9);
    EXPECT_EQ(Creator::CreateEllipseFeature({10, 10}, Creator::kEllipseValueNumber, 20.0,
                                            Creator::kEllipseValueNumber, 10.0,
                                            Creator::kEllipseValuePoint, TqGePnt2d(10, 10)),
              nullptr)
        << "a rotation point on the centre";
    EXPECT_EQ(Creator::CreateEllipseFeature({10, 10}, Creator::kEllipseValuePoint, 20.0,
                                            Creator::kEllipseValueNumber, 10.0,
                                            Creator::kEllipseValueNumber, 0.0),
              nullptr)
        << "a value of the wrong kind";
}

// Ends by an angle or a point name the direction from the centre where the
// arc meets the ellipse; a feature end its crossing nearest to the pick.
// Ends that coincide (a sweep of 360°) give no arc.
TEST(EllipseCreator, ArcEndsByAngleByPointAndByFeature) {
    const auto ellipse = Creator::CreateEllipseFeature({0, 0}, 20, 10, 0);
    ASSERT_NE(ellipse, nullptr);
    const auto quarter =
        Creator::CreateEllipseArcFeature(ellipse.get(), Creator::kArcEndAngle, 45.0, {},
                                         Creator::kArcEndPoint, TqGePnt2d(0, 3), {}, 0);
    ASSERT_NE(quarter, nullptr);
    const TqGePnt2d start = quarter->GetStartPoint();
    EXPECT_NEAR(start.X(), start.Y(), 1e-9) << "on the 45° ray";
    EXPECT_NEAR(start.X() * start.X() / 400 + start.Y() * start.Y() / 100, 1.0, 1e-9);
    EXPECT_NEAR(quarter->GetEndPoint().Distance({0, 10}), 0.0, 1e-9);
    EXPECT_EQ(quarter->GetDirection(), kArcCounterClockwise);

    Line2dFeature cut;
    cut.SetPoint({-10, -20}, {-10, 20});
    const auto byFeature =
        Creator::CreateEllipseArcFeature(ellipse.get(), Creator::kArcEndPoint, TqGePnt2d(1, 0), {},
                                         Creator::kArcEndFeature, &cut, TqGePnt2d(-10, -8), 1);
    ASSERT_NE(byFeature, nullptr);
    EXPECT_NEAR(byFeature->GetEndPoint().Distance({-10, -std::sqrt(75.0)}), 0.0, 1e-7)
        << "the crossing nearest the pick";
    EXPECT_EQ(byFeature->GetDirection(), kArcClockwise);

    EXPECT_EQ(Creator::CreateEllipseArcFeature(ellipse.get(), Creator::kArcEndAngle, 0.0, {},
                                               Creator::kArcEndAngle, 360.0, {}, 0),
              nullptr)
        << "360°";
    EXPECT_EQ(
        Creator::CreateEllipseArcFeature(ellipse.get(), Creator::kArcEndPoint, TqGePnt2d(0, 0), {},
                                         Creator::kArcEndAngle, 90.0, {}, 0),
        nullptr)
        << "a point on the centre names no direction";
    Line2dFeature away;
    away.SetPoint({30, -5}, {30, 5});
    EXPECT_EQ(Creator::CreateEllipseArcFeature(ellipse.get(), Creator::kArcEndAngle, 0.0, {},
                                               Creator::kArcEndFeature, &away, {}, 0),
              nullptr)
        << "a feature that does not cross";
}

TqArrayOfGePnt2d Points(std::initializer_list<TqGePnt2d> list) {
    TqArrayOfGePnt2d points;
    for (const TqGePnt2d& point : list) {
        points.Add(point);
    }
    return points;
}

double DistanceToCurve(const BSplineCurve2dFeature& spline, const TqGePnt2d& point) {
    TqGeBSplineCurve2d curve;
    TqProjectPointOnCurve2d projection;
    if (!spline.GetCurve(curve) || !projection.Init(point, curve) || projection.NbPoints() == 0) {
        return std::numeric_limits<double>::infinity();
    }
    return projection.LowerDistance();
}

// Control points give a curve of degree 3, lowered for few points; a closed
// one needs three. The interpolated curve passes through every point, also
// a thousand of them, and a closed one returns to its first point.
TEST(BSplineCreator, ControlPointsAndInterpolatedPoints) {
    const TqArrayOfGePnt2d two = Points({{0, 0}, {10, 0}});
    const TqArrayOfGePnt2d four = Points({{0, 0}, {10, 10}, {20, 0}, {30, 10}});
    const auto line = Creator::CreateBSplineCurveFeatureByControlPoints(two, 3, false);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetDegree(), 1);
    const auto cubic = Creator::CreateBSplineCurveFeatureByControlPoints(four, 3, true);
    ASSERT_NE(cubic, nullptr);
    EXPECT_EQ(cubic->GetDegree(), 3);
    EXPECT_TRUE(cubic->IsClosed());
    EXPECT_EQ(Creator::CreateBSplineCurveFeatureByControlPoints(two, 3, true), nullptr);
    EXPECT_EQ(Creator::CreateBSplineCurveFeatureByControlPoints(Points({{1, 1}}), 3, false),
              nullptr);

    const auto straight = Creator::CreateBSplineCurveFeatureByInterpolatePoints(two, false);
    ASSERT_NE(straight, nullptr);
    EXPECT_LT(DistanceToCurve(*straight, {5, 0}), 1e-9);
    EXPECT_EQ(Creator::CreateBSplineCurveFeatureByInterpolatePoints(two, true), nullptr);
    EXPECT_EQ(Creator::CreateBSplineCurveFeatureByInterpolatePoints(
                  Points({{0, 0}, {0, 1e-9}, {0, 0}}), false),
              nullptr)
        << "one point once doubled points are taken once";

    const auto closed = Creator::CreateBSplineCurveFeatureByInterpolatePoints(
        Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), true);
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->IsClosed());
    for (const TqGePnt2d& point : {TqGePnt2d(0, 0), TqGePnt2d(10, 0), TqGePnt2d(10, 10)}) {
        EXPECT_LT(DistanceToCurve(*closed, point), 1e-7);
    }

    TqArrayOfGePnt2d many;
    for (int i = 0; i < 1000; ++i) {
        many.Add(TqGePnt2d(i, 50 * std::sin(i * 0.05)));
    }
    const auto wave = Creator::CreateBSplineCurveFeatureByInterpolatePoints(many, false);
    ASSERT_NE(wave, nullptr);
    for (const int i : {0, 1, 500, 998, 999}) {
        EXPECT_LT(DistanceToCurve(*wave, many[i]), 1e-7) << i;
    }
}

}  // namespace

namespace {

// Lines on the left of the path's travel at multiples of the first spacing,
// then on its right at multiples of the second, mitred at a polyline's
// corners; a side may have none. A circle moved inward past its centre is
// left out. Counts outside 0 to 256, both 0 and spacings below 1e-7 give
// nothing; with the path shown it comes first.
TEST(MultiLineCreator, ParallelLinesOnEachSideOfThePath) {
    Polyline2dFeature corner;
    corner.SetPointArray(Points({{0, 0}, {20, 0}, {20, 20}}));
    const auto lines = Creator::CreateMultiLineFeature(&corner, 2, 1, 5, 3, 1);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->GetFeatureSize(), 3);
    const auto pointsOf = [&](int i) {
        const auto* polyline = dynamic_cast<const Polyline2dFeature*>(lines->GetFeature(i));
        return polyline != nullptr ? polyline->GetPointArray() : TqArrayOfGePnt2d();
    };
    struct Expected {
        int index;
        TqGePnt2d start, corner;
    };
    for (const Expected& e : {Expected{0, {0, 5}, {15, 5}}, Expected{1, {0, 10}, {10, 10}},
                              Expected{2, {0, -3}, {23, -3}}}) {
        SCOPED_TRACE(e.index);
        const TqArrayOfGePnt2d points = pointsOf(e.index);
        ASSERT_EQ(points.Length(), 3);
        EXPECT_NEAR(points[0].Distance(e.start), 0.0, 1e-9);
        EXPECT_NEAR(points[1].Distance(e.corner), 0.0, 1e-9);
    }

    const auto oneSide = Creator::CreateMultiLineFeature(&corner, 0, 2, 0.0, 1e-7, 0);
    ASSERT_NE(oneSide, nullptr);
    ASSERT_EQ(oneSide->GetFeatureSize(), 3) << "the path, then two lines on the right";
    EXPECT_TRUE(oneSide->GetFeature(0)->IsEqual(corner));

    Circle2dFeature ring;
    ring.SetCenterPoint({0, 0});
    ring.SetRadius(5);
    const auto rings = Creator::CreateMultiLineFeature(&ring, 3, 1, 2, 2, 1);
    ASSERT_NE(rings, nullptr);
    ASSERT_EQ(rings->GetFeatureSize(), 3) << "radius -1 left out";
    const double radii[] = {3, 1, 7};
    for (int i = 0; i < 3; ++i) {
        const auto* circle = dynamic_cast<const Circle2dFeature*>(rings->GetFeature(i));
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->GetRadius(), radii[i], 1e-9) << i;
    }

    EXPECT_EQ(Creator::CreateMultiLineFeature(&corner, 0, 0, 5, 5, 1), nullptr);
    EXPECT_EQ(Creator::CreateMultiLineFeature(&corner, 257, 1, 5, 5, 1), nullptr);
    EXPECT_EQ(Creator::CreateMultiLineFeature(&corner, 1, -1, 5, 5, 1), nullptr);
    EXPECT_EQ(Creator::CreateMultiLineFeature(&corner, 1, 1, 5, 9e-8, 1), nullptr);
    EXPECT_EQ(Creator::CreateMultiLineFeature(nullptr, 1, 1, 5, 5, 1), nullptr);
}

}  // namespace
