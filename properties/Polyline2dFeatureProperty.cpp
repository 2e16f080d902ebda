/*
 * Lists the point rows after the shared ones and clones the property; reading, writing and the
 * current vertex come from PointListFeatureProperty.
 */
#include "properties/Polyline2dFeatureProperty.h"

namespace QK2Command {

void Polyline2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPointListIds();
}

std::unique_ptr<FeaturePropertyBase> Polyline2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Polyline2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
