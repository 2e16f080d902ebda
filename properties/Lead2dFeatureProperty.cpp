/*
 * Presents a lead as rows for its text, points, text placement, text point and setting, and writes
 * them back. The shared rows and the point rows are left to the point list base class, while the
 * other four are handled here. An edit is made on a copy of the lead, the copy is laid out again
 * by FeatureCreator, and then it goes to UpdateFeature. If a step fails, the later ones do not
 * run.
 */
#include "properties/Lead2dFeatureProperty.h"

#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/settings/LeadSetting.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsLeadText = 10884;
constexpr unsigned kIdsLeadPlacement = 10887;
constexpr unsigned kIdsLeadPlacementOptions = 10832;
constexpr unsigned kIdsLeadTextPoint = 10870;
constexpr unsigned kIdsLeadSetting = 10891;
// The text stands at a point of its own, not at the last lead point.
constexpr int kPlacementAtTextPoint = 1;

}  // namespace

bool Lead2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* lead = dynamic_cast<const Lead2dFeature*>(FindFeature(editable));
    if (lead == nullptr || item == nullptr) {
        return false;
    }
    const bool atTextPoint = lead->GetTextPlacement() == kPlacementAtTextPoint;
    switch (id) {
        case kIdText:
            PrepareItem(item, id, kIdsLeadText, full, editable);
            // The item has to accept an empty text, because a lead without text is valid and
            // SetProperty takes one.
            if (auto* textItem = dynamic_cast<TextParameterItem*>(item)) {
                textItem->SetDialogEdit(true);
                textItem->SetEmptyAllowed(true);
            }
            return StoreText(item, lead->GetText());
        case kIdTextPlacement:
            PrepareItem(item, id, kIdsLeadPlacement, full, editable);
            return StoreChoice(item, kIdsLeadPlacementOptions, full, atTextPoint ? 1 : 0);
        case kIdTextPoint:
            // The point can be edited just while the text stands at a point of its own. It is
            // still shown with the other placement.
            PrepareItem(item, id, kIdsLeadTextPoint, full, editable && atTextPoint);
            return StorePoint(item, lead->GetTextPoint());
        case kIdLeadSetting:
            return StoreScaledSetting<LeadSetting>(
                *lead, item, id, kIdsLeadSetting, full, editable,
                [](const Feature2dBase* copy, LeadSetting& setting) {
                    return FeatureSettingConverter::GetLeadSettingFromFeature(copy, setting);
                });
        default:
            return PointListFeatureProperty::GetProperty(id, item, full);
    }
}

void Lead2dFeatureProperty::BuildPropertyIdList() {
    // The shared rows are added directly and the point rows by AddPointListIds, so that the text
    // row comes between them.
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdText, kItemText);
    AddPointListIds();
    AddPropertyId(kIdTextPlacement, kItemList);
    AddPropertyId(kIdTextPoint, kItemPoint);
    AddPropertyId(kIdLeadSetting, kItemSetting);
}

bool Lead2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // Everything but these four ids goes to the base class, which also serves the point rows. This
    // is why the default case below can stand for the lead setting alone.
    if (id != kIdText && id != kIdTextPlacement && id != kIdTextPoint && id != kIdLeadSetting) {
        return PointListFeatureProperty::SetProperty(id, item);
    }
    const auto* lead = dynamic_cast<const Lead2dFeature*>(GetFeature());
    // An empty text is a lead without text; any other empty value is none.
    if (lead == nullptr || item == nullptr || (item->IsEmpty() && id != kIdText)) {
        return false;
    }
    const std::unique_ptr<Lead2dFeature> copy = CopyOf(*lead);
    switch (id) {
        case kIdText: {
            QString text;
            const auto* textItem = dynamic_cast<const TextParameterItem*>(item);
            // For an empty item GetText is not asked and text stays an empty string, which then
            // removes the lead's text.
            if (textItem == nullptr || (!item->IsEmpty() && !textItem->GetText(text))) {
                return false;
            }
            // An unchanged text counts as success but ends here, so the document is not updated
            // for nothing. The placement and the text point below do the same.
            if (text == lead->GetText()) {
                return true;
            }
            if (copy->SetText(text) == 0) {
                return false;
            }
            break;
        }
        case kIdTextPlacement: {
            int index = -1;
            if (!ReadChoice(item, index)) {
                return false;
            }
            // The list has two choices: index 1 is the text point, and another index means the
            // last lead point.
            const bool atTextPoint = index == 1;
            if (atTextPoint == (lead->GetTextPlacement() == kPlacementAtTextPoint)) {
                return true;
            }
            if (copy->SetTextPlacement(atTextPoint ? kPlacementAtTextPoint : 0) == 0) {
                return false;
            }
            break;
        }
        case kIdTextPoint: {
            TqGePnt2d point;
            if (!ReadPoint(item, point)) {
                return false;
            }
            if (point.IsEqual(lead->GetTextPoint(), 0.0)) {
                return true;
            }
            if (copy->SetTextPoint(point) == 0) {
                return false;
            }
            break;
        }
        default:
            // The setting is not compared with the present one, so applying the same values again
            // still updates the lead.
            if (!ApplyScaledSetting<LeadSetting>(
                    *copy, item, [](Feature2dBase* f, const LeadSetting& s) {
                        return FeatureSettingConverter::SetLeadSettingToFeature(f, s);
                    })) {
                return false;
            }
            break;
    }
    // The layout comes first because UpdateFeature must receive the finished geometry. If the
    // layout fails, the copy is dropped and the document keeps the old lead.
    return LayOutMovedPoint(*copy) && UpdateFeature(*copy);
}

// This overrides a hook of the point list base class, and SetProperty calls it as well, so that
// the lead's own rows get the same layout step.
bool Lead2dFeatureProperty::LayOutMovedPoint(Lead2dFeature& copy) const {
    return FeatureCreator::UpdateLeadFeature(&copy, nullptr) != 0;
}

std::unique_ptr<FeaturePropertyBase> Lead2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Lead2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
