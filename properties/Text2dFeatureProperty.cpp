#include "properties/Text2dFeatureProperty.h"

#include "commands/framework/SettingParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/TextSetting.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsTextString = 10884;
constexpr unsigned kIdsTextPosition = 10864;
constexpr unsigned kIdsTextAngle = 10876;
constexpr unsigned kIdsTextSetting = 10890;

}  // namespace

bool Text2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* text = dynamic_cast<const Text2dFeature*>(FindFeature(editable));
    if (text == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdString: {
            PrepareItem(item, id, kIdsTextString, full, editable);
            if (auto* textItem = dynamic_cast<TextParameterItem*>(item)) {
                textItem->SetDialogEdit(true);
                textItem->SetEmptyAllowed(false);
            }
            return StoreText(item, text->GetText());
        }
        case kIdPosition:
            PrepareItem(item, id, kIdsTextPosition, full, editable);
            return StorePoint(item, text->GetPoint());
        case kIdAngle:
            PrepareItem(item, id, kIdsTextAngle, full, editable);
            return StoreNumber(item, text->GetAngle());
        case kIdTextSetting: {
            auto* settingItem = dynamic_cast<SettingParameterItem*>(item);
            if (settingItem == nullptr) {
                return false;
            }
            const std::unique_ptr<Feature2dBase> copy = text->CopyObject(kCopyAll);
            int uniform = 1;
            if (!ScaleByPartLayout(copy.get(), true, &uniform)) {
                return false;
            }
            TextSetting setting;
            FeatureSettingConverter::GetTextSettingFromFeature(copy.get(), setting);
            setting.SetForEqualXYScaleSettingFlg(uniform != 0);
            PrepareItem(item, id, kIdsTextSetting, full, editable);
            settingItem->SetSetting(&setting);
            if (full) {
                settingItem->SetDocument(GetDocument());
            }
            return true;
        }
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Text2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdString, kItemText);
    AddPropertyId(kIdPosition, kItemPoint);
    AddPropertyId(kIdAngle, kItemAngle);
    AddPropertyId(kIdTextSetting, kItemSetting);
}

bool Text2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* text = dynamic_cast<const Text2dFeature*>(GetFeature());
    if (text == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<Text2dFeature> copy = CopyOf(*text);
    switch (id) {
        case kIdString: {
            const auto* textItem = dynamic_cast<const TextParameterItem*>(item);
            QString string;
            if (textItem == nullptr || !textItem->GetText(string) || string.isEmpty()) {
                return false;
            }
            if (string == text->GetText()) {
                return true;
            }
            if (copy->SetText(string) == 0) {
                return false;
            }
            copy->SetAutoLayoutRect();
            break;
        }
        case kIdPosition: {
            TqGePnt2d point;
            if (!ReadPoint(item, point)) {
                return false;
            }
            if (point.IsEqual(text->GetPoint(), 0.0)) {
                return true;
            }
            if (copy->SetPoint(point) == 0) {
                return false;
            }
            break;
        }
        case kIdAngle: {
            double angle = 0.0;
            if (!ReadNumber(item, angle)) {
                return false;
            }
            if (angle == text->GetAngle()) {
                return true;
            }
            if (copy->SetAngle(angle) == 0) {
                return false;
            }
            break;
        }
        case kIdTextSetting: {
            const auto* settingItem = dynamic_cast<const SettingParameterItem*>(item);
            FeatureSettingBase* held = nullptr;
            const auto* setting = settingItem != nullptr && settingItem->GetSetting(held)
                                      ? dynamic_cast<const TextSetting*>(held)
                                      : nullptr;
            if (setting == nullptr || !ScaleByPartLayout(copy.get(), true, nullptr) ||
                FeatureSettingConverter::SetTextSettingToFeature(copy.get(), *setting) == 0 ||
                !ScaleByPartLayout(copy.get(), false, nullptr)) {
                return false;
            }
            break;
        }
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Text2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Text2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
