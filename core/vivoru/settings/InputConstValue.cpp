#include "core/vivoru/settings/InputConstValue.h"

#include <stdexcept>

InputConstValue::~InputConstValue() = default;

InputConstValue::TQ_INPUT_CONSTVALUE InputConstValue::MakeRecord(QChar letter, double value) {
    TQ_INPUT_CONSTVALUE record;
    record.name[0] = letter.unicode();
    record.value = value;
    return record;
}

int InputConstValue::Add(const TQ_INPUT_CONSTVALUE& record) {
    m_records.push_back(record);
    return GetSize() - 1;
}

void InputConstValue::SetAt(int index, const TQ_INPUT_CONSTVALUE& record) {
    Check(index);
    m_records[static_cast<std::size_t>(index)] = record;
}

void InputConstValue::RemoveAt(int index) {
    Check(index);
    m_records.erase(m_records.begin() + index);
}

const InputConstValue::TQ_INPUT_CONSTVALUE& InputConstValue::GetAt(int index) const {
    Check(index);
    return m_records[static_cast<std::size_t>(index)];
}

const InputConstValue::TQ_INPUT_CONSTVALUE* InputConstValue::GetData() const {
    return m_records.empty() ? nullptr : m_records.data();
}

bool InputConstValue::FindValue(QChar letter, double& value) const {
    for (const TQ_INPUT_CONSTVALUE& record : m_records) {
        if (record.name[0] == letter.unicode() && record.name[1] == 0) {
            value = record.value;
            return true;
        }
    }
    return false;
}

void InputConstValue::Check(int index) const {
    if (index < 0 || index >= GetSize()) {
        throw std::out_of_range("InputConstValue: index out of range");
    }
}
