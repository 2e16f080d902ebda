/*
 * Builds one affine map from scale, rotation and move, or from a mirror line, and applies it to
 * features in place or to a working copy. The parameters are stored beside the matrix, and both
 * setters must keep the two in step, since the getters read one and Transform the other. Hatches
 * take a separate path when their user-defined pattern has to stay as it was.
 */
#include "core/vivoru/edit/TransformFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/edit/FeaturePool.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"

#include <cmath>
#include <optional>

namespace {

constexpr double kPointTol = 1e-7;

// The sign is free, because a negative factor mirrors: -1 passes, while 1e-11 and NaN are refused.
bool IsValidScale(double scale) {
    return std::isfinite(scale) && std::fabs(scale) >= TransformFeature::kMinScale;
}

}  // namespace

TransformFeature::TransformFeature(const TqGePnt2d& base, double scaleX, double scaleY,
                                   double sizeScale, double degrees, const TqGePnt2d& target) {
    // The answer is dropped: refused values leave the object as the identity set up by the member
    // defaults.
    SetTransform(base, scaleX, scaleY, sizeScale, degrees, target);
}

TransformFeature::TransformFeature(const TqGePnt2d& from, const TqGePnt2d& to) {
    SetTransform(from, to);
}

int TransformFeature::SetTransform(const TqGePnt2d& base, double scaleX, double scaleY,
                                   double sizeScale, double degrees, const TqGePnt2d& target) {
    // All checks come before the first assignment, so a refused call changes nothing.
    if (!base.IsFinite() || !target.IsFinite() || !IsValidScale(scaleX) || !IsValidScale(scaleY) ||
        !std::isfinite(sizeScale) || !std::isfinite(degrees)) {
        return 0;
    }
    // Each PreMultiply adds a step that acts after the earlier ones. With base (1, 0), scales 2,
    // 90 degrees and target (1, 5), the point (2, 0) goes to (3, 0), then (1, 2), then (1, 7).
    TqGeGTrsf2d transform;
    transform.SetScale(base, scaleX, scaleY);
    TqGeGTrsf2d rotation;
    rotation.SetRotation(base, degrees * TqGe::kDegToRad);
    transform.PreMultiply(rotation);
    TqGeGTrsf2d move;
    move.SetTranslation(base, target);
    transform.PreMultiply(move);

    m_origin = base;
    m_locate = target;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_sizeScale = sizeScale;
    m_angle = degrees;
    m_transform = transform;
    return 1;
}

int TransformFeature::SetTransform(const TqGePnt2d& from, const TqGePnt2d& to) {
    return SetTransform(from, 1.0, 1.0, 1.0, 0.0, to);
}

int TransformFeature::SetMirror(const TqGePnt2d& first, const TqGePnt2d& second) {
    if (!first.IsFinite() || !second.IsFinite() || first.IsEqual(second, kPointTol)) {
        return 0;
    }
    const TqGeDir2d axis(second - first);
    m_transform.SetMirror(first, axis);
    // Reflection in a line at angle a equals scaling by (1, -1) and turning
    // by 2a, which is how the record describes it.
    m_origin = first;
    m_locate = first;
    m_scaleX = 1.0;
    m_scaleY = -1.0;
    m_sizeScale = 1.0;
    // For a line at 30 degrees this gives 60: a point at angle 0 is unchanged by the (1, -1) scale
    // and then turns to 60, its mirror image.
    m_angle = TqGe::CorrectAngle(2.0 * axis.AngleFromXAxis() * TqGe::kRadToDeg);
    return 1;
}

bool TransformFeature::Transform(Feature2dBase& feature) const {
    if (m_userDefineHatch || feature.GetFeatureType() != kFeatureHatch) {
        return feature.Transform(m_transform, std::fabs(m_sizeScale));
    }
    auto& hatch = static_cast<Hatch2dFeature&>(feature);
    // A copy by value, because the hatch's own format is what Transform may alter; it stays empty
    // for a hatch without one.
    std::optional<UserDefinedHatchFormat> kept;
    if (hatch.GetUserDefinedHatchFormat() != nullptr) {
        kept = *hatch.GetUserDefinedHatchFormat();
    }
    if (!hatch.Transform(m_transform, std::fabs(m_sizeScale))) {
        return false;
    }
    if (kept.has_value()) {
        *hatch.GetUserDefinedHatchFormat() = *kept;
    }
    return true;
}

bool TransformFeature::TransformPointMarkerFeature(PointMarker2dFeature& marker) const {
    return Transform(marker);
}

std::unique_ptr<Feature2dBase> TransformFeature::Transformed(const Feature2dBase& feature) const {
    // The pool is given the map as well, so the copy can be of a class that accepts it. If the map
    // still fails, the copy is discarded and the source is untouched.
    std::unique_ptr<Feature2dBase> copy = FeaturePool::CreateWorkingCopy(feature, m_transform);
    if (!copy || !Transform(*copy)) {
        return nullptr;
    }
    return copy;
}

std::unique_ptr<Feature2dBase> TransformFeature::Transformed(const Feature2dBase& feature,
                                                             const TqGePnt2d& base, double scaleX,
                                                             double scaleY, double sizeScale,
                                                             double degrees,
                                                             const TqGePnt2d& target) {
    // A fresh object has m_userDefineHatch set, so hatch patterns follow the map in this form.
    TransformFeature transform;
    if (transform.SetTransform(base, scaleX, scaleY, sizeScale, degrees, target) == 0) {
        return nullptr;
    }
    return transform.Transformed(feature);
}
