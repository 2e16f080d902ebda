#include "core/vivoru/settings/TextSettingStyles.h"

TextSettingStyles::~TextSettingStyles() = default;

std::unique_ptr<FeatureSettingStylesBase> TextSettingStyles::CopyObject() const {
    return std::make_unique<TextSettingStyles>(*this);
}

std::unique_ptr<FeatureSettingBase> TextSettingStyles::CreateSetting() const {
    return std::make_unique<TextSetting>();
}

// The base stores only settings of the class this set names.
const TextSetting* TextSettingStyles::GetTextSettingStyle(const QString& name) const {
    return static_cast<const TextSetting*>(GetSettingStyle(name));
}

const TextSetting& TextSettingStyles::GetTextSettingStyleAt(int index) const {
    return static_cast<const TextSetting&>(GetSettingStyleAt(index));
}
