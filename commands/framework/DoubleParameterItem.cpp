/*
 * Stores a number and its default beside the empty and no-default flags kept by the base class.
 * Setting either number clears its flag, and the stored value can be out of date while the item is
 * empty. SetValueFrom takes over the value alone, whereas Copy brings the default and the length
 * format as well.
 */
#include "commands/framework/DoubleParameterItem.h"

#include "commands/framework/NumericTextConversion.h"

#include <cfloat>
#include <cmath>

namespace QK2Command {

bool DoubleParameterItem::GetValue(double& value) const {
    if (IsEmpty()) {
        return false;
    }
    value = m_value;
    return true;
}

bool DoubleParameterItem::SetValue(double value) {
    m_value = value;
    SetEmpty(false);
    return true;
}

bool DoubleParameterItem::SetDefaultValue(double value) {
    m_defaultValue = value;
    SetNoDefault(false);
    return true;
}

QString DoubleParameterItem::GetValueText() const {
    QString text;
    if (!IsEmpty()) {
        FormatDoubleText(m_value, text, m_lengthFormat, -1, -1);
    }
    return text;
}

void DoubleParameterItem::ApplyDefaultValue() {
    if (!HasNoDefault()) {
        SetValue(m_defaultValue);
    }
}

bool DoubleParameterItem::SetValueFrom(const ParameterItemBase& source) {
    // An empty source of any type clears this item; the type matters only once there is a number
    // to read.
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* number = dynamic_cast<const DoubleParameterItem*>(&source);
    if (number == nullptr) {
        return false;
    }
    return SetValue(number->m_value);
}

void DoubleParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* number = dynamic_cast<const DoubleParameterItem*>(&source)) {
        m_value = number->m_value;
        m_defaultValue = number->m_defaultValue;
        m_lengthFormat = number->m_lengthFormat;
    }
}

bool DoubleParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    // A true result means emptiness has already settled the answer, which is then in equal; the
    // numbers are compared only otherwise.
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* number = dynamic_cast<const DoubleParameterItem*>(&other);
    // Below the smallest normal double: exact equality up to the sign of zero.
    return number != nullptr && std::fabs(m_value - number->m_value) < DBL_MIN;
}

}  // namespace QK2Command
