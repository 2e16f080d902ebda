/*
 * Declares a set of styles looked up by name or index, leaving the storage to its base class and
 * adding getters that return the concrete setting type.
 */
#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"

#include <QString>

#include <memory>

// The named balloon styles.
class VIVORU_API BalloonSettingStyles : public FeatureSettingStylesBase {
public:
    // The kind and the typeid must name the same class, BalloonSetting, because the typed getters
    // cast to it without a check.
    BalloonSettingStyles()
        : FeatureSettingStylesBase(kSettingKindBalloon, typeid(BalloonSetting)) {}
    BalloonSettingStyles(const BalloonSettingStyles&) = default;
    BalloonSettingStyles& operator=(const BalloonSettingStyles&) = default;
    ~BalloonSettingStyles() override;

    std::unique_ptr<FeatureSettingStylesBase> CopyObject() const override;

    // The style named name, null when there is none.
    const BalloonSetting* GetBalloonSettingStyle(const QString& name) const;
    // std::out_of_range unless 0 <= index < count.
    const BalloonSetting& GetBalloonSettingStyleAt(int index) const;

protected:
    std::unique_ptr<FeatureSettingBase> CreateSetting() const override;
};
