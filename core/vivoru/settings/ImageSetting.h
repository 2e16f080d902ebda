#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"

#include <memory>

// The contrast and brightness of an image feature (setting kind 80), each a
// fraction 0..1 (the dialogs show percent); FLT_MAX (kUnsetSettingFloat) is
// unset, which writing the setting to an image treats as "keep the image's
// own". Images have no current setting and no styles; the class derives from
// FeatureSettingBase so that the property bar can hold, merge and compare an
// image's setting like any other feature's.
class VIVORU_API ImageSetting : public FeatureSettingBase {
public:
    // Neutral values: the picture as loaded.
    static constexpr float kDefaultContrast = 0.5f;
    static constexpr float kDefaultBrightness = 0.5f;

    ImageSetting() : FeatureSettingBase(kSettingKindImage) {}
    ImageSetting(const ImageSetting&) = default;
    ImageSetting& operator=(const ImageSetting&) = default;
    ~ImageSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    float GetContrast() const { return m_contrast; }
    // Refuse values outside 0..1 other than the unset marker.
    int SetContrast(float contrast);
    float GetBrightness() const { return m_brightness; }
    int SetBrightness(float brightness);

    void SetUndefined();
    bool operator==(const ImageSetting& other) const;
    // Values that differ become unset.
    ImageSetting& operator&=(const ImageSetting& other);
    // Takes the defined values of source.
    ImageSetting& operator|=(const ImageSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // No sizes.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    // Throws CQK2ArchiveException on a value a setter refuses.
    void ReadValues(DocumentReader& reader) override;

private:
    float m_contrast = kDefaultContrast;
    float m_brightness = kDefaultBrightness;
};
