/*
 * Adds the member count of a group, id 84, to the shared rows, read from the feature on each call;
 * the other ids go to the base class.
 */
#include "properties/DrawGroup2dFeatureProperty.h"

#include "core/vivoru/features/DrawGroup2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsGroupMemberCount = 10908;

}  // namespace

bool DrawGroup2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* group = dynamic_cast<const DrawGroup2dFeature*>(FindFeature(editable));
    if (group == nullptr || item == nullptr) {
        return false;
    }
    if (id == kIdMemberCount) {
        // The count is shown locked whatever FindFeature says about editing.
        PrepareItem(item, id, kIdsGroupMemberCount, full, false);
        return StoreInteger(item, group->GetFeatureCount());
    }
    return ShapeFeaturePropertyBase::GetProperty(id, item, full);
}

void DrawGroup2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdMemberCount, kItemInteger);
}

bool DrawGroup2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // An id above kLastSharedId is refused without asking the base class, so the list of writable
    // rows is exactly the base's own.
    return id <= kLastSharedId && ShapeFeaturePropertyBase::SetProperty(id, item);
}

std::unique_ptr<FeaturePropertyBase> DrawGroup2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<DrawGroup2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
