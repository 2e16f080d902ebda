/*
 * Declares a style set bound to one setting class, with typed lookups over a base that deals in
 * FeatureSettingBase.
 */
#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/PointMarkerSetting.h"

#include <QString>

#include <memory>

// The named point marker styles.
class VIVORU_API PointMarkerSettingStyles : public FeatureSettingStylesBase {
public:
    // The kind and the typeid must both belong to PointMarkerSetting, the class CreateSetting
    // returns and the getters cast to.
    PointMarkerSettingStyles()
        : FeatureSettingStylesBase(kSettingKindPointMarker, typeid(PointMarkerSetting)) {}
    // CopyObject relies on this copy constructor to duplicate the set.
    PointMarkerSettingStyles(const PointMarkerSettingStyles&) = default;
    PointMarkerSettingStyles& operator=(const PointMarkerSettingStyles&) = default;
    ~PointMarkerSettingStyles() override;

    std::unique_ptr<FeatureSettingStylesBase> CopyObject() const override;

    // The style named name, null when there is none.
    const PointMarkerSetting* GetPointMarkerSettingStyle(const QString& name) const;
    // std::out_of_range unless 0 <= index < count.
    const PointMarkerSetting& GetPointMarkerSettingStyleAt(int index) const;

protected:
    std::unique_ptr<FeatureSettingBase> CreateSetting() const override;
};
