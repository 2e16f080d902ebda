#pragma once

#include "core/vivoru/ViVoruExport.h"

class Feature2dBase;
class HatchSetting;

// Reads a kind's setting (text, lead, balloon, dimension, hatch, general)
// from a feature and writes one onto it. A Get answers 1 with the feature's
// setting of that kind, 0 (out untouched) for a null feature or another
// kind. A Set writes only the setting's defined values (unset keeps) and
// answers 1, also when nothing changed; 0, with the feature unchanged, for a
// null feature, another kind or a value the feature refuses.
//
// The definitions are split by family: FeatureSettingConverterTexts.cpp,
// FeatureSettingConverterDimensions.cpp and FeatureSettingConverterHatches.cpp.
class VIVORU_API FeatureSettingConverter {
public:
    FeatureSettingConverter() = delete;

    // ---- general, texts, leads and balloons (FeatureSettingConverterTexts.cpp)

    // ---- dimensions and tolerances (FeatureSettingConverterDimensions.cpp)

    // ---- hatches (FeatureSettingConverterHatches.cpp)

    // Every value of a hatch (all defined).
    static int GetHatchSettingFromFeature(const Feature2dBase* feature, HatchSetting& setting);
    // Also sets the regions' display flags to the region display mode and
    // the base colour, line type and width numbers to the region ones, so
    // filters and exporters see the boundary's look. A user pattern hatch
    // keeps the format it has (scale and angle); leaving type 2 drops it.
    // 0, feature unchanged, when the result would be a user pattern hatch
    // without a pattern.
    static int SetHatchSettingToFeature(Feature2dBase* feature, const HatchSetting& setting);
};
