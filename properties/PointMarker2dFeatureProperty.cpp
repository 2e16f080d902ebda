#include "properties/PointMarker2dFeatureProperty.h"

#include "core/vivoru/features/PointMarker2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsPosition = 10864;

}  // namespace

bool PointMarker2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                               bool full) {
    bool editable = false;
    const auto* marker = dynamic_cast<const PointMarker2dFeature*>(FindFeature(editable));
    if (marker == nullptr || item == nullptr) {
        return false;
    }
    if (id != kIdPosition) {
        return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
    PrepareItem(item, id, kIdsPosition, full, editable);
    return StorePoint(item, marker->GetPoint());
}

void PointMarker2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdPosition, kItemPoint);
}

bool PointMarker2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* marker = dynamic_cast<const PointMarker2dFeature*>(GetFeature());
    TqGePnt2d point;
    if (id != kIdPosition || marker == nullptr || item == nullptr || item->IsEmpty() ||
        !ReadPoint(item, point)) {
        return false;
    }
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
