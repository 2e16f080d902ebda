/*
 * Builds lines, circles and arcs that run parallel to a base feature, and lines that stand square
 * on a curve. For a parallel, the base is reduced to a Carrier (an endless line or a whole
 * circle), the carrier is moved by the offset, and then the start and end bounds are placed on the
 * moved carrier to cut the result out of it. The order matters, because bounds are projected or
 * intersected with the carrier as it stands after the move. Perpendiculars instead project a point
 * on the feature's curve and work from the feet found there. Offsets of whole features are passed
 * on to FeatureOffsetting. Input that cannot be used gives a null result.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/create/CreatorLines.h"
#include "core/vivoru/edit/FeatureOffsetting.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using TqGe::kPointTol;
// Two angles in degrees that name one place on a circle.
constexpr double kAngleTolDegrees = 5.729577951308232e-11;

using creatorlines::MakeLine;

// Where a parallel lies: an endless line through point along direction (a
// unit vector, the base's own way), or the circle about point.
struct Carrier {
    bool circular = false;
    // For a circular carrier this is the centre, which stays put during an offset; for a straight
    // one it is the point that the offset moves.
    TqGePnt2d point;
    // Must have length 1: projections multiply a dot product by it without dividing by its length.
    // Circular carriers leave it unset.
    TqGeVec2d direction;
    double radius = 0.0;
    // An arc base hands its own sense on to the parallel arc. A circle base has none, so an arc
    // cut from its parallel runs counter-clockwise.
    int sense = kArcCounterClockwise;
};

// Reads the base's line or circle and drops its extent: the ends of a segment or the angles of an
// arc do not limit the parallel, as the bounds decide that later. The pick matters for a polyline
// alone, where it selects the segment. Returns false for a null base or a kind that is not listed,
// and the carrier must not be used then.
bool BaseCarrier(const Feature2dBase* base, const TqGePnt2d& basePick, Carrier& carrier) {
    if (base == nullptr) {
        return false;
    }
    switch (base->GetFeatureType()) {
        case kFeatureLine: {
            const auto& line = static_cast<const Line2dFeature&>(*base);
            carrier.point = line.GetStartPoint();
            // The direction runs from start to end, so a positive length in CreateParallelFeature
            // goes the way the base was drawn.
            carrier.direction = (line.GetEndPoint() - line.GetStartPoint()).Normalized();
            return true;
        }
        case kFeaturePolyline: {
            const std::unique_ptr<Line2dFeature> segment =
                FeatureCreator::CreateLineFeatureFromPolylineSegment(base, basePick);
            if (segment == nullptr) {
                return false;
            }
            carrier.point = segment->GetStartPoint();
            carrier.direction = (segment->GetEndPoint() - segment->GetStartPoint()).Normalized();
            return true;
        }
        case kFeatureInfiniteLine:
        case kFeatureSemiInfiniteLine: {
            // Both kinds are read through their shared point and direction class, so a
            // semi-infinite base is treated as endless in both directions.
            const auto& line = static_cast<const PointDirectionLine2dFeature&>(*base);
            carrier.point = line.GetPoint();
            carrier.direction = line.GetDirection().Vec();
            return true;
        }
        case kFeatureCircle: {
            const auto& circle = static_cast<const Circle2dFeature&>(*base);
            carrier.circular = true;
            carrier.point = circle.GetCenterPoint();
            carrier.radius = circle.GetRadius();
            return true;
        }
        case kFeatureArc: {
            const auto& arc = static_cast<const Arc2dFeature&>(*base);
            carrier.circular = true;
            carrier.point = arc.GetCenterPoint();
            carrier.radius = arc.GetRadius();
            carrier.sense = arc.GetDirection();
            return true;
        }
        default:
            return false;
    }
}

// Moves the carrier by the offset, with the offset command's own rule for
// the side, so that the preview's guide and the result agree.
bool ApplyOffset(Carrier& carrier, const FeatureCreator::ParallelOffset& offset) {
    // The point is needed in both modes: it is either the point to pass through or the one that
    // tells the side for a distance.
    if (!offset.point.IsFinite()) {
        return false;
    }
    if (carrier.circular) {
        if (offset.through) {
            // The parallel circle keeps its centre and takes the point's distance as radius: about
            // (0, 0) through (3, 4) the radius becomes 5. A point on the centre, or within the
            // tolerance of it, would leave no circle and is refused.
            carrier.radius = carrier.point.Distance(offset.point);
            return Conic2dFeature::IsValidRadius(carrier.radius) && carrier.radius > kPointTol;
        }
        // A temporary circle lets OffsetCircle choose the side; its new radius is all that is
        // taken back, so the centre and the sense of the carrier stay as they were.
        const Circle2dFeature circle(carrier.point, carrier.radius);
        const std::unique_ptr<Circle2dFeature> moved =
            FeatureOffsetting::OffsetCircle(circle, offset.distance, offset.point);
        if (moved == nullptr) {
            return false;
        }
        carrier.radius = moved->GetRadius();
        return true;
    }
    if (offset.through) {
        // Any point on the parallel can serve as its origin, so the through point replaces the old
        // one and the direction stays.
        carrier.point = offset.point;
        return true;
    }
    const InfiniteLine2dFeature line(carrier.point, TqGeDir2d(carrier.direction));
    const std::unique_ptr<Feature2dBase> moved =
        FeatureOffsetting::OffsetPointDirectionLine(line, offset.distance, offset.point);
    if (moved == nullptr) {
        return false;
    }
    // The cast relies on the offset of an infinite line being an infinite line again. The
    // direction is not read back, since a parallel shares it.
    carrier.point = static_cast<const InfiniteLine2dFeature&>(*moved).GetPoint();
    return true;
}

// The result lies between -180 and 180 degrees; for example, a point straight below the centre
// gives -90. SameAngle corrects both angles before it compares them.
double PolarDegrees(const TqGePnt2d& centre, const TqGePnt2d& point) {
    return std::atan2(point.Y() - centre.Y(), point.X() - centre.X()) * TqGe::kRadToDeg;
}

TqGePnt2d PointAtDegrees(const Carrier& carrier, double degrees) {
    const double radians = degrees * TqGe::kDegToRad;
    return carrier.point + TqGeVec2d(std::cos(radians), std::sin(radians)) * carrier.radius;
}

bool SameAngle(double a, double b) {
    const double difference = std::fabs(TqGe::CorrectAngle(a) - TqGe::CorrectAngle(b));
    // The second test covers the wrap at a full turn: an angle a hair below 360 and one at 0
    // differ by nearly 360, yet mark the same place.
    return difference <= kAngleTolDegrees || difference >= 360.0 - kAngleTolDegrees;
}

// Start and end at one place mean the full circle, not an arc without length. Otherwise the arc
// runs from start to end in the carrier's sense, so swapping the two angles gives the other part
// of the circle. Returns null when a setter refuses its value.
std::unique_ptr<Feature2dBase> CircularResult(const Carrier& carrier, double startDegrees,
                                              double endDegrees) {
    if (SameAngle(startDegrees, endDegrees)) {
        auto circle = std::make_unique<Circle2dFeature>();
        if (circle->SetCenterPoint(carrier.point) == 0 || circle->SetRadius(carrier.radius) == 0) {
            return nullptr;
        }
        return circle;
    }
    auto arc = std::make_unique<Arc2dFeature>();
    if (arc->SetCenterPoint(carrier.point) == 0 || arc->SetRadius(carrier.radius) == 0 ||
        arc->SetDirection(carrier.sense) == 0 || arc->SetAngle(startDegrees, endDegrees) == 0) {
        return nullptr;
    }
    return arc;
}

// A feature's curve, or null for kinds without one.
std::unique_ptr<TqGeCurveEnt2d> CurveOf(const Feature2dBase* feature) {
    std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(feature);
    if (entity == nullptr || !entity->IsCurveEntity()) {
        return nullptr;
    }
    // The IsCurveEntity test above is what permits this cast. Ownership moves with release, so the
    // entity is deleted once, through the returned pointer.
    return std::unique_ptr<TqGeCurveEnt2d>(static_cast<TqGeCurveEnt2d*>(entity.release()));
}

// A point on a curve with the curve's first derivative there. The tangent is not normalized and
// may be zero, so users must check its length before dividing by it.
struct Foot {
    TqGePnt2d point;
    TqGeVec2d tangent;
};

// The feet of point on the feature's curve, nearest first; on the curve's
// whole line or circle when the curve itself has none (a point beyond the
// end of a segment still has a perpendicular to it).
std::vector<Foot> FeetOf(const Feature2dBase* feature, const TqGePnt2d& point) {
    std::vector<Foot> feet;
    const std::unique_ptr<TqGeCurveEnt2d> curve = CurveOf(feature);
    if (curve == nullptr || !point.IsFinite()) {
        return feet;
    }
    const auto collect = [&](const TqGeCurveEnt2d& on) {
        TqProjectPointOnCurve2d projection;
        if (!projection.Init(point, on)) {
            return;
        }
        for (int i = 0; i < projection.NbPoints(); ++i) {
            // The parameter belongs to the curve that was projected on, so the derivative must
            // come from that same curve and not from the feature's trimmed one.
            feet.push_back({projection.Point(i), on.D1(projection.Parameter(i))});
        }
    };
    collect(*curve);
    if (feet.empty()) {
        // The basis curve is tried just when the curve itself gave nothing, so a foot on the real
        // curve is never mixed with one on its extension.
        if (const std::unique_ptr<TqGeCurveEnt2d> basis = curve->GetBasisCurve()) {
            collect(*basis);
        }
    }
    return feet;
}

}  // namespace

// Shared worker of the four variants below. When an end bound is given, the length is ignored;
// without one, a length is required. Returns null when the base, the offset or a bound cannot be
// used.
std::unique_ptr<Feature2dBase> FeatureCreator::CreateParallelFeature(
    const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
    const ParallelBound& start, const ParallelBound* end, const double* length) {
    Carrier carrier;
    if (!BaseCarrier(base, basePick, carrier) || !ApplyOffset(carrier, offset)) {
        return nullptr;
    }
    // A bound as a point on the carrier; on a circle also as its angle.
    const auto locate = [&carrier](const ParallelBound& bound, const TqGePnt2d* exclude,
                                   TqGePnt2d& point, double& degrees) {
        switch (bound.kind) {
            case ParallelBound::kPoint:
                if (!bound.point.IsFinite()) {
                    return false;
                }
                if (!carrier.circular) {
                    point =
                        carrier.point +
                        carrier.direction * (bound.point - carrier.point).Dot(carrier.direction);
                    return true;
                }
                // The centre has no direction to the circle, so no angle could be derived from it.
                if (bound.point.IsEqual(carrier.point, kPointTol)) {
                    return false;
                }
                degrees = PolarDegrees(carrier.point, bound.point);
                // The point is moved along its ray onto the circle: about (0, 0) with radius 5, a
                // bound at (0, 2) has the angle 90 and becomes (0, 5).
                point = PointAtDegrees(carrier, degrees);
                return true;
            case ParallelBound::kAngle:
                // A straight carrier has no angles, so an angle bound makes the whole creation
                // fail there.
                if (!carrier.circular || !std::isfinite(bound.degrees)) {
                    return false;
                }
                degrees = bound.degrees;
                point = PointAtDegrees(carrier, degrees);
                return true;
            case ParallelBound::kFeature: {
                bool found = false;
                if (carrier.circular) {
                    const TqGeCircle2d curve(carrier.point, carrier.radius);
                    // The bound's own point is the pick that tells which crossing is meant when
                    // the feature meets the carrier more than once.
                    found = FindNearestCrossing(curve, bound.feature, bound.point, exclude, point);
                    degrees = PolarDegrees(carrier.point, point);
                } else {
                    const TqGeLine2d curve(carrier.point, TqGeDir2d(carrier.direction));
                    found = FindNearestCrossing(curve, bound.feature, bound.point, exclude, point);
                }
                return found;
            }
        }
        return false;
    };
    TqGePnt2d startPoint;
    double startDegrees = 0.0;
    if (!locate(start, nullptr, startPoint, startDegrees)) {
        return nullptr;
    }
    if (end == nullptr) {
        // A length bound works on straight carriers only; a circular one needs an end bound.
        if (carrier.circular || length == nullptr || !std::isfinite(*length)) {
            return nullptr;
        }
        // The sign of the length counts: from (1, 5) along (1, 0), a length of -3 ends at (-2, 5).
        return MakeLine(startPoint, startPoint + carrier.direction * *length);
    }
    TqGePnt2d endPoint;
    double endDegrees = 0.0;
    // The end is located after the start because its search takes the start point as the one to
    // exclude. Point and angle bounds ignore that argument, so on a circle they may fall on the
    // start and give a full circle.
    if (!locate(*end, &startPoint, endPoint, endDegrees)) {
        return nullptr;
    }
    if (carrier.circular) {
        return CircularResult(carrier, startDegrees, endDegrees);
    }
    return MakeLine(startPoint, endPoint);
}

std::unique_ptr<Feature2dBase> FeatureCreator::CreateParallelFeatureByEndPoint(
    const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
    const ParallelBound& start, const TqGePnt2d& end) {
    const ParallelBound bound = ParallelBound::AtPoint(end);
    return CreateParallelFeature(base, basePick, offset, start, &bound, nullptr);
}

std::unique_ptr<Feature2dBase> FeatureCreator::CreateParallelFeatureByEndAngle(
    const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
    const ParallelBound& start, double endDegrees) {
    const ParallelBound bound = ParallelBound::AtAngle(endDegrees);
    return CreateParallelFeature(base, basePick, offset, start, &bound, nullptr);
}

std::unique_ptr<Feature2dBase> FeatureCreator::CreateParallelFeatureByLength(
    const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
    const ParallelBound& start, double length) {
    return CreateParallelFeature(base, basePick, offset, start, nullptr, &length);
}

std::unique_ptr<Feature2dBase> FeatureCreator::CreateParallelFeatureByEndFeature(
    const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
    const ParallelBound& start, const Feature2dBase* endFeature, const TqGePnt2d& endPick) {
    const ParallelBound bound = ParallelBound::AtFeature(endFeature, endPick);
    return CreateParallelFeature(base, basePick, offset, start, &bound, nullptr);
}

std::unique_ptr<Feature2dBase> FeatureCreator::CreateOffsetFeature(const Feature2dBase* curve,
                                                                   double distance,
                                                                   const TqGePnt2d& sidePoint) {
    return FeatureOffsetting::OffsetFeature(curve, distance, sidePoint);
}

std::unique_ptr<Feature2dBase> FeatureCreator::CreateOffsetFeature(const Feature2dBase* curve,
                                                                   const TqGePnt2d& throughPoint) {
    return FeatureOffsetting::OffsetFeatureThrough(curve, throughPoint);
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreatePerpendicularLineFeature(
    const Feature2dBase* curve, const TqGePnt2d& footPoint, const TqGePnt2d& endPoint) {
    const std::vector<Foot> feet = FeetOf(curve, footPoint);
    // The tangent's length is checked before Normalized is called, since a zero derivative gives
    // no direction to stand square on.
    if (feet.empty() || !endPoint.IsFinite() ||
        feet.front().tangent.Magnitude() <= TqGe::Resolution()) {
        return nullptr;
    }
    const Foot& foot = feet.front();
    const TqGeVec2d unit = foot.tangent.Normalized();
    const TqGeVec2d normal(-unit.Y(), unit.X());
    // The end point sets the length and the side, not the direction. With the foot at (2, 0) and
    // the tangent (1, 0), the normal is (0, 1), and an end point at (5, 3) gives the line from (2,
    // 0) to (2, 3). A negative dot product draws it to the other side.
    return MakeLine(foot.point, foot.point + normal * (endPoint - foot.point).Dot(normal));
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreatePerpendicularLineFeature(
    const TqGePnt2d& start, const Feature2dBase* curve, const TqGePnt2d& pick) {
    const std::vector<Foot> feet = FeetOf(curve, start);
    const Foot* nearest = nullptr;
    double nearestSq = std::numeric_limits<double>::infinity();
    for (const Foot& foot : feet) {
        // A foot on the start point itself makes no line.
        if (foot.point.IsEqual(start, kPointTol)) {
            continue;
        }
        // Without a finite pick each foot counts as distance 0, and as the comparison is strict,
        // the first usable foot in the list wins.
        const double distanceSq = pick.IsFinite() ? foot.point.SquareDistance(pick) : 0.0;
        // The null test accepts the first usable foot even if its squared distance overflows to
        // infinity, which the comparison alone would reject.
        if (nearest == nullptr || distanceSq < nearestSq) {
            nearest = &foot;
            nearestSq = distanceSq;
        }
    }
    return nearest != nullptr ? MakeLine(start, nearest->point) : nullptr;
}
