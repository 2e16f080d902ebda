/*
 * Fits the shared style list to general settings by supplying the clone, the empty setting that
 * reading fills and look-ups that return the concrete type.
 */
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"

GeneralFeatureSettingStyles::~GeneralFeatureSettingStyles() = default;

std::unique_ptr<FeatureSettingStylesBase> GeneralFeatureSettingStyles::CopyObject() const {
    // The copy constructor reaches the base's, which clones each setting.
    return std::make_unique<GeneralFeatureSettingStyles>(*this);
}

std::unique_ptr<FeatureSettingBase> GeneralFeatureSettingStyles::CreateSetting() const {
    return std::make_unique<GeneralFeatureSetting>();
}

// The base stores only settings of the class this set names.
const GeneralFeatureSetting* GeneralFeatureSettingStyles::GetGeneralSettingStyle(
    const QString& name) const {
    // A null result for an unknown name passes through the cast as null.
    return static_cast<const GeneralFeatureSetting*>(GetSettingStyle(name));
}

const GeneralFeatureSetting& GeneralFeatureSettingStyles::GetGeneralSettingStyleAt(
    int index) const {
    return static_cast<const GeneralFeatureSetting&>(GetSettingStyleAt(index));
}
