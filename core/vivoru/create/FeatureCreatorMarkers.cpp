#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/PointMarkerSetting.h"

#include <cmath>

namespace {

// The setting's defined values; unset markers (which the marker's own setters
// might take for values, DBL_MAX being a finite size) keep the marker's.
void ApplySetting(PointMarker2dFeature& marker, const PointMarkerSetting& setting) {
    if (setting.GetType() != kUnsetSettingChoice) {
        marker.SetMarkerType(setting.GetType());
    }
    if (setting.GetColorNo() != kUnsetSettingNumber) {
        marker.SetColorNo(setting.GetColorNo());
    }
    if (setting.GetSize() != kUnsetSettingDouble) {
        marker.SetSize(setting.GetSize());
    }
    if (setting.GetRotateAngle() != kUnsetSettingDouble) {
        marker.SetAngle(setting.GetRotateAngle());
    }
}

std::unique_ptr<PointMarker2dFeature> MakeMarker(const TqGePnt2d& point) {
    auto marker = std::make_unique<PointMarker2dFeature>();
    if (marker->SetPoint(point) == 0) {
        return nullptr;
    }
    return marker;
}

bool IsDistance(double distance) {
    return std::isfinite(distance) && distance >= 0.0;
}

}  // namespace

std::unique_ptr<PointMarker2dFeature> FeatureCreator::CreatePointMarkerFeature(
    const PointMarker2dFeature* base, const TqGePnt2d& point, const PointMarkerSetting* setting) {
    auto marker = base != nullptr ? std::make_unique<PointMarker2dFeature>(*base)
                                  : std::make_unique<PointMarker2dFeature>();
    if (marker->SetPoint(point) == 0) {
        return nullptr;
    }
    if (setting != nullptr) {
        ApplySetting(*marker, *setting);
    }
    return marker;
}

std::unique_ptr<PointMarker2dFeature> FeatureCreator::CreateRelativePointMarkerFeature(
    const TqGePnt2d& base, double distance, double degrees) {
    if (!IsDistance(distance) || !std::isfinite(degrees)) {
        return nullptr;
    }
    const double radians = degrees * TqGe::kDegToRad;
    return MakeMarker(base + TqGeVec2d(std::cos(radians), std::sin(radians)) * distance);
}

std::unique_ptr<PointMarker2dFeature> FeatureCreator::CreateRelativePointMarkerFeature(
    const TqGePnt2d& base, double distance, const TqGePnt2d& directionPoint) {
    if (!IsDistance(distance) || !base.IsFinite() || !directionPoint.IsFinite() ||
        base.IsEqual(directionPoint, TqGe::kPointTol)) {
        return nullptr;
    }
    const TqGeVec2d toward = directionPoint - base;
    return MakeMarker(base + toward * (distance / toward.Magnitude()));
}
