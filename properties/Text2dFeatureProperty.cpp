#include "properties/Text2dFeatureProperty.h"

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
        case kIdTextSetting:
            return StoreScaledSetting<TextSetting>(
                *text, item, id, kIdsTextSetting, full, editable,
                [](const Feature2dBase* copy, TextSetting& setting) {
                    return FeatureSettingConverter::GetTextSettingFromFeature(copy, setting);
                });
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
        case kIdTextSetting:
            if (!ApplyScaledSetting<TextSetting>(
                    *copy, item, [](Feature2dBase* f, const TextSetting& t) {
                        return FeatureSettingConverter::SetTextSettingToFeature(f, t);
                    })) {
                return false;
            }
            break;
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
