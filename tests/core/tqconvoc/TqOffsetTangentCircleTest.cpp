// Offsets of smooth curves approximated into splines, and the circles of a
// radius tangent to two curves.

#include "core/tqconvoc/TqOffsetCurve2d.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqconvoc/TqTangentSolver2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/tqge/TqGePolyline2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The distance of a point to a curve entity (its nearest foot).
double DistanceTo(const TqGeEntity2d& curve, const TqGePnt2d& point) {
    const TqProjectPointOnCurve2d projection(point, curve);
    return projection.LowerDistance();
}

// Every sample of the offset lies the distance away from the source, on the
// side given by sign (+1 inside the ellipse, -1 outside).
void ExpectOffset(const TqGeEntity2d& source, const TqGeEntity2d& offset, double distance) {
    const auto& curve = dynamic_cast<const TqGeCurveEnt2d&>(offset);
    ASSERT_EQ(offset.GetEntityType(), kTqGeBSpline);
    EXPECT_LE(dynamic_cast<const TqGeBSplineCurve2d&>(offset).GetDegree(), 3);
    for (int i = 0; i <= 40; ++i) {
        const double u =
            curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / 40.0;
        EXPECT_NEAR(DistanceTo(source, curve.Value(u)), distance, 1e-5) << "sample " << i;
    }
}

TEST(TqOffsetCurve2dTest, EllipsesAndSplinesOffsetToTheLeftOfTheirTravel) {
    const TqGeEllipse2d ellipse(TqGePnt2d(0, 0), TqGeVec2d(1, 0), 4, 2);
    // Counter-clockwise: left is inside.
    const auto inward = TqOffsetCurve2d::Offset(ellipse, 1);
    ASSERT_NE(inward, nullptr);
    ExpectOffset(ellipse, *inward, 1);
    const auto& inner = dynamic_cast<const TqGeCurveEnt2d&>(*inward);
    EXPECT_TRUE(inner.StartPoint().IsEqual(inner.EndPoint(), 1e-6));
    EXPECT_NEAR(inner.StartPoint().X(), 3, 1e-6);
    const auto outward = TqOffsetCurve2d::Offset(ellipse, -1);
    ASSERT_NE(outward, nullptr);
    ExpectOffset(ellipse, *outward, 1);
    EXPECT_NEAR(dynamic_cast<const TqGeCurveEnt2d&>(*outward).StartPoint().X(), 5, 1e-6);

    const TqGeEllipseArc2d arc(TqGePnt2d(0, 0), TqGeVec2d(1, 0), 4, 2, 0, TqGe::kHalfPi, 1);
    const auto arcOffset = TqOffsetCurve2d::Offset(arc, -0.5);
    ASSERT_NE(arcOffset, nullptr);
    ExpectOffset(arc, *arcOffset, 0.5);
    EXPECT_TRUE(dynamic_cast<const TqGeCurveEnt2d&>(*arcOffset)
                    .EndPoint()
                    .IsEqual(TqGePnt2d(0, 2.5), 1e-6));

    const TqGeBSplineCurve2d spline(TqArrayOfGePnt2d{{0, 0}, {2, 3}, {5, -1}, {8, 2}}, {}, {0, 1},
                                    {4, 4}, 3);
    const auto splineOffset = TqOffsetCurve2d::Offset(spline, 0.3);
    ASSERT_NE(splineOffset, nullptr);
    ExpectOffset(spline, *splineOffset, 0.3);
}

TEST(TqOffsetCurve2dTest, CornersNonCurvesAndBadNumbersGiveNothing) {
    const TqGeEllipse2d ellipse(TqGePnt2d(0, 0), TqGeVec2d(1, 0), 4, 2);
    const TqGePolyline2d polyline(TqArrayOfGePnt2d{{0, 0}, {5, 0}, {5, 5}});
    const TqGeLine2d line(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(TqOffsetCurve2d::Offset(polyline, 1), nullptr);
    EXPECT_EQ(TqOffsetCurve2d::Offset(line, 1), nullptr);
    EXPECT_EQ(TqOffsetCurve2d::Offset(ellipse, nan), nullptr);
    EXPECT_EQ(TqOffsetCurve2d::Offset(ellipse, 1, 0), nullptr);
    EXPECT_EQ(TqOffsetCurve2d::Offset(TqGeEllipse2d(TqGePnt2d(), TqGeVec2d(1, 0), 0, 0), 1),
              nullptr);
    // No distance: the curve as it is.
    const auto same = TqOffsetCurve2d::Offset(ellipse, 0);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->IsEqual(ellipse));
}

// ---- circles tangent to two curves

std::vector<TqTangentSolver2d::TangentCircle> SortedByCentre(
    std::vector<TqTangentSolver2d::TangentCircle> circles) {
    std::sort(circles.begin(), circles.end(), [](const auto& a, const auto& b) {
        return a.centre.X() != b.centre.X() ? a.centre.X() < b.centre.X()
                                            : a.centre.Y() < b.centre.Y();
    });
    return circles;
}

TEST(TqTangentCirclesTest, TwoCrossingLinesHaveOneCirclePerQuadrant) {
    const TqGeLine2d xAxis(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    const TqGeLine2d yAxis(TqGePnt2d(0, 0), TqGeDir2d(0, 1));
    const auto circles = SortedByCentre(TqTangentSolver2d::TangentCircles(xAxis, yAxis, 2));
    ASSERT_EQ(circles.size(), 4u);
    const double expected[4][2] = {{-2, -2}, {-2, 2}, {2, -2}, {2, 2}};
    for (int i = 0; i < 4; ++i) {
        const auto& circle = circles[static_cast<size_t>(i)];
        EXPECT_TRUE(circle.centre.IsEqual(TqGePnt2d(expected[i][0], expected[i][1]), 1e-9));
        EXPECT_TRUE(circle.touch1.IsEqual(TqGePnt2d(expected[i][0], 0), 1e-9));
        EXPECT_TRUE(circle.touch2.IsEqual(TqGePnt2d(0, expected[i][1]), 1e-9));
    }
}

// Each found circle touches both curves at its touch points; the count is
// that of the configuration.
TEST(TqTangentCirclesTest, LinesCirclesAndEllipsesTouchAtTheirPoints) {
    const TqGeLine2d ground(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    const TqGeCircle2d circle(TqGePnt2d(0, 4), 3);
    const TqGeEllipse2d ellipse(TqGePnt2d(0, 2.5), TqGeVec2d(1, 0), 4, 2);
    const TqGeLineSeg2d shortSegment(TqGePnt2d(10, 0), TqGePnt2d(11, 0));
    struct Case {
        const char* name;
        const TqGeEntity2d* first;
        const TqGeEntity2d* second;
        double radius;
        size_t count;
    };
    const Case cases[] = {
        // Above the line, out of the circle that hangs 1 above it.
        {"line and circle", &ground, &circle, 2, 2},
        // The ellipse's bottom is 0.5 above the line: circles of 1 sit on
        // either side of it, outside the ellipse.
        {"line and ellipse", &ground, &ellipse, 1, 2},
        // Touches only within a segment's range: none so far away.
        {"short segment", &shortSegment, &circle, 2, 0},
        {"radius 0", &ground, &circle, 0, 0},
    };
    for (const Case& c : cases) {
        const auto circles = TqTangentSolver2d::TangentCircles(*c.first, *c.second, c.radius);
        EXPECT_EQ(circles.size(), c.count) << c.name;
        for (const auto& found : circles) {
            EXPECT_NEAR(found.centre.Distance(found.touch1), c.radius, 1e-6) << c.name;
            EXPECT_NEAR(found.centre.Distance(found.touch2), c.radius, 1e-6) << c.name;
            EXPECT_NEAR(DistanceTo(*c.first, found.touch1), 0, 1e-6) << c.name;
            EXPECT_NEAR(DistanceTo(*c.second, found.touch2), 0, 1e-6) << c.name;
        }
    }
}

}  // namespace
