/*
 * Exercises the curve functions of TqGeometryTool: cutting by a polygon, cutting by two parameters
 * and a middle one, finding the middle between two parameters, projecting a point, and telling
 * whether a curve closes on itself. The polygon tests go through a fixture that empties its inside
 * and outside lists before a cut and then checks the result code, the piece counts and the
 * geometry. A result of 2 means cut, 1 wholly inside, 0 wholly outside and -1 refused. Pieces are
 * compared with their source through projection and through TqCurveParam lengths. Closed curves
 * get special attention where a piece runs through the point at which the parameter starts again.
 */
#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqGeometryTool.h"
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
#include "tests/support/PointChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using TqGe::kPi;

using testsupport::IsNearPoint;

// Gives access to the curve interface of a piece held as a plain entity. The cast is to a
// reference, so an entity of another kind throws std::bad_cast and fails the test. The pointer
// must not be null, which is why callers assert the count or the pointer first. The reference is
// only good while the list or unique_ptr still holds the piece.
const TqGeCurveEnt2d& Curve(const TqGeEntity2d* entity) {
    return dynamic_cast<const TqGeCurveEnt2d&>(*entity);
}

// Every point of the piece lies on the source curve (rays near their start).
void ExpectOnCurve(const TqGeCurveEnt2d& piece, const TqGeCurveEnt2d& source) {
    const double first = piece.FirstParameter();
    // A ray's last parameter is too far out for useful sampling, so at most 100 units from the
    // start are tested.
    const double last = std::min(piece.LastParameter(), first + 100.0);
    // Nine samples, both ends included, so a piece that overshoots its cut point off the source is
    // noticed as well as a wrong shape between.
    for (int i = 0; i <= 8; ++i) {
        const double u = first + (last - first) * i / 8.0;
        double parameter = 0.0;
        const TqGePnt2d p = piece.Value(u);
        // ASSERT needs a function returning void and leaves only this helper; the calling test
        // goes on after a failure here.
        ASSERT_EQ(TqGeometryTool::GetCurveProjectionParameter(source, p, parameter), 1) << i;
        EXPECT_TRUE(IsNearPoint(source.Value(parameter), p, 1e-7)) << i;
    }
}

using samplesplines::PeriodicSpline;

// A clamped cubic whose last pole is its first: closed but not periodic.
TqGeBSplineCurve2d ClosedClampedSpline() {
    // Multiplicities 4 + 1 + 4 make 9 knots, as five poles of degree 3 require (5 + 3 + 1). The
    // parameter range is [0, 2], the period used in the expectations of the tests that cross its
    // end.
    return TqGeBSplineCurve2d({{0, 0}, {4, -1}, {5, 4}, {-1, 5}, {0, 0}}, {}, {0, 1, 2}, {4, 1, 4},
                              3);
}

// Shares one window and a pair of result lists among the polygon tests. GoogleTest builds a new
// fixture for each test, so pieces do not carry over from one test to another, only from one Trim
// to the next within a test.
class TrimByWindow : public ::testing::Test {
protected:
    // The window [0, 10]², closed by repeating its first corner, as the
    // callers pass it.
    const TqArrayOfGePnt2d m_window{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    TqArrayOfGeEntity2d m_inside;
    TqArrayOfGeEntity2d m_outside;

    // Emptying both lists first makes the counts belong to this cut alone. Pieces or references
    // taken from the lists must not be used after the next call.
    int Trim(const TqGeEntity2d& curve) {
        m_inside.DeleteAllEntities();
        m_outside.DeleteAllEntities();
        return TqGeometryTool::TrimCurve(curve, m_window, m_inside, m_outside);
    }
};

}  // namespace

// The segment crosses x = 0 and x = 10, which leaves outside, inside and outside pieces. The order
// in the outside list matters: the piece before the window comes first.
TEST_F(TrimByWindow, SegmentThroughTheWindowIsCutInThree) {
    const TqGeLineSeg2d segment({-5, 5}, {15, 5});
    ASSERT_EQ(Trim(segment), 2);
    ASSERT_EQ(m_inside.Length(), 1);
    ASSERT_EQ(m_outside.Length(), 2);
    EXPECT_EQ(m_inside[0]->GetEntityType(), kTqGeLineSeg);
    EXPECT_TRUE(IsNearPoint(Curve(m_inside[0]).StartPoint(), {0, 5}, 1e-9));
    EXPECT_TRUE(IsNearPoint(Curve(m_inside[0]).EndPoint(), {10, 5}, 1e-9));
    EXPECT_TRUE(IsNearPoint(Curve(m_outside[0]).StartPoint(), {-5, 5}, 1e-9)) << "in curve order";
    EXPECT_TRUE(IsNearPoint(Curve(m_outside[1]).EndPoint(), {15, 5}, 1e-9));

    // The three-argument form reports the same cut with the inside pieces only.
    TqArrayOfGeEntity2d inside;
    EXPECT_EQ(TqGeometryTool::TrimCurve(segment, m_window, inside), 2);
    EXPECT_EQ(inside.Length(), 1);
}

// Results 0 and 1 come with empty lists, so a caller has to go on with the curve it passed in.
// Touching the border is not a cut: the segment on y = x + 10 meets the window at (0, 10) only,
// and the one starting at (0, 5) counts as inside. The circle of radius 20 encloses the window,
// whose corners are about 7.1 from its centre, and still counts as outside because the curve
// itself does not enter.
TEST_F(TrimByWindow, WholeCurvesAreReportedWithoutPieces) {
    const TqGeLineSeg2d inside({1, 1}, {9, 8});
    const TqGeLineSeg2d outside({-5, -1}, {15, -1});
    const TqGeLineSeg2d cornerTouch({-5, 5}, {5, 15});  // touches (0, 10) only
    const TqGeLineSeg2d fromTheBorder({0, 5}, {5, 5});
    const TqGeCircle2d small({5, 5}, 2.0);
    const TqGeCircle2d around({5, 5}, 20.0);
    const TqGeCircle2d touching({5, 12}, 2.0);  // touches the top edge from outside
    const struct {
        const char* name;
        const TqGeEntity2d* curve;
        int result;
    } cases[] = {
        {"segment inside", &inside, 1},
        {"segment outside", &outside, 0},
        {"segment touching a corner", &cornerTouch, 0},
        {"segment from the border in", &fromTheBorder, 1},
        {"circle inside", &small, 1},
        {"circle around the window", &around, 0},
        {"circle touching an edge", &touching, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(*c.curve), c.result) << c.name;
        EXPECT_EQ(m_inside.Length() + m_outside.Length(), 0) << c.name;
    }
}

// Cuts one curve of each listed kind and checks the type of the first inside piece. Circles become
// arcs and ellipses become ellipse arcs. The polyline enters at (0, 2), leaves at (5, 10) and
// comes back at (8, 10), which gives two pieces on either side.
TEST_F(TrimByWindow, PiecesOfEachKind) {
    const TqGeLine2d line(TqGePnt2d(0, 0), TqGeDir2d(1, 1));  // through two corners
    const TqGeCircle2d circle({10, 5}, 3.0, 0);
    const TqGeArc2d arc({5, 0}, 3.0, -0.25 * kPi, 1.25 * kPi, 1);  // in and out through the bottom
    const TqGeEllipse2d ellipse({5, 10}, TqGeVec2d(1, 0), 4.0, 2.0);
    const TqGePolyline2d polyline({{-2, 2}, {5, 2}, {5, 12}, {8, 12}, {8, 5}});
    const TqGeBSplineCurve2d spline = PeriodicSpline();  // around the origin corner
    const struct {
        const char* name;
        const TqGeCurveEnt2d* curve;
        int insideCount;
        int outsideCount;
        int pieceType;
        // Used for the kinds other than the spline; the spline's entry only fills the field and is
        // not on the curve.
        TqGePnt2d insideMiddle;  // a point of the first inside piece
    } cases[] = {
        {"line", &line, 1, 2, kTqGeLineSeg, {5, 5}},
        {"circle", &circle, 1, 1, kTqGeArc, {7, 5}},
        {"arc", &arc, 1, 2, kTqGeArc, {5, 3}},
        {"ellipse", &ellipse, 1, 1, kTqGeEllipseArc, {5, 8}},
        {"polyline", &polyline, 2, 2, kTqGePolyline, {5, 2}},
        {"spline", &spline, 1, 1, kTqGeBSpline, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Trim(*c.curve), 2);
        ASSERT_EQ(m_inside.Length(), c.insideCount);
        ASSERT_EQ(m_outside.Length(), c.outsideCount);
        EXPECT_EQ(m_inside[0]->GetEntityType(), c.pieceType);
        // Adding the lengths catches gaps and overlaps, which the on-curve check cannot see. For
        // the polyline, 13 + 5 inside and 2 + 7 outside make its full 27.
        double length = 0.0;
        for (const TqArrayOfGeEntity2d* list : {&m_inside, &m_outside}) {
            for (int i = 0; i < list->Length(); ++i) {
                ExpectOnCurve(Curve(list->GetAt(i)), *c.curve);
                length += TqCurveParam::GetCurveLength(*list->GetAt(i));
            }
        }
        // Skipped for the infinite line, whose outside pieces are rays without a finite length to
        // add.
        if (c.curve->IsBounded()) {
            EXPECT_NEAR(length, TqCurveParam::GetCurveLength(*c.curve), 1e-7) << "pieces add up";
        }
        if (c.pieceType != kTqGeBSpline) {
            double parameter = 0.0;
            // The expected point is projected onto the piece, not the source. A piece that took
            // the other side of the curve, such as the right half of the circle, would fail here.
            EXPECT_EQ(TqGeometryTool::GetCurveProjectionParameter(*m_inside[0], c.insideMiddle,
                                                                  parameter),
                      1);
            EXPECT_TRUE(IsNearPoint(Curve(m_inside[0]).Value(parameter), c.insideMiddle, 1e-7));
        }
    }
    // The infinite line keeps its unbounded ends as rays.
    Trim(line);
    EXPECT_EQ(m_outside[0]->GetEntityType(), kTqGeRay);
    EXPECT_EQ(m_outside[1]->GetEntityType(), kTqGeRay);
}

// A closed curve that starts outside the window keeps one outside piece,
// running across its start, not two that meet there.
TEST_F(TrimByWindow, ClosedCurvesKeepTheirOutsidePieceWholeAcrossTheStart) {
    // Starts at (-5, 3), enters at (0, 3) and leaves at (0, 7). The outside piece must run from
    // (0, 7) by way of the start to (0, 3): 14 long, as is the inside piece, out of a perimeter of
    // 28.
    const TqGePolyline2d closedPolyline({{-5, 3}, {5, 3}, {5, 7}, {-5, 7}, {-5, 3}});
    const TqGeBSplineCurve2d closedSpline({{-2, 2}, {2, 1}, {3, 6}, {-3, 7}, {-2, 2}}, {},
                                          {0, 1, 2}, {4, 1, 4}, 3);
    const TqGeCurveEnt2d* const curves[] = {&closedPolyline, &closedSpline};
    for (const TqGeCurveEnt2d* curve : curves) {
        SCOPED_TRACE(curve->GetEntityType());
        // Guards the sample data: on an open curve the two outside ends would rightly stay
        // separate.
        ASSERT_TRUE(curve->IsClosed());
        ASSERT_EQ(Trim(*curve), 2);
        ASSERT_EQ(m_inside.Length(), 1);
        ASSERT_EQ(m_outside.Length(), 1);
        const TqGeCurveEnt2d& outside = Curve(m_outside[0]);
        ExpectOnCurve(outside, *curve);
        double parameter = 0.0;
        ASSERT_EQ(
            TqGeometryTool::GetCurveProjectionParameter(outside, curve->StartPoint(), parameter),
            1);
        EXPECT_TRUE(IsNearPoint(outside.Value(parameter), curve->StartPoint(), 1e-7))
            << "the start lies inside the piece";
        EXPECT_NEAR(
            TqCurveParam::GetCurveLength(outside) + TqCurveParam::GetCurveLength(*m_inside[0]),
            TqCurveParam::GetCurveLength(*curve), 1e-6);
        // Both ends of the joined piece lie on the window's left edge. If the piece were split at
        // the curve's start, one end would have a negative x.
        EXPECT_NEAR(outside.StartPoint().X(), 0.0, 1e-7);
        EXPECT_NEAR(outside.EndPoint().X(), 0.0, 1e-7);
    }
}

// The polygon's turning direction must not swap inside and outside, and the closing corner may be
// left out. The segment climbs from (5, -5) and enters at (5, 0).
TEST_F(TrimByWindow, ClockwiseAndUnclosedPolygonsWork) {
    const TqArrayOfGePnt2d clockwise{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    TqArrayOfGeEntity2d inside;
    EXPECT_EQ(TqGeometryTool::TrimCurve(TqGeLineSeg2d({5, -5}, {5, 5}), clockwise, inside), 2);
    ASSERT_EQ(inside.Length(), 1);
    EXPECT_TRUE(IsNearPoint(Curve(inside[0]).StartPoint(), {5, 0}, 1e-9));
}

TEST_F(TrimByWindow, RefusesWhatCannotBeCut) {
    TqArrayOfGeEntity2d inside;
    const TqGeLineSeg2d segment({-5, 5}, {15, 5});
    // Out to (10, 0) and back encloses nothing. The answer is -1 rather than 0, so that a refusal
    // is not mistaken for a curve lying outside.
    EXPECT_EQ(TqGeometryTool::TrimCurve(segment, TqArrayOfGePnt2d{{0, 0}, {10, 0}, {0, 0}}, inside),
              -1)
        << "no area";
    EXPECT_EQ(TqGeometryTool::TrimCurve(TqGeCircle2d({0, 0}, 0.0), m_window, inside), -1);
    EXPECT_TRUE(inside.IsEmpty());
}

// Two parameters split a closed curve into two pieces, and the third picks the one to keep. The
// first two are not a start and an end: the piece follows the curve's own direction, beginning at
// whichever of them has the middle ahead of it.
TEST(TqGeometryToolCurves, TrimByParametersKeepsThePieceThroughTheMiddle) {
    const TqGeCircle2d ccw({0, 0}, 2.0, 1);
    const TqGeCircle2d cw({0, 0}, 2.0, 0);
    // Across the seam of the counter-clockwise circle, 270° -> 0° -> 90°.
    std::unique_ptr<TqGeEntity2d> piece = TqGeometryTool::TrimCurve(ccw, 1.5 * kPi, 0.5 * kPi, 0.0);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->GetEntityType(), kTqGeArc);
    EXPECT_TRUE(IsNearPoint(Curve(piece.get()).StartPoint(), {0, -2}, 1e-9));
    EXPECT_TRUE(IsNearPoint(Curve(piece.get()).EndPoint(), {0, 2}, 1e-9));
    EXPECT_TRUE(IsNearPoint(TqCurveParam::GetCenterParamePoint(*piece), {2, 0}, 1e-9));
    // The same parameters through π give the other half.
    piece = TqGeometryTool::TrimCurve(ccw, 1.5 * kPi, 0.5 * kPi, kPi);
    ASSERT_NE(piece, nullptr);
    // Now the piece begins at 0.5π, the second argument, because π is reached from there without
    // passing 1.5π.
    EXPECT_TRUE(IsNearPoint(Curve(piece.get()).StartPoint(), {0, 2}, 1e-9));
    EXPECT_TRUE(IsNearPoint(TqCurveParam::GetCenterParamePoint(*piece), {-2, 0}, 1e-9));
    // Clockwise: parameter 1.5π is at 90°.
    piece = TqGeometryTool::TrimCurve(cw, 1.5 * kPi, 0.5 * kPi, 0.0);
    ASSERT_NE(piece, nullptr);
    // The piece must stay clockwise like its source; a piece turned round would have its start and
    // end swapped.
    EXPECT_EQ(dynamic_cast<const TqGeArc2d&>(*piece).GetSense(), 0);
    EXPECT_TRUE(IsNearPoint(Curve(piece.get()).StartPoint(), {0, 2}, 1e-9));
    EXPECT_TRUE(IsNearPoint(TqCurveParam::GetCenterParamePoint(*piece), {2, 0}, 1e-9));
    // Equal parameters on a periodic curve leave the whole turn.
    piece = TqGeometryTool::TrimCurve(ccw, 1.0, 1.0, 2.0);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(dynamic_cast<const TqGeArc2d&>(*piece).GetSweepAngle(), 2 * kPi, 1e-12);
}

// Covers the kind of the piece and the stretch of the source it covers. Where a piece crosses the
// seam, its upper parameter is written one period on: 1.5 + 6 = 7.5 on the periodic spline, 3 + 16
// = 19 on the closed polyline of perimeter 16 and 0.5 + 2 = 2.5 on the clamped spline.
TEST(TqGeometryToolCurves, TrimByParametersGivesTheRightKind) {
    const TqGeLine2d line(TqGePnt2d(1, 1), TqGeDir2d(0, 1));
    const TqGeLineSeg2d segment({0, 0}, {10, 0});
    const TqGeArc2d arc({0, 0}, 1.0, 5.0, 1.0, 1);
    const TqGeEllipse2d ellipse({0, 0}, TqGeVec2d(1, 1), 3.0, 1.0, 0);
    const TqGePolyline2d polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    const TqGePolyline2d closedPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    const TqGeBSplineCurve2d periodic = PeriodicSpline();
    const TqGeBSplineCurve2d closedClamped = ClosedClampedSpline();
    const struct {
        const char* name;
        const TqGeCurveEnt2d* curve;
        double t1, t2, tMid;
        int type;
        // Ends beyond a bounded curve are clamped, so 70 on the segment becomes 10. On the arc,
        // 0.5 is outside the range [5, 7.28] and is read as 0.5 + 2π.
        double from, to;  // the piece runs over these parameters of the curve
    } cases[] = {
        {"line", &line, 3.0, -2.0, 0.0, kTqGeLineSeg, -2.0, 3.0},
        {"line to infinity", &line, 3.0, TqGe::kInfinite, 5.0, kTqGeRay, 3.0, 1e3},
        {"segment", &segment, 2.0, 7.0, 4.0, kTqGeLineSeg, 2.0, 7.0},
        {"segment beyond its end", &segment, 2.0, 70.0, 4.0, kTqGeLineSeg, 2.0, 10.0},
        {"arc across the circle's seam", &arc, 6.0, 0.5 + 2 * kPi, 6.5, kTqGeArc, 6.0,
         0.5 + 2 * kPi},
        {"arc, parameters of its circle", &arc, 6.0, 0.5, 6.5, kTqGeArc, 6.0, 0.5 + 2 * kPi},
        {"ellipse across its seam", &ellipse, 5.0, 1.0, 0.0, kTqGeEllipseArc, 5.0, 1.0 + 2 * kPi},
        {"polyline", &polyline, 2.0, 9.0, 5.0, kTqGePolyline, 2.0, 9.0},
        {"closed polyline across its end", &closedPolyline, 14.0, 3.0, 15.0, kTqGePolyline, 14.0,
         19.0},
        {"periodic spline across its seam", &periodic, 5.0, 1.5, 0.2, kTqGeBSpline, 5.0, 7.5},
        {"closed spline across its end", &closedClamped, 1.5, 0.5, 0.1, kTqGeBSpline, 1.5, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TqGeEntity2d> piece =
            TqGeometryTool::TrimCurve(*c.curve, c.t1, c.t2, c.tMid);
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->GetEntityType(), c.type);
        const TqGeCurveEnt2d& p = Curve(piece.get());
        // Closed-but-not-periodic curves continue across their end into their start.
        const auto source = [&](double u) {
            // Only non-periodic curves need folding back: 19 on the closed polyline becomes 19 -
            // 16 = 3. Periodic curves are given the parameter as it is.
            const double range = c.curve->LastParameter() - c.curve->FirstParameter();
            return c.curve->Value(!c.curve->IsPeriodic() && u > c.curve->LastParameter() ? u - range
                                                                                         : u);
        };
        EXPECT_TRUE(IsNearPoint(p.StartPoint(), source(c.from), 1e-9));
        if (p.IsBounded()) {
            EXPECT_TRUE(IsNearPoint(p.EndPoint(), source(c.to), 1e-9));
            // GetCurveLength clamps on a non-periodic curve, so a piece across the end is measured
            // as two parts, with ±1e9 standing for the curve's ends. For the closed polyline that
            // is 14 to 16 plus 0 to 3, a length of 5.
            EXPECT_NEAR(TqCurveParam::GetCurveLength(p),
                        c.curve->IsPeriodic() || c.to <= c.curve->LastParameter()
                            ? TqCurveParam::GetCurveLength(*c.curve, c.from, c.to)
                            : TqCurveParam::GetCurveLength(*c.curve, c.from, 1e9) +
                                  TqCurveParam::GetCurveLength(*c.curve, -1e9,
                                                               c.to - (c.curve->LastParameter() -
                                                                       c.curve->FirstParameter())),
                        1e-7);
        } else {
            // The ray counts its parameter from its own start, which is at 3 on the line, so the
            // line's point at 1000 is the ray's point at 997.
            EXPECT_TRUE(IsNearPoint(p.Value(1e3 - c.from), source(1e3), 1e-9));
        }
    }
}

TEST(TqGeometryToolCurves, TrimByParametersRefusesEmptyPieces) {
    const TqGeLineSeg2d segment({0, 0}, {10, 0});
    // Equal parameters on an open curve leave nothing, unlike on the circle above, where they give
    // the whole turn.
    EXPECT_EQ(TqGeometryTool::TrimCurve(segment, 4.0, 4.0, 4.0), nullptr);
    // Both parameters clamp to 10, so the range is empty even though 12 and 20 differ.
    EXPECT_EQ(TqGeometryTool::TrimCurve(segment, 12.0, 20.0, 15.0), nullptr) << "beyond the end";
    EXPECT_EQ(TqGeometryTool::TrimCurve(TqGeCircle2d({0, 0}, -1.0), 1.0, 2.0, 1.5), nullptr);
}

// The middle is taken going forward from p1 to p2, so on closed curves the order of the arguments
// matters. When p2 is the smaller, one period is added to it before averaging, and a mean past the
// end is brought back. On the circle, 1.9π and 0.3π give (1.9π + 2.3π) / 2 = 2.1π, hence 0.1π.
TEST(TqGeometryToolCurves, MiddleParameterRunsAcrossTheSeam) {
    const TqGeCircle2d circle({0, 0}, 1.0);
    const TqGeEllipse2d ellipse({0, 0}, TqGeVec2d(1, 0), 2.0, 1.0);
    const TqGeBSplineCurve2d periodic = PeriodicSpline();
    const TqGeBSplineCurve2d closedClamped = ClosedClampedSpline();
    const TqGeArc2d arc({0, 0}, 1.0, 0.0, 2.0, 1);
    const TqGeLineSeg2d segment({0, 0}, {10, 0});
    const TqGePolyline2d square({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    const struct {
        const TqGeEntity2d* curve;
        // On the square of perimeter 16, 14 and 4 give (14 + 20) / 2 = 17, hence 1. On the clamped
        // spline, 1.5 and 0.5 give exactly 2.0, its last parameter, which stays 2.0 and does not
        // become 0; the circle's 2π does become 0. The arc and the segment are open, so the plain
        // mean holds in either order.
        double p1, p2, middle;
    } cases[] = {
        {&circle, 1.5 * kPi, 0.5 * kPi, 0.0},
        {&circle, 1.9 * kPi, 0.3 * kPi, 0.1 * kPi},
        {&circle, 0.5 * kPi, 1.5 * kPi, kPi},
        {&ellipse, 5.0, 1.0, 3.0 + kPi},
        {&periodic, 5.0, 2.0, 0.5},
        {&closedClamped, 1.5, 0.5, 2.0},
        {&closedClamped, 1.9, 1.5, 0.7},
        {&arc, 1.5, 0.5, 1.0},
        {&segment, 8.0, 2.0, 5.0},
        {&square, 14.0, 4.0, 1.0},
        {&square, 10.0, 2.0, 14.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(TqGeometryTool::GetCurveMiddleParameter(*c.curve, c.p1, c.p2), c.middle, 1e-12)
            << c.curve->GetEntityType() << " " << c.p1 << " " << c.p2;
    }
}

// Projection succeeds only if the foot of the perpendicular lies on the curve. The point (4, 3)
// has its foot at 4, but (-1, 3) falls before the segment's start and gives 0 instead of the
// nearest end.
TEST(TqGeometryToolCurves, ProjectionParameterAndPeriodicClosedKinds) {
    double parameter = -1.0;
    const TqGeLineSeg2d segment({0, 0}, {10, 0});
    EXPECT_EQ(TqGeometryTool::GetCurveProjectionParameter(segment, {4, 3}, parameter), 1);
    EXPECT_DOUBLE_EQ(parameter, 4.0);
    EXPECT_EQ(TqGeometryTool::GetCurveProjectionParameter(segment, {-1, 3}, parameter), 0);
    EXPECT_EQ(TqGeometryTool::GetCurveProjectionParameter(TqGeCircle2d({0, 0}, 2.0, 0), {0, -5},
                                                          parameter),
              1);
    EXPECT_NEAR(parameter, 0.5 * kPi, 1e-12) << "clockwise: parameter π/2 is at -90°";

    // A single cubic span whose end poles (0, 0) and (4, 0) differ, the counterpart of the clamped
    // spline that does close.
    const TqGeBSplineCurve2d open({{0, 0}, {1, 2}, {3, 3}, {4, 0}}, {}, {0, 1}, {4, 4}, 3);
    const struct {
        std::unique_ptr<TqGeEntity2d> curve;
        // Closing counts for periodic curves, for splines that return to their first pole and for
        // polylines that repeat their first vertex. An arc sweeping the full 2π is still reported
        // as not closed, and so is a circle of radius 0.
        bool closed;
    } cases[] = {
        {std::make_unique<TqGeCircle2d>(TqGePnt2d(), 1.0), true},
        {std::make_unique<TqGeEllipse2d>(TqGePnt2d(), TqGeVec2d(1, 0), 2.0, 1.0), true},
        {std::make_unique<TqGeBSplineCurve2d>(PeriodicSpline()), true},
        {std::make_unique<TqGeBSplineCurve2d>(ClosedClampedSpline()), true},
        {std::make_unique<TqGeBSplineCurve2d>(open), false},
        {std::make_unique<TqGeArc2d>(TqGePnt2d(), 1.0, 0.0, 2 * kPi, 1), false},
        {std::make_unique<TqGePolyline2d>(TqArrayOfGePnt2d{{0, 0}, {1, 0}, {0, 1}, {0, 0}}), true},
        {std::make_unique<TqGePolyline2d>(TqArrayOfGePnt2d{{0, 0}, {1, 0}, {0, 1}}), false},
        {std::make_unique<TqGeCircle2d>(TqGePnt2d(), 0.0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TqGeometryTool::IsCurvePeriodicClosed(*c.curve), c.closed)
            << c.curve->GetEntityType();
    }
}
