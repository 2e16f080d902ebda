/*
 * Offers a hatch's rows to the property bar: the point, scale and angle of a user pattern and the
 * hatch setting, with the other ids left to the shared shape rows. Reading works on the feature
 * itself and falls back to fixed values for scale and angle when there is no user pattern. Editing
 * works on a copy, which goes to UpdateFeature once it has taken the new value.
 */
#include "properties/Hatch2dFeatureProperty.h"

#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/settings/HatchSetting.h"

namespace QK2Command {

namespace {

// Label string ids; the image adapter labels its position and angle rows with 10865 and 10876 too.
constexpr unsigned kIdsHatchPoint = 10865;
constexpr unsigned kIdsHatchScale = 10880;
constexpr unsigned kIdsHatchAngle = 10876;
constexpr unsigned kIdsHatchSetting = 10894;

}  // namespace

bool Hatch2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* hatch = dynamic_cast<const Hatch2dFeature*>(FindFeature(editable));
    if (hatch == nullptr || item == nullptr) {
        return false;
    }
    // Asked for only when the type is the user pattern, so null stands both for another hatch type
    // and for a missing format. Scale and angle then show 1 and 0, and the three pattern rows are
    // locked.
    const UserDefinedHatchFormat* format = hatch->GetHatchType() == Hatch2dFeature::kHatchTypeUser
                                               ? hatch->GetUserDefinedHatchFormat()
                                               : nullptr;
    const bool patternEditable = editable && format != nullptr;
    switch (id) {
        case kIdPatternPoint:
            PrepareItem(item, id, kIdsHatchPoint, full, patternEditable);
            return StorePoint(item, hatch->GetPoint());
        case kIdPatternScale:
            PrepareItem(item, id, kIdsHatchScale, full, patternEditable);
            return StoreNumber(item, format != nullptr ? format->GetPatternScale() : 1.0);
        case kIdPatternAngle:
            PrepareItem(item, id, kIdsHatchAngle, full, patternEditable);
            return StoreNumber(item, format != nullptr ? format->GetPatternAngle() : 0.0);
        // This row follows editable alone, so it does not depend on the hatch having a user
        // pattern.
        case kIdHatchSetting:
            return StoreScaledSetting<HatchSetting>(
                *hatch, item, id, kIdsHatchSetting, full, editable,
                [](const Feature2dBase* copy, HatchSetting& setting) {
                    return FeatureSettingConverter::GetHatchSettingFromFeature(copy, setting);
                });
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Hatch2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdPatternPoint, kItemPoint);
    AddPropertyId(kIdPatternScale, kItemDouble);
    AddPropertyId(kIdPatternAngle, kItemAngle);
    AddPropertyId(kIdHatchSetting, kItemSetting);
}

bool Hatch2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* hatch = dynamic_cast<const Hatch2dFeature*>(GetFeature());
    if (hatch == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<Hatch2dFeature> copy = CopyOf(*hatch);
    // Handled before the format test, since the setting applies to hatches without a user pattern
    // as well.
    if (id == kIdHatchSetting) {
        return ApplyScaledSetting<HatchSetting>(
                   *copy, item,
                   [](Feature2dBase* f, const HatchSetting& s) {
                       return FeatureSettingConverter::SetHatchSettingToFeature(f, s);
                   }) &&
               UpdateFeature(*copy);
    }
    // The pattern rows belong to a user-pattern hatch only.
    UserDefinedHatchFormat* format = copy->GetHatchType() == Hatch2dFeature::kHatchTypeUser
                                         ? copy->GetUserDefinedHatchFormat()
                                         : nullptr;
    if (format == nullptr) {
        return false;
    }
    double value = 0.0;
    switch (id) {
        case kIdPatternPoint: {
            TqGePnt2d point;
            if (!ReadPoint(item, point)) {
                return false;
            }
            // A tolerance of 0 is meant to let only an identical point count as unchanged, so that
            // a tiny move is still applied.
            if (point.IsEqual(copy->GetPoint(), 0.0)) {
                return true;
            }
            if (copy->SetPoint(point) == 0) {
                return false;
            }
            break;
        }
        case kIdPatternScale:
            if (!ReadNumber(item, value)) {
                return false;
            }
            // With a scale of 2, an edit to 2 answers true here without an update, while 3 goes to
            // the setter and, unless that returns 0, on to UpdateFeature.
            if (value == format->GetPatternScale()) {
                return true;
            }
            // The format was taken from the copy, not from the hatch found in the document, so
            // that the change goes along with the copy into UpdateFeature.
            if (format->SetPatternScale(value) == 0) {
                return false;
            }
            break;
        case kIdPatternAngle:
            if (!ReadNumber(item, value)) {
                return false;
            }
            if (value == format->GetPatternAngle()) {
                return true;
            }
            if (format->SetPatternAngle(value) == 0) {
                return false;
            }
            break;
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Hatch2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Hatch2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
