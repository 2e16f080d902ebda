/*
 * Fills and applies the position and setting rows of a point marker. The setting passes through
 * StoreScaledSetting and ApplyScaledSetting, which get the converter call as a lambda, while the
 * position is read and written directly. Edits are made on a copy, and UpdateFeature is the last
 * step, so a failed one leaves the stored marker alone.
 */
#include "properties/PointMarker2dFeatureProperty.h"

#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/settings/PointMarkerSetting.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsPosition = 10864;
constexpr unsigned kIdsMarkerSetting = 10889;

}  // namespace

bool PointMarker2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                               bool full) {
    bool editable = false;
    const auto* marker = dynamic_cast<const PointMarker2dFeature*>(FindFeature(editable));
    if (marker == nullptr || item == nullptr) {
        return false;
    }
    if (id == kIdMarkerSetting) {
        return StoreScaledSetting<PointMarkerSetting>(
            *marker, item, id, kIdsMarkerSetting, full, editable,
            [](const Feature2dBase* copy, PointMarkerSetting& setting) {
                return FeatureSettingConverter::GetPointMarkerSettingFromFeature(copy, setting);
            });
    }
    // Ids that are neither the setting nor the position belong to the shape base.
    if (id != kIdPosition) {
        return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
    PrepareItem(item, id, kIdsPosition, full, editable);
    return StorePoint(item, marker->GetPoint());
}

void PointMarker2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdPosition, kItemPoint);
    AddPropertyId(kIdMarkerSetting, kItemSetting);
}

bool PointMarker2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // Shared ids leave first, so the two own ids must be greater than kLastSharedId.
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* marker = dynamic_cast<const PointMarker2dFeature*>(GetFeature());
    // A setting edit without marker, item or value fails this test and is then refused below,
    // because its id is not kIdPosition.
    if (id == kIdMarkerSetting && marker != nullptr && item != nullptr && !item->IsEmpty()) {
        // Never compared: the setting is written as it stands.
        const std::unique_ptr<PointMarker2dFeature> copy = CopyOf(*marker);
        return ApplyScaledSetting<PointMarkerSetting>(
                   *copy, item,
                   [](Feature2dBase* f, const PointMarkerSetting& s) {
                       return FeatureSettingConverter::SetPointMarkerSettingToFeature(f, s);
                   }) &&
               UpdateFeature(*copy);
    }
    TqGePnt2d point;
    // ReadPoint stands last, so it runs just for a position row with a non-empty item.
    if (id != kIdPosition || marker == nullptr || item == nullptr || item->IsEmpty() ||
        !ReadPoint(item, point)) {
        return false;
    }
    // The same point again, compared with tolerance 0.0, succeeds without an update of the
    // document.
    if (point.IsEqual(marker->GetPoint(), 0.0)) {
        return true;
    }
    const std::unique_ptr<PointMarker2dFeature> copy = CopyOf(*marker);
    return copy->SetPoint(point) != 0 && UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> PointMarker2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<PointMarker2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
