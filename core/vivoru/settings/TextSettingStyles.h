#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/TextSetting.h"

#include <QString>

#include <memory>

// The named text styles.
class VIVORU_API TextSettingStyles : public FeatureSettingStylesBase {
public:
    TextSettingStyles() : FeatureSettingStylesBase(kSettingKindText, typeid(TextSetting)) {}
    TextSettingStyles(const TextSettingStyles&) = default;
    TextSettingStyles& operator=(const TextSettingStyles&) = default;
    ~TextSettingStyles() override;

    std::unique_ptr<FeatureSettingStylesBase> CopyObject() const override;

    // The style named name, null when there is none.
    const TextSetting* GetTextSettingStyle(const QString& name) const;
    // std::out_of_range unless 0 <= index < count.
    const TextSetting& GetTextSettingStyleAt(int index) const;

protected:
    std::unique_ptr<FeatureSettingBase> CreateSetting() const override;
};
