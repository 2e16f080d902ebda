/*
 * Places point markers at a given point, at a distance from a base point, at the crossings of
 * curves, or at even divisions of a stretch. Single markers are returned as pointers, null on
 * failure. The methods that fill a list empty it first and empty it again if a marker fails, so
 * false comes with an empty list. True can come with an empty list too, when there was simply
 * nothing to mark.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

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

// A null result means that the marker refused the point; callers leave the check of computed
// coordinates to this.
std::unique_ptr<PointMarker2dFeature> MakeMarker(const TqGePnt2d& point) {
    auto marker = std::make_unique<PointMarker2dFeature>();
    if (marker->SetPoint(point) == 0) {
        return nullptr;
    }
    return marker;
}

// One marker per point of the intersection; false when one cannot be made.
bool AddMarkers(const TqInterCurveCurve2d& intersection, Feature2dList& list) {
    for (int i = 0; i < intersection.NbPoints(); ++i) {
        std::unique_ptr<PointMarker2dFeature> marker = MakeMarker(intersection.GetPoint(i));
        if (marker == nullptr) {
            list.RemoveAllFeatures();
            return false;
        }
        list.AddFeature(std::move(marker));
    }
    return true;
}

// Zero is allowed, unlike for a line's length: the marker then sits on the base point.
bool IsDistance(double distance) {
    return std::isfinite(distance) && distance >= 0.0;
}

}  // namespace

std::unique_ptr<PointMarker2dFeature> FeatureCreator::CreatePointMarkerFeature(
    const PointMarker2dFeature* base, const TqGePnt2d& point, const PointMarkerSetting* setting) {
    // The layers go on in order: the base marker or the defaults, then the point, then the defined
    // values of the setting, which therefore win over the base.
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

// Measures the angle from the x axis towards the y axis. Base (1, 1), distance 2 and 90 degrees
// put the marker at (1, 3), up to rounding.
std::unique_ptr<PointMarker2dFeature> FeatureCreator::CreateRelativePointMarkerFeature(
    const TqGePnt2d& base, double distance, double degrees) {
    if (!IsDistance(distance) || !std::isfinite(degrees)) {
        return nullptr;
    }
    const double radians = degrees * TqGe::kDegToRad;
    return MakeMarker(base + TqGeVec2d(std::cos(radians), std::sin(radians)) * distance);
}

// The second point gives only the direction. With base (0, 0), direction point (3, 4) and distance
// 10 the factor is 2 and the marker lies at (6, 8). The points must differ, since their distance
// is the divisor.
std::unique_ptr<PointMarker2dFeature> FeatureCreator::CreateRelativePointMarkerFeature(
    const TqGePnt2d& base, double distance, const TqGePnt2d& directionPoint) {
    if (!IsDistance(distance) || !base.IsFinite() || !directionPoint.IsFinite() ||
        base.IsEqual(directionPoint, TqGe::kPointTol)) {
        return nullptr;
    }
    const TqGeVec2d toward = directionPoint - base;
    return MakeMarker(base + toward * (distance / toward.Magnitude()));
}

bool FeatureCreator::CreateIntersectionPointMarkerFeature(const Feature2dBase* first,
                                                          const Feature2dBase* second,
                                                          Feature2dList& list) {
    // Emptied before the features are read, so neither feature may be one that this list holds.
    list.RemoveAllFeatures();
    const std::unique_ptr<TqGeEntity2d> curve1 = ConvertFeatureToGeom2d::Convert(first);
    const std::unique_ptr<TqGeEntity2d> curve2 = ConvertFeatureToGeom2d::Convert(second);
    TqInterCurveCurve2d intersection;
    if (curve1 == nullptr || curve2 == nullptr || !intersection.Init(*curve1, *curve2)) {
        return false;
    }
    return AddMarkers(intersection, list);
}

// Marks where a single curve crosses itself, with the same rules for the list as for two curves.
bool FeatureCreator::CreateIntersectionPointMarkerFeature(const Feature2dBase* curve,
                                                          Feature2dList& list) {
    list.RemoveAllFeatures();
    const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(curve);
    TqInterCurveCurve2d intersection;
    if (entity == nullptr || !intersection.InitSelf(*entity)) {
        return false;
    }
    return AddMarkers(intersection, list);
}

// Marks the inner division points and never the start or the end. By count, 4 gives step 0.25 and
// markers at one, two and three quarters, while 1 gives none. By pitch, 3 on a length of 10 gives
// markers at 3, 6 and 9.
bool FeatureCreator::CreateDivisionPointMarkerFeature(const TqGePnt2d& start, const TqGePnt2d& end,
                                                      int mode, double value, Feature2dList& list) {
    list.RemoveAllFeatures();
    if (!start.IsFinite() || !end.IsFinite() || start.IsEqual(end, TqGe::kPointTol) ||
        !std::isfinite(value)) {
        return false;
    }
    const TqGeVec2d along = end - start;
    const double length = along.Magnitude();
    // The markers lie at start + along * (k * step) for k = 1 .. count.
    double step = 0.0;
    // Kept as a double so that a huge count can be compared with the limit before it is cast to
    // int.
    double count = 0.0;
    switch (mode) {
        case kDivideByCount:
            // A count of 0 would divide by zero; a fraction is no count.
            if (value < 1.0 || value != std::floor(value) || value > kMaxDivisionPoints + 1.0) {
                return false;
            }
            step = 1.0 / value;
            count = value - 1.0;
            break;
        case kDivideByPitch:
            if (!(value > 0.0)) {
                return false;
            }
            step = value / length;
            // The last pitch that still ends before end (not on it).
            count = std::ceil((length - TqGe::kPointTol) / value) - 1.0;
            if (count > kMaxDivisionPoints) {
                return false;
            }
            break;
        default:
            return false;
    }
    for (int k = 1; k <= static_cast<int>(count); ++k) {
        // Multiplying by k instead of adding the step each time keeps rounding errors from
        // building up along the row.
        std::unique_ptr<PointMarker2dFeature> marker = MakeMarker(start + along * (k * step));
        if (marker == nullptr) {
            list.RemoveAllFeatures();
            return false;
        }
        list.AddFeature(std::move(marker));
    }
    return true;
}
