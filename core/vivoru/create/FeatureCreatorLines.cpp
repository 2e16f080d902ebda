/*
 * Builds straight lines from a start point and a mix of end point, length, angle, axis or target
 * feature. The public methods reduce their input to a start and a unit direction, then choose the
 * end in one of three ways: by dropping a point onto the direction, by measuring a length, or by
 * crossing a feature. Each path ends in MakeLine or in null, so degenerate lines are refused in
 * one place. The horizontal and vertical methods are the angled ones with a fixed axis, and the
 * combined ones choose between those two. No state is kept between calls.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/create/CreatorLines.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <cmath>
#include <limits>

namespace {

using TqGe::kPointTol;

// The line refuses ends that are not finite or lie within 1e-7 of each
// other, which covers every degenerate input that reaches it.
using creatorlines::MakeLine;

// Zero is no length here, and infinity or a value that is not a number fails the finite test.
bool IsLength(double length) {
    return std::isfinite(length) && length > 0.0;
}

// The unit vector at the angle; false for an angle that is not finite.
bool AngleDirection(double degrees, TqGeVec2d& direction) {
    if (!std::isfinite(degrees)) {
        return false;
    }
    const double radians = degrees * TqGe::kDegToRad;
    direction = TqGeVec2d(std::cos(radians), std::sin(radians));
    return true;
}

constexpr TqGeVec2d kXAxis(1.0, 0.0);
constexpr TqGeVec2d kYAxis(0.0, 1.0);

// From start along axis (a unit vector) to the foot of end.
std::unique_ptr<Line2dFeature> LineToFoot(const TqGePnt2d& start, const TqGeVec2d& axis,
                                          const TqGePnt2d& end) {
    return MakeLine(start, start + axis * (end - start).Dot(axis));
}

// From start length long along axis, or against it when side lies behind.
std::unique_ptr<Line2dFeature> LineToSide(const TqGePnt2d& start, const TqGeVec2d& axis,
                                          double length, const TqGePnt2d& side) {
    if (!IsLength(length) || !side.IsFinite()) {
        return nullptr;
    }
    const double along = (side - start).Dot(axis);
    return MakeLine(start, start + axis * (along < 0.0 ? -length : length));
}

// Whether end lies farther from start along x than along y (ties go to x).
bool LeansHorizontal(const TqGePnt2d& start, const TqGePnt2d& end) {
    return std::fabs(end.X() - start.X()) >= std::fabs(end.Y() - start.Y());
}

// Squared distance from the point to the segment, with the foot held between the ends. For a (0,
// 0), b (10, 0) and point (13, 4), t is 1.3, so b is the foot and the result is 9 + 16 = 25. The
// ends must differ, as t divides by the squared length; the caller skips repeated vertices for
// this reason.
double SegmentDistanceSq(const TqGePnt2d& a, const TqGePnt2d& b, const TqGePnt2d& point) {
    const TqGeVec2d ab = b - a;
    const double t = (point - a).Dot(ab) / ab.SquareMagnitude();
    const TqGePnt2d foot = t <= 0.0 ? a : (t >= 1.0 ? b : a + ab * t);
    return foot.SquareDistance(point);
}

}  // namespace

// Finds the crossing of curve and feature nearest to the pick point, leaving out the excluded
// point if one is given. The output is written only when true is returned. A missing feature, one
// that has no curve form and a pair without a usable crossing all give false.
bool FeatureCreator::FindNearestCrossing(const TqGeEntity2d& curve, const Feature2dBase* feature,
                                         const TqGePnt2d& pick, const TqGePnt2d* exclude,
                                         TqGePnt2d& crossing) {
    if (feature == nullptr) {
        return false;
    }
    const std::unique_ptr<TqGeEntity2d> other = ConvertFeatureToGeom2d::Convert(feature);
    if (!other) {
        return false;
    }
    TqInterCurveCurve2d intersection;
    if (!intersection.Init(curve, *other)) {
        return false;
    }
    bool found = false;
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < intersection.NbPoints(); ++i) {
        const TqGePnt2d& point = intersection.GetPoint(i);
        // Without this, a line drawn from a point on the feature could find its own start as the
        // nearest crossing and have no length.
        if (exclude != nullptr && point.IsEqual(*exclude, kPointTol)) {
            continue;
        }
        // The first crossing stands in when the pick point measures nothing.
        const double distance = point.SquareDistance(pick);
        // Squared distances order the crossings just as plain ones would and save the root.
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            crossing = point;
        }
    }
    return found;
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateLineFeature(const TqGePnt2d& start,
                                                                 const TqGePnt2d& end) {
    return MakeLine(start, end);
}

// The end point gives only the direction. From (0, 0) towards (3, 4) with length 10, the factor is
// 10 / 5 = 2 and the line ends at (6, 8).
std::unique_ptr<Line2dFeature> FeatureCreator::CreateLineFeature(const TqGePnt2d& start,
                                                                 double length,
                                                                 const TqGePnt2d& end) {
    // The points must be apart before the division below, because the distance between them is the
    // divisor.
    if (!IsLength(length) || !start.IsFinite() || !end.IsFinite() ||
        start.IsEqual(end, kPointTol)) {
        return nullptr;
    }
    const TqGeVec2d toEnd = end - start;
    return MakeLine(start, start + toEnd * (length / toEnd.Magnitude()));
}

// The angle fixes the line and the end point picks one of its two directions, so at 0 degrees an
// end to the left of the start makes the line run left.
std::unique_ptr<Line2dFeature> FeatureCreator::CreateLineFeature(const TqGePnt2d& start,
                                                                 double length, double degrees,
                                                                 const TqGePnt2d& end) {
    TqGeVec2d direction;
    if (!AngleDirection(degrees, direction)) {
        return nullptr;
    }
    return LineToSide(start, direction, length, end);
}

// The length follows from the end point, whose foot on the angled line becomes the line's end. An
// end behind the start gives a line running against the angle.
std::unique_ptr<Line2dFeature> FeatureCreator::CreateAngledLineFeature(double degrees,
                                                                       const TqGePnt2d& start,
                                                                       const TqGePnt2d& end) {
    TqGeVec2d direction;
    if (!AngleDirection(degrees, direction)) {
        return nullptr;
    }
    return LineToFoot(start, direction, end);
}

// With no point to choose a side, the line runs the way the angle points.
std::unique_ptr<Line2dFeature> FeatureCreator::CreateAngledLineFeature(double degrees,
                                                                       const TqGePnt2d& start,
                                                                       double length) {
    TqGeVec2d direction;
    if (!AngleDirection(degrees, direction) || !IsLength(length)) {
        return nullptr;
    }
    return MakeLine(start, start + direction * length);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateAngledLineFeature(double degrees,
                                                                       const TqGePnt2d& start,
                                                                       const Feature2dBase* feature,
                                                                       const TqGePnt2d& pick) {
    TqGeVec2d direction;
    if (!AngleDirection(degrees, direction)) {
        return nullptr;
    }
    return CreateLineToFeature(start, direction, feature, pick);
}

// Common path of the angled, horizontal and vertical lines that stop at a feature. The direction
// must be a unit vector, because the last step projects onto it.
std::unique_ptr<Line2dFeature> FeatureCreator::CreateLineToFeature(const TqGePnt2d& start,
                                                                   const TqGeVec2d& direction,
                                                                   const Feature2dBase* feature,
                                                                   const TqGePnt2d& pick) {
    if (!start.IsFinite()) {
        return nullptr;
    }
    const TqGeLine2d guide(start, TqGeDir2d(direction));
    TqGePnt2d crossing;
    // The start is passed as the excluded point, so a start lying on the feature leads to another
    // crossing or to no line.
    if (!FindNearestCrossing(guide, feature, pick, &start, crossing)) {
        return nullptr;
    }
    // The foot drops the crossing's rounding across the line, so that an
    // axis-parallel line stays exactly axis-parallel.
    return LineToFoot(start, direction, crossing);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateHorizontalLineFeature(const TqGePnt2d& start,
                                                                           const TqGePnt2d& end) {
    return LineToFoot(start, kXAxis, end);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateHorizontalLineFeature(
    const TqGePnt2d& start, double length, const TqGePnt2d& sidePoint) {
    return LineToSide(start, kXAxis, length, sidePoint);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateHorizontalLineFeature(
    const TqGePnt2d& start, const Feature2dBase* feature, const TqGePnt2d& pick) {
    return CreateLineToFeature(start, kXAxis, feature, pick);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateVerticalLineFeature(const TqGePnt2d& start,
                                                                         const TqGePnt2d& end) {
    return LineToFoot(start, kYAxis, end);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateVerticalLineFeature(
    const TqGePnt2d& start, double length, const TqGePnt2d& sidePoint) {
    return LineToSide(start, kYAxis, length, sidePoint);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateVerticalLineFeature(
    const TqGePnt2d& start, const Feature2dBase* feature, const TqGePnt2d& pick) {
    return CreateLineToFeature(start, kYAxis, feature, pick);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateHorizontalVerticalLineFeature(
    const TqGePnt2d& start, const TqGePnt2d& end) {
    return LeansHorizontal(start, end) ? CreateHorizontalLineFeature(start, end)
                                       : CreateVerticalLineFeature(start, end);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateHorizontalVerticalLineFeature(
    const TqGePnt2d& start, double length, const TqGePnt2d& sidePoint) {
    return LeansHorizontal(start, sidePoint) ? CreateHorizontalLineFeature(start, length, sidePoint)
                                             : CreateVerticalLineFeature(start, length, sidePoint);
}

// Here the pick point lies on the target and says little about the axis, so both lines are built
// and their ends compared. If only one reaches the feature it is used, and if neither does the
// result is null.
std::unique_ptr<Line2dFeature> FeatureCreator::CreateHorizontalVerticalLineFeature(
    const TqGePnt2d& start, const Feature2dBase* feature, const TqGePnt2d& pick) {
    std::unique_ptr<Line2dFeature> horizontal = CreateHorizontalLineFeature(start, feature, pick);
    std::unique_ptr<Line2dFeature> vertical = CreateVerticalLineFeature(start, feature, pick);
    if (!horizontal || !vertical) {
        return horizontal ? std::move(horizontal) : std::move(vertical);
    }
    // The user picks the feature near where the line is to end.
    return vertical->GetEndPoint().SquareDistance(pick) <
                   horizontal->GetEndPoint().SquareDistance(pick)
               ? std::move(vertical)
               : std::move(horizontal);
}

// Copies the polyline segment nearest to the point into a line of its own. Null for another
// feature type, a point that is not finite, or a polyline without a usable segment.
std::unique_ptr<Line2dFeature> FeatureCreator::CreateLineFeatureFromPolylineSegment(
    const Feature2dBase* polyline, const TqGePnt2d& point) {
    // The type test has to come before the cast below, which checks nothing itself.
    if (polyline == nullptr || polyline->GetFeatureType() != kFeaturePolyline ||
        !point.IsFinite()) {
        return nullptr;
    }
    const TqArrayOfGePnt2d& points =
        static_cast<const Polyline2dFeature*>(polyline)->GetPointArray();
    int nearest = -1;
    double nearestSq = std::numeric_limits<double>::infinity();
    // Pairs each vertex with the next one and does not wrap round, so a closing segment takes part
    // only if the first vertex is repeated at the end.
    for (int i = 0; i + 1 < points.Length(); ++i) {
        // A repeated vertex is no segment; it could not become a line.
        if (points[i].IsEqual(points[i + 1], kPointTol)) {
            continue;
        }
        const double distanceSq = SegmentDistanceSq(points[i], points[i + 1], point);
        // Of two segments at the same distance, as when the point is nearest to their shared
        // corner, the earlier one wins.
        if (distanceSq < nearestSq) {
            nearest = i;
            nearestSq = distanceSq;
        }
    }
    if (nearest < 0) {
        return nullptr;
    }
    return MakeLine(points[nearest], points[nearest + 1]);
}
