/*
 * Presents one layer or layer group as a set of property rows and writes edited rows back through
 * the document's setters. The adapter holds just a layer id and a document pointer, and GetTable
 * looks the layer up again for each call, so a layer that has gone makes reads and writes fail
 * instead of using old data. BuildPropertyIdList and GetProperty apply the same conditions on
 * groups and must be changed together. GetUpdateAction turns document notices into a code that
 * tells how far this layer is affected.
 */
#include "properties/LayerFeatureProperty.h"

#include "commands/framework/ColorParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LineTypeParameterItem.h"
#include "commands/framework/LineWidthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/model/CurrentLayerKeeper.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include <functional>

namespace QK2Command {

namespace {

constexpr unsigned kIdsLayerName = 10910;
constexpr unsigned kIdsGroupName = 10911;
constexpr unsigned kIdsState = 10912;
constexpr unsigned kIdsDisplayOrder = 10913;
constexpr unsigned kIdsPrintable = 10914;
constexpr unsigned kIdsHide = 10915;
constexpr unsigned kIdsColor = 10916;
constexpr unsigned kIdsLineType = 10917;
constexpr unsigned kIdsLineWidth = 10918;
// Option lists: the layer states, "hidden|shown", "yes|no".
constexpr unsigned kIdsStateOptions = 10827;
constexpr unsigned kIdsHideOptions = 10828;
constexpr unsigned kIdsYesNoOptions = 12960;

// A group's flag as a choice: set 0, clear 1, mixed (-1) no choice.
int GroupFlagIndex(int flag) {
    // The result is an index into a two-entry option list, so a flag of 1 gives 0, the first
    // option, and a flag of 0 gives 1, the second.
    return flag == -1 ? -1 : (flag == 1 ? 0 : 1);
}

// A change over a group that holds the current layer leaves that layer on
// view; the change's own answer.
bool ChangeKeepingCurrentLayerShown(Draw2dDocument& document, const std::function<bool()>& change) {
    // The keeper has to exist before the change runs, and Restore follows whether or not the
    // change succeeded. The answer is kept in done so that restoring does not alter it.
    CurrentLayerKeeper keeper(document);
    const bool done = change();
    keeper.Restore();
    return done;
}

}  // namespace

LayerFeatureProperty::LayerFeatureProperty() : FeaturePropertyBase(kKindLayer) {}

LayerFeatureProperty::LayerFeatureProperty(Draw2dDocument* document, RecordId layerId)
    : FeaturePropertyBase(kKindLayer), m_layerId(layerId), m_document(document) {}

LayerFeatureProperty::~LayerFeatureProperty() = default;

// Gives null when there is no document, no table, no positive layer id, or no layer with that id
// any more. A result other than null therefore also proves that m_document is set, and the callers
// rely on this when they use m_document without a test of their own.
const LayerFeatureTable* LayerFeatureProperty::GetTable() const {
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    return table != nullptr && m_layerId > 0 && table->IsExistLayerID(m_layerId) ? table : nullptr;
}

bool LayerFeatureProperty::IsGroupWithLayers() const {
    const LayerFeatureTable* table = GetTable();
    return table != nullptr && table->GetChildLayerCount(m_layerId, 1) != 0;
}

bool LayerFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    const LayerFeatureTable* table = GetTable();
    if (table == nullptr || item == nullptr) {
        return false;
    }
    const bool group = table->IsGroup(m_layerId);
    // A group without layers has no member values to show, so just the name ids get past this
    // point. The layer name id passes too, but the name case below refuses it for a group.
    if (group && id != kIdGroupName && id != kIdLayerName && !IsGroupWithLayers()) {
        return false;
    }
    switch (id) {
        case kIdLayerName:
        case kIdGroupName: {
            auto* text = dynamic_cast<TextParameterItem*>(item);
            // The id has to fit the kind of target: kIdGroupName for a group, kIdLayerName for a
            // single layer. The other pairing has no row.
            if (text == nullptr || group != (id == kIdGroupName)) {
                return false;
            }
            PrepareItem(item, id, group ? kIdsGroupName : kIdsLayerName, full, true);
            text->SetText(table->GetLayerName(m_layerId));
            return true;
        }
        case kIdState:
            PrepareItem(item, id, kIdsState, full, true);
            if (group) {
                const int state = table->GetLayerGroupState(m_layerId);
                // A group state of 3 is no entry to select, so it becomes -1, which leaves the
                // list without a choice. Other states are used as the list index unchanged.
                return StoreChoice(item, kIdsStateOptions, full, state == 3 ? -1 : state);
            }
            return StoreChoice(item, kIdsStateOptions, full, table->GetLayerState(m_layerId));
        case kIdColor: {
            auto* color = dynamic_cast<ColorParameterItem*>(item);
            if (color == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsColor, full, true);
            const std::int16_t number =
                group ? table->GetLayerGroupColorNo(m_layerId) : table->GetLayerColorNo(m_layerId);
            // A number of -1 stands for no common colour, as when the layers of a group differ,
            // and the item is left empty. The line type and line width cases below treat -1 in the
            // same way.
            if (number == -1) {
                color->Clear();
            } else {
                color->SetColorNo(number);
            }
            if (full) {
                color->SetTable(m_document->GetColorFeatureTable());
                color->SetPickerMode(0);
            }
            return true;
        }
        case kIdLineType: {
            auto* lineType = dynamic_cast<LineTypeParameterItem*>(item);
            if (lineType == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsLineType, full, true);
            const std::int16_t number = group ? table->GetLayerGroupLineTypeNo(m_layerId)
                                              : table->GetLayerLineTypeNo(m_layerId);
            if (number == -1) {
                lineType->Clear();
            } else {
                lineType->SetLineTypeNo(number);
            }
            lineType->SetTable(m_document->GetLineTypeFeatureTable());
            if (full) {
                lineType->SetPickerMode(0);
            }
            return true;
        }
        case kIdLineWidth: {
            auto* lineWidth = dynamic_cast<LineWidthParameterItem*>(item);
            if (lineWidth == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsLineWidth, full, true);
            const std::int16_t number = group ? table->GetLayerGroupLineWidthNo(m_layerId)
                                              : table->GetLayerLineWidthNo(m_layerId);
            if (number == -1) {
                lineWidth->Clear();
            } else {
                // A layer is described by its line width number, so the explicit width beside it
                // is passed as 0.0.
                lineWidth->SetLineWidth(number, 0.0);
            }
            if (full) {
                lineWidth->SetTable(m_document->GetLineWidthFeatureTable());
                lineWidth->SetPickerMode(0);
            }
            return true;
        }
        case kIdHide:
            PrepareItem(item, id, kIdsHide, full, true);
            // Index 0 is "hidden" and index 1 is "shown", in the order of the option list. A
            // hidden layer gives 0, and SetProperty reads the index back by the same order.
            return StoreChoice(item, kIdsHideOptions, full,
                               group ? GroupFlagIndex(table->GetLayerGroupHide(m_layerId))
                                     : (table->IsLayerHide(m_layerId) ? 0 : 1));
        case kIdPrintable:
            PrepareItem(item, id, kIdsPrintable, full, true);
            return StoreChoice(item, kIdsYesNoOptions, full,
                               group ? GroupFlagIndex(table->GetLayerGroupPrintable(m_layerId))
                                     : (table->IsLayerPrintable(m_layerId) ? 0 : 1));
        case kIdDisplayOrder: {
            auto* number = dynamic_cast<IntegerParameterItem*>(item);
            // The display order belongs to a single layer, so a group has no such row. The item is
            // prepared as not editable, and SetProperty has no case for this id.
            if (number == nullptr || group) {
                return false;
            }
            PrepareItem(item, id, kIdsDisplayOrder, full, false);
            number->SetValue(table->GetDisplayOrder(m_layerId));
            return true;
        }
        default:
            return false;
    }
}

bool LayerFeatureProperty::IsSameTarget(const FeaturePropertyBase* other) const {
    const auto* layer = dynamic_cast<const LayerFeatureProperty*>(other);
    return layer != nullptr && layer->m_layerId == m_layerId;
}

// Null and the adapter itself are ignored. The document pointer is copied as it is, so both
// adapters then refer to the same document, and neither of them owns it.
void LayerFeatureProperty::Copy(const FeaturePropertyBase* other) {
    if (other == nullptr || other == this) {
        return;
    }
    FeaturePropertyBase::Copy(other);
    if (const auto* layer = dynamic_cast<const LayerFeatureProperty*>(other)) {
        m_layerId = layer->m_layerId;
        m_document = layer->m_document;
    }
}

// A single layer gets eight rows: its name, six value rows and the display order. A group that
// holds layers gets seven, without the display order, and an empty group gets its name alone.
// Nothing is added once the layer is gone.
void LayerFeatureProperty::BuildPropertyIdList() {
    const LayerFeatureTable* table = GetTable();
    if (table == nullptr) {
        return;
    }
    if (!table->IsGroup(m_layerId)) {
        AddPropertyId(kIdLayerName, kItemText);
    } else {
        AddPropertyId(kIdGroupName, kItemText);
        if (!IsGroupWithLayers()) {
            return;
        }
    }
    AddPropertyId(kIdState, kItemList);
    AddPropertyId(kIdColor, kItemColor);
    AddPropertyId(kIdLineType, kItemLineType);
    AddPropertyId(kIdLineWidth, kItemLineWidth);
    AddPropertyId(kIdHide, kItemList);
    AddPropertyId(kIdPrintable, kItemList);
    if (!table->IsGroup(m_layerId)) {
        AddPropertyId(kIdDisplayOrder, kItemInteger);
    }
}

bool LayerFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // An empty item carries no value to write, so it is refused for all rows, names included. The
    // GetTable test also guarantees that m_document can be used in the cases below.
    if (item == nullptr || item->IsEmpty() || GetTable() == nullptr) {
        return false;
    }
    int index = -1;
    const auto* list = dynamic_cast<const ListParameterItem*>(item);
    if (list != nullptr) {
        list->GetSelectedIndex(index);
    }
    switch (id) {
        case kIdLayerName:
        case kIdGroupName: {
            const auto* text = dynamic_cast<const TextParameterItem*>(item);
            QString name;
            return text != nullptr && text->GetText(name) &&
                   m_document->SetLayerName(m_layerId, name) != 0;
        }
        case kIdState:
            // The current layer is never taken off the display; a group
            // holding it changes around it.
            if (list == nullptr || (index == LayerFeature::kStateNotDisplayedValue &&
                                    m_layerId == m_document->GetCurrentLayerID())) {
                return false;
            }
            // The selected index is itself the state value handed to the setter, so the order of
            // the state options has to match the numbering of the states. The lambda may capture
            // by reference because it runs before this call returns.
            return ChangeKeepingCurrentLayerShown(
                *m_document, [&] { return m_document->SetLayerState(m_layerId, index, 1) != 0; });
        case kIdColor: {
            const auto* color = dynamic_cast<const ColorParameterItem*>(item);
            std::int16_t number = 0;
            return color != nullptr && color->GetColorNo(number) &&
                   m_document->SetLayerColorNo(m_layerId, number, 1) != 0;
        }
        case kIdLineType: {
            const auto* lineType = dynamic_cast<const LineTypeParameterItem*>(item);
            std::int16_t number = 0;
            return lineType != nullptr && lineType->GetLineTypeNo(number) &&
                   m_document->SetLayerLineTypeNo(m_layerId, number, 1) != 0;
        }
        case kIdLineWidth: {
            const auto* lineWidth = dynamic_cast<const LineWidthParameterItem*>(item);
            std::int16_t number = 0;
            double width = 0.0;
            // GetLineWidth delivers a number and a width together, but the layer takes just the
            // number, so width is read and then dropped.
            return lineWidth != nullptr && lineWidth->GetLineWidth(number, width) &&
                   m_document->SetLayerLineWidthNo(m_layerId, number, 1) != 0;
        }
        case kIdHide:
            // Nor is it ever hidden.
            if (list == nullptr || (index == 0 && m_layerId == m_document->GetCurrentLayerID())) {
                return false;
            }
            return ChangeKeepingCurrentLayerShown(*m_document, [&] {
                return m_document->SetLayerHide(m_layerId, index == 0 ? 1 : 0, 1) != 0;
            });
        case kIdPrintable:
            // Choice 0 is "yes" and becomes a flag of 1, the reverse of the mapping in
            // GetProperty.
            return list != nullptr &&
                   m_document->SetLayerPrintable(m_layerId, index == 0 ? 1 : 0) != 0;
        default:
            return false;
    }
}

// Answers 0 when the notice does not concern this layer, 2 when its values may read differently
// now, and 3 when the layer itself was removed. The answer 1 is kept for a group that has just
// received its first layer.
int LayerFeatureProperty::GetUpdateAction(const NotifyInfoBase* info) {
    if (info == nullptr) {
        return 0;
    }
    if (info->GetKind() == NotifyKind::kColorTable) {
        return 2;
    }
    if (info->GetKind() != NotifyKind::kLayer) {
        return 0;
    }
    const int sub = info->GetSubKind();
    if (sub == NotifySubKind::kLayerAdded) {
        if (info->GetId2() != m_layerId) {
            return 0;
        }
        const LayerFeatureTable* table = GetTable();
        // The count is taken after the layer was added, so 1 means the group was empty before and
        // its list now grows from the name row to seven rows. With two or more layers the rows
        // stay the same and the answer is 2.
        return table != nullptr && table->GetChildLayerCount(m_layerId, 1) == 1 ? 1 : 2;
    }
    if (sub == NotifySubKind::kLayerRemoved) {
        return info->GetId1() == m_layerId ? 3 : 0;
    }
    // This range test depends on the order of the NotifySubKind values: the kinds of layer change
    // it is meant to cover must stay between the name change and the hide change.
    if (sub >= NotifySubKind::kLayerNameChanged && sub <= NotifySubKind::kLayerHideChanged) {
        const RecordId changed = info->GetId1();
        const LayerFeatureTable* table = GetTable();
        // A change that names no layer may concern any of them, so it counts as one to this layer.
        if (changed == m_layerId || changed == kNoRecord) {
            return 2;
        }
        // Values pass between a group and its members, so the relation is tested both ways. If
        // layer 5 lies in group 2, a change of 2 gives 2 for the adapter of 5, and a change of 5
        // gives 2 for the adapter of 2. The id is checked for existence before the table is asked
        // about parents.
        return table != nullptr && changed > 0 && table->IsExistLayerID(changed) &&
                       (table->IsParentLayerFeature(changed, m_layerId) ||
                        table->IsParentLayerFeature(m_layerId, changed))
                   ? 2
                   : 0;
    }
    return sub == NotifySubKind::kLayerTableReplaced ? 2 : 0;
}

std::unique_ptr<FeaturePropertyBase> LayerFeatureProperty::Clone() const {
    // The new adapter starts without a layer or document, and Copy supplies both.
    auto clone = std::make_unique<LayerFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
