/*
 * Gives the property adapters their neutral defaults, the upkeep of the row list and the typed
 * transfer of values to and from parameter items. A derived adapter fills the list through
 * BuildPropertyIdList, and callers then address a row by its id or by its place in that list.
 * Reads go through PrepareItem and a Store function, edits through SetPropertyIfAllowed,
 * SetProperty and a Read function. ParsePropertyText stands apart: it turns typed text into an
 * item's value and touches no adapter.
 */
#include "properties/FeaturePropertyBase.h"

#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/tools/NumericCharConverter.h"

#include <cmath>

namespace QK2Command {

FeaturePropertyBase::~FeaturePropertyBase() = default;

bool FeaturePropertyBase::GetProperty(std::uint16_t /*id*/, ParameterItemBase* /*item*/,
                                      bool /*full*/) {
    return false;
}

bool FeaturePropertyBase::IsShapeProperty() const {
    return false;
}

bool FeaturePropertyBase::IsSameTarget(const FeaturePropertyBase* /*other*/) const {
    return false;
}

// The row list is taken over as it stands, not rebuilt, so a copy of an adapter whose list was
// never built has no rows either. A derived adapter that holds ids of its target must extend this,
// or its clone loses the target.
void FeaturePropertyBase::Copy(const FeaturePropertyBase* other) {
    if (other == nullptr || other == this) {
        return;
    }
    m_kind = other->m_kind;
    m_propertyIds = other->m_propertyIds;
    m_commandManager = other->m_commandManager;
}

void FeaturePropertyBase::BuildPropertyIdList() {}

bool FeaturePropertyBase::CanSetProperty(std::uint16_t /*id*/, const ParameterItemBase* /*item*/) {
    return true;
}

bool FeaturePropertyBase::SetProperty(std::uint16_t /*id*/, const ParameterItemBase* /*item*/) {
    return true;
}

void FeaturePropertyBase::OnClearPropertyIdList() {}

int FeaturePropertyBase::GetUpdateAction(const NotifyInfoBase* /*info*/) {
    return 0;
}

// A derived adapter needs its own override, since this one makes a plain base adapter that has no
// rows to read.
std::unique_ptr<FeaturePropertyBase> FeaturePropertyBase::Clone() const {
    auto clone = std::make_unique<FeaturePropertyBase>();
    clone->Copy(this);
    return clone;
}

// Building appends to the list, so without the clear a second call would list the rows twice.
void FeaturePropertyBase::RebuildPropertyIdList() {
    m_propertyIds.clear();
    BuildPropertyIdList();
}

// The hook runs first, while the list is still filled, so an override can go through the rows
// about to be dropped.
void FeaturePropertyBase::ClearPropertyIdList() {
    OnClearPropertyIdList();
    m_propertyIds.clear();
}

bool FeaturePropertyBase::SetPropertyIfAllowed(std::uint16_t id, const ParameterItemBase* item) {
    return CanSetProperty(id, item) && SetProperty(id, item);
}

// An index out of range throws std::out_of_range from at(); a negative one turns into a huge
// unsigned value and ends the same way.
bool FeaturePropertyBase::SetPropertyByIndex(int index, const ParameterItemBase* item) {
    return SetPropertyIfAllowed(m_propertyIds.at(static_cast<std::size_t>(index)).id, item);
}

int FeaturePropertyBase::FindPropertyIndex(std::uint16_t id) const {
    for (std::size_t i = 0; i < m_propertyIds.size(); ++i) {
        if (m_propertyIds[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The item must not be null. Without full the label is not set again, which keeps a mere refresh
// of values short.
void FeaturePropertyBase::PrepareItem(ParameterItemBase* item, std::uint16_t id, unsigned labelId,
                                      bool full, bool editable) {
    item->SetId(id);
    if (full) {
        item->SetName(labelId);
    }
    item->SetEditable(editable);
}

// A null item fails the cast just like one of another type, so the Store and Read functions answer
// false for both.
bool FeaturePropertyBase::StorePoint(ParameterItemBase* item, const TqGePnt2d& point) {
    auto* pointItem = dynamic_cast<PointParameterItem*>(item);
    return pointItem != nullptr && pointItem->SetValue(point);
}

bool FeaturePropertyBase::StoreNumber(ParameterItemBase* item, double value) {
    auto* number = dynamic_cast<DoubleParameterItem*>(item);
    return number != nullptr && number->SetValue(value);
}

bool FeaturePropertyBase::StoreInteger(ParameterItemBase* item, int value) {
    auto* number = dynamic_cast<IntegerParameterItem*>(item);
    return number != nullptr && number->SetValue(value);
}

bool FeaturePropertyBase::StoreText(ParameterItemBase* item, const QString& text) {
    auto* textItem = dynamic_cast<TextParameterItem*>(item);
    if (textItem == nullptr) {
        return false;
    }
    textItem->SetText(text);
    return true;
}

bool FeaturePropertyBase::StoreChoice(ParameterItemBase* item, unsigned optionsId, bool full,
                                      int index) {
    auto* list = dynamic_cast<ListParameterItem*>(item);
    if (list == nullptr) {
        return false;
    }
    if (full && optionsId != 0) {
        list->SetOptionsFromResource(optionsId);
    }
    // A negative index leaves the selection alone and still answers true.
    if (index >= 0) {
        list->SetSelectedIndex(index);
    }
    return true;
}

bool FeaturePropertyBase::ReadPoint(const ParameterItemBase* item, TqGePnt2d& point) {
    const auto* pointItem = dynamic_cast<const PointParameterItem*>(item);
    return pointItem != nullptr && pointItem->GetValue(point);
}

bool FeaturePropertyBase::ReadNumber(const ParameterItemBase* item, double& value) {
    const auto* number = dynamic_cast<const DoubleParameterItem*>(item);
    return number != nullptr && number->GetValue(value);
}

bool FeaturePropertyBase::ReadChoice(const ParameterItemBase* item, int& index) {
    const auto* list = dynamic_cast<const ListParameterItem*>(item);
    return list != nullptr && list->GetSelectedIndex(index);
}

bool FeaturePropertyBase::ParsePropertyText(ParameterItemBase* item, const QString& text,
                                            unsigned* refusal) {
    unsigned ignored = 0;
    // Bound to a local when the caller gives no refusal, so the code below can write a reason
    // without testing the pointer.
    unsigned& reason = refusal != nullptr ? *refusal : ignored;
    reason = 0;
    if (item == nullptr) {
        return false;
    }
    const int type = item->GetType();
    // Types are sorted out before the empty text is handled; otherwise an empty text would clear
    // an item of a type this function does not parse. The static casts further down rely on
    // GetType matching the item's class.
    switch (type) {
        case kItemDouble:
        case kItemLength:
        case kItemAngle:
        case kItemInteger:
        case kItemScale:
        case kItemPoint:
            break;
        default:
            return false;
    }
    if (text.isEmpty()) {
        item->Clear();
        return true;
    }
    switch (type) {
        case kItemDouble:
        case kItemLength: {
            double value = 0.0;
            if (!ParseDoubleText(text, value)) {
                reason = GetUnreadNumberRefusal(text, 0);
                return false;
            }
            reason = GetModelNumberRefusal({value});
            return reason == 0 && static_cast<DoubleParameterItem*>(item)->SetValue(value);
        }
        case kItemAngle: {
            // Every form the row shows angles in reads back (30°15', 0.5r).
            double value = 0.0;
            if (!ParseAngleText(text, value)) {
                reason = GetUnreadNumberRefusal(text, 0);
                return false;
            }
            reason = GetModelNumberRefusal({value});
            return reason == 0 && static_cast<DoubleParameterItem*>(item)->SetValue(value);
        }
        case kItemInteger: {
            int value = 0;
            return ParseIntegerText(text, value) &&
                   static_cast<IntegerParameterItem*>(item)->SetValue(value);
        }
        case kItemScale: {
            double x = 0.0;
            double y = 0.0;
            return NumericCharConverter::StringToScale(text, x, y) &&
                   static_cast<ScaleParameterItem*>(item)->SetValue(x, y);
        }
        default: {
            TqGePnt2d point;
            int relative = 0;
            int polar = 0;
            if (!ParsePointText(text, point, relative, polar)) {
                reason = GetUnreadNumberRefusal(text, 0);
                return false;
            }
            // In polar form X holds the length and Y the angle in degrees, and the factor is
            // pi/180: 10 at 90 degrees becomes about (0, 10). The number check comes after this,
            // on the coordinates that will be stored.
            if (polar != 0) {
                const double radians = point.Y() * 0.017453292519943295;
                point = TqGePnt2d(point.X() * std::cos(radians), point.X() * std::sin(radians));
            }
            reason = GetModelNumberRefusal({point.X(), point.Y()});
            return reason == 0 && static_cast<PointParameterItem*>(item)->SetValue(point);
        }
    }
}

}  // namespace QK2Command
