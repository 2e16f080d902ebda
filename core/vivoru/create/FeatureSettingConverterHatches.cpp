/*
 * Moves hatch values between a hatch feature and a HatchSetting. Reading gathers them in a local
 * setting and hands it over whole. Writing tries the given values on a copy of the hatch, checks
 * the result, brings the base numbers in line with the region's and then assigns the copy back, so
 * a refusal leaves the hatch as it was.
 */
#include "core/vivoru/create/FeatureSettingConverter.h"

#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/SettingValues.h"

int FeatureSettingConverter::GetHatchSettingFromFeature(const Feature2dBase* feature,
                                                        HatchSetting& setting) {
    if (feature == nullptr || feature->GetFeatureType() != kFeatureHatch) {
        return 0;
    }
    const auto& hatch = static_cast<const Hatch2dFeature&>(*feature);
    HatchSetting values;
    values.SetHatchType(hatch.GetHatchType());
    values.SetSolidColorNo(hatch.GetSolidColorNo());
    values.SetSolidColorInvertMode(hatch.GetSolidColorInvertMode());
    values.SetPatternType(hatch.GetPatternType());
    values.SetPatternColorNo(hatch.GetPatternColorNo());
    values.SetTransparency(hatch.GetTransparency());
    values.SetPatternID(hatch.GetPatternID());
    values.SetRegionDisplayMode(hatch.GetRegionDisplayMode());
    values.SetRegionColorNo(hatch.GetRegionColorNo());
    values.SetRegionLineTypeNo(hatch.GetRegionLineTypeNo());
    values.SetRegionLineWidthNo(hatch.GetRegionLineWidthNo());
    setting = values;
    return 1;
}

int FeatureSettingConverter::SetHatchSettingToFeature(Feature2dBase* feature,
                                                      const HatchSetting& setting) {
    using SettingValues::IsUnset;
    if (feature == nullptr || feature->GetFeatureType() != kFeatureHatch) {
        return 0;
    }
    auto& target = static_cast<Hatch2dFeature&>(*feature);
    Hatch2dFeature hatch(target);
    bool accepted = true;
    // The setter stands before accepted in the expression, so it runs even after an earlier
    // refusal, and a later success cannot turn false back to true. An unset value leaves the
    // copy's own in place.
    const auto apply = [&accepted](auto value, auto setter) {
        if (!IsUnset(value)) {
            accepted = setter(value) != 0 && accepted;
        }
    };
    // An existing format survives: re-applying a setting keeps scale and angle.
    if (!IsUnset(setting.GetHatchType()) && setting.GetHatchType() != hatch.GetHatchType()) {
        accepted = hatch.SetHatchType(setting.GetHatchType()) != 0;
    }
    apply(setting.GetSolidColorNo(), [&](std::int16_t v) { return hatch.SetSolidColorNo(v); });
    apply(static_cast<std::uint8_t>(setting.GetSolidColorInvertMode()),
          [&](std::uint8_t v) { return hatch.SetSolidColorInvertMode(v); });
    apply(setting.GetPatternType(), [&](std::int32_t v) { return hatch.SetPatternType(v); });
    apply(setting.GetPatternColorNo(), [&](std::int16_t v) { return hatch.SetPatternColorNo(v); });
    apply(setting.GetTransparency(), [&](float v) { return hatch.SetTransparency(v); });
    // The ID has its own test in place of IsUnset: zero or less means none was given, so the
    // copy's ID stays.
    if (setting.GetPatternID() > 0) {
        accepted = hatch.SetPatternID(setting.GetPatternID()) != 0 && accepted;
    }
    apply(static_cast<std::uint8_t>(setting.GetRegionDisplayMode()),
          [&](std::uint8_t v) { return hatch.SetRegionDisplayMode(v); });
    apply(setting.GetRegionColorNo(), [&](std::int16_t v) { return hatch.SetRegionColorNo(v); });
    apply(setting.GetRegionLineTypeNo(),
          [&](std::int16_t v) { return hatch.SetRegionLineTypeNo(v); });
    apply(setting.GetRegionLineWidthNo(),
          [&](std::int16_t v) { return hatch.SetRegionLineWidthNo(v); });
    // Tested after the values are in, so a user hatch may take its positive ID from the setting or
    // from what the copy still holds; with neither, it is refused.
    if (!accepted ||
        (hatch.GetHatchType() == Hatch2dFeature::kHatchTypeUser && hatch.GetPatternID() <= 0)) {
        return 0;
    }
    // The base numbers are read from the copy, not from the setting, so they also match when the
    // setting left a region number unset.
    hatch.SetColorNo(hatch.GetRegionColorNo());
    hatch.SetLineTypeNo(hatch.GetRegionLineTypeNo());
    hatch.SetLineWidthNo(hatch.GetRegionLineWidthNo());
    hatch.SetRegionsDisplay(hatch.GetRegionDisplayMode());
    target = hatch;
    return 1;
}
