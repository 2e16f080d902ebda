/*
 * Drives a Snap object through its public calls and checks which point it settles on for a cursor
 * and an aperture. Features, a type mask and, where a kind needs one, an origin go in first;
 * UpdateSnapPoint then returns 1 or 0, and the getters describe that last search. One table covers
 * the kinds found on a shared small drawing. The other tests cover virtual lines handed from one
 * Snap to the next, angular directions from an origin, points added by hand and a callback that
 * can stop the search.
 */
#include "core/tqge/TqGeLine2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/Snap.h"
#include "tests/core/vivoru/GeometryAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using geometryassertions::Segment;

// A line with a second one crossing it at its middle, an L-shaped polyline,
// a circle, a quarter arc and a marker, all on the x axis.
void Feed(Snap& snap) {
    snap.AddFeature(Segment(0, 0, 10, 0));
    snap.AddFeature(Segment(0, -5, 10, 5));
    Polyline2dFeature chain;
    chain.SetPointArray({{20, 0}, {30, 0}, {30, 10}});
    snap.AddFeature(chain);
    snap.AddFeature(Circle2dFeature(TqGePnt2d(50, 0), 5));
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(70, 0));
    arc.SetRadius(5);
    arc.SetAngle(0, 90);
    snap.AddFeature(arc);
    snap.AddFeature(PointMarker2dFeature(TqGePnt2d(90, 0)));
}

// One row of the table below. When kind is 0 only the return value is checked, so expected stays
// empty; base counts only when origin is true.
struct Case {
    std::string name;
    TqGePnt2d cursor;
    std::uint32_t mask;
    std::uint32_t kind;  // 0: no snap
    TqGePnt2d expected;
    bool origin = false;
    TqGePnt2d base;
};

}  // namespace

// Each kind of the snap table on a small drawing, nearest first, point kinds
// before the nearest point on a curve, ties to the lower bit.
TEST(SnapTest, FindsEveryKindWithItsPriority) {
    const std::uint32_t all = 0xFFFF;
    // The tangent point from (50, 20) to the circle of radius 5 about (50, 0)
    // on the right: r² / d up, r √(1 - (r / d)²) across.
    const double tangentX = 50 + 5 * std::sqrt(1 - 0.25 * 0.25);
    const double tangentY = 5.0 * 5.0 / 20.0;
    // The cursors sit where several candidates compete. At (5.3, 0.2) the segment's middle and the
    // crossing are both (5, 0), so the intersection shows only once kMidPoint is masked out. The
    // arc's end (70, 5) is also its topmost point, yet the end point must win. At (70.1, -4.8) the
    // full circle would have a quadrant 0.2 away, but the arc covers only 0 to 90 degrees. At
    // (6.3, 0.4) the crossing is about 1.36 away, outside the aperture of 1, which leaves the
    // nearest point on the curve.
    const std::vector<Case> cases = {
        {"end point", {0.2, 0.1}, all, Snap::kEndPoint, {0, 0}, false, {}},
        {"mid point beats the intersection in the same place", {5.3, 0.2}, all, Snap::kMidPoint, {5, 0}, false, {}},
        {"intersection", {5.3, 0.2}, all & ~Snap::kMidPoint, Snap::kIntersection, {5, 0}, false, {}},
        {"polyline vertex", {29.8, 0.3}, all, Snap::kEndPoint, {30, 0}, false, {}},
        {"polyline segment middle", {30.2, 5.1}, all, Snap::kMidPoint, {30, 5}, false, {}},
        {"centre", {50.3, 0.2}, all, Snap::kCenter, {50, 0}, false, {}},
        {"quadrant", {55.2, 0.1}, all, Snap::kQuadrant, {55, 0}, false, {}},
        {"quadrant on the arc only", {70.1, -4.8}, Snap::kQuadrant, 0, {}, false, {}},
        {"arc end", {70.2, 5.1}, all, Snap::kEndPoint, {70, 5}, false, {}},
        {"marker", {90.1, 0}, all, Snap::kCharacteristic, {90, 0}, false, {}},
        {"division", {2.4, 0.1}, Snap::kDivision, Snap::kDivision, {2.5, 0}, false, {}},
        {"nearest when no point is near", {6.3, 0.4}, all, Snap::kNearest, {6.3, 0}, false, {}},
        {"nothing within the aperture", {7, -4}, all, 0, {}, false, {}},
        {"perpendicular foot from the origin", {3.2, 0.3}, Snap::kPerpendicular, Snap::kPerpendicular, {3, 0}, true, {3, 8}},
        {"no foot without an origin", {3.2, 0.3}, Snap::kPerpendicular, 0, {}, false, {}},
        {"tangent point from the origin", {tangentX + 0.2, tangentY}, Snap::kTangent, Snap::kTangent,
         {tangentX, tangentY}, true, {50, 20}},
    };
    for (const Case& c : cases) {
        Snap snap;
        Feed(snap);
        snap.SetTypeMask(c.mask);
        // Four parts put the first division of the ten-long segment at 10 / 4 = 2.5, the point the
        // division row expects.
        snap.SetDivisionCount(4);
        if (c.origin) {
            snap.SetSnapOrigin(c.base, 0.0);
        }
        const int found = snap.UpdateSnapPoint(c.cursor, 1.0);
        ASSERT_EQ(found, c.kind != 0 ? 1 : 0) << c.name;
        // Without a snap there is no kind or point to compare, so the row ends at the return
        // value.
        if (c.kind == 0) {
            continue;
        }
        EXPECT_EQ(snap.GetSnapKind(), c.kind) << c.name;
        EXPECT_NEAR(snap.GetSnapPoint().X(), c.expected.X(), 1e-7) << c.name;
        EXPECT_NEAR(snap.GetSnapPoint().Y(), c.expected.Y(), 1e-7) << c.name;
        EXPECT_EQ(snap.GetAngularFlag(), 0) << c.name;
    }
}

TEST(SnapTest, AnEndPointOffersTrackingExtensionAndPerpendicularLines) {
    Snap snap;
    Feed(snap);
    // The cursor is about 0.22 from the end (10, 0) of the first segment. The lines checked below
    // all belong to that end: the segment's own line carried on, and the one at right angles to it
    // through (10, 0).
    ASSERT_EQ(snap.UpdateSnapPoint(TqGePnt2d(10.2, 0.1), 1.0), 1);
    ASSERT_EQ(snap.GetSnapKind(), Snap::kEndPoint);
    ASSERT_EQ(snap.GetResultHorzVertCurves().Length(), 2);
    ASSERT_EQ(snap.GetResultExtendedCurves().Length(), 1);
    ASSERT_EQ(snap.GetResultPerpendicularCurves().Length(), 1);
    EXPECT_TRUE(snap.GetResultExtendedCurves()[0]->IsEqual(
        TqGeLine2d(TqGePnt2d(0, 0), TqGeDir2d(1, 0)), TqGeTol()));
    EXPECT_TRUE(snap.GetResultPerpendicularCurves()[0]->IsEqual(
        TqGeLine2d(TqGePnt2d(10, 0), TqGeDir2d(0, 1)), TqGeTol()));
    EXPECT_EQ(snap.GetSourceCurves().Length(), 0);

    // Those lines, handed back, snap where they cross and name their curves.
    TqArrayOfGeEntity2d tracking = snap.GetResultHorzVertCurves();
    TqArrayOfGeEntity2d extended = snap.GetResultExtendedCurves();
    Snap next;
    // This segment lies far from both cursors used below, so only the virtual lines can be snapped
    // to.
    next.AddFeature(Segment(40, 5, 40, 15));
    next.SetHorzVertCurves(tracking);
    next.SetExtendedCurves(extended);
    TqArrayOfGeEntity2d others;
    others.Add(std::make_unique<TqGeLine2d>(TqGePnt2d(25, -10), TqGeDir2d(0, 1)));
    next.SetPerpendicularCurves(others);
    ASSERT_EQ(next.UpdateSnapPoint(TqGePnt2d(25.3, 0.2), 1.0), 1);
    // The kind is tested through a mask because other bits may be set along with this one: the
    // line x = 25 meets both the horizontal tracking line and the extended line, which share y =
    // 0.
    EXPECT_EQ(next.GetSnapKind() & Snap::kPerpendicularLine, Snap::kPerpendicularLine);
    EXPECT_NEAR(next.GetSnapPoint().X(), 25, 1e-7);
    EXPECT_NEAR(next.GetSnapPoint().Y(), 0, 1e-7);
    EXPECT_GE(next.GetSourceCurves().Length(), 2);

    // Along one virtual curve alone, the cursor is pulled onto it.
    ASSERT_EQ(next.UpdateSnapPoint(TqGePnt2d(10.2, 15.4), 1.0), 1);
    // Here the kind must be exactly kHorzVert, so nothing of the previous search on the same
    // object may remain. The vertical line x = 10 is 0.2 away; the others are about 15 away.
    EXPECT_EQ(next.GetSnapKind(), Snap::kHorzVert);
    EXPECT_NEAR(next.GetSnapPoint().X(), 10, 1e-7);
    EXPECT_NEAR(next.GetSnapPoint().Y(), 15.4, 1e-7);
}

TEST(SnapTest, AngularDirectionsFromTheOrigin) {
    struct Angular {
        int mode;
        double angle;
        TqGePnt2d cursor;
        double found;
    };
    // The cursors lie slightly off the expected directions: (10, 9.5) is at about 43.5 degrees and
    // must give 45, (-10, 2.9) at about 163.8 must give 165, and (-4.7, 8.8) at about 118.1 must
    // give 120.
    for (const Angular& a : std::vector<Angular>{{1, 45, {10, 9.5}, 45},
                                                  {1, 15, {-10, 2.9}, 165},
                                                  {2, 30, {-4.7, 8.8}, 120}}) {
        Snap snap;
        // With no features and an empty mask only the angular direction can answer, which is why
        // the result is 1 while the kind stays 0.
        snap.SetTypeMask(0);
        snap.SetSnapOrigin(TqGePnt2d(0, 0), 0.0);
        snap.SetAngularAngle(a.angle);
        snap.SetAngularMode(a.mode);
        ASSERT_EQ(snap.UpdateSnapPoint(a.cursor, 2.0), 1) << a.found;
        EXPECT_EQ(snap.GetSnapKind(), 0u);
        EXPECT_EQ(snap.GetAngularFlag(), 1);
        EXPECT_NEAR(snap.GetAngle(), a.found, 1e-9);
        const double radians = a.found * 0.017453292519943295;
        const TqGePnt2d& p = snap.GetSnapPoint();
        // This is the signed distance of the point from the line through the origin at the found
        // angle. It is zero on either side of the origin, so the angle check above is what fixes
        // the side.
        EXPECT_NEAR(p.X() * std::sin(radians) - p.Y() * std::cos(radians), 0.0, 1e-9);
    }
    // The direction meets a line: an intersection, still angular.
    Snap snap;
    snap.AddFeature(Segment(5, -10, 5, 10));
    snap.SetTypeMask(Snap::kIntersection);
    snap.SetSnapOrigin(TqGePnt2d(0, 0), 0.0);
    // No mode is set here, so this part relies on the one a new Snap starts with. The 45 degree
    // direction meets x = 5 at (5, 5), about 0.32 from the cursor.
    snap.SetAngularAngle(45);
    ASSERT_EQ(snap.UpdateSnapPoint(TqGePnt2d(5.3, 5.1), 1.0), 1);
    EXPECT_EQ(snap.GetSnapKind(), Snap::kIntersection);
    EXPECT_EQ(snap.GetAngularFlag(), 1);
    EXPECT_NEAR(snap.GetSnapPoint().X(), 5, 1e-7);
    EXPECT_NEAR(snap.GetSnapPoint().Y(), 5, 1e-7);
}

TEST(SnapTest, RememberedPointsApertureAndTheContinueCallback) {
    Snap snap;
    // The first argument decides whether the point is taken: 3 is refused with 0 and 2 is accepted
    // with 1. The accepted point then snaps as an end point.
    EXPECT_EQ(snap.AddPoint(3, TqGePnt2d(1, 1)), 0);
    EXPECT_EQ(snap.AddPoint(2, TqGePnt2d(1, 1)), 1);
    ASSERT_EQ(snap.UpdateSnapPoint(TqGePnt2d(1.1, 1.2), 0.5), 1);
    EXPECT_EQ(snap.GetSnapKind(), Snap::kEndPoint);
    // The remembered point is still about 0.22 away, so the two zeros come from the negative
    // aperture and the NaN coordinate alone.
    EXPECT_EQ(snap.UpdateSnapPoint(TqGePnt2d(1.1, 1.2), -1.0), 0);
    EXPECT_EQ(snap.UpdateSnapPoint(TqGePnt2d(NAN, 1.2), 1.0), 0);

    Snap busy;
    for (int i = 0; i < 40; ++i) {
        busy.AddFeature(Segment(i, -1, i + 0.5, 1));
    }
    int asked = 0;
    // The callback answers 1 twice and 0 from its third call on, and that 0 must end the search
    // without a snap. The last call repeats the search with a callback that never refuses, which
    // proves that there was something to find.
    EXPECT_EQ(busy.UpdateSnapPoint(TqGePnt2d(5, 0), 1.0, [&asked] { return ++asked > 2 ? 0 : 1; }), 0);
    EXPECT_GT(asked, 2);
    EXPECT_EQ(busy.UpdateSnapPoint(TqGePnt2d(5, 0), 1.0, [] { return 1; }), 1);
}
