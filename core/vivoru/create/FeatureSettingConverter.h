#pragma once

#include "core/vivoru/ViVoruExport.h"

class BalloonSetting;
class DimensionSetting;
class Feature2dBase;
class GeneralFeatureSetting;
class HatchSetting;
class ImageSetting;
class LeadSetting;
class OleObjectSetting;
class PointMarkerSetting;
class TextSetting;

// Reads a kind's setting (text, lead, balloon, dimension, hatch, general)
// from a feature and writes one onto it. A Get answers 1 with the feature's
// setting of that kind, 0 (out untouched) for a null feature or another
// kind. A Set writes only the setting's defined values (unset keeps) and
// answers 1, also when nothing changed; 0, with the feature unchanged, for a
// null feature, another kind or a value the feature refuses.
//
// The definitions are split by family: FeatureSettingConverterTexts.cpp (also
// point markers and images),
// FeatureSettingConverterDimensions.cpp and FeatureSettingConverterHatches.cpp.
class VIVORU_API FeatureSettingConverter {
public:
    FeatureSettingConverter() = delete;

    // ---- general, texts, leads and balloons (FeatureSettingConverterTexts.cpp)

    // The colour, line type and line width numbers of a feature of any kind.
    static int GetFeatureBaseSettingFromFeature(const Feature2dBase* feature,
                                                GeneralFeatureSetting& out);
    static int SetFeatureBaseSettingToFeature(Feature2dBase* feature,
                                              const GeneralFeatureSetting& setting);
    // Texts (kind 10). After a Set, a text whose layout follows its string
    // is measured again with the new font.
    static int GetTextSettingFromFeature(const Feature2dBase* feature, TextSetting& out);
    static int SetTextSettingToFeature(Feature2dBase* feature, const TextSetting& setting);
    // Leads (kind 30) and balloons (kind 31); a Set lays them out again.
    static int GetLeadSettingFromFeature(const Feature2dBase* feature, LeadSetting& out);
    static int SetLeadSettingToFeature(Feature2dBase* feature, const LeadSetting& setting);
    static int GetBalloonSettingFromFeature(const Feature2dBase* feature, BalloonSetting& out);
    static int SetBalloonSettingToFeature(Feature2dBase* feature, const BalloonSetting& setting);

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

    // Every value of a hatch (all defined).
    static int GetHatchSettingFromFeature(const Feature2dBase* feature, HatchSetting& setting);
    // Also sets the regions' display flags to the region display mode and
    // the base colour, line type and width numbers to the region ones, so
    // filters and exporters see the boundary's look. A user pattern hatch
    // keeps the format it has (scale and angle); leaving type 2 drops it.
    // 0, feature unchanged, when the result would be a user pattern hatch
    // without a pattern.
    static int SetHatchSettingToFeature(Feature2dBase* feature, const HatchSetting& setting);

    // ---- point markers and images (FeatureSettingConverterTexts.cpp)

    // Point markers (1): mark type, colour number, size and angle.
    static int GetPointMarkerSettingFromFeature(const Feature2dBase* feature,
                                                PointMarkerSetting& out);
    static int SetPointMarkerSettingToFeature(Feature2dBase* feature,
                                              const PointMarkerSetting& setting);
    // Images (80): contrast and brightness.
    static int GetImageSettingFromFeature(const Feature2dBase* feature, ImageSetting& out);
    static int SetImageSettingToFeature(Feature2dBase* feature, const ImageSetting& setting);
    // Embedded objects (90): width, height, their scales of the natural
    // size, background mode and colour. A set width or height wins over its
    // scale; an unset one with a set scale takes the scale of the natural
    // size.
    static int GetOleObjectSettingFromFeature(const Feature2dBase* feature, OleObjectSetting& out);
    static int SetOleObjectSettingToFeature(Feature2dBase* feature,
                                            const OleObjectSetting& setting);
};
