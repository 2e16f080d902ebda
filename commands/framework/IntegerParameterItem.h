#pragma once

#include "commands/framework/ParameterItemBase.h"

namespace QK2Command {

// An integer with a default.
class IntegerParameterItem : public ParameterItemBase {
public:
    IntegerParameterItem() : ParameterItemBase(kItemInteger) {}

    // The stored value; meaningful only while the item is not empty.
    int GetValue() const { return m_value; }
    bool GetValue(int& value) const;
    bool SetValue(int value);
    int GetDefaultValue() const { return m_defaultValue; }
    bool SetDefaultValue(int value);
    QString GetValueText() const;

    void ApplyDefaultValue() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    int m_value = 0;
    int m_defaultValue = 0;
};

}  // namespace QK2Command
