/*
 * Shows and edits the base point and direction of a point-and-direction line, both as items that
 * hold a pair of coordinates. Reading finds the line, prepares the item and stores the value in
 * it. Writing changes a copy of the line and hands that copy to UpdateFeature, so a refused value
 * leaves the line as it was. Shared rows go to the base class in both directions.
 */
#include "properties/InfiniteLine2dFeatureProperty.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/features/PointDirectionLine2dFeature.h"

#include <cmath>

namespace QK2Command {

namespace {

constexpr unsigned kIdsPoint = 10869;
constexpr unsigned kIdsDirection = 10886;

}  // namespace

bool InfiniteLine2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                                bool full) {
    bool editable = false;
    const auto* line = dynamic_cast<const PointDirectionLine2dFeature*>(FindFeature(editable));
    if (line == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdPoint:
            PrepareItem(item, id, kIdsPoint, full, editable);
            return StorePoint(item, line->GetPoint());
        case kIdDirection:
            PrepareItem(item, id, kIdsDirection, full, editable);
            // The row is a point item, so the direction travels as a point made of its X and Y.
            return StorePoint(item, TqGePnt2d(line->GetDirection().X(), line->GetDirection().Y()));
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void InfiniteLine2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdPoint, kItemPoint);
    AddPropertyId(kIdDirection, kItemPoint);
}

bool InfiniteLine2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // Shared rows must leave here, because the code below refuses an item that holds no point.
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* line = dynamic_cast<const PointDirectionLine2dFeature*>(GetFeature());
    TqGePnt2d point;
    if (line == nullptr || item == nullptr || item->IsEmpty() || !ReadPoint(item, point)) {
        return false;
    }
    // Both kinds share the point and direction setters.
    const std::unique_ptr<PointDirectionLine2dFeature> copy = CopyOf(*line);
    switch (id) {
        case kIdPoint:
            if (point.IsEqual(line->GetPoint(), 0.0) || copy->SetPoint(point) == 0) {
                return false;
            }
            break;
        case kIdDirection: {
            // A vector this short gives no direction, so it is turned away before a TqGeDir2d is
            // built from it. Typing 0, 0 gives a length of 0 and ends here.
            if (std::hypot(point.X(), point.Y()) <= TqGe::Resolution()) {
                return false;
            }
            const TqGeDir2d direction(point.X(), point.Y());
            if (direction.IsEqual(line->GetDirection(), 0.0) ||
                copy->SetDirection(direction) == 0) {
                return false;
            }
            break;
        }
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> InfiniteLine2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<InfiniteLine2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
