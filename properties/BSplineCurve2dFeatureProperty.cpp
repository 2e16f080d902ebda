/*
 * Adds a degree row to the rows of a point list and leaves the reading of every other id to the
 * point list base.
 */
#include "properties/BSplineCurve2dFeatureProperty.h"

#include "core/vivoru/features/BSplineCurve2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsDegree = 10885;

}  // namespace

bool BSplineCurve2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                                bool full) {
    if (id != kIdDegree) {
        return PointListFeatureProperty::GetProperty(id, item, full);
    }
    const auto* curve = dynamic_cast<const BSplineCurve2dFeature*>(GetFeature());
    if (curve == nullptr || item == nullptr) {
        return false;
    }
    // The last argument marks the row as not editable whatever the feature allows, so the plain
    // GetFeature is enough above.
    PrepareItem(item, id, kIdsDegree, full, false);
    return StoreInteger(item, curve->GetRequestedDegree());
}

void BSplineCurve2dFeatureProperty::BuildPropertyIdList() {
    // Calling the shape base directly lets the degree go in ahead of the point rows.
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdDegree, kItemInteger);
    AddPointListIds();
}

std::unique_ptr<FeaturePropertyBase> BSplineCurve2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<BSplineCurve2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
