/*
 * Holds a layer id together with the empty flag of the base class. Readers test that flag first
 * and SetLayerId clears it, so SetValueFrom goes through SetLayerId. Copy also takes the document
 * and the picker flags, which SetValueFrom leaves alone.
 */
#include "commands/framework/LayerParameterItem.h"

namespace QK2Command {

bool LayerParameterItem::GetLayerId(int& layerId) const {
    if (IsEmpty()) {
        return false;
    }
    layerId = m_layerId;
    return true;
}

bool LayerParameterItem::SetLayerId(int layerId) {
    m_layerId = layerId;
    SetEmpty(false);
    return true;
}

bool LayerParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* item = dynamic_cast<const LayerParameterItem*>(&source);
    if (item == nullptr) {
        return false;
    }
    return SetLayerId(item->m_layerId);
}

void LayerParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* item = dynamic_cast<const LayerParameterItem*>(&source)) {
        m_layerId = item->m_layerId;
        m_document = item->m_document;
        m_layerPickerFlags = item->m_layerPickerFlags;
    }
}

// IsEqualByEmptiness returns true once emptiness settles the answer; otherwise only the ids count,
// so equal ids from different documents compare equal.
bool LayerParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* item = dynamic_cast<const LayerParameterItem*>(&other);
    return item != nullptr && m_layerId == item->m_layerId;
}

}  // namespace QK2Command
