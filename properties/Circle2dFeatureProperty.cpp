/*
 * Reads and writes the centre and radius rows of a circle and leaves the other rows to the base
 * class. A change is made on a copy of the feature, and UpdateFeature then receives that copy, so
 * a refused value leaves the circle as it was.
 */
#include "properties/Circle2dFeatureProperty.h"

#include "core/vivoru/features/Circle2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsRadius = 10871;
// Radii are taken strictly between 0 and this.
constexpr double kRadiusLimit = 1e15;

}  // namespace

bool Circle2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    // FindFeature also sets editable; a feature of another kind gives null here and the row is
    // refused.
    const auto* circle = dynamic_cast<const Circle2dFeature*>(FindFeature(editable));
    if (circle == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdCenter:
            return GetCenterProperty(*circle, editable, item, full);
        case kIdRadius:
            PrepareItem(item, id, kIdsRadius, full, editable);
            return StoreNumber(item, circle->GetRadius());
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Circle2dFeatureProperty::BuildPropertyIdList() {
    // The base class goes first, so its rows precede the circle's own.
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdCenter, kItemPoint);
    AddPropertyId(kIdRadius, kItemLength);
}

bool Circle2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* circle = dynamic_cast<const Circle2dFeature*>(GetFeature());
    if (circle == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    if (id == kIdCenter) {
        return SetCenterProperty(*circle, item);
    }
    double radius = 0.0;
    if (id != kIdRadius || !ReadNumber(item, radius)) {
        return false;
    }
    // An unchanged radius counts as success without an update, and is accepted before the range is
    // checked.
    if (radius == circle->GetRadius()) {
        return true;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // 0 and 1e15.
    if (!(radius > 0.0 && radius < kRadiusLimit)) {
        return false;
    }
    const std::unique_ptr<Circle2dFeature> copy = CopyOf(*circle);
    return copy->SetRadius(radius) != 0 && UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Circle2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Circle2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
