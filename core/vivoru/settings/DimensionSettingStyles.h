/*
 * Ties the generic style set to one setting class: the constructor hands the base the dimension
 * kind and the class's type, a creation hook supplies new settings, and the typed getters give
 * read-only access to what the base holds.
 */
#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"

#include <QString>

#include <memory>

// The named dimension styles.
class VIVORU_API DimensionSettingStyles : public FeatureSettingStylesBase {
public:
    DimensionSettingStyles()
        : FeatureSettingStylesBase(kSettingKindDimension, typeid(DimensionSetting)) {}
    DimensionSettingStyles(const DimensionSettingStyles&) = default;
    DimensionSettingStyles& operator=(const DimensionSettingStyles&) = default;
    ~DimensionSettingStyles() override;

    std::unique_ptr<FeatureSettingStylesBase> CopyObject() const override;

    // The style named name, null when there is none.
    const DimensionSetting* GetDimensionSettingStyle(const QString& name) const;
    // std::out_of_range unless 0 <= index < count.
    const DimensionSetting& GetDimensionSettingStyleAt(int index) const;

protected:
    // The new setting starts with DimensionSetting's default values, such as arrow size 2.5, not
    // with unset markers.
    std::unique_ptr<FeatureSettingBase> CreateSetting() const override;
};
