/*
 * Fills and applies the rows of an embedded object. GetProperty finds the feature, checks its
 * class and stores one value in the item; ids it does not know go to the shape base. SetProperty
 * sends shared ids to the base first, then edits a copy of the object, so a refused value leaves
 * the stored one as it was. The setting row passes through FeatureSettingConverter in both
 * directions.
 */
#include "properties/OleObject2dFeatureProperty.h"

#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/settings/OleObjectSetting.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsObjectPosition = 10865;
constexpr unsigned kIdsObjectWidth = 10874;
constexpr unsigned kIdsObjectHeight = 10875;
constexpr unsigned kIdsObjectSetting = 10897;

}  // namespace

bool OleObject2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* object = dynamic_cast<const OleObject2dFeature*>(FindFeature(editable));
    // A missing feature and a feature of another class both end here, since dynamic_cast gives
    // null for either.
    if (object == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdPosition:
            PrepareItem(item, id, kIdsObjectPosition, full, editable);
            return StorePoint(item, object->GetPoint());
        case kIdWidth:
            PrepareItem(item, id, kIdsObjectWidth, full, editable);
            return StoreNumber(item, object->GetWidth());
        case kIdHeight:
            PrepareItem(item, id, kIdsObjectHeight, full, editable);
            return StoreNumber(item, object->GetHeight());
        case kIdObjectSetting: {
            auto* settingItem = dynamic_cast<SettingParameterItem*>(item);
            OleObjectSetting setting;
            // The setting is read before PrepareItem, so an item of the wrong class or a failed
            // conversion returns false with the item untouched.
            if (settingItem == nullptr ||
                FeatureSettingConverter::GetOleObjectSettingFromFeature(object, setting) == 0) {
                return false;
            }
            PrepareItem(item, id, kIdsObjectSetting, full, editable);
            settingItem->SetSetting(&setting);
            // RunSettingDialog of the property list later passes this document on to the dialog.
            if (full) {
                settingItem->SetDocument(GetDocument());
            }
            return true;
        }
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void OleObject2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdPosition, kItemPoint);
    AddPropertyId(kIdWidth, kItemLength);
    AddPropertyId(kIdHeight, kItemLength);
    AddPropertyId(kIdObjectSetting, kItemSetting);
}

bool OleObject2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // Own ids must stay above kLastSharedId, or their edits would go to the base and not reach the
    // code below.
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* object = dynamic_cast<const OleObject2dFeature*>(GetFeature());
    if (object == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<OleObject2dFeature> copy = CopyOf(*object);
    if (id == kIdObjectSetting) {
        const OleObjectSetting* setting = HeldSetting<OleObjectSetting>(item);
        // The order matters: UpdateFeature runs last and is skipped when the item holds no such
        // setting or the converter returns 0. The setting is not compared with the old one.
        return setting != nullptr &&
               FeatureSettingConverter::SetOleObjectSettingToFeature(copy.get(), *setting) != 0 &&
               UpdateFeature(*copy);
    }
    switch (id) {
        case kIdPosition:
            return ApplyRectanglePoint(*copy, item, object->GetPoint(),
                                       &OleObject2dFeature::SetPoint);
        case kIdWidth:
            // Width and height share one helper and differ just in the old value and the setter
            // passed as a member pointer. The old value comes from the stored object, not from the
            // copy.
            return ApplyRectangleSize(*copy, item, object->GetWidth(),
                                      &OleObject2dFeature::SetWidth);
        case kIdHeight:
            return ApplyRectangleSize(*copy, item, object->GetHeight(),
                                      &OleObject2dFeature::SetHeight);
        default:
            return false;
    }
}

std::unique_ptr<FeaturePropertyBase> OleObject2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<OleObject2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
