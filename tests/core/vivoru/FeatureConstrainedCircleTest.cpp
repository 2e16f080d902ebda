#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureConstrainedCircle.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using testsupport::kInf;
using testsupport::kNaN;
using testsupport::kTol;

// The centre of candidate index as a circle, or of an arc's carrying circle.
TqGePnt2d CentreOf(const FeatureConstrainedCircle& solver, int index) {
    const TqGeCurveEnt2d* curve = solver.GetConstrainedCurve(index);
    if (const auto* circle = dynamic_cast<const TqGeCircle2d*>(curve)) {
        return circle->GetCenter();
    }
    if (const auto* arc = dynamic_cast<const TqGeArc2d*>(curve)) {
        return arc->GetCenter();
    }
    ADD_FAILURE() << "candidate " << index << " is neither a circle nor an arc";
    return TqGePnt2d(kNaN, kNaN);
}

// Every candidate passes through both points with the radius (within the
// 1e-7 by which points a diameter apart may miss it).
void ExpectThrough(const FeatureConstrainedCircle& solver, const TqGePnt2d& first,
                   const TqGePnt2d& second, double radius) {
    for (int i = 0; i < solver.GetConstrainedCount(); ++i) {
        const TqGePnt2d centre = CentreOf(solver, i);
        EXPECT_NEAR(centre.Distance(first), radius, 1e-7) << i;
        EXPECT_NEAR(centre.Distance(second), radius, 1e-7) << i;
    }
}

// Two points and a radius: how many circles pass through both, and arcs
// (two per circle); every refusal leaves no candidate behind from the solve
// before.
TEST(FeatureConstrainedCircle, CountsCandidatesByHowFarApartThePointsLie) {
    struct Case {
        const char* name;
        TqGePnt2d first;
        TqGePnt2d second;
        double radius;
        int circles;
    };
    const Case cases[] = {
        {"closer than the diameter", {0, 0}, {6, 0}, 5, 2},
        {"a diameter apart", {0, 0}, {10, 0}, 5, 1},
        {"a diameter apart within 1e-7", {0, 0}, {10 + 5e-8, 0}, 5, 1},
        {"farther than the diameter", {0, 0}, {10, 0}, 4, 0},
        {"coincident", {3, 3}, {3, 3 + 1e-8}, 5, 0},
        {"zero radius", {0, 0}, {6, 0}, 0, 0},
        {"negative radius", {0, 0}, {6, 0}, -5, 0},
        {"radius not finite", {0, 0}, {6, 0}, kInf, 0},
        {"radius NaN", {0, 0}, {6, 0}, kNaN, 0},
        {"point not finite", {kNaN, 0}, {6, 0}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureConstrainedCircle solver;
        ASSERT_EQ(solver.FindConstrainedCircle({0, 0}, {1, 0}, 1), 1);  // a solve before
        EXPECT_EQ(solver.FindConstrainedCircle(c.first, c.second, c.radius), c.circles > 0 ? 1 : 0);
        EXPECT_EQ(solver.GetConstrainedCount(), c.circles);
        ExpectThrough(solver, c.first, c.second, c.radius);

        ASSERT_EQ(solver.FindConstrainedCircle({0, 0}, {1, 0}, 1), 1);
        EXPECT_EQ(solver.FindConstrainedArc(c.first, c.second, c.radius), c.circles > 0 ? 1 : 0);
        EXPECT_EQ(solver.GetConstrainedCount(), 2 * c.circles);
        ExpectThrough(solver, c.first, c.second, c.radius);
        EXPECT_EQ(solver.GetNearestConstrained({3, 1}) >= 0, c.circles > 0);
    }
}

// (0, 0) to (6, 0) with radius 5: centres (3, 4), left of the way, and
// (3, -4).
TEST(FeatureConstrainedCircle, TheSelectionPointChoosesTheNearestCircle) {
    FeatureConstrainedCircle solver;
    ASSERT_EQ(solver.FindConstrainedCircle({0, 0}, {6, 0}, 5), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    EXPECT_NEAR(CentreOf(solver, 0).Distance({3, 4}), 0.0, kTol);
    EXPECT_NEAR(CentreOf(solver, 1).Distance({3, -4}), 0.0, kTol);

    EXPECT_EQ(solver.GetNearestConstrained({3, 9}), 0) << "on the upper circle";
    EXPECT_EQ(solver.GetNearestConstrained({3, -8}), 1);
    EXPECT_EQ(solver.GetNearestConstrained({3, -1.1}), 0)
        << "just below the chord lies the upper circle's bottom";
    EXPECT_EQ(solver.GetNearestConstrained({kNaN, 0}), -1);
    EXPECT_EQ(solver.GetConstrainedCurve(2), nullptr);
    EXPECT_EQ(solver.GetConstrainedCurve(-1), nullptr);

    // Each candidate turns into a circle feature.
    std::unique_ptr<Feature2dBase> feature =
        ConvertGeom2dToFeature::Convert(*solver.GetConstrainedCurve(1));
    const auto* circle = dynamic_cast<const Circle2dFeature*>(feature.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetCenterPoint().Distance({3, -4}), 0.0, kTol);
    EXPECT_NEAR(circle->GetRadius(), 5.0, kTol);

    FeatureConstrainedCircle none;
    EXPECT_EQ(none.GetNearestConstrained({0, 0}), -1) << "no solve yet";
}

// The arcs from (0, 0) to (6, 0) with radius 5: about (3, 4) the short way
// counter-clockwise below the chord and the long way clockwise over the top,
// about (3, -4) the long way counter-clockwise under the bottom and the short
// way clockwise above the chord. A point is nearest to the arc that passes by
// it, not to the one whose circle only would.
TEST(FeatureConstrainedCircle, ArcsRunFromTheFirstPointAndTheOneThatPassesByIsChosen) {
    FeatureConstrainedCircle solver;
    ASSERT_EQ(solver.FindConstrainedArc({0, 0}, {6, 0}, 5), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 4);
    const TqGePnt2d middles[] = {{3, -1}, {3, 9}, {3, -9}, {3, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto* arc = dynamic_cast<const TqGeArc2d*>(solver.GetConstrainedCurve(i));
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->GetSense(), i % 2 == 0 ? 1 : 0);
        EXPECT_NEAR(arc->Value(arc->FirstParameter()).Distance({0, 0}), 0.0, kTol);
        EXPECT_NEAR(arc->Value(arc->LastParameter()).Distance({6, 0}), 0.0, kTol);
        const double middle = 0.5 * (arc->FirstParameter() + arc->LastParameter());
        EXPECT_NEAR(arc->Value(middle).Distance(middles[i]), 0.0, kTol);
    }
    EXPECT_EQ(solver.GetNearestConstrained({3, -1.2}), 0);
    EXPECT_EQ(solver.GetNearestConstrained({3, 9.5}), 1);
    EXPECT_EQ(solver.GetNearestConstrained({3, -8.5}), 2)
        << "the circle about (3, 4) passes closer, but its arc down there is cut away";
    EXPECT_EQ(solver.GetNearestConstrained({3, 1.2}), 3);

    // Each candidate turns into an arc feature from the first point to the
    // second.
    std::unique_ptr<Feature2dBase> feature =
        ConvertGeom2dToFeature::Convert(*solver.GetConstrainedCurve(3));
    const auto* converted = dynamic_cast<const Arc2dFeature*>(feature.get());
    ASSERT_NE(converted, nullptr);
    EXPECT_NEAR(converted->GetStartPoint().Distance({0, 0}), 0.0, 1e-7);
    EXPECT_NEAR(converted->GetEndPoint().Distance({6, 0}), 0.0, 1e-7);
    EXPECT_NEAR(converted->GetCenterPoint().Distance({3, -4}), 0.0, kTol);

    // A diameter apart: the two halves of the one circle.
    ASSERT_EQ(solver.FindConstrainedArc({0, 0}, {10, 0}, 5), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    EXPECT_EQ(solver.GetNearestConstrained({5, -4}), 0);
    EXPECT_EQ(solver.GetNearestConstrained({5, 4}), 1);
}

// ---- tangent to features

Line2dFeature LineFeature(double x1, double y1, double x2, double y2) {
    Line2dFeature line;
    line.SetPoint({x1, y1}, {x2, y2});
    return line;
}

Circle2dFeature CircleFeature(double x, double y, double radius) {
    Circle2dFeature circle;
    circle.SetCenterPoint({x, y});
    circle.SetRadius(radius);
    return circle;
}

// The lowest point of an arc, sampled.
double LowestOf(const TqGeArc2d& arc) {
    double lowest = kInf;
    for (int k = 0; k <= 1000; ++k) {
        lowest =
            std::min(lowest, arc.Value(arc.FirstParameter() + arc.GetSweepAngle() * k / 1000).Y());
    }
    return lowest;
}

double RadiusOf(const FeatureConstrainedCircle& solver, int index) {
    const TqGeCurveEnt2d* curve = solver.GetConstrainedCurve(index);
    if (const auto* circle = dynamic_cast<const TqGeCircle2d*>(curve)) {
        return circle->GetRadius();
    }
    const auto* arc = dynamic_cast<const TqGeArc2d*>(curve);
    return arc != nullptr ? arc->GetRadius() : kNaN;
}

// A feature is touched on the whole curve it is cut from (a short line on its
// endless line, an arc on its circle), a polyline only on its segments; kinds
// without a curve, a centre on a circle's own centre and families of
// solutions (parallel lines a diameter apart, concentric circles) find none.
TEST(FeatureConstrainedCircle, TangentCirclesTouchTheCurvesTheFeaturesAreCutFrom) {
    const Line2dFeature shortLine = LineFeature(0, 0, 1, 0);
    const Line2dFeature vertical = LineFeature(5, -1, 5, 1);
    const Line2dFeature parallel = LineFeature(0, 4, 1, 4);
    Arc2dFeature quarter;
    quarter.SetCenterPoint({0, 0});
    quarter.SetRadius(5);
    quarter.SetAngle(0, 90);
    const Circle2dFeature circle = CircleFeature(0, 0, 5);
    const Circle2dFeature inner = CircleFeature(0, 0, 2);
    Polyline2dFeature corner;
    TqArrayOfGePnt2d points;
    for (const TqGePnt2d& point : {TqGePnt2d(0, 0), TqGePnt2d(10, 0), TqGePnt2d(10, 10)}) {
        points.Add(point);
    }
    corner.SetPointArray(points);
    PointMarker2dFeature marker;

    FeatureConstrainedCircle solver;
    EXPECT_EQ(solver.FindConstrainedCircle(&shortLine, TqGePnt2d(6, 3)), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 1) << "the foot lies beyond the line's end";
    EXPECT_NEAR(RadiusOf(solver, 0), 3, kTol);
    EXPECT_EQ(solver.FindConstrainedCircle(&quarter, TqGePnt2d(-10, 0)), 1);
    EXPECT_EQ(solver.GetConstrainedCount(), 2) << "touching the arc's circle on either side";
    EXPECT_EQ(solver.FindConstrainedCircle(&corner, TqGePnt2d(5, 5)), 1);
    EXPECT_EQ(solver.GetConstrainedCount(), 1) << "one circle touches both segments";
    EXPECT_EQ(solver.FindConstrainedCircle(&corner, TqGePnt2d(15, -5)), 0)
        << "no foot on either segment";
    EXPECT_EQ(solver.GetConstrainedCount(), 0);
    EXPECT_EQ(solver.FindConstrainedCircle(&circle, TqGePnt2d(0, 0)), 0) << "concentric";
    EXPECT_EQ(solver.FindConstrainedCircle(&marker, TqGePnt2d(3, 3)), 0) << "no curve";
    EXPECT_EQ(solver.FindConstrainedCircle(nullptr, TqGePnt2d(3, 3)), 0);

    EXPECT_EQ(solver.FindConstrainedCircle(&shortLine, &vertical, 2.0), 1);
    EXPECT_EQ(solver.GetConstrainedCount(), 4) << "one in each angle the endless lines make";
    EXPECT_EQ(solver.FindConstrainedCircle(&shortLine, &parallel, 2.0), 0) << "a whole family";
    EXPECT_EQ(solver.FindConstrainedCircle(&shortLine, &parallel, 1.0), 0);
    EXPECT_EQ(solver.FindConstrainedCircle(&shortLine, &parallel, TqGePnt2d(7, 1)), 1);
    EXPECT_EQ(solver.GetConstrainedCount(), 2);
    EXPECT_EQ(solver.FindConstrainedCircle(&circle, &inner, 1.5), 0) << "the ring family";
    EXPECT_EQ(solver.FindConstrainedCircle(&circle, &inner, 0.0), 0) << "a zero radius";
    EXPECT_EQ(solver.FindConstrainedCircle(&shortLine, TqGePnt2d(0, 3), 0.0), 0);
    EXPECT_EQ(solver.FindConstrainedCircle(&shortLine, &vertical, &parallel), 1);
    EXPECT_EQ(solver.GetConstrainedCount(), 2) << "between the parallels, against the third";
    EXPECT_EQ(solver.FindConstrainedCircle(&shortLine, &shortLine, TqGePnt2d(3, 3)), 0)
        << "the same line twice";
}

// The arcs on the tangent circles run between the touches and the points
// given: a circle through two points touching a line gives the arc from the
// first point through the touch to the second; one of a radius through a
// point gives both arcs from the touch to the point; one touching three lines
// runs from the first touch through the second to the third.
TEST(FeatureConstrainedCircle, TangentArcsRunBetweenTouchesAndPoints) {
    const Line2dFeature base = LineFeature(-10, 0, 10, 0);
    const Line2dFeature side = LineFeature(0, -10, 0, 10);
    const Line2dFeature slant = LineFeature(10, 0, 0, 10);
    const auto ends = [](const FeatureConstrainedCircle& solver, int index, TqGePnt2d& start,
                         TqGePnt2d& end, TqGePnt2d& middle) {
        const auto* arc = dynamic_cast<const TqGeArc2d*>(solver.GetConstrainedCurve(index));
        ASSERT_NE(arc, nullptr);
        start = arc->Value(arc->FirstParameter());
        end = arc->Value(arc->LastParameter());
        middle = arc->Value(0.5 * (arc->FirstParameter() + arc->LastParameter()));
    };
    TqGePnt2d start;
    TqGePnt2d end;
    TqGePnt2d middle;

    FeatureConstrainedCircle solver;
    ASSERT_EQ(solver.FindConstrainedArc(&base, TqGePnt2d(0, 2), TqGePnt2d(4, 4)), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ends(solver, i, start, end, middle);
        EXPECT_NEAR(start.Distance({0, 2}), 0.0, 1e-9);
        EXPECT_NEAR(end.Distance({4, 4}), 0.0, 1e-9);
        EXPECT_NEAR(LowestOf(*static_cast<const TqGeArc2d*>(solver.GetConstrainedCurve(i))), 0.0,
                    1e-3)
            << "the way past the touch";
    }

    ASSERT_EQ(solver.FindConstrainedArc(&base, TqGePnt2d(0, 4), 2.0), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2) << "the one circle's two halves";
    for (int i = 0; i < 2; ++i) {
        ends(solver, i, start, end, middle);
        EXPECT_NEAR(start.Distance({0, 0}), 0.0, 1e-9);
        EXPECT_NEAR(end.Distance({0, 4}), 0.0, 1e-9);
        EXPECT_NEAR(middle.X(), i == 0 ? 2.0 : -2.0, 1e-9) << "counter-clockwise first";
    }

    ASSERT_EQ(solver.FindConstrainedArc(&base, &side, 2.0), 1);
    EXPECT_EQ(solver.GetConstrainedCount(), 8) << "both ways on each of the four circles";
    ASSERT_EQ(solver.FindConstrainedArc(&base, &side, TqGePnt2d(3, 3)), 1);
    EXPECT_EQ(solver.GetConstrainedCount(), 2);
    for (int i = 0; i < 2; ++i) {
        ends(solver, i, start, end, middle);
        EXPECT_NEAR(start.Y(), 0.0, 1e-9) << "from the touch on the first line";
        EXPECT_NEAR(end.X(), 0.0, 1e-9);
    }

    ASSERT_EQ(solver.FindConstrainedArc(&base, &side, &slant), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ends(solver, i, start, end, middle);
        EXPECT_NEAR(start.Y(), 0.0, 1e-9);
        EXPECT_NEAR((end - TqGePnt2d(10, 0)).Crossed(TqGeVec2d(-1, 1)), 0.0, 1e-9)
            << "ends on the slanted line";
        // It passes the touch on the second line on its way.
        const auto* arc = static_cast<const TqGeArc2d*>(solver.GetConstrainedCurve(i));
        const TqGePnt2d touch(0, arc->GetCenter().Y());
        double nearest = kInf;
        for (int k = 0; k <= 1000; ++k) {
            const double u = arc->FirstParameter() + arc->GetSweepAngle() * k / 1000;
            nearest = std::min(nearest, arc->Value(u).Distance(touch));
        }
        EXPECT_LT(nearest, 0.05);
    }
}

}  // namespace
