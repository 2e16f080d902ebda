#include "core/vivoru/create/FeatureSettingConverter.h"

#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"

int FeatureSettingConverter::GetFeatureBaseSettingFromFeature(const Feature2dBase* feature,
                                                              GeneralFeatureSetting& out) {
    if (feature == nullptr) {
        return 0;
    }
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
    return static_cast<Balloon2dFeature*>(feature)->SetBalloonSetting(setting);
}
