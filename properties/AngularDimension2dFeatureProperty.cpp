/*
 * Reads and writes the four rows that an angular dimension adds to the property list. The id list,
 * the read switch and the write switch name the same four ids, so a new row has to go into all
 * three. Reading takes a const dimension and fills the caller's item, while writing changes the
 * copy the caller hands in and reports the outcome as a KindEdit.
 */
#include "properties/AngularDimension2dFeatureProperty.h"

#include "core/vivoru/features/AngularDimension2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsAngularVertex = 10868;
constexpr unsigned kIdsAngularRadius = 10871;
constexpr unsigned kIdsAngularStart = 10898;
constexpr unsigned kIdsAngularEnd = 10899;

}  // namespace

void AngularDimension2dFeatureProperty::BuildPropertyIdList() {
    // The shape base is called by name and the dimension's shared ids are added last, so the four
    // own rows are added between the shape rows and the shared ones.
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdCenterPoint, kItemPoint);
    AddPropertyId(kIdRadius, kItemLength);
    AddPropertyId(kIdStartPoint, kItemPoint);
    AddPropertyId(kIdEndPoint, kItemPoint);
    AddDimensionIds();
}

bool AngularDimension2dFeatureProperty::GetKindProperty(const Dimension2dFeatureBase& dimension,
                                                        bool editable, std::uint16_t id,
                                                        ParameterItemBase* item, bool full) {
    const auto* angular = dynamic_cast<const AngularDimension2dFeature*>(&dimension);
    // A dimension of another kind gives a null cast, and the row then counts as not read; the item
    // stays untouched.
    if (angular == nullptr) {
        return false;
    }
    switch (id) {
        case kIdCenterPoint:
            PrepareItem(item, id, kIdsAngularVertex, full, editable);
            return StorePoint(item, angular->GetCenterPoint());
        case kIdRadius:
            PrepareItem(item, id, kIdsAngularRadius, full, editable);
            return StoreNumber(item, angular->GetRadius());
        case kIdStartPoint:
            PrepareItem(item, id, kIdsAngularStart, full, editable);
            return StorePoint(item, angular->GetStartPoint());
        case kIdEndPoint:
            PrepareItem(item, id, kIdsAngularEnd, full, editable);
            return StorePoint(item, angular->GetEndPoint());
        default:
            return false;
    }
}

Dimension2dFeaturePropertyBase::KindEdit AngularDimension2dFeatureProperty::SetKindProperty(
    Dimension2dFeatureBase& copy, std::uint16_t id, const ParameterItemBase* item) {
    auto* angular = dynamic_cast<AngularDimension2dFeature*>(&copy);
    if (angular == nullptr) {
        return KindEdit::kRefused;
    }
    switch (id) {
        case kIdCenterPoint:
            // The lambda keeps the cast pointer by value, so the setter acts on the very copy the
            // caller passed in.
            return SetPoint(item, angular->GetCenterPoint(),
                            [angular](const TqGePnt2d& p) { return angular->SetCenterPoint(p); });
        case kIdRadius:
            return SetNumber(item, angular->GetRadius(),
                             [angular](double value) { return angular->SetRadius(value); });
        case kIdStartPoint:
            return SetPoint(item, angular->GetStartPoint(),
                            [angular](const TqGePnt2d& p) { return angular->SetStartPoint(p); });
        case kIdEndPoint:
            return SetPoint(item, angular->GetEndPoint(),
                            [angular](const TqGePnt2d& p) { return angular->SetEndPoint(p); });
        // Ids outside 64 to 67 are refused here, just as a dimension of another kind is.
        default:
            return KindEdit::kRefused;
    }
}

std::unique_ptr<FeaturePropertyBase> AngularDimension2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<AngularDimension2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
