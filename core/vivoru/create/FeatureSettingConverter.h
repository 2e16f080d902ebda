#pragma once

#include "core/vivoru/ViVoruExport.h"

class DimensionSetting;
class Feature2dBase;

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

    // Dimensions (50-55) and tolerance frames (59). The colour, line type and
    // line width numbers are the feature's own; the Get leaves the setting's
    // equal-XY-scale flag as it was (it belongs to the caller's view). The
    // Set lays the feature out anew.
    static int GetDimensionSettingFromFeature(const Feature2dBase* feature,
                                              DimensionSetting* setting);
    static int SetDimensionSettingToFeature(Feature2dBase* feature,
                                            const DimensionSetting* setting);
    // The same for tolerance frames (59) only.
    static int GetToleranceSettingFromFeature(const Feature2dBase* feature,
                                              DimensionSetting* setting);
    static int SetToleranceSettingToFeature(Feature2dBase* feature,
                                            const DimensionSetting* setting);

    // ---- hatches (FeatureSettingConverterHatches.cpp)
};
