#include "core/vivoru/settings/ImageSetting.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

namespace {

bool IsFraction(float value) {
    return IsUnset(value) || (value >= 0.0f && value <= 1.0f);
}

}  // namespace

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

ImageSetting& ImageSetting::operator&=(const ImageSetting& other) {
    AndSettingValue(m_contrast, other.m_contrast);
    AndSettingValue(m_brightness, other.m_brightness);
    return *this;
}

ImageSetting& ImageSetting::operator|=(const ImageSetting& source) {
    TakeDefinedSettingValue(m_contrast, source.m_contrast);
    TakeDefinedSettingValue(m_brightness, source.m_brightness);
    return *this;
}

void ImageSetting::Write(DocumentWriter& writer) const {
    writer.WriteFloat(m_contrast);
    writer.WriteFloat(m_brightness);
}

void ImageSetting::Read(DocumentReader& reader) {
    const float contrast = reader.ReadFloat();
    const float brightness = reader.ReadFloat();
    reader.Require(IsFraction(contrast) && IsFraction(brightness));
    m_contrast = contrast;
    m_brightness = brightness;
}
