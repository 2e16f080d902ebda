/*
 * Creates lines that touch curved features: at a point on the curve, from a start point to the
 * curve, or between two curves. CurvedEntity first turns a feature into geometry, and
 * TqTangentSolver2d finds the touch points. Where there are several solutions, the user's picks
 * choose among them, and without a usable one the result is null.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqconvoc/TqTangentSolver2d.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/create/CreatorLines.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <limits>

namespace {

// The curve of a feature a tangent line can touch; null for straight kinds
// and kinds without a curve.
std::unique_ptr<TqGeEntity2d> CurvedEntity(const Feature2dBase* feature) {
    if (feature == nullptr) {
        return nullptr;
    }
    switch (feature->GetFeatureType()) {
        case kFeatureCircle:
        case kFeatureArc:
        case kFeatureEllipse:
        case kFeatureEllipseArc:
        case kFeatureBSplineCurve:
            return ConvertFeatureToGeom2d::Convert(feature);
        default:
            return nullptr;
    }
}

using creatorlines::MakeLine;

}  // namespace

std::unique_ptr<Line2dFeature> FeatureCreator::CreateTangentLineFeature(
    const Feature2dBase* curve, const TqGePnt2d& tangentPoint, const TqGePnt2d& endPoint) {
    const std::unique_ptr<TqGeEntity2d> entity = CurvedEntity(curve);
    TqGePnt2d touch;
    TqGeVec2d direction;
    if (entity == nullptr || !endPoint.IsFinite() ||
        !TqTangentSolver2d::TangentAt(*entity, tangentPoint, touch, direction)) {
        return nullptr;
    }
    // The end point is projected on the tangent and so sets length and side alone. With the touch
    // at (0, 0) and direction (1, 0), an end point at (4, 3) gives the line to (4, 0); one at (-4,
    // 3) gives the line to (-4, 0).
    const double along = TqGeVec2d(touch, endPoint).Dot(direction);
    return MakeLine(touch, touch.Translated(direction * along));
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateTangentLineFeature(const TqGePnt2d& start,
                                                                        const Feature2dBase* curve,
                                                                        const TqGePnt2d& pick) {
    const std::unique_ptr<TqGeEntity2d> entity = CurvedEntity(curve);
    if (entity == nullptr || !pick.IsFinite()) {
        return nullptr;
    }
    const std::vector<TqGePnt2d> touches = TqTangentSolver2d::TangentsThroughPoint(*entity, start);
    const TqGePnt2d* nearest = nullptr;
    for (const TqGePnt2d& touch : touches) {
        // The strict comparison keeps the earlier touch point when two are equally far from the
        // pick.
        if (nearest == nullptr || touch.SquareDistance(pick) < nearest->SquareDistance(pick)) {
            nearest = &touch;
        }
    }
    return nearest != nullptr ? MakeLine(start, *nearest) : nullptr;
}

std::unique_ptr<Line2dFeature> FeatureCreator::CreateTangentLineFeature(
    const Feature2dBase* first, const TqGePnt2d& firstPick, const Feature2dBase* second,
    const TqGePnt2d& secondPick) {
    const std::unique_ptr<TqGeEntity2d> entity1 = CurvedEntity(first);
    const std::unique_ptr<TqGeEntity2d> entity2 = CurvedEntity(second);
    if (entity1 == nullptr || entity2 == nullptr || !firstPick.IsFinite() ||
        !secondPick.IsFinite()) {
        return nullptr;
    }
    const auto tangents = TqTangentSolver2d::CommonTangents(*entity1, *entity2);
    // Points into tangents, which must therefore live until the line is made.
    const std::pair<TqGePnt2d, TqGePnt2d>* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& tangent : tangents) {
        // Where the two curves touch each other, both touch points coincide and would give a line
        // without length.
        if (tangent.first.IsEqual(tangent.second, TqGe::kPointTol)) {
            continue;
        }
        // The two distances are added, so both picks count alike: a tangent 1 and 2 away from its
        // picks (sum 3) beats one that is 0 and 5 away (sum 5).
        const double distance =
            tangent.first.Distance(firstPick) + tangent.second.Distance(secondPick);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &tangent;
        }
    }
    return best != nullptr ? MakeLine(best->first, best->second) : nullptr;
}
