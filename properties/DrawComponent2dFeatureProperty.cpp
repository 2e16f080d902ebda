/*
 * Serves a component's property rows, ids 85 to 88, on top of the shared rows of the base class.
 * Reading looks the feature up and fills the caller's item; writing changes a copy of the feature
 * and hands it to UpdateFeature as the last step, so a value refused by a setter never gets that
 * far. The definition's name comes from the document's define table and has no write case here.
 */
#include "properties/DrawComponent2dFeatureProperty.h"

#include "commands/framework/ScaleParameterItem.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsComponentName = 10909;
constexpr unsigned kIdsOrigin = 10865;
constexpr unsigned kIdsScale = 10880;
constexpr unsigned kIdsAngle = 10876;

}  // namespace

bool DrawComponent2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                                 bool full) {
    bool editable = false;
    // FindFeature fills in editable, which the rows below pass on to PrepareItem. A feature of
    // another class gives null here, and then even the shared rows answer false.
    const auto* component = dynamic_cast<const DrawComponent2dFeature*>(FindFeature(editable));
    if (component == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdComponentName: {
            PrepareItem(item, id, kIdsComponentName, full, false);
            const DrawComponent2dFeatureDefineTable* table =
                GetDocument()->GetComponentDefineTable();
            const RecordId defineId = component->GetDrawComponentDefineID();
            // Without a table, or with a define id of 0 or less, the row still answers but with an
            // empty text.
            return StoreText(item, table != nullptr && defineId > 0
                                       ? table->GetComponentDefineName(defineId)
                                       : QString());
        }
        case kIdOrigin:
            PrepareItem(item, id, kIdsOrigin, full, editable);
            return StorePoint(item, component->GetOrigin());
        case kIdScale: {
            // The cast comes before PrepareItem, so an item of the wrong class is refused
            // untouched.
            auto* scale = dynamic_cast<ScaleParameterItem*>(item);
            if (scale == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsScale, full, editable);
            // Factors outside the item's limits leave the row empty.
            scale->SetValue(component->GetScaleX(), component->GetScaleY());
            return true;
        }
        case kIdAngle:
            PrepareItem(item, id, kIdsAngle, full, editable);
            return StoreNumber(item, component->GetAngle());
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void DrawComponent2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdComponentName, kItemText);
    AddPropertyId(kIdOrigin, kItemPoint);
    // The item kind has to lead to a ScaleParameterItem, the one class GetProperty and SetProperty
    // accept for this row.
    AddPropertyId(kIdScale, kItemScale);
    AddPropertyId(kIdAngle, kItemAngle);
}

bool DrawComponent2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // Shared ids leave before the tests below, so an empty item for a shared row is left to the
    // base class to judge.
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* component = dynamic_cast<const DrawComponent2dFeature*>(GetFeature());
    if (component == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    // The setters work on this copy; each early return drops it and nothing is written.
    const std::unique_ptr<DrawComponent2dFeature> copy = CopyOf(*component);
    switch (id) {
        case kIdOrigin: {
            TqGePnt2d point;
            if (!ReadPoint(item, point)) {
                return false;
            }
            // The tolerance is 0.0: an exactly equal point counts as done without an update, while
            // the smallest difference is written.
            if (point.IsEqual(component->GetOrigin(), 0.0)) {
                return true;
            }
            if (copy->SetOrigin(point) == 0) {
                return false;
            }
            break;
        }
        case kIdScale: {
            const auto* scale = dynamic_cast<const ScaleParameterItem*>(item);
            double x = 0.0;
            double y = 0.0;
            if (scale == nullptr || !scale->GetValue(x, y)) {
                return false;
            }
            // Both factors must match to skip the update: going from 1, 1 to 1, 2 is a change.
            if (x == component->GetScaleX() && y == component->GetScaleY()) {
                return true;
            }
            if (copy->SetScale(x, y) == 0) {
                return false;
            }
            break;
        }
        case kIdAngle: {
            double angle = 0.0;
            if (!ReadNumber(item, angle)) {
                return false;
            }
            if (angle == component->GetAngle()) {
                return true;
            }
            // A component keeps the angle as typed, turns included.
            if (copy->SetAngle(angle) == 0) {
                return false;
            }
            break;
        }
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> DrawComponent2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<DrawComponent2dFeatureProperty>();
    // The class has no fields of its own, so the inherited Copy is enough.
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
