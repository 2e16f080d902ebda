// Parallels to lines, polyline segments, endless lines, circles and arcs,
// perpendiculars to curves, and the offsets of the curve kinds they build on.

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/FeatureOffsetting.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "tests/core/vivoru/GeometryAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using FC = FeatureCreator;
using Offset = FeatureCreator::ParallelOffset;
using Bound = FeatureCreator::ParallelBound;

using testsupport::kNaN;
using testsupport::kTol;

using geometryassertions::P;

// Each coordinate is compared on its own within kTol, so a failure shows which one is off. The
// checks do not stop the test, and the name, passed from the table loop, tells which case failed.
void ExpectPoint(const TqGePnt2d& actual, double x, double y, const char* name = "") {
    EXPECT_NEAR(actual.X(), x, kTol) << name;
    EXPECT_NEAR(actual.Y(), y, kTol) << name;
}

using geometryassertions::Segment;

// The cast gives null both for an empty pointer and for a feature of another kind, so one
// ASSERT_NE on the result catches a missing and a wrong result alike. Ownership stays with the
// unique_ptr, which must outlive the returned pointer.
const Line2dFeature* AsLine(const std::unique_ptr<Feature2dBase>& feature) {
    return dynamic_cast<const Line2dFeature*>(feature.get());
}

const Arc2dFeature* AsArc(const std::unique_ptr<Feature2dBase>& feature) {
    return dynamic_cast<const Arc2dFeature*>(feature.get());
}

// ---- offsets

TEST(FeatureOffsettingTest, StraightKindsMoveTowardTheSidePoint) {
    const Line2dFeature line = Segment(0, 0, 10, 0);
    struct Case {
        const char* name;
        double distance;
        TqGePnt2d side;
        double y;
    };
    // The side point only picks a half plane, so x = 50 and x = -5, both beyond the segment's
    // ends, still count. A negative distance goes to the opposite side: -3 with a side point above
    // gives y = -3. Distance 0 needs no side, so a side point on the line is accepted there.
    const Case cases[] = {
        {"above", 3, P(50, 1), 3},
        {"below", 3, P(-5, -0.5), -3},
        {"negative goes away", -3, P(5, 1), -3},
        {"zero stays", 0, P(5, 0), 0},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Line2dFeature> moved =
            FeatureOffsetting::OffsetLine(line, c.distance, c.side);
        // The check is fatal because the lines below dereference the result.
        ASSERT_NE(moved, nullptr) << c.name;
        ExpectPoint(moved->GetStartPoint(), 0, c.y, c.name);
        ExpectPoint(moved->GetEndPoint(), 10, c.y, c.name);
    }
    // Endless and half lines keep their kind and direction.
    const InfiniteLine2dFeature endless(P(0, 0), TqGeDir2d(1, 1));
    // The side point (0, 10) lies up and to the left of the diagonal, where the unit normal is
    // about (-0.707, 0.707). Times the distance 1.414, it carries the line's point from the origin
    // to (-1, 1).
    const std::unique_ptr<Feature2dBase> movedEndless =
        FeatureOffsetting::OffsetFeature(&endless, std::sqrt(2.0), P(0, 10));
    ASSERT_NE(movedEndless, nullptr);
    // The kind must be asserted before the static_cast below, which does no check of its own at
    // run time.
    ASSERT_EQ(movedEndless->GetFeatureType(), kFeatureInfiniteLine);
    const auto& e = static_cast<const InfiniteLine2dFeature&>(*movedEndless);
    ExpectPoint(e.GetPoint(), -1, 1);
    // The direction given as (1, 1) reads back with length 1, hence the root of 0.5 for its X.
    EXPECT_NEAR(e.GetDirection().X(), std::sqrt(0.5), kTol);
    const SemiInfiniteLine2dFeature half(P(0, 0), TqGeDir2d(0, 1));
    // The side point (5, 5) is to the right of the upward half line, so its start moves from the
    // origin to (2, 0).
    const std::unique_ptr<Feature2dBase> movedHalf =
        FeatureOffsetting::OffsetFeature(&half, 2, P(5, 5));
    ASSERT_NE(movedHalf, nullptr);
    ASSERT_EQ(movedHalf->GetFeatureType(), kFeatureSemiInfiniteLine);
    ExpectPoint(static_cast<const SemiInfiniteLine2dFeature&>(*movedHalf).GetPoint(), 2, 0);
}

TEST(FeatureOffsettingTest, CircularKindsGrowOrShrinkByTheSide) {
    const Circle2dFeature circle(P(0, 0), 5);
    // What counts is the side point's distance from the centre. At 20 it is outside the radius 5,
    // which grows to 7; (1, 1) is about 1.41 away, inside, so the radius shrinks to 3.
    const std::unique_ptr<Circle2dFeature> outer =
        FeatureOffsetting::OffsetCircle(circle, 2, P(20, 0));
    const std::unique_ptr<Circle2dFeature> inner =
        FeatureOffsetting::OffsetCircle(circle, 2, P(1, 1));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_DOUBLE_EQ(outer->GetRadius(), 7);
    EXPECT_DOUBLE_EQ(inner->GetRadius(), 3);
    ExpectPoint(inner->GetCenterPoint(), 0, 0);

    Arc2dFeature arc;
    arc.SetCenterPoint(P(1, 1));
    arc.SetRadius(4);
    arc.SetAngle(10, 100);
    arc.SetDirection(kArcClockwise);
    // The side point is 9 from the centre (1, 1) and so outside the radius 4, which grows to 5.
    // Angles and direction must carry over unchanged, or the moved arc would cover another part of
    // its circle.
    const std::unique_ptr<Feature2dBase> moved =
        FeatureOffsetting::OffsetFeature(&arc, 1, P(1, 10));
    ASSERT_NE(AsArc(moved), nullptr);
    EXPECT_DOUBLE_EQ(AsArc(moved)->GetRadius(), 5);
    EXPECT_DOUBLE_EQ(AsArc(moved)->GetStartAngle(), 10);
    EXPECT_DOUBLE_EQ(AsArc(moved)->GetEndAngle(), 100);
    EXPECT_EQ(AsArc(moved)->GetDirection(), kArcClockwise);
}

TEST(FeatureOffsettingTest, NoSideNoRadiusOrNoCurveGivesNothing) {
    const Line2dFeature line = Segment(0, 0, 10, 0);
    const Circle2dFeature circle(P(0, 0), 5);
    Text2dFeature text;
    // The point (30, 0) is past the segment's end but still on its endless line, so it names no
    // side. Unlike a distance of 0, a distance of 2 needs one.
    EXPECT_EQ(FeatureOffsetting::OffsetLine(line, 2, P(30, 0)), nullptr) << "side on the line";
    EXPECT_EQ(FeatureOffsetting::OffsetLine(line, kNaN, P(3, 3)), nullptr);
    EXPECT_EQ(FeatureOffsetting::OffsetLine(line, 2, P(kNaN, 3)), nullptr);
    EXPECT_EQ(FeatureOffsetting::OffsetCircle(circle, 2, P(0, 5)), nullptr) << "side on the circle";
    // With the side point inside, the new radius is 5 - 5 = 0 here and 5 - 6 = -1 in the next
    // call; neither leaves a circle.
    EXPECT_EQ(FeatureOffsetting::OffsetCircle(circle, 5, P(1, 0)), nullptr) << "radius 0";
    EXPECT_EQ(FeatureOffsetting::OffsetCircle(circle, 6, P(1, 0)), nullptr) << "radius below 0";
    EXPECT_EQ(FeatureOffsetting::OffsetFeature(&text, 1, P(1, 1)), nullptr);
    EXPECT_EQ(FeatureOffsetting::OffsetFeature(nullptr, 1, P(1, 1)), nullptr);
}

// ---- parallels

TEST(ParallelCreatorTest, ParallelsToStraightBasesRunFromStartToEnd) {
    const Line2dFeature line = Segment(0, 0, 10, 0);
    // At a distance toward the side point, from foot to foot.
    std::unique_ptr<Feature2dBase> byPoints = FC::CreateParallelFeatureByEndPoint(
        &line, P(5, 0), Offset::ByDistance(4, P(3, -1)), Bound::AtPoint(P(2, 7)), P(8, 1));
    ASSERT_NE(AsLine(byPoints), nullptr);
    // The side point below the base puts the parallel at y = -4. The bounds (2, 7) and (8, 1) are
    // dropped onto it at right angles, so only their x values survive.
    ExpectPoint(AsLine(byPoints)->GetStartPoint(), 2, -4);
    ExpectPoint(AsLine(byPoints)->GetEndPoint(), 8, -4);
    // Through a point, a length along the base's direction (negative: back).
    std::unique_ptr<Feature2dBase> forward = FC::CreateParallelFeatureByLength(
        &line, P(5, 0), Offset::Through(P(1, 2)), Bound::AtPoint(P(3, 9)), 5);
    std::unique_ptr<Feature2dBase> back = FC::CreateParallelFeatureByLength(
        &line, P(5, 0), Offset::Through(P(1, 2)), Bound::AtPoint(P(3, 9)), -5);
    ASSERT_NE(AsLine(forward), nullptr);
    ASSERT_NE(AsLine(back), nullptr);
    // The parallel through (1, 2) is y = 2, and the foot of (3, 9) on it is (3, 2). From there a
    // length of 5 runs to x = 8 and a length of -5 to x = -2.
    ExpectPoint(AsLine(forward)->GetStartPoint(), 3, 2);
    ExpectPoint(AsLine(forward)->GetEndPoint(), 8, 2);
    ExpectPoint(AsLine(back)->GetEndPoint(), -2, 2);
    // Bounded by features: the crossings nearest to their pick points.
    const Line2dFeature left = Segment(-1, -10, -1, 10);
    // The parallel y = 3 cuts this circle at x = 20 - 4 = 16 and x = 20 + 4 = 24, since 3, 4 and 5
    // form a right triangle. The pick (24, 3) selects the far crossing.
    const Circle2dFeature circle(P(20, 0), 5);
    std::unique_ptr<Feature2dBase> between =
        FC::CreateParallelFeatureByEndFeature(&line, P(5, 0), Offset::ByDistance(3, P(0, 5)),
                                              Bound::AtFeature(&left, P(-1, 3)), &circle, P(24, 3));
    ASSERT_NE(AsLine(between), nullptr);
    ExpectPoint(AsLine(between)->GetStartPoint(), -1, 3);
    ExpectPoint(AsLine(between)->GetEndPoint(), 24, 3);

    // A polyline takes its segment nearest to the base pick; endless and half
    // lines their own line.
    Polyline2dFeature polyline;
    // The base pick (10, 6) used below lies on the second segment, x = 10. The side point is to
    // its left, so distance 2 gives x = 8, and the bounds supply y = 1 and y = 9.
    polyline.SetPointArray(TqArrayOfGePnt2d({P(0, 0), P(10, 0), P(10, 10)}));
    std::unique_ptr<Feature2dBase> fromSegment = FC::CreateParallelFeatureByEndPoint(
        &polyline, P(10, 6), Offset::ByDistance(2, P(0, 5)), Bound::AtPoint(P(0, 1)), P(0, 9));
    ASSERT_NE(AsLine(fromSegment), nullptr);
    ExpectPoint(AsLine(fromSegment)->GetStartPoint(), 8, 1);
    ExpectPoint(AsLine(fromSegment)->GetEndPoint(), 8, 9);
    // The start bound (0, -5) used below lies behind the half line's start and is still accepted:
    // the parallel may begin where the base itself does not reach. It starts at y = -5 and runs 2
    // along the base's direction to y = -3.
    const SemiInfiniteLine2dFeature half(P(0, 0), TqGeDir2d(0, 1));
    std::unique_ptr<Feature2dBase> fromHalf = FC::CreateParallelFeatureByLength(
        &half, P(0, 50), Offset::ByDistance(1, P(-3, 0)), Bound::AtPoint(P(0, -5)), 2);
    ASSERT_NE(AsLine(fromHalf), nullptr);
    ExpectPoint(AsLine(fromHalf)->GetStartPoint(), -1, -5);
    ExpectPoint(AsLine(fromHalf)->GetEndPoint(), -1, -3);
}

TEST(ParallelCreatorTest, TheParallelToAnArcIsAnArcThatRunsAsItDoes) {
    Arc2dFeature arc;
    arc.SetCenterPoint(P(0, 0));
    arc.SetRadius(10);
    arc.SetAngle(0, 90);
    arc.SetDirection(kArcClockwise);
    // The side point (1, 1) is inside the radius 10, so the parallel has radius 8. The bound (0,
    // -20) gives only its angle seen from the centre, 270 degrees; its distance plays no part.
    // That angle is outside the base's 0 to 90, so the base's own ends do not limit the parallel.
    std::unique_ptr<Feature2dBase> inner = FC::CreateParallelFeatureByEndAngle(
        &arc, P(10, 0), Offset::ByDistance(2, P(1, 1)), Bound::AtPoint(P(0, -20)), 45);
    ASSERT_NE(AsArc(inner), nullptr);
    EXPECT_DOUBLE_EQ(AsArc(inner)->GetRadius(), 8);
    EXPECT_NEAR(AsArc(inner)->GetStartAngle(), 270, kTol);
    EXPECT_NEAR(AsArc(inner)->GetEndAngle(), 45, kTol);
    EXPECT_EQ(AsArc(inner)->GetDirection(), kArcClockwise);

    // About a circle: counter-clockwise; through a point; bounded by a line.
    const Circle2dFeature circle(P(0, 0), 5);
    // Through (10, 0) the parallel has radius 10, and it meets y = 6 at x = -8 and x = 8, since 36
    // + 64 = 100. The pick (-9, 6) selects the left crossing.
    const Line2dFeature chord = Segment(-20, 6, 20, 6);
    std::unique_ptr<Feature2dBase> outer = FC::CreateParallelFeatureByEndFeature(
        &circle, P(5, 0), Offset::Through(P(10, 0)), Bound::AtAngle(-90), &chord, P(-9, 6));
    ASSERT_NE(AsArc(outer), nullptr);
    EXPECT_DOUBLE_EQ(AsArc(outer)->GetRadius(), 10);
    // The start was given as -90 degrees and reads back as 270, the same direction from the
    // centre.
    EXPECT_NEAR(AsArc(outer)->GetStartAngle(), 270, kTol);
    ExpectPoint(AsArc(outer)->GetEndPoint(), -8, 6);
    EXPECT_EQ(AsArc(outer)->GetDirection(), kArcCounterClockwise);

    // Ends that meet close the circle.
    std::unique_ptr<Feature2dBase> whole = FC::CreateParallelFeatureByEndAngle(
        &circle, P(5, 0), Offset::ByDistance(1, P(9, 0)), Bound::AtAngle(30), 390);
    ASSERT_NE(whole, nullptr);
    // The ends 30 and 390 are one full turn apart, so the result is a circle, not an arc of no
    // sweep. Its radius is 5 + 1 = 6 because the side point is 9 from the centre.
    ASSERT_EQ(whole->GetFeatureType(), kFeatureCircle);
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature&>(*whole).GetRadius(), 6);
}

TEST(ParallelCreatorTest, InputThatBoundsNothingGivesNothing) {
    const Line2dFeature line = Segment(0, 0, 10, 0);
    const Circle2dFeature circle(P(0, 0), 5);
    // This segment is horizontal, so the parallel y = 1 never meets it, not even if both are taken
    // as endless.
    const Line2dFeature far = Segment(100, 100, 101, 100);
    Text2dFeature text;
    const Offset up = Offset::ByDistance(1, P(0, 1));
    // On the line's parallel y = 1 this bound falls on (0, 1), and so does the end point (0, 5) of
    // the coinciding case. For the circle it is the centre itself, from which no start angle can
    // be taken.
    const Bound at0 = Bound::AtPoint(P(0, 0));
    struct Case {
        const char* name;
        std::unique_ptr<Feature2dBase> result;
    };
    // The creator calls run while this table is built, before the first check. Each row has one
    // reason to fail: a radius of 5 - 5 = 0 for the shrunk circle, for example, or a side point
    // (20, 0) on the base's endless line.
    const Case cases[] = {
        {"no base", FC::CreateParallelFeatureByEndPoint(nullptr, P(0, 0), up, at0, P(5, 0))},
        {"text base", FC::CreateParallelFeatureByEndPoint(&text, P(0, 0), up, at0, P(5, 0))},
        {"ends coincide", FC::CreateParallelFeatureByEndPoint(&line, P(0, 0), up, at0, P(0, 5))},
        {"side on the base", FC::CreateParallelFeatureByEndPoint(
                                 &line, P(0, 0), Offset::ByDistance(1, P(20, 0)), at0, P(5, 0))},
        {"angle on a line", FC::CreateParallelFeatureByEndAngle(&line, P(0, 0), up, at0, 30)},
        {"length on a circle", FC::CreateParallelFeatureByLength(&circle, P(5, 0), up, at0, 3)},
        {"zero length", FC::CreateParallelFeatureByLength(&line, P(0, 0), up, at0, 0)},
        {"through the centre",
         FC::CreateParallelFeatureByEndAngle(&circle, P(5, 0), Offset::Through(P(0, 0)),
                                             Bound::AtAngle(0), 90)},
        {"start at the centre",
         FC::CreateParallelFeatureByEndAngle(&circle, P(5, 0), Offset::Through(P(9, 0)), at0, 90)},
        {"no crossing",
         FC::CreateParallelFeatureByEndFeature(&line, P(0, 0), up, at0, &far, P(100, 100))},
        {"shrunk away",
         FC::CreateParallelFeatureByEndAngle(&circle, P(5, 0), Offset::ByDistance(5, P(1, 0)),
                                             Bound::AtAngle(0), 90)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, nullptr) << c.name;
    }
}

// ---- perpendiculars

TEST(PerpendicularCreatorTest, FromAFootOnTheCurveToTheEndPoint) {
    const Line2dFeature line = Segment(0, 0, 10, 0);
    // The pick (4, 0.5) is first dropped onto the line, giving the foot (4, 0). The end point (9,
    // 6) is then projected onto the perpendicular x = 4, so the result ends at (4, 6) and not at
    // the point given.
    std::unique_ptr<Line2dFeature> up =
        FC::CreatePerpendicularLineFeature(&line, P(4, 0.5), P(9, 6));
    ASSERT_NE(up, nullptr);
    ExpectPoint(up->GetStartPoint(), 4, 0);
    ExpectPoint(up->GetEndPoint(), 4, 6);
    // Beyond the segment's end the line counts as endless.
    std::unique_ptr<Line2dFeature> beyond =
        FC::CreatePerpendicularLineFeature(&line, P(15, 0), P(0, -3));
    ASSERT_NE(beyond, nullptr);
    ExpectPoint(beyond->GetStartPoint(), 15, 0);
    ExpectPoint(beyond->GetEndPoint(), 15, -3);
    // On a circle along the radius.
    const Circle2dFeature circle(P(0, 0), 5);
    // The pick (0, 4) is inside the circle and moves out along its radius to (0, 5). The end point
    // (3, 9) is projected onto that same ray, which gives (0, 9).
    std::unique_ptr<Line2dFeature> radial =
        FC::CreatePerpendicularLineFeature(&circle, P(0, 4), P(3, 9));
    ASSERT_NE(radial, nullptr);
    ExpectPoint(radial->GetStartPoint(), 0, 5);
    ExpectPoint(radial->GetEndPoint(), 0, 9);
    // An end point on the curve's tangent gives no length.
    EXPECT_EQ(FC::CreatePerpendicularLineFeature(&line, P(4, 0), P(9, 0)), nullptr);
}

// In this overload the point comes before the curve, and the roles change with it: the start is
// kept exactly as given and the foot on the curve becomes the end.
TEST(PerpendicularCreatorTest, FromAStartPointOntoTheCurveNearestThePick) {
    const Circle2dFeature circle(P(0, 0), 5);
    // The line from (10, 0) through the centre meets the circle at (5, 0) and (-5, 0), both at
    // right angles. The pick decides between them: x = 4 takes the near one, and x = -4 below the
    // far one.
    std::unique_ptr<Line2dFeature> near =
        FC::CreatePerpendicularLineFeature(P(10, 0), &circle, P(4, 1));
    std::unique_ptr<Line2dFeature> across =
        FC::CreatePerpendicularLineFeature(P(10, 0), &circle, P(-4, 1));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(across, nullptr);
    ExpectPoint(near->GetStartPoint(), 10, 0);
    ExpectPoint(near->GetEndPoint(), 5, 0);
    ExpectPoint(across->GetEndPoint(), -5, 0);
    const Line2dFeature line = Segment(0, 0, 10, 0);
    // A line has just one foot for a given start, so the pick (0, 0) does not pull the end away
    // from (3, 0).
    std::unique_ptr<Line2dFeature> drop =
        FC::CreatePerpendicularLineFeature(P(3, 7), &line, P(0, 0));
    ASSERT_NE(drop, nullptr);
    ExpectPoint(drop->GetEndPoint(), 3, 0);
    // A start on the line, or a curve without a shape, gives nothing.
    Text2dFeature text;
    EXPECT_EQ(FC::CreatePerpendicularLineFeature(P(3, 0), &line, P(3, 0)), nullptr);
    EXPECT_EQ(FC::CreatePerpendicularLineFeature(P(3, 7), &text, P(0, 0)), nullptr);
    EXPECT_EQ(FC::CreatePerpendicularLineFeature(P(3, 7), nullptr, P(0, 0)), nullptr);
}

}  // namespace
