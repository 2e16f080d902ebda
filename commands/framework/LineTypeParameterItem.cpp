/*
 * Keeps a line type number that counts only while the item is not empty. SetLineTypeNo stores it
 * and clears the empty flag, and SetValueFrom passes through it. Copy additionally takes the table
 * pointer and the picker mode.
 */
#include "commands/framework/LineTypeParameterItem.h"

namespace QK2Command {

bool LineTypeParameterItem::GetLineTypeNo(std::int16_t& number) const {
    if (IsEmpty()) {
        return false;
    }
    number = m_number;
    return true;
}

bool LineTypeParameterItem::SetLineTypeNo(std::int16_t number) {
    m_number = number;
    SetEmpty(false);
    return true;
}

// An empty source clears this item and counts as success; a filled source of another type is
// refused and leaves the number unchanged.
bool LineTypeParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* item = dynamic_cast<const LineTypeParameterItem*>(&source);
    if (item == nullptr) {
        return false;
    }
    return SetLineTypeNo(item->m_number);
}

void LineTypeParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* item = dynamic_cast<const LineTypeParameterItem*>(&source)) {
        m_table = item->m_table;
        m_number = item->m_number;
        m_pickerMode = item->m_pickerMode;
    }
}

bool LineTypeParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* item = dynamic_cast<const LineTypeParameterItem*>(&other);
    return item != nullptr && m_number == item->m_number;
}

}  // namespace QK2Command
