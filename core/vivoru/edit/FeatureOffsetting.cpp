/*
 * Makes a copy of a 2D curve moved sideways by a distance, toward the side on which a given point
 * lies. OffsetFeature dispatches on the feature type: lines are shifted, circles and arcs change
 * their radius, polylines are moved segment by segment and rejoined, and ellipses and splines pass
 * through converted geometry and come back as splines. OffsetFeatureThrough first measures the
 * distance from the curve to the point, then calls OffsetFeature with that same point as the side.
 * Outside circles and arcs, the side is carried as a signed distance to the left of the curve's
 * travel. A null result means that no offset was made.
 */
#include "core/vivoru/edit/FeatureOffsetting.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqOffsetCurve2d.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointDirectionLine2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using TqGe::kPointTol;

// The vector that moves a straight curve through anchor along direction by
// distance toward the side of sidePoint; false when the side cannot be told.
bool StraightShift(const TqGePnt2d& anchor, const TqGeVec2d& direction, double distance,
                   const TqGePnt2d& sidePoint, TqGeVec2d& shift) {
    if (!std::isfinite(distance) || !sidePoint.IsFinite()) {
        return false;
    }
    // Distance 0 is answered before the side is looked at, so a side point on the line is no
    // obstacle then.
    if (distance == 0.0) {
        shift = TqGeVec2d(0.0, 0.0);
        return true;
    }
    const TqGeVec2d unit = direction.Normalized();
    const TqGeVec2d left(-unit.Y(), unit.X());
    // The normal has unit length, so this is the signed distance from the endless line through
    // anchor. A point in line with a segment but beyond its end therefore names no side.
    const double side = (sidePoint - anchor).Dot(left);
    if (std::fabs(side) <= kPointTol) {
        return false;
    }
    // For direction (1,0), anchor (0,0), side point (3,-2) and distance 5, left is (0,1), side is
    // -2 and the shift is (0,-5).
    shift = left * (side > 0.0 ? distance : -distance);
    return true;
}

// The radius of a circle about centre moved by distance toward sidePoint;
// false when the side cannot be told or the radius would leave its range.
bool OffsetRadius(const TqGePnt2d& centre, double radius, double distance,
                  const TqGePnt2d& sidePoint, double& result) {
    if (!std::isfinite(distance) || !sidePoint.IsFinite()) {
        return false;
    }
    if (distance == 0.0) {
        result = radius;
        return true;
    }
    // Positive outside the circle, negative inside. With radius 10 and distance 3, a point 14 from
    // the centre gives radius 13 and a point 6 from it gives radius 7.
    const double from = centre.Distance(sidePoint) - radius;
    if (std::fabs(from) <= kPointTol) {
        return false;
    }
    result = from > 0.0 ? radius + distance : radius - distance;
    // An inward distance larger than the radius makes the result negative, so the range is checked
    // after the arithmetic. The result is written even when false is returned; callers may use it
    // only on true.
    return Conic2dFeature::IsValidRadius(result);
}

// The signed distance to the left of the curve's travel that moves it
// toward sidePoint by distance, told at the point's nearest foot; false when
// the point lies on the curve or has no foot.
bool LeftDistance(const TqGeEntity2d& curve, double distance, const TqGePnt2d& sidePoint,
                  double& left) {
    if (!std::isfinite(distance) || !sidePoint.IsFinite()) {
        return false;
    }
    // The foot is looked for before distance 0 is handled, so a point without a foot fails even
    // for an offset of 0.
    const TqProjectPointOnCurve2d projection(sidePoint, curve);
    if (projection.NbPoints() == 0) {
        return false;
    }
    if (distance == 0.0) {
        left = 0.0;
        return true;
    }
    // The caller must pass a curve entity, as the cast is not checked.
    const auto& entity = static_cast<const TqGeCurveEnt2d&>(curve);
    // The tangent is not normalized: only the sign of the dot product below is used.
    const TqGeVec2d tangent = entity.D1(projection.LowerDistanceParameter());
    const TqGeVec2d leftNormal(-tangent.Y(), tangent.X());
    const double side = (sidePoint - projection.LowerDistancePoint()).Dot(leftNormal);
    // A point straight ahead along the tangent gives side 0 and names no side, even when it is far
    // from the foot.
    if (projection.LowerDistance() <= kPointTol || side == 0.0) {
        return false;
    }
    left = side > 0.0 ? distance : -distance;
    return true;
}

// The offset of a curve entity as a spline feature with source's base values
// and attributes; null when it cannot be made.
std::unique_ptr<BSplineCurve2dFeature> SplineOffset(const TqGeEntity2d& curve, double left,
                                                    const Feature2dBase& source) {
    const std::unique_ptr<TqGeEntity2d> offset = TqOffsetCurve2d::Offset(curve, left);
    std::unique_ptr<Feature2dBase> feature =
        offset != nullptr ? ConvertGeom2dToFeature::Convert(*offset) : nullptr;
    // This type check is what permits the downcast at the end.
    if (feature == nullptr || feature->GetFeatureType() != kFeatureBSplineCurve) {
        return nullptr;
    }
    feature->CopyBase(&source);
    feature->CopyAttribute(&source);
    // release hands the object over to the typed pointer, so it has one owner throughout.
    return std::unique_ptr<BSplineCurve2dFeature>(
        static_cast<BSplineCurve2dFeature*>(feature.release()));
}

// The smallest radius of curvature of an ellipse over the eccentric angles
// [from, to] (radians): at the ends of the major axis, b²/a, when the range
// reaches one; sampled otherwise.
double SmallestCurvatureRadius(double a, double b, double from, double to) {
    // The radius of curvature at eccentric angle t is (a² sin² t + b² cos² t)^1.5 / (ab). With a =
    // 10 and b = 5 it is 2.5 at the ends of the major axis and 20 at those of the minor axis.
    const auto radius = [a, b](double t) {
        const double s = std::sin(t);
        const double c = std::cos(t);
        return std::pow(a * a * s * s + b * b * c * c, 1.5) / (a * b);
    };
    constexpr int kSamples = 256;
    // The two ends of the range are taken here, so the loop samples only the inside.
    double smallest = std::min(radius(from), radius(to));
    for (int i = 1; i < kSamples; ++i) {
        smallest = std::min(smallest, radius(from + (to - from) * i / kSamples));
    }
    // The ends of the major axis lie at multiples of pi, which the samples can miss. For a range
    // from 3 to 4, the ceiling of 3/pi is 1, so the loop visits pi and stops.
    for (double end = std::ceil(from / TqGe::kPi) * TqGe::kPi; end <= to; end += TqGe::kPi) {
        smallest = std::min(smallest, b * b / a);
    }
    return smallest;
}

// One segment of a polyline being offset: its direction and its moved line.
struct OffsetSegment {
    // Unit length is relied on: the joins and the test for shrunken segments read products with it
    // as lengths.
    TqGeVec2d direction;  // unit
    TqGePnt2d from;       // the moved start vertex
    TqGePnt2d to;         // the moved end vertex
};

// Where the moved lines of two neighbouring segments meet: one point, or
// (for a segment that turns straight back) the end of the first and the
// start of the second.
void JoinSegments(const OffsetSegment& before, const OffsetSegment& after, TqGePnt2d& end,
                  TqGePnt2d& start) {
    // For unit directions this is the sine of the angle between them. Near 0 the lines have no
    // usable crossing, and the division below would blow up.
    const double cross = before.direction.Crossed(after.direction);
    if (std::fabs(cross) <= TqGe::kAngleTol) {
        end = before.to;
        // A segment from (0,0) to (10,0) that turns back, moved 1 to the left, ends at (10,1)
        // while the next starts at (10,-1). Both points are kept, and the chain gets a short edge
        // between them.
        start = before.direction.Dot(after.direction) > 0.0 ? before.to : after.from;
        return;
    }
    // Crossing both line equations with the second direction leaves only t. From (0,1) along (1,0)
    // and from (9,0) along (0,1), t is 9 and the lines meet at (9,1). t is not limited to the
    // segment, so a join may lengthen a segment or turn it round.
    const double t = (after.from - before.from).Crossed(after.direction) / cross;
    end = before.from + before.direction * t;
    start = end;
}

// The moved vertices of the segments' chain, each segment trimmed to its
// joins; a closed chain joins its last segment to its first.
void JoinChain(const std::vector<OffsetSegment>& segments, bool closed,
               std::vector<TqGePnt2d>& starts, std::vector<TqGePnt2d>& ends) {
    const size_t n = segments.size();
    starts.assign(n, TqGePnt2d());
    ends.assign(n, TqGePnt2d());
    // The moved vertices are the default; in an open chain the first start and the last end keep
    // them.
    for (size_t i = 0; i < n; ++i) {
        starts[i] = segments[i].from;
        ends[i] = segments[i].to;
    }
    for (size_t i = 1; i < n; ++i) {
        JoinSegments(segments[i - 1], segments[i], ends[i - 1], starts[i]);
    }
    // A single segment has no neighbour to join, closed or not.
    if (closed && n > 1) {
        JoinSegments(segments[n - 1], segments[0], ends[n - 1], starts[0]);
    }
}

// The distance from point p to the segment a-b.
double DistanceToSegment(const TqGePnt2d& p, const TqGePnt2d& a, const TqGePnt2d& b) {
    const TqGeVec2d ab = b - a;
    const double squared = ab.Dot(ab);
    // Clamping keeps the foot within the segment. When a and b coincide, t is 0 and the distance
    // to a is measured, without a division by 0.
    const double t = squared > 0.0 ? std::clamp((p - a).Dot(ab) / squared, 0.0, 1.0) : 0.0;
    return p.Distance(a + ab * t);
}

// The distance between the segments a-b and c-d: 0 where they cross.
double DistanceBetweenSegments(const TqGePnt2d& a, const TqGePnt2d& b, const TqGePnt2d& c,
                               const TqGePnt2d& d) {
    TqGePnt2d crossing;
    if (TqGeometryTool::GetIntersectionPointOnLineLine(a, b, c, d, crossing) != 0) {
        return 0.0;
    }
    // Two segments that do not cross are nearest at an end point of one of them, so four point
    // distances are enough.
    return std::min({DistanceToSegment(a, c, d), DistanceToSegment(b, c, d),
                     DistanceToSegment(c, a, b), DistanceToSegment(d, a, b)});
}

// Whether no part of the offset chain comes nearer to the source chain than
// the distance. A mitred offset keeps it everywhere; one that has folded
// over itself or run across the shape (the shape is narrower there than the
// offset allows) comes nearer, down to touching the source.
bool KeepsOffsetDistance(const TqArrayOfGePnt2d& source, const TqArrayOfGePnt2d& offset,
                         double distance) {
    // The slack keeps rounding in the joins from failing a good offset, and it grows with
    // distances above 1. At distance 0 the limit is negative, so a chain lying on its source
    // passes.
    const double least = distance - kPointTol * std::max(1.0, distance);
    for (int i = 0; i + 1 < offset.Length(); ++i) {
        const TqGePnt2d& a = offset[i];
        const TqGePnt2d& b = offset[i + 1];
        // The offset segment's box is grown by the limit. A source segment wholly outside it
        // cannot be nearer than that, which spares the costlier distance for pairs that lie far
        // apart.
        const double left = std::min(a.X(), b.X()) - least;
        const double right = std::max(a.X(), b.X()) + least;
        const double bottom = std::min(a.Y(), b.Y()) - least;
        const double top = std::max(a.Y(), b.Y()) + least;
        for (int k = 0; k + 1 < source.Length(); ++k) {
            const TqGePnt2d& c = source[k];
            const TqGePnt2d& d = source[k + 1];
            // Segments whose boxes lie apart by the distance keep it.
            if (std::max(c.X(), d.X()) < left || std::min(c.X(), d.X()) > right ||
                std::max(c.Y(), d.Y()) < bottom || std::min(c.Y(), d.Y()) > top) {
                continue;
            }
            if (DistanceBetweenSegments(a, b, c, d) < least) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Each cast below rests on the feature type alone. A new kind needs a case both here and in
// OffsetFeatureThrough, which measures the distance by kind.
std::unique_ptr<Feature2dBase> FeatureOffsetting::OffsetFeature(const Feature2dBase* feature,
                                                                double distance,
                                                                const TqGePnt2d& sidePoint) {
    if (feature == nullptr) {
        return nullptr;
    }
    switch (feature->GetFeatureType()) {
        case kFeatureLine:
            return OffsetLine(static_cast<const Line2dFeature&>(*feature), distance, sidePoint);
        case kFeatureInfiniteLine:
        case kFeatureSemiInfiniteLine:
            return OffsetPointDirectionLine(
                static_cast<const PointDirectionLine2dFeature&>(*feature), distance, sidePoint);
        case kFeatureCircle:
            return OffsetCircle(static_cast<const Circle2dFeature&>(*feature), distance, sidePoint);
        case kFeatureArc:
            return OffsetArc(static_cast<const Arc2dFeature&>(*feature), distance, sidePoint);
        case kFeaturePolyline:
            return OffsetPolyline(static_cast<const Polyline2dFeature&>(*feature), distance,
                                  sidePoint);
        case kFeatureEllipse:
        case kFeatureEllipseArc:
            return OffsetEllipse(static_cast<const EllipseBase2dFeature&>(*feature), distance,
                                 sidePoint);
        case kFeatureBSplineCurve:
            return OffsetBSplineCurve(static_cast<const BSplineCurve2dFeature&>(*feature), distance,
                                      sidePoint);
        default:
            return nullptr;
    }
}

std::unique_ptr<Line2dFeature> FeatureOffsetting::OffsetLine(const Line2dFeature& line,
                                                             double distance,
                                                             const TqGePnt2d& sidePoint) {
    TqGeVec2d shift;
    // The start point serves as anchor, and both ends get the same shift, so length and direction
    // stay.
    if (!StraightShift(line.GetStartPoint(), line.GetEndPoint() - line.GetStartPoint(), distance,
                       sidePoint, shift)) {
        return nullptr;
    }
    auto result = std::make_unique<Line2dFeature>(line);
    if (result->SetPoint(line.GetStartPoint() + shift, line.GetEndPoint() + shift) == 0) {
        return nullptr;
    }
    return result;
}

std::unique_ptr<Feature2dBase> FeatureOffsetting::OffsetPointDirectionLine(
    const PointDirectionLine2dFeature& line, double distance, const TqGePnt2d& sidePoint) {
    TqGeVec2d shift;
    if (!StraightShift(line.GetPoint(), line.GetDirection().Vec(), distance, sidePoint, shift)) {
        return nullptr;
    }
    // Infinite and semi-infinite lines share this path, so the copy is made through CopyObject
    // instead of naming a class. Only the point is moved.
    std::unique_ptr<Feature2dBase> result = line.CopyObject(kCopyAll);
    if (static_cast<PointDirectionLine2dFeature&>(*result).SetPoint(line.GetPoint() + shift) == 0) {
        return nullptr;
    }
    return result;
}

std::unique_ptr<Circle2dFeature> FeatureOffsetting::OffsetCircle(const Circle2dFeature& circle,
                                                                 double distance,
                                                                 const TqGePnt2d& sidePoint) {
    double radius = 0.0;
    if (!OffsetRadius(circle.GetCenterPoint(), circle.GetRadius(), distance, sidePoint, radius)) {
        return nullptr;
    }
    auto result = std::make_unique<Circle2dFeature>(circle);
    if (result->SetRadius(radius) == 0) {
        return nullptr;
    }
    return result;
}

std::unique_ptr<Arc2dFeature> FeatureOffsetting::OffsetArc(const Arc2dFeature& arc, double distance,
                                                           const TqGePnt2d& sidePoint) {
    double radius = 0.0;
    if (!OffsetRadius(arc.GetCenterPoint(), arc.GetRadius(), distance, sidePoint, radius)) {
        return nullptr;
    }
    // Only the radius is set on the copy. Centre and angles stay, so the ends of the arc slide
    // along their own radii.
    auto result = std::make_unique<Arc2dFeature>(arc);
    if (result->SetRadius(radius) == 0) {
        return nullptr;
    }
    return result;
}

std::unique_ptr<Polyline2dFeature> FeatureOffsetting::OffsetPolyline(
    const Polyline2dFeature& polyline, double distance, const TqGePnt2d& sidePoint) {
    TqArrayOfGePnt2d points = polyline.GetPointArray();
    // Points that coincide are merged before any direction is taken, because a segment without
    // length has none.
    points.Compress(kPointTol, 0);
    // A negative index means there is no segment; otherwise nearest + 1 is a valid point too.
    const int nearest = TqGeometryTool::GetNearestSegment(points, sidePoint);
    if (nearest < 0) {
        return nullptr;
    }
    TqGeVec2d shift;
    // The nearest segment alone decides the side, and the whole polyline then moves to that side
    // of its travel.
    if (!StraightShift(points[nearest], points[nearest + 1] - points[nearest], distance, sidePoint,
                       shift)) {
        return nullptr;
    }
    // The shift is turned back into a signed number, such as 5 or -5, that can be applied to every
    // segment whatever its direction.
    const TqGeVec2d nearestDirection = (points[nearest + 1] - points[nearest]).Normalized();
    // The signed distance to the left of each segment's travel.
    const double left = shift.Dot(TqGeVec2d(-nearestDirection.Y(), nearestDirection.X()));
    const bool closed = polyline.IsClosed();
    std::vector<OffsetSegment> segments;
    for (int i = 0; i + 1 < points.Length(); ++i) {
        const TqGeVec2d direction = (points[i + 1] - points[i]).Normalized();
        // With left = 2, the segment (0,0)-(10,0) moves to (0,2)-(10,2), and the next one,
        // (10,0)-(10,10), to (8,0)-(8,10). Their join is then (8,2).
        const TqGeVec2d move = TqGeVec2d(-direction.Y(), direction.X()) * left;
        segments.push_back({direction, points[i] + move, points[i + 1] + move});
    }
    std::vector<TqGePnt2d> starts;
    std::vector<TqGePnt2d> ends;
    // Each pass drops the segments the joins turned round or shrank away,
    // so that their neighbours meet directly.
    for (;;) {
        // Joins are worked out anew from the moved lines in each pass, since dropping a segment
        // gives its neighbours a new partner.
        JoinChain(segments, closed, starts, ends);
        std::vector<OffsetSegment> kept;
        for (size_t i = 0; i < segments.size(); ++i) {
            // The dot product is the signed length after joining. A bottom edge from (0,0) to
            // (3,0) between two walls, offset inward by 2, starts at x = 2 and ends at x = 1: its
            // length is -1 and it is dropped.
            if ((ends[i] - starts[i]).Dot(segments[i].direction) > kPointTol) {
                kept.push_back(segments[i]);
            }
        }
        if (kept.empty()) {
            return nullptr;
        }
        // Every further pass has fewer segments, so the loop ends. Leaving before the move below
        // keeps starts and ends matched to segments by index.
        if (kept.size() == segments.size()) {
            break;
        }
        segments = std::move(kept);
    }
    TqArrayOfGePnt2d moved;
    // Start and end are both added because they differ where a segment turns straight back.
    // Elsewhere they repeat the join point, which Compress then merges.
    for (size_t i = 0; i < segments.size(); ++i) {
        moved.Add(starts[i]);
        moved.Add(ends[i]);
    }
    // The first point is repeated to close the chain, so the distance check sees the closing
    // segment as well.
    if (closed) {
        moved.Add(starts[0]);
    }
    moved.Compress(kPointTol, 0);
    // Dropping segments mends local folds only. This check refuses chains that still come too near
    // another part of the source.
    if (!KeepsOffsetDistance(points, moved, std::fabs(left))) {
        return nullptr;
    }
    auto result = std::make_unique<Polyline2dFeature>(polyline);
    if (result->SetPointArray(moved) == 0) {
        return nullptr;
    }
    return result;
}

std::unique_ptr<Feature2dBase> FeatureOffsetting::OffsetEllipse(const EllipseBase2dFeature& ellipse,
                                                                double distance,
                                                                const TqGePnt2d& sidePoint) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&ellipse);
    double left = 0.0;
    if (curve == nullptr || !curve->IsDone() || !LeftDistance(*curve, distance, sidePoint, left)) {
        return nullptr;
    }
    // Left is 0 only for distance 0. The clone keeps the ellipse kind, where every other offset
    // returns a spline.
    if (left == 0.0) {
        return ellipse.Clone();
    }
    // Left of a counter-clockwise ellipse is inside.
    double from = 0.0;
    double to = TqGe::kTwoPi;
    bool counterClockwise = true;
    if (ellipse.GetFeatureType() == kFeatureEllipseArc) {
        const auto& arc = static_cast<const EllipseArc2dFeature&>(ellipse);
        counterClockwise = arc.GetDirection() == kArcCounterClockwise;
        from = arc.GetStartAngle() * TqGe::kDegToRad;
        to = arc.GetEndAngle() * TqGe::kDegToRad;
        // The range must rise from one end to the other. A clockwise arc from 60 to 300 degrees is
        // swapped to 300 to 60, and a full turn is then added, giving 300 to 420.
        if (!counterClockwise) {
            std::swap(from, to);
        }
        if (to <= from) {
            to += TqGe::kTwoPi;
        }
    }
    // On a clockwise arc the inside lies to the right, so the sign is turned.
    const double inward = counterClockwise ? left : -left;
    // An inward offset as large as the smallest radius of curvature would form a cusp or fold. A
    // full ellipse with radii 10 and 5 can thus go inward by less than 2.5, while outward offsets
    // have no such limit.
    if (inward > 0.0 && inward >= SmallestCurvatureRadius(ellipse.GetMajorRadius(),
                                                          ellipse.GetMinorRadius(), from, to) -
                                      kPointTol) {
        return nullptr;
    }
    return SplineOffset(*curve, left, ellipse);
}

std::unique_ptr<BSplineCurve2dFeature> FeatureOffsetting::OffsetBSplineCurve(
    const BSplineCurve2dFeature& spline, double distance, const TqGePnt2d& sidePoint) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&spline);
    double left = 0.0;
    if (curve == nullptr || !curve->IsDone() || !LeftDistance(*curve, distance, sidePoint, left)) {
        return nullptr;
    }
    // A spline stays a spline, so distance 0 takes this path too instead of being cloned.
    return SplineOffset(*curve, left, spline);
}

std::unique_ptr<Feature2dBase> FeatureOffsetting::OffsetFeatureThrough(const Feature2dBase* feature,
                                                                       const TqGePnt2d& point) {
    if (feature == nullptr || !point.IsFinite()) {
        return nullptr;
    }
    // Stays negative when no distance could be measured, which the check at the end refuses.
    double distance = -1.0;
    switch (feature->GetFeatureType()) {
        case kFeatureLine: {
            const auto& line = static_cast<const Line2dFeature&>(*feature);
            const TqGeVec2d direction = (line.GetEndPoint() - line.GetStartPoint()).Normalized();
            // Crossing with a unit direction gives the distance to the endless line, the same
            // measure StraightShift uses. For a line from (0,0) to (4,0) and the point (9,3) it is
            // 3, and the moved line's extension passes through the point.
            distance = std::fabs(direction.Crossed(point - line.GetStartPoint()));
            break;
        }
        case kFeatureInfiniteLine:
        case kFeatureSemiInfiniteLine: {
            const auto& line = static_cast<const PointDirectionLine2dFeature&>(*feature);
            // Nothing is divided out here, so this relies on the direction having unit length.
            distance = std::fabs(line.GetDirection().Vec().Crossed(point - line.GetPoint()));
            break;
        }
        case kFeatureCircle:
        case kFeatureArc: {
            const auto& conic = static_cast<const Conic2dFeature&>(*feature);
            const double radius = feature->GetFeatureType() == kFeatureCircle
                                      ? static_cast<const Circle2dFeature&>(conic).GetRadius()
                                      : static_cast<const Arc2dFeature&>(conic).GetRadius();
            // The gap is taken without sign, as OffsetRadius finds the side again. With radius 10
            // and a point 6 from the centre, the distance is 4 and the new radius 6.
            distance = std::fabs(conic.GetCenterPoint().Distance(point) - radius);
            break;
        }
        case kFeaturePolyline: {
            TqArrayOfGePnt2d points =
                static_cast<const Polyline2dFeature&>(*feature).GetPointArray();
            // Compressing and choosing the segment must match OffsetPolyline; otherwise the
            // distance would be measured from another segment than the one that decides the side
            // there.
            points.Compress(kPointTol, 0);
            const int nearest = TqGeometryTool::GetNearestSegment(points, point);
            if (nearest >= 0) {
                const TqGeVec2d direction = (points[nearest + 1] - points[nearest]).Normalized();
                distance = std::fabs(direction.Crossed(point - points[nearest]));
            }
            break;
        }
        case kFeatureEllipse:
        case kFeatureEllipseArc:
        case kFeatureBSplineCurve: {
            const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(feature);
            if (curve != nullptr) {
                distance = TqProjectPointOnCurve2d(point, *curve).LowerDistance();
            }
            break;
        }
        default:
            return nullptr;
    }
    // Written as a negation so that NaN is refused along with the unset -1 and a point on the
    // curve.
    if (!(distance > kPointTol)) {
        return nullptr;
    }
    // The point that gave the distance also names the side, so the curve moves toward it.
    return OffsetFeature(feature, distance, point);
}
