/*
 * Offers an elliptic arc's rows to the property bar: the shared shape rows, those of the ellipse,
 * and the start angle, end angle and direction of the sweep. Reading passes each group to an
 * inherited function, whereas edits of the sweep are worked out here. Such an edit changes a copy
 * of the arc, which is then handed to UpdateFeature.
 */
#include "properties/EllipseArc2dFeatureProperty.h"

#include "core/vivoru/features/EllipseArc2dFeature.h"

namespace QK2Command {

bool EllipseArc2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                              bool full) {
    bool editable = false;
    const auto* arc = dynamic_cast<const EllipseArc2dFeature*>(FindFeature(editable));
    if (arc == nullptr || item == nullptr) {
        return false;
    }
    if (IsEllipseId(id)) {
        return GetEllipseProperty(*arc, editable, id, item, full);
    }
    if (IsSweepId(id)) {
        return GetSweepProperty(*arc, editable, id, item, full);
    }
    return ShapeFeaturePropertyBase::GetProperty(id, item, full);
}

void EllipseArc2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddEllipseIds();
    AddSweepIds();
}

bool EllipseArc2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* arc = dynamic_cast<const EllipseArc2dFeature*>(GetFeature());
    if (arc == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    if (IsEllipseId(id)) {
        return SetEllipseProperty(*arc, id, item);
    }
    const std::unique_ptr<EllipseArc2dFeature> copy = CopyOf(*arc);
    if (id == kIdArcDirection) {
        int index = -1;
        if (!ReadChoice(item, index)) {
            return false;
        }
        // The direction already in force counts as success without an update; any other index than
        // 0 or 1 is refused before the setter sees it.
        if (index == arc->GetDirection()) {
            return true;
        }
        return (index == 0 || index == 1) && copy->SetDirection(index) != 0 && UpdateFeature(*copy);
    }
    double value = 0.0;
    if (!ReadNumber(item, value)) {
        return false;
    }
    // Both angles go in together, so that the arc keeps a sweep.
    int taken = 0;
    // Only one angle comes from the item, the other from the arc: on an arc from 0 to 90, an end
    // angle of 120 calls SetStartEndAngle(0, 120). A result of 0 is a refusal, and UpdateFeature
    // is then not called.
    switch (id) {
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
