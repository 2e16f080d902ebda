#include "core/vivoru/settings/HatchSettingStyles.h"

HatchSettingStyles::~HatchSettingStyles() = default;

std::unique_ptr<FeatureSettingStylesBase> HatchSettingStyles::CopyObject() const {
    return std::make_unique<HatchSettingStyles>(*this);
}

std::unique_ptr<FeatureSettingBase> HatchSettingStyles::CreateSetting() const {
    return std::make_unique<HatchSetting>();
}

// The base stores only settings of the class this set names.
const HatchSetting* HatchSettingStyles::GetHatchSettingStyle(const QString& name) const {
    return static_cast<const HatchSetting*>(GetSettingStyle(name));
}

const HatchSetting& HatchSettingStyles::GetHatchSettingStyleAt(int index) const {
    return static_cast<const HatchSetting&>(GetSettingStyleAt(index));
}
