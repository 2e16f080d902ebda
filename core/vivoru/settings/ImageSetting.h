#pragma once

#include "core/vivoru/ViVoruExport.h"

class DocumentReader;
class DocumentWriter;

// The contrast and brightness of an image feature, each a fraction 0..1
// (the dialogs show percent); FLT_MAX (kUnsetSettingFloat) is unset, which
// writing the setting to an image treats as "keep the image's own". Images
// have no current setting and no styles, so this is a plain value with no
// setting kind rather than a FeatureSettingBase.
class VIVORU_API ImageSetting {
public:
    // Neutral values: the picture as loaded.
    static constexpr float kDefaultContrast = 0.5f;
    static constexpr float kDefaultBrightness = 0.5f;

    float GetContrast() const { return m_contrast; }
    // Refuse values outside 0..1 other than the unset marker.
    int SetContrast(float contrast);
    float GetBrightness() const { return m_brightness; }
    int SetBrightness(float brightness);

    void SetUndefined();
    void Copy(const ImageSetting& source) { *this = source; }
    bool IsEqual(const ImageSetting& other) const { return *this == other; }
    bool operator==(const ImageSetting& other) const = default;
    // Values that differ become unset.
    ImageSetting& operator&=(const ImageSetting& other);
    // Takes the defined values of source.
    ImageSetting& operator|=(const ImageSetting& source);

    void Write(DocumentWriter& writer) const;
    // Throws CQK2ArchiveException on a value a setter refuses.
    void Read(DocumentReader& reader);

private:
    float m_contrast = kDefaultContrast;
    float m_brightness = kDefaultBrightness;
};
