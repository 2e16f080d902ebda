/*
 * Holds a colour number that counts only while the item is not empty. Setting a number ends the
 * emptiness, and assigning from an empty item restores it.
 */
#include "commands/framework/ColorParameterItem.h"

namespace QK2Command {

bool ColorParameterItem::GetColorNo(std::int16_t& number) const {
    if (IsEmpty()) {
        return false;
    }
    number = m_number;
    return true;
}

bool ColorParameterItem::SetColorNo(std::int16_t number) {
    m_number = number;
    SetEmpty(false);
    return true;
}

// Takes over the number alone, while Copy also takes the table and picker mode. A filled source of
// another type is refused and changes nothing.
bool ColorParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* item = dynamic_cast<const ColorParameterItem*>(&source);
    if (item == nullptr) {
        return false;
    }
    return SetColorNo(item->m_number);
}

void ColorParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* item = dynamic_cast<const ColorParameterItem*>(&source)) {
        m_table = item->m_table;
        m_number = item->m_number;
        m_pickerMode = item->m_pickerMode;
    }
}

// Emptiness is settled first; two filled items are equal by number, whatever their tables.
bool ColorParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* item = dynamic_cast<const ColorParameterItem*>(&other);
    return item != nullptr && m_number == item->m_number;
}

}  // namespace QK2Command
