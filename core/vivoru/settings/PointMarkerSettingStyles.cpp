/*
 * Makes the generic style set usable for point markers: it copies the set, creates its settings
 * and casts lookups back to PointMarkerSetting.
 */
#include "core/vivoru/settings/PointMarkerSettingStyles.h"

PointMarkerSettingStyles::~PointMarkerSettingStyles() = default;

std::unique_ptr<FeatureSettingStylesBase> PointMarkerSettingStyles::CopyObject() const {
    return std::make_unique<PointMarkerSettingStyles>(*this);
}

std::unique_ptr<FeatureSettingBase> PointMarkerSettingStyles::CreateSetting() const {
    return std::make_unique<PointMarkerSetting>();
}

// The base stores only settings of the class this set names.
const PointMarkerSetting* PointMarkerSettingStyles::GetPointMarkerSettingStyle(
    const QString& name) const {
    // static_cast keeps null as null, so a missing name reaches the caller as null.
    return static_cast<const PointMarkerSetting*>(GetSettingStyle(name));
}

const PointMarkerSetting& PointMarkerSettingStyles::GetPointMarkerSettingStyleAt(int index) const {
    return static_cast<const PointMarkerSetting&>(GetSettingStyleAt(index));
}
