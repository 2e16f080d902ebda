/*
 * Narrows the generic style set to dimension settings: it supplies copies of the set and new
 * settings of the right class, and casts the base's lookup results back to that class.
 */
#include "core/vivoru/settings/DimensionSettingStyles.h"

DimensionSettingStyles::~DimensionSettingStyles() = default;

std::unique_ptr<FeatureSettingStylesBase> DimensionSettingStyles::CopyObject() const {
    return std::make_unique<DimensionSettingStyles>(*this);
}

std::unique_ptr<FeatureSettingBase> DimensionSettingStyles::CreateSetting() const {
    return std::make_unique<DimensionSetting>();
}

// The base stores only settings of the class this set names.
const DimensionSetting* DimensionSettingStyles::GetDimensionSettingStyle(
    const QString& name) const {
    // The cast keeps a null pointer null, so a failed lookup reaches the caller unchanged.
    return static_cast<const DimensionSetting*>(GetSettingStyle(name));
}

const DimensionSetting& DimensionSettingStyles::GetDimensionSettingStyleAt(int index) const {
    return static_cast<const DimensionSetting&>(GetSettingStyleAt(index));
}
