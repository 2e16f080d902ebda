#include "properties/Tolerance2dFeatureProperty.h"

#include "commands/framework/ToleranceParameterItem.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsToleranceText = 10884;
constexpr unsigned kIdsToleranceLocate = 10864;
constexpr unsigned kIdsToleranceSetting = 10893;

}  // namespace

bool Tolerance2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* frame = dynamic_cast<const Tolerance2dFeature*>(FindFeature(editable));
    if (frame == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdToleranceText: {
            auto* tolerance = dynamic_cast<ToleranceParameterItem*>(item);
            if (tolerance == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsToleranceText, full, editable);
            tolerance->SetDocument(GetDocument());
            return tolerance->SetText(frame->GetText());
        }
        case kIdLocatePoint:
            PrepareItem(item, id, kIdsToleranceLocate, full, editable);
            return StorePoint(item, frame->GetToleranceLocatePoint());
        case kIdToleranceSetting:
            // The label also on the rows compared against the first.
            return StoreScaledSetting<DimensionSetting>(
                *frame, item, id, kIdsToleranceSetting, true, editable,
                [](const Feature2dBase* copy, DimensionSetting& setting) {
                    return FeatureSettingConverter::GetToleranceSettingFromFeature(copy, &setting);
                });
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Tolerance2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdToleranceText, kItemTolerance);
    AddPropertyId(kIdLocatePoint, kItemPoint);
    AddPropertyId(kIdToleranceSetting, kItemSetting);
}

bool Tolerance2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* frame = dynamic_cast<const Tolerance2dFeature*>(GetFeature());
    if (frame == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<Tolerance2dFeature> copy = CopyOf(*frame);
    switch (id) {
        case kIdToleranceText: {
            const auto* tolerance = dynamic_cast<const ToleranceParameterItem*>(item);
            QString text;
            if (tolerance == nullptr || !tolerance->GetText(text) || text.isEmpty()) {
                return false;
            }
            if (text == frame->GetText()) {
                return true;
            }
            if (copy->SetText(text) == 0) {
                return false;
            }
            break;
        }
        case kIdLocatePoint: {
            TqGePnt2d point;
            if (!ReadPoint(item, point)) {
                return false;
            }
            if (point.IsEqual(frame->GetToleranceLocatePoint(), 0.0)) {
                return true;
            }
            if (copy->SetToleranceLocatePoint(point) == 0) {
                return false;
            }
            break;
        }
        case kIdToleranceSetting:
            if (!ApplyScaledSetting<DimensionSetting>(
                    *copy, item, [](Feature2dBase* f, const DimensionSetting& s) {
                        return FeatureSettingConverter::SetToleranceSettingToFeature(f, &s);
                    })) {
                return false;
            }
            break;
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Tolerance2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Tolerance2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
