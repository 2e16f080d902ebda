#pragma once

#include "commands/framework/ParameterItemBase.h"

class LineTypeFeatureTable;

namespace QK2Command {

// A line type number of the document's line type table.
class LineTypeParameterItem : public ParameterItemBase {
public:
    LineTypeParameterItem() : ParameterItemBase(kItemLineType) {}

    bool GetLineTypeNo(std::int16_t& number) const;
    bool SetLineTypeNo(std::int16_t number);
    // Resolves the number for display and picking; not owned.
    LineTypeFeatureTable* GetTable() const { return m_table; }
    void SetTable(LineTypeFeatureTable* table) { m_table = table; }
    // Handed to the property list's picker with the table.
    int GetPickerMode() const { return m_pickerMode; }
    void SetPickerMode(int mode) { m_pickerMode = mode; }

    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    LineTypeFeatureTable* m_table = nullptr;
    std::int16_t m_number = -1;
    int m_pickerMode = 1;
};

}  // namespace QK2Command
