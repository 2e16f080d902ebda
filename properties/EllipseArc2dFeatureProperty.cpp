#include "properties/EllipseArc2dFeatureProperty.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsCenter = 10868;
constexpr unsigned kIdsMajorRadius = 10872;
constexpr unsigned kIdsMinorRadius = 10873;
constexpr unsigned kIdsAngle = 10879;
constexpr unsigned kIdsStartAngle = 10877;
constexpr unsigned kIdsEndAngle = 10878;
constexpr unsigned kIdsDirection = 10881;
constexpr unsigned kIdsDirectionOptions = 10943;

}  // namespace

bool EllipseArc2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                              bool full) {
    bool editable = false;
    const auto* arc = dynamic_cast<const EllipseArc2dFeature*>(FindFeature(editable));
    if (arc == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdCenter:
            PrepareItem(item, id, kIdsCenter, full, editable);
            return StorePoint(item, arc->GetCenterPoint());
        case kIdMajorRadius:
            PrepareItem(item, id, kIdsMajorRadius, full, editable);
            return StoreNumber(item, arc->GetMajorRadius());
        case kIdMinorRadius:
            PrepareItem(item, id, kIdsMinorRadius, full, editable);
            return StoreNumber(item, arc->GetMinorRadius());
        case kIdAngle:
            PrepareItem(item, id, kIdsAngle, full, editable);
            return StoreNumber(item, arc->GetAngle());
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

void EllipseArc2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdCenter, kItemPoint);
    AddPropertyId(kIdMajorRadius, kItemLength);
    AddPropertyId(kIdMinorRadius, kItemLength);
    AddPropertyId(kIdAngle, kItemAngle);
    AddPropertyId(kIdStartAngle, kItemAngle);
    AddPropertyId(kIdEndAngle, kItemAngle);
    AddPropertyId(kIdDirection, kItemList);
}

bool EllipseArc2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* arc = dynamic_cast<const EllipseArc2dFeature*>(GetFeature());
    if (arc == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<EllipseArc2dFeature> copy = CopyOf(*arc);
    if (id == kIdCenter) {
        TqGePnt2d point;
        if (!ReadPoint(item, point)) {
            return false;
        }
        if (point.IsEqual(arc->GetCenterPoint(), 0.0)) {
            return true;
        }
        return copy->SetCenterPoint(point) != 0 && UpdateFeature(*copy);
    }
    if (id == kIdDirection) {
        int index = -1;
        if (!ReadChoice(item, index)) {
            return false;
        }
        if (index == arc->GetDirection()) {
            return true;
        }
        return (index == 0 || index == 1) && copy->SetDirection(index) != 0 && UpdateFeature(*copy);
    }
    double value = 0.0;
    if (!ReadNumber(item, value)) {
        return false;
    }
    int taken = 0;
    switch (id) {
        case kIdMajorRadius:
            if (value == arc->GetMajorRadius()) {
                return true;
            }
            taken = copy->SetRadius(value, arc->GetMinorRadius());
            break;
        case kIdMinorRadius:
            if (value == arc->GetMinorRadius()) {
                return true;
            }
            taken = copy->SetRadius(value, arc->GetMajorRadius());
            break;
        case kIdAngle:
            if (value == arc->GetAngle()) {
                return true;
            }
            taken = copy->SetAngle(TqGe::CorrectAngle(value));
            break;
        case kIdStartAngle:
            if (value == arc->GetStartAngle()) {
                return true;
            }
            taken = copy->SetStartEndAngle(value, arc->GetEndAngle());
            break;
        case kIdEndAngle:
            if (value == arc->GetEndAngle()) {
                return true;
            }
            taken = copy->SetStartEndAngle(arc->GetStartAngle(), value);
            break;
        default:
            return false;
    }
    return taken != 0 && UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> EllipseArc2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<EllipseArc2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
