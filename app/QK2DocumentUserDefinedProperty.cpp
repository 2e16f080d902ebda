/*
 * Keeps a property's value within the supported kinds: constructor and setter both go through
 * SetValue, which turns anything IsSupportedValue refuses into an empty value.
 */
#include "app/QK2DocumentUserDefinedProperty.h"

#include <QDateTime>

QK2DocumentUserDefinedProperty::QK2DocumentUserDefinedProperty(const QString& name,
                                                               const QVariant& value, int reserved)
    : m_name(name), m_reserved(reserved) {
    SetValue(value);
}

void QK2DocumentUserDefinedProperty::SetValue(const QVariant& value) {
    m_value = IsSupportedValue(value) ? value : QVariant();
}

bool QK2DocumentUserDefinedProperty::IsSupportedValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            return true;
        case QMetaType::QDateTime:
            // An invalid date has no stored form.
            return value.toDateTime().isValid();
        default:
            return false;
    }
}

bool QK2DocumentUserDefinedProperty::operator==(const QK2DocumentUserDefinedProperty& other) const {
    // QVariant compares numbers of different types by value, so 1 and 1.0 would be equal without
    // the check of the meta types. Two empty values are equal if name and reserved number match.
    return m_name == other.m_name && m_reserved == other.m_reserved &&
           m_value.metaType() == other.m_value.metaType() && m_value == other.m_value;
}
