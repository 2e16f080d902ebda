/*
 * Fits the generic style set to lead settings: it copies the set, creates new settings of the
 * right class and casts the base's lookups back to LeadSetting.
 */
#include "core/vivoru/settings/LeadSettingStyles.h"

LeadSettingStyles::~LeadSettingStyles() = default;

std::unique_ptr<FeatureSettingStylesBase> LeadSettingStyles::CopyObject() const {
    return std::make_unique<LeadSettingStyles>(*this);
}

// Must create the class the constructor names, as the getters cast to it unchecked.
std::unique_ptr<FeatureSettingBase> LeadSettingStyles::CreateSetting() const {
    return std::make_unique<LeadSetting>();
}

// The base stores only settings of the class this set names.
const LeadSetting* LeadSettingStyles::GetLeadSettingStyle(const QString& name) const {
    return static_cast<const LeadSetting*>(GetSettingStyle(name));
}

const LeadSetting& LeadSettingStyles::GetLeadSettingStyleAt(int index) const {
    return static_cast<const LeadSetting&>(GetSettingStyleAt(index));
}
