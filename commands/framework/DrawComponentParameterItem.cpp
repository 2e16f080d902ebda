/*
 * Holds a component definition as an id together with the table it belongs to. The id is given out
 * only while the item is not empty, but the table can be read at any time and is set on its own.
 */
#include "commands/framework/DrawComponentParameterItem.h"

namespace QK2Command {

bool DrawComponentParameterItem::GetDefineId(int& definitionId) const {
    if (IsEmpty()) {
        return false;
    }
    definitionId = m_definitionId;
    return true;
}

bool DrawComponentParameterItem::SetDefineId(int definitionId) {
    if (definitionId == -1) {
        SetEmpty(true);
        return true;
    }
    m_definitionId = definitionId;
    SetEmpty(false);
    return true;
}

bool DrawComponentParameterItem::SetValueFrom(const ParameterItemBase& source) {
    const auto* item = dynamic_cast<const DrawComponentParameterItem*>(&source);
    if (item == nullptr) {
        // An empty item of another type can still clear this one; it has no table to offer, so the
        // present table stays.
        if (source.IsEmpty()) {
            Clear();
            return true;
        }
        return false;
    }
    m_definitionTable = item->m_definitionTable;
    // SetDefineId does not store -1, so the id is -1 only where no definition was ever set or
    // copied in. An item emptied later keeps its old id and is caught by the emptiness test below.
    if (item->m_definitionId == -1) {
        return SetDefineId(-1);
    }
    if (item->IsEmpty()) {
        Clear();
        return true;
    }
    return SetDefineId(item->m_definitionId);
}

void DrawComponentParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* item = dynamic_cast<const DrawComponentParameterItem*>(&source)) {
        m_definitionId = item->m_definitionId;
        m_definitionTable = item->m_definitionTable;
    }
}

bool DrawComponentParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* item = dynamic_cast<const DrawComponentParameterItem*>(&other);
    // Id 5 of one table and id 5 of another count as different values.
    return item != nullptr && m_definitionId == item->m_definitionId &&
           m_definitionTable == item->m_definitionTable;
}

}  // namespace QK2Command
