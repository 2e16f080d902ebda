#include "properties/Arc2dFeatureProperty.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Arc2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsCenter = 10868;
constexpr unsigned kIdsRadius = 10871;
constexpr unsigned kIdsStartAngle = 10877;
constexpr unsigned kIdsEndAngle = 10878;
constexpr unsigned kIdsDirection = 10881;
// "Counterclockwise|Clockwise", by the arc's direction.
constexpr unsigned kIdsDirectionOptions = 10943;
constexpr double kRadiusLimit = 1e15;

}  // namespace

bool Arc2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* arc = dynamic_cast<const Arc2dFeature*>(FindFeature(editable));
    if (arc == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdCenter:
            PrepareItem(item, id, kIdsCenter, full, editable);
            return StorePoint(item, arc->GetCenterPoint());
        case kIdRadius:
            PrepareItem(item, id, kIdsRadius, full, editable);
            return StoreNumber(item, arc->GetRadius());
        case kIdStartAngle:
            PrepareItem(item, id, kIdsStartAngle, full, editable);
            return StoreNumber(item, arc->GetStartAngle());
        case kIdEndAngle:
            PrepareItem(item, id, kIdsEndAngle, full, editable);
            return StoreNumber(item, arc->GetEndAngle());
        case kIdDirection:
            PrepareItem(item, id, kIdsDirection, full, editable);
            return StoreChoice(item, kIdsDirectionOptions, full, arc->GetDirection());
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Arc2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdCenter, kItemPoint);
    AddPropertyId(kIdRadius, kItemLength);
    AddPropertyId(kIdStartAngle, kItemAngle);
    AddPropertyId(kIdEndAngle, kItemAngle);
    AddPropertyId(kIdDirection, kItemList);
}

bool Arc2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* arc = dynamic_cast<const Arc2dFeature*>(GetFeature());
    if (arc == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<Arc2dFeature> copy = CopyOf(*arc);
    double value = 0.0;
    switch (id) {
        case kIdCenter: {
            TqGePnt2d point;
            if (!ReadPoint(item, point)) {
                return false;
            }
            if (point.IsEqual(arc->GetCenterPoint(), 0.0)) {
                return true;
            }
            if (copy->SetCenterPoint(point) == 0) {
                return false;
            }
            break;
        }
        case kIdRadius:
            if (!ReadNumber(item, value)) {
                return false;
            }
            if (value == arc->GetRadius()) {
                return true;
            }
            // Out of range the arc keeps its radius and is written back as is.
            if (value > 0.0 && value < kRadiusLimit) {
                copy->SetRadius(value);
            }
            break;
        case kIdStartAngle:
            if (!ReadNumber(item, value)) {
                return false;
            }
            if (value == arc->GetStartAngle()) {
                return true;
            }
            if (copy->SetStartAngle(TqGe::CorrectAngle(value)) == 0) {
                return false;
            }
            break;
        case kIdEndAngle:
            if (!ReadNumber(item, value)) {
                return false;
            }
            if (value == arc->GetEndAngle()) {
                return true;
            }
            if (copy->SetEndAngle(TqGe::CorrectAngle(value)) == 0) {
                return false;
            }
            break;
        case kIdDirection: {
            int index = -1;
            if (!ReadChoice(item, index)) {
                return false;
            }
            if (index == arc->GetDirection()) {
                return true;
            }
            if (index == 0 || index == 1) {
                copy->SetDirection(index);
            }
            break;
        }
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Arc2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Arc2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
