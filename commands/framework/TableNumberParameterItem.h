#pragma once

#include "commands/framework/ParameterItemBase.h"

#include <cstdint>

namespace QK2Command {

// A number of one of the document's tables (colours, line types): the number,
// the table that resolves it for display and picking, and the picker mode the
// property list hands on with the table. Items of other kinds or tables do not
// mix.
template <class Table, int Type>
class TableNumberParameterItem : public ParameterItemBase {
public:
    // Not owned; the document's own table, which the item only reads.
    const Table* GetTable() const { return m_table; }
    void SetTable(const Table* table) { m_table = table; }
    int GetPickerMode() const { return m_pickerMode; }
    void SetPickerMode(int mode) { m_pickerMode = mode; }
    // The number the owner's layer has, which the picker's layer entry
    // (number 0) stands for; -1 when unknown.
    std::int16_t GetLayerNumber() const { return m_layerNumber; }
    void SetLayerNumber(std::int16_t number) { m_layerNumber = number; }

    bool SetValueFrom(const ParameterItemBase& source) override {
        if (source.IsEmpty()) {
            Clear();
            return true;
        }
        const auto* item = dynamic_cast<const TableNumberParameterItem*>(&source);
        return item != nullptr && SetNumber(item->m_number);
    }
    void Copy(const ParameterItemBase& source) override {
        ParameterItemBase::Copy(source);
        if (const auto* item = dynamic_cast<const TableNumberParameterItem*>(&source)) {
            m_table = item->m_table;
            m_number = item->m_number;
            m_pickerMode = item->m_pickerMode;
            m_layerNumber = item->m_layerNumber;
        }
    }
    bool IsEqual(const ParameterItemBase& other) const override {
        bool equal = false;
        if (IsEqualByEmptiness(other, equal)) {
            return equal;
        }
        const auto* item = dynamic_cast<const TableNumberParameterItem*>(&other);
        return item != nullptr && m_number == item->m_number;
    }

protected:
    TableNumberParameterItem() : ParameterItemBase(Type) {}

    bool GetNumber(std::int16_t& number) const {
        if (IsEmpty()) {
            return false;
        }
        number = m_number;
        return true;
    }
    bool SetNumber(std::int16_t number) {
        m_number = number;
        SetEmpty(false);
        return true;
    }

private:
    const Table* m_table = nullptr;
    std::int16_t m_number = -1;
    int m_pickerMode = 1;
    std::int16_t m_layerNumber = -1;
};

}  // namespace QK2Command
