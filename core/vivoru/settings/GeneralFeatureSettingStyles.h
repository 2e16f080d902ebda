#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"

#include <QString>

#include <memory>

// The named general (colour, line type, line width) styles.
class VIVORU_API GeneralFeatureSettingStyles : public FeatureSettingStylesBase {
public:
    GeneralFeatureSettingStyles()
        : FeatureSettingStylesBase(kSettingKindGeneral, typeid(GeneralFeatureSetting)) {}
    GeneralFeatureSettingStyles(const GeneralFeatureSettingStyles&) = default;
    GeneralFeatureSettingStyles& operator=(const GeneralFeatureSettingStyles&) = default;
    ~GeneralFeatureSettingStyles() override;

    std::unique_ptr<FeatureSettingStylesBase> CopyObject() const override;

    // The style named name, null when there is none.
    const GeneralFeatureSetting* GetGeneralSettingStyle(const QString& name) const;
    // std::out_of_range unless 0 <= index < count.
    const GeneralFeatureSetting& GetGeneralSettingStyleAt(int index) const;

protected:
    std::unique_ptr<FeatureSettingBase> CreateSetting() const override;
};
