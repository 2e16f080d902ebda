/*
 * Copies drawing settings out of and into dimension and tolerance features. Two shared helpers,
 * GetSetting and SetSetting, do the work behind four entry points that first refuse null and, for
 * the tolerance pair, other kinds. Colour, line type and line width are held twice, in the feature
 * and in its setting, and the feature's numbers win in both directions. A refusal gives 0.
 */
#include "core/vivoru/create/FeatureSettingConverter.h"

#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"

namespace {

// The setting a dimension or a frame holds; null for other kinds.
const DimensionSetting* OwnSetting(const Feature2dBase& feature) {
    // The static_casts below do no check at run time, so this kind number is what makes them
    // valid.
    const int kind = feature.GetFeatureType();
    if (Dimension2dFeatureBase::IsDimensionKind(kind)) {
        return &static_cast<const Dimension2dFeatureBase&>(feature).GetDimensionSetting();
    }
    if (kind == kFeatureTolerance) {
        return &static_cast<const Tolerance2dFeature&>(feature).GetDimensionSetting();
    }
    return nullptr;
}

int GetSetting(const Feature2dBase& feature, DimensionSetting& out) {
    const DimensionSetting* own = OwnSetting(feature);
    if (own == nullptr) {
        return 0;
    }
    // Copy is given the whole of the feature's setting, so the caller's flag is read before it and
    // written back after it; otherwise the feature's flag could replace it.
    const bool forEqualXYScale = out.IsForEqualXYScaleSetting();
    out.Copy(own);
    out.SetForEqualXYScaleSettingFlg(forEqualXYScale);
    // Properties and commands change the feature's numbers directly, so the
    // copy in its setting may be behind them.
    out.SetColorNo(feature.GetColorNo());
    out.SetLineTypeNo(feature.GetLineTypeNo());
    out.SetLineWidthNo(feature.GetLineWidthNo());
    return 1;
}

// Takes the defined numbers; on a refusal the feature keeps all three.
bool SetNumbers(Feature2dBase& feature, const DimensionSetting& setting) {
    // Read before the first setter runs, since a refusal may come after a number has already
    // changed.
    const std::int16_t colorNo = feature.GetColorNo();
    const std::int16_t lineTypeNo = feature.GetLineTypeNo();
    const std::int16_t lineWidthNo = feature.GetLineWidthNo();
    // An unset number skips its setter, and the chain stops at the first refusal. With colour 3
    // taken, line type unset and a width refused, the colour has already changed, so the block
    // below writes the old one back.
    const bool taken = (setting.GetColorNo() == kUnsetSettingNumber ||
                        feature.SetColorNo(setting.GetColorNo()) != 0) &&
                       (setting.GetLineTypeNo() == kUnsetSettingNumber ||
                        feature.SetLineTypeNo(setting.GetLineTypeNo()) != 0) &&
                       (setting.GetLineWidthNo() == kUnsetSettingNumber ||
                        feature.SetLineWidthNo(setting.GetLineWidthNo()) != 0);
    if (!taken) {
        feature.SetColorNo(colorNo);
        feature.SetLineTypeNo(lineTypeNo);
        feature.SetLineWidthNo(lineWidthNo);
    }
    return taken;
}

int SetSetting(Feature2dBase& feature, const DimensionSetting& setting) {
    const DimensionSetting* own = OwnSetting(feature);
    // The numbers go in before the merge, because the merged setting reads them back from the
    // feature.
    if (own == nullptr || !SetNumbers(feature, setting)) {
        return 0;
    }
    DimensionSetting merged = *own;
    merged.SetOnlyDefValue(&setting);
    // The numbers in the feature's setting follow the feature's.
    merged.SetColorNo(feature.GetColorNo());
    merged.SetLineTypeNo(feature.GetLineTypeNo());
    merged.SetLineWidthNo(feature.GetLineWidthNo());
    if (feature.GetFeatureType() == kFeatureTolerance) {
        return static_cast<Tolerance2dFeature&>(feature).SetDimensionSetting(merged);
    }
    return static_cast<Dimension2dFeatureBase&>(feature).SetDimensionSetting(merged);
}

}  // namespace

int FeatureSettingConverter::GetDimensionSettingFromFeature(const Feature2dBase* feature,
                                                            DimensionSetting* setting) {
    if (feature == nullptr || setting == nullptr) {
        return 0;
    }
    return GetSetting(*feature, *setting);
}

int FeatureSettingConverter::SetDimensionSettingToFeature(Feature2dBase* feature,
                                                          const DimensionSetting* setting) {
    if (feature == nullptr || setting == nullptr) {
        return 0;
    }
    return SetSetting(*feature, *setting);
}

// Stricter than the dimension pair: a dimension gets 0 here, although GetSetting could serve it.
int FeatureSettingConverter::GetToleranceSettingFromFeature(const Feature2dBase* feature,
                                                            DimensionSetting* setting) {
    if (feature == nullptr || setting == nullptr ||
        feature->GetFeatureType() != kFeatureTolerance) {
        return 0;
    }
    return GetSetting(*feature, *setting);
}

int FeatureSettingConverter::SetToleranceSettingToFeature(Feature2dBase* feature,
                                                          const DimensionSetting* setting) {
    if (feature == nullptr || setting == nullptr ||
        feature->GetFeatureType() != kFeatureTolerance) {
        return 0;
    }
    return SetSetting(*feature, *setting);
}
