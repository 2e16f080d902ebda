/*
 * Reads and edits an arc's centre, radius, sweep angles and direction as property rows. A read
 * looks up the arc, sends the sweep and the centre to shared helpers and hands unknown ids to the
 * base. An edit hands the shared ids to the base first, then changes a copy of the arc, and
 * UpdateFeature takes that copy at the end; an unchanged value returns true before that point.
 */
#include "properties/Arc2dFeatureProperty.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Arc2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsRadius = 10871;
constexpr double kRadiusLimit = 1e15;

}  // namespace

bool Arc2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    // FindFeature sets this flag along with finding the feature, so it has to run before
    // PrepareItem uses the flag.
    bool editable = false;
    const auto* arc = dynamic_cast<const Arc2dFeature*>(FindFeature(editable));
    if (arc == nullptr || item == nullptr) {
        return false;
    }
    if (IsSweepId(id)) {
        return GetSweepProperty(*arc, editable, id, item, full);
    }
    switch (id) {
        case kIdCenter:
            return GetCenterProperty(*arc, editable, item, full);
        case kIdRadius:
            PrepareItem(item, id, kIdsRadius, full, editable);
            return StoreNumber(item, arc->GetRadius());
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Arc2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdCenter, kItemPoint);
    AddPropertyId(kIdRadius, kItemLength);
    AddSweepIds();
}

bool Arc2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // Shared ids leave before the arc is looked up, so the empty-item check below applies only to
    // the arc's own rows.
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* arc = dynamic_cast<const Arc2dFeature*>(GetFeature());
    if (arc == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    if (id == kIdCenter) {
        return SetCenterProperty(*arc, item);
    }
    const std::unique_ptr<Arc2dFeature> copy = CopyOf(*arc);
    double value = 0.0;
    switch (id) {
        case kIdRadius:
            if (!ReadNumber(item, value)) {
                return false;
            }
            if (value == arc->GetRadius()) {
                return true;
            }
            // Out of range the arc keeps its radius and is written back as is.
            if (value > 0.0 && value < kRadiusLimit) {
                // Both limits are exclusive: 0 and 1e15 leave the copy's radius alone, 0.5 is set.
                copy->SetRadius(value);
            }
            break;
        case kIdStartAngle:
            if (!ReadNumber(item, value)) {
                return false;
            }
            // The raw number is compared, before CorrectAngle, so an angle that matches only after
            // correction still goes through the setter and the update.
            if (value == arc->GetStartAngle()) {
                return true;
            }
            if (copy->SetStartAngle(TqGe::CorrectAngle(value)) == 0) {
                return false;
            }
            break;
        case kIdEndAngle:
            if (!ReadNumber(item, value)) {
                return false;
            }
            if (value == arc->GetEndAngle()) {
                return true;
            }
            if (copy->SetEndAngle(TqGe::CorrectAngle(value)) == 0) {
                return false;
            }
            break;
        case kIdArcDirection: {
            int index = -1;
            if (!ReadChoice(item, index)) {
                return false;
            }
            if (index == arc->GetDirection()) {
                return true;
            }
            // Another index, such as 2, leaves the direction alone, yet the update below still
            // runs.
            if (index == 0 || index == 1) {
                copy->SetDirection(index);
            }
            break;
        }
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Arc2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Arc2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
