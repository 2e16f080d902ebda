/*
 * Lists the rows of a diameter dimension and hands its two points to the helpers of the dimension
 * base class, which also handles the rows all dimensions share.
 */
#include "properties/DiameterDimension2dFeatureProperty.h"

namespace QK2Command {

void DiameterDimension2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdStartPoint, kItemPoint);
    AddPropertyId(kIdEndPoint, kItemPoint);
    AddDimensionIds();
}

bool DiameterDimension2dFeatureProperty::GetKindProperty(const Dimension2dFeatureBase& dimension,
                                                         bool editable, std::uint16_t id,
                                                         ParameterItemBase* item, bool full) {
    // The helpers take the id after kIdStartPoint as the end point, so kIdEndPoint must be the
    // next number for its row to work.
    return GetTwoPointProperty(dimension, editable, kIdStartPoint, id, item, full);
}

Dimension2dFeaturePropertyBase::KindEdit DiameterDimension2dFeatureProperty::SetKindProperty(
    Dimension2dFeatureBase& copy, std::uint16_t id, const ParameterItemBase* item) {
    return SetTwoPointProperty(copy, kIdStartPoint, id, item);
}

std::unique_ptr<FeaturePropertyBase> DiameterDimension2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<DiameterDimension2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
