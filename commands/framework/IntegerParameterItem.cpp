/*
 * Holds an integer and, apart from it, a default that becomes the value only when
 * ApplyDefaultValue is called. SetValueFrom passes on the value alone, while Copy takes the
 * default as well.
 */
#include "commands/framework/IntegerParameterItem.h"

namespace QK2Command {

bool IntegerParameterItem::GetValue(int& value) const {
    if (IsEmpty()) {
        return false;
    }
    value = m_value;
    return true;
}

bool IntegerParameterItem::SetValue(int value) {
    m_value = value;
    SetEmpty(false);
    return true;
}

bool IntegerParameterItem::SetDefaultValue(int value) {
    m_defaultValue = value;
    SetNoDefault(false);
    return true;
}

// An empty item gives an empty text, which keeps it distinct from a stored 0, shown as "0".
QString IntegerParameterItem::GetValueText() const {
    return IsEmpty() ? QString() : QString::number(m_value);
}

void IntegerParameterItem::ApplyDefaultValue() {
    // Without a default the current value stays. After SetDefaultValue(5) this stores 5 and the
    // item is no longer empty.
    if (!HasNoDefault()) {
        SetValue(m_defaultValue);
    }
}

bool IntegerParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* integer = dynamic_cast<const IntegerParameterItem*>(&source);
    // A non-empty source must be an integer item; no conversion from other number items is tried.
    if (integer == nullptr) {
        return false;
    }
    return SetValue(integer->m_value);
}

void IntegerParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* integer = dynamic_cast<const IntegerParameterItem*>(&source)) {
        m_value = integer->m_value;
        m_defaultValue = integer->m_defaultValue;
    }
}

bool IntegerParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* integer = dynamic_cast<const IntegerParameterItem*>(&other);
    return integer != nullptr && m_value == integer->m_value;
}

}  // namespace QK2Command
