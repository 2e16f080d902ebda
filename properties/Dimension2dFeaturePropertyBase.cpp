/*
 * Serves the property rows that dimensions have in common and routes the others. Reading and
 * writing both sort an id three ways: up to kLastSharedId to the shape base class, the dimension
 * range to the shared functions here, and the rest to the kind's GetKindProperty or
 * SetKindProperty. A write edits a copy, and the returned KindEdit decides whether the copy is
 * laid out again before UpdateFeature takes it.
 */
#include "properties/Dimension2dFeaturePropertyBase.h"

#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/features/TwoPointDimension2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsDimensionSetting = 10895;
constexpr unsigned kIdsValueTextMode = 10903;
constexpr unsigned kIdsValueText = 10904;
constexpr unsigned kIdsTextPositionMode = 10905;
constexpr unsigned kIdsTextPosition = 10906;
constexpr unsigned kIdsStartPoint = 10898;
constexpr unsigned kIdsEndPoint = 10899;
constexpr unsigned kIdsValueTextModeOptions = 10946;
constexpr unsigned kIdsTextPositionModeOptions = 10947;

// Tests a range, so the ids between these two must belong to shared dimension rows; a kind's own
// id inside it would not reach the kind's functions.
bool IsSharedDimensionId(std::uint16_t id) {
    return id >= Dimension2dFeaturePropertyBase::kIdValueTextMode &&
           id <= Dimension2dFeaturePropertyBase::kIdDimensionSetting;
}

}  // namespace

// For a kind to call from its BuildPropertyIdList, where the position of the call sets the place
// of these rows, as the diameter dimension does after its points.
void Dimension2dFeaturePropertyBase::AddDimensionIds() {
    AddPropertyId(kIdValueTextMode, kItemList);
    AddPropertyId(kIdValueText, kItemText);
    AddPropertyId(kIdTextPositionMode, kItemList);
    AddPropertyId(kIdTextPosition, kItemPoint);
    AddPropertyId(kIdDimensionSetting, kItemSetting);
}

bool Dimension2dFeaturePropertyBase::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                                 bool full) {
    bool editable = false;
    // The cast comes before the routing, so even the rows of the shape base class are refused when
    // the feature is no dimension.
    const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(FindFeature(editable));
    if (dimension == nullptr || item == nullptr) {
        return false;
    }
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
    if (IsSharedDimensionId(id)) {
        return GetSharedProperty(*dimension, editable, id, item, full);
    }
    return GetKindProperty(*dimension, editable, id, item, full);
}

bool Dimension2dFeaturePropertyBase::GetSharedProperty(const Dimension2dFeatureBase& dimension,
                                                       bool editable, std::uint16_t id,
                                                       ParameterItemBase* item, bool full) const {
    const bool manual = dimension.GetValueTextManualMode() != 0;
    switch (id) {
        case kIdValueTextMode:
            PrepareItem(item, id, kIdsValueTextMode, full, editable);
            return StoreChoice(item, kIdsValueTextModeOptions, full, manual ? 1 : 0);
        case kIdValueText:
            // The text can be edited in manual mode alone; otherwise the row is shown but locked.
            PrepareItem(item, id, kIdsValueText, full, editable && manual);
            return StoreText(item, dimension.GetValueText());
        case kIdTextPositionMode:
            PrepareItem(item, id, kIdsTextPositionMode, full, editable);
            return StoreChoice(item, kIdsTextPositionModeOptions, full,
                               dimension.GetValueTextPosFreeMode());
        case kIdTextPosition:
            // Mode 0 locks the position row; any other mode leaves it as editable as the feature.
            PrepareItem(item, id, kIdsTextPosition, full,
                        editable && dimension.GetValueTextPosFreeMode() != 0);
            return StorePoint(item, dimension.GetValueTextPoint());
        case kIdDimensionSetting:
            // The setting is read from the copy passed to the lambda, not from the dimension
            // itself.
            return StoreScaledSetting<DimensionSetting>(
                dimension, item, id, kIdsDimensionSetting, full, editable,
                [](const Feature2dBase* copy, DimensionSetting& setting) {
                    return FeatureSettingConverter::GetDimensionSettingFromFeature(copy, &setting);
                });
        default:
            return false;
    }
}

bool Dimension2dFeaturePropertyBase::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(GetFeature());
    if (dimension == nullptr || item == nullptr) {
        return false;
    }
    // An empty value text is the one empty value, and only a manual text may be empty.
    if (item->IsEmpty() && (id != kIdValueText || dimension->GetValueTextManualMode() == 0)) {
        return false;
    }
    const std::unique_ptr<Dimension2dFeatureBase> copy = CopyOf(*dimension);
    // Stays null unless the setting row is edited, and so tells the steps below which kind of
    // change was made.
    std::unique_ptr<DimensionSetting> setting;
    const KindEdit edit = IsSharedDimensionId(id) ? SetSharedProperty(*copy, id, item, setting)
                                                  : SetKindProperty(*copy, id, item);
    switch (edit) {
        case KindEdit::kRefused:
            return false;
        case KindEdit::kUnchanged:
            return true;
        case KindEdit::kChanged:
            // A changed copy is laid out again before it is stored; a failure returns here and the
            // feature keeps its old state.
            if (!FeatureCreator::UpdateDimensionFeature(copy.get(), setting.get(), 0, 1.0, 1.0)) {
                return false;
            }
            // Second half of a pair: SetSharedProperty called ScaleByPartLayout with true before
            // the setting was applied, and this call with false follows the new layout. Without it
            // the copy would be stored after the first call alone.
            if (setting != nullptr && !ScaleByPartLayout(copy.get(), false, nullptr)) {
                return false;
            }
            break;
        // Goes straight to the update, for an edit that needs no new layout.
        case KindEdit::kLaidOut:
            break;
    }
    return UpdateFeature(*copy);
}

// Changes the copy in place and reports what has to follow. The setting is filled for the setting
// row and left untouched by the others.
Dimension2dFeaturePropertyBase::KindEdit Dimension2dFeaturePropertyBase::SetSharedProperty(
    Dimension2dFeatureBase& copy, std::uint16_t id, const ParameterItemBase* item,
    std::unique_ptr<DimensionSetting>& setting) const {
    switch (id) {
        case kIdValueTextMode: {
            int choice = -1;
            if (!ReadChoice(item, choice)) {
                return KindEdit::kRefused;
            }
            const int manual = choice == 1 ? 1 : 0;
            // Both sides are reduced to 0 or 1, so any stored mode other than 0 equals choice 1
            // and is left unchanged.
            if (manual == (copy.GetValueTextManualMode() != 0 ? 1 : 0)) {
                return KindEdit::kUnchanged;
            }
            return copy.SetValueTextManualMode(manual) != 0 ? KindEdit::kChanged
                                                            : KindEdit::kRefused;
        }
        case kIdValueText: {
            QString text;
            // An empty item leaves the text empty, which SetProperty has allowed for a manual
            // text; any other item must be a text item that yields its text.
            if (!item->IsEmpty()) {
                const auto* textItem = dynamic_cast<const TextParameterItem*>(item);
                if (textItem == nullptr || !textItem->GetText(text)) {
                    return KindEdit::kRefused;
                }
            }
            if (text == copy.GetValueText()) {
                return KindEdit::kUnchanged;
            }
            return copy.SetValueText(text) != 0 ? KindEdit::kChanged : KindEdit::kRefused;
        }
        case kIdTextPositionMode: {
            int choice = -1;
            if (!ReadChoice(item, choice)) {
                return KindEdit::kRefused;
            }
            // Choices 1 and 2 are taken as they are, and anything else, such as 3, becomes mode 0.
            const int mode = choice == 1 || choice == 2 ? choice : 0;
            if (mode == copy.GetValueTextPosFreeMode()) {
                return KindEdit::kUnchanged;
            }
            copy.SetValueTextPosFreeMode(mode);
            return KindEdit::kChanged;
        }
        case kIdTextPosition:
            return SetPoint(item, copy.GetValueTextPoint(), [&copy](const TqGePnt2d& point) {
                return copy.SetValueTextPoint(point);
            });
        case kIdDimensionSetting: {
            const auto* dimensionSetting = HeldSetting<DimensionSetting>(item);
            // The item is tested first, so the copy is not scaled for an item that holds no such
            // setting.
            if (dimensionSetting == nullptr || !ScaleByPartLayout(&copy, true, nullptr)) {
                return KindEdit::kRefused;
            }
            // Copied because the item belongs to the caller, while SetProperty uses the setting
            // after this function has returned.
            setting = std::make_unique<DimensionSetting>(*dimensionSetting);
            return KindEdit::kChanged;
        }
        default:
            return KindEdit::kRefused;
    }
}

// Reads the start point under startId and the end point under the id after it. With startId 20, id
// 21 is the end point and 22 is refused, as is a dimension that has no two points.
bool Dimension2dFeaturePropertyBase::GetTwoPointProperty(const Dimension2dFeatureBase& dimension,
                                                         bool editable, std::uint16_t startId,
                                                         std::uint16_t id, ParameterItemBase* item,
                                                         bool full) {
    const auto* twoPoint = dynamic_cast<const TwoPointDimension2dFeature*>(&dimension);
    if (twoPoint == nullptr || (id != startId && id != startId + 1)) {
        return false;
    }
    const bool start = id == startId;
    PrepareItem(item, id, start ? kIdsStartPoint : kIdsEndPoint, full, editable);
    return StorePoint(item, start ? twoPoint->GetStartPoint() : twoPoint->GetEndPoint());
}

// Counterpart of GetTwoPointProperty with the same numbering of ids. The cast pointer refers to
// the caller's copy, so the setters given to SetPoint change that copy, and the result of SetPoint
// is passed on as it is.
Dimension2dFeaturePropertyBase::KindEdit Dimension2dFeaturePropertyBase::SetTwoPointProperty(
    Dimension2dFeatureBase& copy, std::uint16_t startId, std::uint16_t id,
    const ParameterItemBase* item) {
    auto* twoPoint = dynamic_cast<TwoPointDimension2dFeature*>(&copy);
    if (twoPoint == nullptr) {
        return KindEdit::kRefused;
    }
    if (id == startId) {
        return SetPoint(item, twoPoint->GetStartPoint(), [twoPoint](const TqGePnt2d& point) {
            return twoPoint->SetStartPoint(point);
        });
    }
    if (id == startId + 1) {
        return SetPoint(item, twoPoint->GetEndPoint(), [twoPoint](const TqGePnt2d& point) {
            return twoPoint->SetEndPoint(point);
        });
    }
    return KindEdit::kRefused;
}

}  // namespace QK2Command
