/*
 * Supplies the balloon-specific parts of a style set: copying the set, creating a setting for it,
 * and returning stored settings as BalloonSetting.
 */
#include "core/vivoru/settings/BalloonSettingStyles.h"

BalloonSettingStyles::~BalloonSettingStyles() = default;

std::unique_ptr<FeatureSettingStylesBase> BalloonSettingStyles::CopyObject() const {
    return std::make_unique<BalloonSettingStyles>(*this);
}

// The new setting starts with BalloonSetting's defaults, such as size 8.0, not with unset values.
std::unique_ptr<FeatureSettingBase> BalloonSettingStyles::CreateSetting() const {
    return std::make_unique<BalloonSetting>();
}

// The base stores only settings of the class this set names.
const BalloonSetting* BalloonSettingStyles::GetBalloonSettingStyle(const QString& name) const {
    return static_cast<const BalloonSetting*>(GetSettingStyle(name));
}

const BalloonSetting& BalloonSettingStyles::GetBalloonSettingStyleAt(int index) const {
    return static_cast<const BalloonSetting&>(GetSettingStyleAt(index));
}
