#include "core/vivoru/settings/ImageSetting.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

namespace {

bool IsFraction(float value) {
    return IsUnset(value) || (value >= 0.0f && value <= 1.0f);
}

}  // namespace

ImageSetting::~ImageSetting() = default;

std::unique_ptr<FeatureSettingBase> ImageSetting::CopyObject() const {
    return std::make_unique<ImageSetting>(*this);
}

int ImageSetting::SetContrast(float contrast) {
    return SetIfValid(m_contrast, contrast, IsFraction(contrast));
}

int ImageSetting::SetBrightness(float brightness) {
    return SetIfValid(m_brightness, brightness, IsFraction(brightness));
}

void ImageSetting::SetUndefined() {
    SetUnset(m_contrast);
    SetUnset(m_brightness);
}

bool ImageSetting::operator==(const ImageSetting& other) const {
    return IsEqualValue(m_contrast, other.m_contrast) &&
           IsEqualValue(m_brightness, other.m_brightness);
}

ImageSetting& ImageSetting::operator&=(const ImageSetting& other) {
    SettingAndSetting(&other);
    return *this;
}

ImageSetting& ImageSetting::operator|=(const ImageSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

void ImageSetting::CopyValues(const FeatureSettingBase& source) {
    const auto& image = static_cast<const ImageSetting&>(source);
    m_contrast = image.m_contrast;
    m_brightness = image.m_brightness;
}

bool ImageSetting::IsValueEqual(const FeatureSettingBase& other) const {
    return *this == static_cast<const ImageSetting&>(other);
}

void ImageSetting::AndValues(const FeatureSettingBase& other) {
    const auto& image = static_cast<const ImageSetting&>(other);
    AndSettingValue(m_contrast, image.m_contrast);
    AndSettingValue(m_brightness, image.m_brightness);
}

void ImageSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    const auto& image = static_cast<const ImageSetting&>(source);
    TakeDefinedSettingValue(m_contrast, image.m_contrast);
    TakeDefinedSettingValue(m_brightness, image.m_brightness);
}

void ImageSetting::ScaleSizeValues(double /*factor*/) {}

void ImageSetting::WriteValues(DocumentWriter& writer) const {
    writer.WriteFloat(m_contrast);
    writer.WriteFloat(m_brightness);
}

void ImageSetting::ReadValues(DocumentReader& reader) {
    const float contrast = reader.ReadFloat(kUnsetSettingFloat);
    const float brightness = reader.ReadFloat(kUnsetSettingFloat);
    reader.Require(IsFraction(contrast) && IsFraction(brightness));
    m_contrast = contrast;
    m_brightness = brightness;
}
