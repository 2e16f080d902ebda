#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/HatchSetting.h"

#include <QString>

#include <memory>

// The named hatch styles.
class VIVORU_API HatchSettingStyles : public FeatureSettingStylesBase {
public:
    HatchSettingStyles() : FeatureSettingStylesBase(kSettingKindHatch, typeid(HatchSetting)) {}
    HatchSettingStyles(const HatchSettingStyles&) = default;
    HatchSettingStyles& operator=(const HatchSettingStyles&) = default;
    ~HatchSettingStyles() override;

    std::unique_ptr<FeatureSettingStylesBase> CopyObject() const override;

    // The style named name, null when there is none.
    const HatchSetting* GetHatchSettingStyle(const QString& name) const;
    // std::out_of_range unless 0 <= index < count.
    const HatchSetting& GetHatchSettingStyleAt(int index) const;

protected:
    std::unique_ptr<FeatureSettingBase> CreateSetting() const override;
};
