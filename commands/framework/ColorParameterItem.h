#pragma once

#include "commands/framework/ParameterItemBase.h"

class ColorFeatureTable;

namespace QK2Command {

// A colour number of the document's colour table.
class ColorParameterItem : public ParameterItemBase {
public:
    ColorParameterItem() : ParameterItemBase(kItemColor) {}

    bool GetColorNo(std::int16_t& number) const;
    bool SetColorNo(std::int16_t number);
    // Resolves the number for display and picking; not owned.
    ColorFeatureTable* GetTable() const { return m_table; }
    void SetTable(ColorFeatureTable* table) { m_table = table; }
    // Handed to the property list's picker with the table.
    int GetPickerMode() const { return m_pickerMode; }
    void SetPickerMode(int mode) { m_pickerMode = mode; }

    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    ColorFeatureTable* m_table = nullptr;
    std::int16_t m_number = -1;
    int m_pickerMode = 1;
};

}  // namespace QK2Command
