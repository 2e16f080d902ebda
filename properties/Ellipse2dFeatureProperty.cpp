/*
 * Offers an ellipse's rows to the property bar by routing each id either to the shared shape rows
 * or to the inherited elliptic helpers, which get the feature freshly looked up as an
 * Ellipse2dFeature.
 */
#include "properties/Ellipse2dFeatureProperty.h"

#include "core/vivoru/features/Ellipse2dFeature.h"

namespace QK2Command {

bool Ellipse2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(FindFeature(editable));
    if (ellipse == nullptr || item == nullptr) {
        return false;
    }
    if (IsEllipseId(id)) {
        return GetEllipseProperty(*ellipse, editable, id, item, full);
    }
    return ShapeFeaturePropertyBase::GetProperty(id, item, full);
}

void Ellipse2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddEllipseIds();
}

// Shared ids leave before the checks below, so what an empty item means for them is up to the
// base; for an elliptic row it is refused.
bool Ellipse2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(GetFeature());
    if (ellipse == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    return SetEllipseProperty(*ellipse, id, item);
}

std::unique_ptr<FeaturePropertyBase> Ellipse2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Ellipse2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
