/*
 * Presents a balloon's text, lead points and setting as property rows. Text and setting are
 * handled here, and the point rows are left to the point list base, for reading as well as for
 * writing. A text or setting edit works on a copy of the balloon and goes to UpdateFeature only
 * after the change has been accepted.
 */
#include "properties/Balloon2dFeatureProperty.h"

#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/settings/BalloonSetting.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsBalloonText = 10884;
constexpr unsigned kIdsBalloonSetting = 10892;

}  // namespace

bool Balloon2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* balloon = dynamic_cast<const Balloon2dFeature*>(FindFeature(editable));
    if (balloon == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdText:
            PrepareItem(item, id, kIdsBalloonText, full, editable);
            // Only a text item has the dialog switch; with an item of another type the switch is
            // skipped and StoreText decides.
            if (auto* textItem = dynamic_cast<TextParameterItem*>(item)) {
                textItem->SetDialogEdit(true);
            }
            return StoreText(item, balloon->GetText());
        case kIdBalloonSetting:
            // The helper is told the setting type and given the converter as a lambda, which reads
            // the setting from the feature it receives, not from the balloon directly.
            return StoreScaledSetting<BalloonSetting>(
                *balloon, item, id, kIdsBalloonSetting, full, editable,
                [](const Feature2dBase* copy, BalloonSetting& setting) {
                    return FeatureSettingConverter::GetBalloonSettingFromFeature(copy, setting);
                });
        default:
            return PointListFeatureProperty::GetProperty(id, item, full);
    }
}

void Balloon2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdText, kItemText);
    AddPointListIds();
    AddPropertyId(kIdBalloonSetting, kItemSetting);
}

bool Balloon2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id != kIdText && id != kIdBalloonSetting) {
        return PointListFeatureProperty::SetProperty(id, item);
    }
    const auto* balloon = dynamic_cast<const Balloon2dFeature*>(GetFeature());
    if (balloon == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<Balloon2dFeature> copy = CopyOf(*balloon);
    if (id == kIdText) {
        QString text;
        const auto* textItem = dynamic_cast<const TextParameterItem*>(item);
        // An item that is no text item, or whose text can't be read, is refused before the copy is
        // touched.
        if (textItem == nullptr || !textItem->GetText(text)) {
            return false;
        }
        // The same text again succeeds without an update.
        if (text == balloon->GetText()) {
            return true;
        }
        // A zero from the setter is a refusal, and the copy is then dropped without reaching the
        // document.
        if (copy->SetText(text) == 0) {
            return false;
        }
    } else if (!ApplyScaledSetting<BalloonSetting>(
                   *copy, item, [](Feature2dBase* feature, const BalloonSetting& setting) {
                       return FeatureSettingConverter::SetBalloonSettingToFeature(feature, setting);
                   })) {
        return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Balloon2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Balloon2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
