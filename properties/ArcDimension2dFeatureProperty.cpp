/*
 * Reads and edits the five rows an arc length dimension has of its own. The caller supplies the
 * dimension; the read and the write method first cast it to the arc kind and then choose by row
 * id. Reads store into the caller's item, and edits go through a setter on the copy the caller
 * passed in, with the outcome returned as a KindEdit.
 */
#include "properties/ArcDimension2dFeatureProperty.h"

#include "core/vivoru/features/ArcDimension2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsArcDimensionCentre = 10868;
constexpr unsigned kIdsArcDimensionRadius = 10871;
constexpr unsigned kIdsArcDimensionStart = 10877;
constexpr unsigned kIdsArcDimensionEnd = 10878;
constexpr unsigned kIdsArcDimensionProjection = 10900;

}  // namespace

void ArcDimension2dFeatureProperty::BuildPropertyIdList() {
    // Own rows are added after the shape rows and before those shared by the dimensions, which is
    // why the shape base is called directly.
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdCenterPoint, kItemPoint);
    AddPropertyId(kIdRadius, kItemLength);
    // The type given here is the one the property bar creates its item with, so angles need
    // kItemAngle even though they are read as plain numbers like the lengths.
    AddPropertyId(kIdStartAngle, kItemAngle);
    AddPropertyId(kIdEndAngle, kItemAngle);
    AddPropertyId(kIdProjectionLength, kItemLength);
    AddDimensionIds();
}

bool ArcDimension2dFeatureProperty::GetKindProperty(const Dimension2dFeatureBase& dimension,
                                                    bool editable, std::uint16_t id,
                                                    ParameterItemBase* item, bool full) {
    const auto* arc = dynamic_cast<const ArcDimension2dFeature*>(&dimension);
    // Without an arc length dimension nothing is written to the item, and the caller learns that
    // from false.
    if (arc == nullptr) {
        return false;
    }
    switch (id) {
        case kIdCenterPoint:
            PrepareItem(item, id, kIdsArcDimensionCentre, full, editable);
            return StorePoint(item, arc->GetCenterPoint());
        case kIdRadius:
            PrepareItem(item, id, kIdsArcDimensionRadius, full, editable);
            return StoreNumber(item, arc->GetRadius());
        case kIdStartAngle:
            PrepareItem(item, id, kIdsArcDimensionStart, full, editable);
            return StoreNumber(item, arc->GetStartAngle());
        case kIdEndAngle:
            PrepareItem(item, id, kIdsArcDimensionEnd, full, editable);
            return StoreNumber(item, arc->GetEndAngle());
        case kIdProjectionLength:
            PrepareItem(item, id, kIdsArcDimensionProjection, full, editable);
            return StoreNumber(item, arc->GetProjectionLength());
        default:
            return false;
    }
}

Dimension2dFeaturePropertyBase::KindEdit ArcDimension2dFeatureProperty::SetKindProperty(
    Dimension2dFeatureBase& copy, std::uint16_t id, const ParameterItemBase* item) {
    auto* arc = dynamic_cast<ArcDimension2dFeature*>(&copy);
    if (arc == nullptr) {
        // kRefused covers both a dimension of another kind and an unknown id, so the caller can't
        // tell the two apart.
        return KindEdit::kRefused;
    }
    switch (id) {
        case kIdCenterPoint:
            return SetPoint(item, arc->GetCenterPoint(),
                            [arc](const TqGePnt2d& p) { return arc->SetCenterPoint(p); });
        case kIdRadius:
            return SetNumber(item, arc->GetRadius(), [arc](double v) { return arc->SetRadius(v); });
        case kIdStartAngle:
            return SetNumber(item, arc->GetStartAngle(),
                             [arc](double v) { return arc->SetStartAngle(v); });
        case kIdEndAngle:
            return SetNumber(item, arc->GetEndAngle(),
                             [arc](double v) { return arc->SetEndAngle(v); });
        case kIdProjectionLength:
            return SetNumber(item, arc->GetProjectionLength(),
                             [arc](double v) { return arc->SetProjectionLength(v); });
        default:
            return KindEdit::kRefused;
    }
}

std::unique_ptr<FeaturePropertyBase> ArcDimension2dFeatureProperty::Clone() const {
    // The new adapter starts default-constructed, so what it knows of its target comes from Copy.
    auto clone = std::make_unique<ArcDimension2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
