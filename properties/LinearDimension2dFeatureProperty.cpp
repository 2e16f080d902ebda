/*
 * Shows and edits the five own rows of a linear or parallel dimension. BuildPropertyIdList lists
 * them between the shared rows and the ones AddDimensionIds adds, GetKindProperty fills one item
 * from the feature, and SetKindProperty applies one item to the copy it is handed, so the stored
 * feature is not touched here. The KindEdit it returns tells the caller whether the value was
 * refused, was the same as before, was set and still needs a layout, or was already laid out by
 * FeatureCreator.
 */
#include "properties/LinearDimension2dFeatureProperty.h"

#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsLinearStart = 10898;
constexpr unsigned kIdsLinearEnd = 10899;
constexpr unsigned kIdsLinearProjectionLength = 10900;
constexpr unsigned kIdsLinearProjectionAngle = 10901;
constexpr unsigned kIdsLinearDimensionAngle = 10902;

}  // namespace

void LinearDimension2dFeatureProperty::BuildPropertyIdList() {
    // Skips the direct base class and calls the shape base, so the dimension rows come from
    // AddDimensionIds at the end, after the five added here.
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdStartPoint, kItemPoint);
    AddPropertyId(kIdEndPoint, kItemPoint);
    AddPropertyId(kIdProjectionLength, kItemLength);
    AddPropertyId(kIdProjectionAngle, kItemAngle);
    AddPropertyId(kIdDimensionAngle, kItemAngle);
    AddDimensionIds();
}

bool LinearDimension2dFeatureProperty::GetKindProperty(const Dimension2dFeatureBase& dimension,
                                                       bool editable, std::uint16_t id,
                                                       ParameterItemBase* item, bool full) {
    const auto* linear = dynamic_cast<const LinearDimension2dFeature*>(&dimension);
    // A dimension of another class gives a null cast and is refused before item is touched.
    if (linear == nullptr) {
        return false;
    }
    switch (id) {
        case kIdStartPoint:
            PrepareItem(item, id, kIdsLinearStart, full, editable);
            return StorePoint(item, linear->GetStartPoint());
        case kIdEndPoint:
            PrepareItem(item, id, kIdsLinearEnd, full, editable);
            return StorePoint(item, linear->GetEndPoint());
        case kIdProjectionLength:
            PrepareItem(item, id, kIdsLinearProjectionLength, full, editable);
            return StoreNumber(item, linear->GetProjectionLength());
        case kIdProjectionAngle:
            PrepareItem(item, id, kIdsLinearProjectionAngle, full, editable);
            return StoreNumber(item, linear->GetProjectionAngle());
        case kIdDimensionAngle:
            PrepareItem(item, id, kIdsLinearDimensionAngle, full, editable);
            return StoreNumber(item, linear->GetDimensionAngle());
        default:
            return false;
    }
}

Dimension2dFeaturePropertyBase::KindEdit LinearDimension2dFeatureProperty::SetKindProperty(
    Dimension2dFeatureBase& copy, std::uint16_t id, const ParameterItemBase* item) {
    auto* linear = dynamic_cast<LinearDimension2dFeature*>(&copy);
    if (linear == nullptr) {
        return KindEdit::kRefused;
    }
    // A linear dimension keeps its line where it is when a point moves; a
    // parallel one turns with its points.
    const bool parallel = copy.GetFeatureType() != kFeatureLinearDimension;
    // Both kinds pass the cast above, so the feature type and not the class tells them apart.
    // rebuilt serves the branches where FeatureCreator itself reports success.
    const auto rebuilt = [](bool done) { return done ? KindEdit::kLaidOut : KindEdit::kRefused; };
    if (id == kIdProjectionLength) {
        return SetNumber(item, linear->GetProjectionLength(),
                         [linear](double value) { return linear->SetProjectionLength(value); });
    }
    TqGePnt2d start;
    TqGePnt2d end;
    // Both old points are needed: each is compared with the typed one, and the old end is passed
    // again when just the projection angle changes.
    linear->GetPoint(start, end);
    TqGePnt2d point;
    double angle = 0.0;
    switch (id) {
        case kIdStartPoint:
            if (!ReadPoint(item, point)) {
                return KindEdit::kRefused;
            }
            // The tolerance is 0.0, so even a shift of 0.001 counts as a move, while entering the
            // same point again costs no rebuild.
            if (point.IsEqual(start, 0.0)) {
                return KindEdit::kUnchanged;
            }
            if (parallel) {
                // The last argument tells which point moved: 1 for the start, 0 for the end.
                return rebuilt(FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(
                    linear, point, 1));
            }
            // The layout that follows decides whether the dimension holds.
            FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(linear, point);
            // Not kLaidOut, because this branch has no confirmed layout to report, unlike the ones
            // that go through rebuilt.
            return KindEdit::kChanged;
        case kIdEndPoint:
            if (!ReadPoint(item, point)) {
                return KindEdit::kRefused;
            }
            if (point.IsEqual(end, 0.0)) {
                return KindEdit::kUnchanged;
            }
            return rebuilt(parallel
                               ? FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(
                                     linear, point, 0)
                               : FeatureCreator::UpdateLinearDimensionFeature(
                                     linear, point, linear->GetProjectionAngle()));
        case kIdProjectionAngle:
            if (!ReadNumber(item, angle)) {
                return KindEdit::kRefused;
            }
            if (angle == linear->GetProjectionAngle()) {
                return KindEdit::kUnchanged;
            }
            // The same rebuild as for a moved end point with the roles swapped: the end stays and
            // the angle is new.
            return rebuilt(FeatureCreator::UpdateLinearDimensionFeature(linear, end, angle));
        case kIdDimensionAngle:
            if (!ReadNumber(item, angle)) {
                return KindEdit::kRefused;
            }
            if (angle == linear->GetDimensionAngle()) {
                return KindEdit::kUnchanged;
            }
            if (parallel) {
                return rebuilt(
                    FeatureCreator::UpdateParallelDimensionFeatureByDimensionAngle(linear, angle));
            }
            // A linear dimension just stores the angle and leaves the layout to the caller; a
            // parallel one was rebuilt above.
            return linear->SetDimensionAngle(angle) != 0 ? KindEdit::kChanged : KindEdit::kRefused;
        default:
            return KindEdit::kRefused;
    }
}

std::unique_ptr<FeaturePropertyBase> LinearDimension2dFeatureProperty::Clone() const {
    // The clone starts without document or ids, so its state has to come from Copy. A field added
    // to this class would need a Copy override to reach the clone.
    auto clone = std::make_unique<LinearDimension2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
