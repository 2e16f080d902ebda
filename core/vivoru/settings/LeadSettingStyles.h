#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/LeadSetting.h"

#include <QString>

#include <memory>

// The named lead styles.
class VIVORU_API LeadSettingStyles : public FeatureSettingStylesBase {
public:
    LeadSettingStyles() : FeatureSettingStylesBase(kSettingKindLead, typeid(LeadSetting)) {}
    LeadSettingStyles(const LeadSettingStyles&) = default;
    LeadSettingStyles& operator=(const LeadSettingStyles&) = default;
    ~LeadSettingStyles() override;

    std::unique_ptr<FeatureSettingStylesBase> CopyObject() const override;

    // The style named name, null when there is none.
    const LeadSetting* GetLeadSettingStyle(const QString& name) const;
    // std::out_of_range unless 0 <= index < count.
    const LeadSetting& GetLeadSettingStyleAt(int index) const;

protected:
    std::unique_ptr<FeatureSettingBase> CreateSetting() const override;
};
