#include "properties/Ellipse2dFeatureProperty.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Ellipse2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsCenter = 10868;
constexpr unsigned kIdsMajorRadius = 10872;
constexpr unsigned kIdsMinorRadius = 10873;
constexpr unsigned kIdsAngle = 10879;

}  // namespace

bool Ellipse2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(FindFeature(editable));
    if (ellipse == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdCenter:
            PrepareItem(item, id, kIdsCenter, full, editable);
            return StorePoint(item, ellipse->GetCenterPoint());
        case kIdMajorRadius:
            PrepareItem(item, id, kIdsMajorRadius, full, editable);
            return StoreNumber(item, ellipse->GetMajorRadius());
        case kIdMinorRadius:
            PrepareItem(item, id, kIdsMinorRadius, full, editable);
            return StoreNumber(item, ellipse->GetMinorRadius());
        case kIdAngle:
            PrepareItem(item, id, kIdsAngle, full, editable);
            return StoreNumber(item, ellipse->GetAngle());
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Ellipse2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdCenter, kItemPoint);
    AddPropertyId(kIdMajorRadius, kItemLength);
    AddPropertyId(kIdMinorRadius, kItemLength);
    AddPropertyId(kIdAngle, kItemAngle);
}

bool Ellipse2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(GetFeature());
    if (ellipse == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<Ellipse2dFeature> copy = CopyOf(*ellipse);
    double value = 0.0;
    if (id == kIdCenter) {
        TqGePnt2d point;
        if (!ReadPoint(item, point)) {
            return false;
        }
        if (point.IsEqual(ellipse->GetCenterPoint(), 0.0)) {
            return true;
        }
        if (copy->SetCenterPoint(point) == 0) {
            return false;
        }
        return UpdateFeature(*copy);
    }
    if (!ReadNumber(item, value)) {
        return false;
    }
    switch (id) {
        case kIdMajorRadius:
            if (value == ellipse->GetMajorRadius()) {
                return true;
            }
            if (copy->SetRadius(value, ellipse->GetMinorRadius()) == 0) {
                return false;
            }
            break;
        case kIdMinorRadius:
            if (value == ellipse->GetMinorRadius()) {
                return true;
            }
            if (copy->SetRadius(value, ellipse->GetMajorRadius()) == 0) {
                return false;
            }
            break;
        case kIdAngle:
            if (value == ellipse->GetAngle()) {
                return true;
            }
            if (copy->SetAngle(TqGe::CorrectAngle(value)) == 0) {
                return false;
            }
            break;
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Ellipse2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Ellipse2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
