/*
 * Shows and edits the start and end points of a line. Reading stores the chosen point in the item,
 * and writing sets it on a copy of the line that UpdateFeature then receives. Ids of shared rows
 * are passed on to the base class.
 */
#include "properties/Line2dFeatureProperty.h"

#include "core/vivoru/features/Line2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsStartPoint = 10866;
constexpr unsigned kIdsEndPoint = 10867;

}  // namespace

bool Line2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* line = dynamic_cast<const Line2dFeature*>(FindFeature(editable));
    if (line == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdStartPoint:
            PrepareItem(item, id, kIdsStartPoint, full, editable);
            return StorePoint(item, line->GetStartPoint());
        case kIdEndPoint:
            PrepareItem(item, id, kIdsEndPoint, full, editable);
            return StorePoint(item, line->GetEndPoint());
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Line2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdStartPoint, kItemPoint);
    AddPropertyId(kIdEndPoint, kItemPoint);
}

bool Line2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // The line's own ids, 11 and 12, have to stay above kLastSharedId, or edits of its points
    // would be sent to the base class.
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* line = dynamic_cast<const Line2dFeature*>(GetFeature());
    TqGePnt2d point;
    // Both rows hold a point, so it is read once here, before a copy is made.
    if (line == nullptr || item == nullptr || item->IsEmpty() || !ReadPoint(item, point)) {
        return false;
    }
    const std::unique_ptr<Line2dFeature> copy = CopyOf(*line);
    switch (id) {
        case kIdStartPoint:
            // Typing the point the line already has is a success without an update. The tolerance
            // of 0.0 lets even a very small move through as a change.
            if (point.IsEqual(line->GetStartPoint(), 0.0)) {
                return true;
            }
            if (copy->SetStartPoint(point) == 0) {
                return false;
            }
            break;
        case kIdEndPoint:
            if (point.IsEqual(line->GetEndPoint(), 0.0)) {
                return true;
            }
            if (copy->SetEndPoint(point) == 0) {
                return false;
            }
            break;
        // An id above the shared range that is not one of the two points has no row here, and the
        // copy is discarded.
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Line2dFeatureProperty::Clone() const {
    // The clone starts empty and takes over its target through Copy.
    auto clone = std::make_unique<Line2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
