/*
 * Carries settings between features and setting objects for base numbers, texts, leads, balloons,
 * point markers, images and OLE objects. Each getter checks the feature first and writes its out
 * argument last, so a 0 leaves that argument as the caller had it. Setters that take values one by
 * one skip the unset ones, and a refusal there undoes the earlier ones, either by dropping a
 * changed copy or by writing saved values back. Text, lead and balloon settings go to the feature
 * whole, and its own setter decides.
 */
#include "core/vivoru/create/FeatureSettingConverter.h"

#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/SettingValues.h"

int FeatureSettingConverter::GetFeatureBaseSettingFromFeature(const Feature2dBase* feature,
                                                              GeneralFeatureSetting& out) {
    if (feature == nullptr) {
        return 0;
    }
    // The setting may refuse a number, so the values are gathered in a local and handed over once
    // all three are in.
    GeneralFeatureSetting setting;
    if (setting.SetColorNo(feature->GetColorNo()) == 0 ||
        setting.SetLineTypeNo(feature->GetLineTypeNo()) == 0 ||
        setting.SetLineWidthNo(feature->GetLineWidthNo()) == 0) {
        return 0;
    }
    out = setting;
    return 1;
}

int FeatureSettingConverter::SetFeatureBaseSettingToFeature(Feature2dBase* feature,
                                                            const GeneralFeatureSetting& setting) {
    if (feature == nullptr) {
        return 0;
    }
    // All three numbers or none. A text's, lead's or balloon's own setting
    // reads its numbers from the base, so nothing else has to follow.
    const std::int16_t colorNo = feature->GetColorNo();
    const std::int16_t lineTypeNo = feature->GetLineTypeNo();
    const std::int16_t lineWidthNo = feature->GetLineWidthNo();
    // With colour 2 taken and the line type refused, the width setter does not run, but the old
    // colour must go back. Restoring all three saves working out how far the chain got.
    if ((setting.IsColorNoDefined() && feature->SetColorNo(setting.GetColorNo()) == 0) ||
        (setting.IsLineTypeNoDefined() && feature->SetLineTypeNo(setting.GetLineTypeNo()) == 0) ||
        (setting.IsLineWidthNoDefined() &&
         feature->SetLineWidthNo(setting.GetLineWidthNo()) == 0)) {
        feature->SetColorNo(colorNo);
        feature->SetLineTypeNo(lineTypeNo);
        feature->SetLineWidthNo(lineWidthNo);
        return 0;
    }
    return 1;
}

int FeatureSettingConverter::GetTextSettingFromFeature(const Feature2dBase* feature,
                                                       TextSetting& out) {
    if (feature == nullptr || feature->GetFeatureType() != kFeatureText) {
        return 0;
    }
    // The kind test above is what allows the static_cast; leads and balloons below follow the same
    // pattern.
    out = static_cast<const Text2dFeature*>(feature)->GetTextSetting();
    return 1;
}

int FeatureSettingConverter::SetTextSettingToFeature(Feature2dBase* feature,
                                                     const TextSetting& setting) {
    if (feature == nullptr || feature->GetFeatureType() != kFeatureText) {
        return 0;
    }
    auto* text = static_cast<Text2dFeature*>(feature);
    if (text->SetTextSetting(setting) == 0) {
        return 0;
    }
    // The order matters: SetAutoLayoutRect runs once the new setting is in the text, and only when
    // the layout mode then reads 1, so a setting that was refused does not reach it.
    if (text->GetAutoLayout() == 1) {
        text->SetAutoLayoutRect();
    }
    return 1;
}

int FeatureSettingConverter::GetLeadSettingFromFeature(const Feature2dBase* feature,
                                                       LeadSetting& out) {
    if (feature == nullptr || feature->GetFeatureType() != kFeatureLead) {
        return 0;
    }
    out = static_cast<const Lead2dFeature*>(feature)->GetLeadSetting();
    return 1;
}

int FeatureSettingConverter::SetLeadSettingToFeature(Feature2dBase* feature,
                                                     const LeadSetting& setting) {
    if (feature == nullptr || feature->GetFeatureType() != kFeatureLead) {
        return 0;
    }
    // The result is the lead's own answer, not a fixed 1 as in the text setter.
    return static_cast<Lead2dFeature*>(feature)->SetLeadSetting(setting);
}

int FeatureSettingConverter::GetBalloonSettingFromFeature(const Feature2dBase* feature,
                                                          BalloonSetting& out) {
    if (feature == nullptr || feature->GetFeatureType() != kFeatureBalloon) {
        return 0;
    }
    out = static_cast<const Balloon2dFeature*>(feature)->GetBalloonSetting();
    return 1;
}

int FeatureSettingConverter::SetBalloonSettingToFeature(Feature2dBase* feature,
                                                        const BalloonSetting& setting) {
    if (feature == nullptr || feature->GetFeatureType() != kFeatureBalloon) {
        return 0;
    }
    // Nothing is undone here after a refusal; what the balloon then holds is up to its own setter.
    return static_cast<Balloon2dFeature*>(feature)->SetBalloonSetting(setting);
}

int FeatureSettingConverter::GetPointMarkerSettingFromFeature(const Feature2dBase* feature,
                                                              PointMarkerSetting& out) {
    // dynamic_cast gives null both for a null feature and for another class, so one test covers
    // both.
    const auto* marker = dynamic_cast<const PointMarker2dFeature*>(feature);
    if (marker == nullptr) {
        return 0;
    }
    PointMarkerSetting setting;
    if (setting.SetType(marker->GetMarkerType()) == 0 ||
        setting.SetColorNo(marker->GetColorNo()) == 0 || setting.SetSize(marker->GetSize()) == 0 ||
        setting.SetRotateAngle(marker->GetAngle()) == 0) {
        return 0;
    }
    out = setting;
    return 1;
}

int FeatureSettingConverter::SetPointMarkerSettingToFeature(Feature2dBase* feature,
                                                            const PointMarkerSetting& setting) {
    auto* marker = dynamic_cast<PointMarker2dFeature*>(feature);
    if (marker == nullptr) {
        return 0;
    }
    // Unset values keep the marker's own (an unset size would be a finite
    // number to the marker); a refused value leaves the marker as it was.
    PointMarker2dFeature changed(*marker);
    // With the type taken and the size refused, the new type is on the copy alone, and returning
    // here drops it.
    if ((!SettingValues::IsUnset(setting.GetType()) &&
         changed.SetMarkerType(setting.GetType()) == 0) ||
        (!SettingValues::IsUnset(setting.GetColorNo()) &&
         changed.SetColorNo(setting.GetColorNo()) == 0) ||
        (!SettingValues::IsUnset(setting.GetSize()) && changed.SetSize(setting.GetSize()) == 0) ||
        (!SettingValues::IsUnset(setting.GetRotateAngle()) &&
         changed.SetAngle(setting.GetRotateAngle()) == 0)) {
        return 0;
    }
    *marker = changed;
    return 1;
}

int FeatureSettingConverter::GetImageSettingFromFeature(const Feature2dBase* feature,
                                                        ImageSetting& out) {
    const auto* image = dynamic_cast<const Image2dFeature*>(feature);
    if (image == nullptr) {
        return 0;
    }
    ImageSetting setting;
    if (setting.SetContrast(image->GetContrast()) == 0 ||
        setting.SetBrightness(image->GetBrightness()) == 0) {
        return 0;
    }
    out = setting;
    return 1;
}

int FeatureSettingConverter::SetImageSettingToFeature(Feature2dBase* feature,
                                                      const ImageSetting& setting) {
    auto* image = dynamic_cast<Image2dFeature*>(feature);
    if (image == nullptr) {
        return 0;
    }
    // Kept for the undo below: the image is changed in place, not through a copy as the marker is.
    const float contrast = image->GetContrast();
    const float brightness = image->GetBrightness();
    // If the contrast is taken and the brightness refused, the new contrast is already in the
    // image, so both old values are written back.
    if ((!SettingValues::IsUnset(setting.GetContrast()) &&
         image->SetContrast(setting.GetContrast()) == 0) ||
        (!SettingValues::IsUnset(setting.GetBrightness()) &&
         image->SetBrightness(setting.GetBrightness()) == 0)) {
        image->SetContrast(contrast);
        image->SetBrightness(brightness);
        return 0;
    }
    return 1;
}

int FeatureSettingConverter::GetOleObjectSettingFromFeature(const Feature2dBase* feature,
                                                            OleObjectSetting& out) {
    const auto* object = dynamic_cast<const OleObject2dFeature*>(feature);
    if (object == nullptr) {
        return 0;
    }
    OleObjectSetting setting;
    // The scales are percentages of the natural size: a width of 50 on a natural width of 200 is
    // given as 25. They are worked out here from the object's sizes, not read from it.
    if (setting.SetWidth(object->GetWidth()) == 0 || setting.SetHeight(object->GetHeight()) == 0 ||
        setting.SetNaturalWidth(object->GetNaturalWidth()) == 0 ||
        setting.SetNaturalHeight(object->GetNaturalHeight()) == 0 ||
        setting.SetScaleX(
            static_cast<float>(object->GetWidth() / object->GetNaturalWidth() * 100.0)) == 0 ||
        setting.SetScaleY(
            static_cast<float>(object->GetHeight() / object->GetNaturalHeight() * 100.0)) == 0 ||
        setting.SetBackgroundMode(object->GetBackgroundMode()) == 0 ||
        setting.SetBackColorNo(object->GetBackColorNo()) == 0) {
        return 0;
    }
    out = setting;
    return 1;
}

namespace {

// The size a setting asks for: its own when set, else its scale of the
// natural size; unset when neither is.
double OleObjectSizeOf(double size, float percent, double natural) {
    // A size beats a scale: with a natural size of 200, a size of 80 together with 50 percent
    // gives 80, while 50 percent alone gives 200 * 50 / 100 = 100.
    if (!SettingValues::IsUnset(size)) {
        return size;
    }
    if (!SettingValues::IsUnset(percent)) {
        return natural * percent / 100.0;
    }
    // The caller tests for this value and then skips the setter, so the object keeps its size.
    return kUnsetSettingDouble;
}

}  // namespace

int FeatureSettingConverter::SetOleObjectSettingToFeature(Feature2dBase* feature,
                                                          const OleObjectSetting& setting) {
    auto* object = dynamic_cast<OleObject2dFeature*>(feature);
    if (object == nullptr) {
        return 0;
    }
    OleObject2dFeature changed(*object);
    // Width and height are settled apart, so one may come from a size and the other from a scale.
    // The natural sizes are the object's; those in the setting are not used.
    const double width =
        OleObjectSizeOf(setting.GetWidth(), setting.GetScaleX(), object->GetNaturalWidth());
    const double height =
        OleObjectSizeOf(setting.GetHeight(), setting.GetScaleY(), object->GetNaturalHeight());
    // A background mode of 2 and a back colour of 0x7FFF skip their setters and leave the copy's
    // values. A refusal returns before the assignment below, so the object is not touched.
    if ((!SettingValues::IsUnset(width) && changed.SetWidth(width) == 0) ||
        (!SettingValues::IsUnset(height) && changed.SetHeight(height) == 0) ||
        (setting.GetBackgroundMode() != 2 &&
         changed.SetBackgroundMode(setting.GetBackgroundMode()) == 0) ||
        (setting.GetBackColorNo() != 0x7FFF &&
         changed.SetBackColorNo(setting.GetBackColorNo()) == 0)) {
        return 0;
    }
    *object = changed;
    return 1;
}
