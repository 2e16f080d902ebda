#include "core/vivoru/edit/FeatureOffsetting.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointDirectionLine2dFeature.h"

#include <cmath>

namespace {

constexpr double kPointTol = TqGe::kPointTol;

// The vector that moves a straight curve through anchor along direction by
// distance toward the side of sidePoint; false when the side cannot be told.
bool StraightShift(const TqGePnt2d& anchor, const TqGeVec2d& direction, double distance,
                   const TqGePnt2d& sidePoint, TqGeVec2d& shift) {
    if (!std::isfinite(distance) || !sidePoint.IsFinite()) {
        return false;
    }
    if (distance == 0.0) {
        shift = TqGeVec2d(0.0, 0.0);
        return true;
    }
    const TqGeVec2d unit = direction.Normalized();
    const TqGeVec2d left(-unit.Y(), unit.X());
    const double side = (sidePoint - anchor).Dot(left);
    if (std::fabs(side) <= kPointTol) {
        return false;
    }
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
    const double from = centre.Distance(sidePoint) - radius;
    if (std::fabs(from) <= kPointTol) {
        return false;
    }
    result = from > 0.0 ? radius + distance : radius - distance;
    return Conic2dFeature::IsValidRadius(result);
}

}  // namespace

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
        default:
            return nullptr;
    }
}

std::unique_ptr<Line2dFeature> FeatureOffsetting::OffsetLine(const Line2dFeature& line,
                                                             double distance,
                                                             const TqGePnt2d& sidePoint) {
    TqGeVec2d shift;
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
    auto result = std::make_unique<Arc2dFeature>(arc);
    if (result->SetRadius(radius) == 0) {
        return nullptr;
    }
    return result;
}
