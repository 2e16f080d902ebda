/*
 * Brings a feature up to date after a transformation, choosing the work by feature kind.
 * UpdateTransformed answers whether the result may be stored, and KeepCopiedHatchPattern changes a
 * user hatch pattern in place.
 */
#include "commands/modify/TransformedFeatureFixUp.h"

#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"

#include <cmath>

namespace QK2Command::TransformedFeatureFixUp {

bool UpdateTransformed(Feature2dBase& feature) {
    const int kind = feature.GetFeatureType();
    if (kind == kFeatureLead) {
        return FeatureCreator::UpdateLeadFeature(static_cast<Lead2dFeature*>(&feature), nullptr) !=
               0;
    }
    if (kind == kFeatureHatch) {
        return static_cast<const Hatch2dFeature&>(feature).IsValidRegion() != 0;
    }
    // This range test counts on the dimension kinds lying next to each other in the enum, from
    // linear to parallel.
    if (kind >= kFeatureLinearDimension && kind <= kFeatureParallelDimension) {
        return FeatureCreator::UpdateDimensionFeature(&feature, nullptr, 0, 1.0, 1.0);
    }
    return true;
}

void KeepCopiedHatchPattern(Feature2dBase& feature, double degrees, double scaleX) {
    if (feature.GetFeatureType() != kFeatureHatch) {
        return;
    }
    auto& hatch = static_cast<Hatch2dFeature&>(feature);
    UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
    if (hatch.GetHatchType() != Hatch2dFeature::kHatchTypeUser || format == nullptr) {
        return;
    }
    // The transformation scaled the pattern by the length of the mapped x
    // axis, so a mirroring factor comes off by its size.
    format->SetPatternAngle(format->GetPatternAngle() - degrees);
    // With scaleX -2, a pattern scale of 3 that became 6 is divided by 2 and is 3 again. scaleX
    // must not be zero.
    format->SetPatternScale(format->GetPatternScale() / std::fabs(scaleX));
}

}  // namespace QK2Command::TransformedFeatureFixUp
