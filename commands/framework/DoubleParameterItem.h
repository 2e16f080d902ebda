#pragma once

#include "commands/framework/ParameterItemBase.h"

namespace QK2Command {

// A plain number with a default; the base of the length and angle items.
class DoubleParameterItem : public ParameterItemBase {
public:
    DoubleParameterItem() : DoubleParameterItem(kItemDouble) {}

    // The stored value; meaningful only while the item is not empty.
    double GetValue() const { return m_value; }
    bool GetValue(double& value) const;
    bool SetValue(double value);
    double GetDefaultValue() const { return m_defaultValue; }
    bool SetDefaultValue(double value);
    // A LengthUnitFormatType, or -1 for the program-wide length format.
    int GetLengthFormat() const { return m_lengthFormat; }
    void SetLengthFormat(int format) { m_lengthFormat = format; }

    // In the item's length format with the program-wide precision and flag.
    QString GetValueText() const;

    void ApplyDefaultValue() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

protected:
    explicit DoubleParameterItem(int type) : ParameterItemBase(type) {}

private:
    double m_value = 0.0;
    double m_defaultValue = 0.0;
    int m_lengthFormat = -1;
};

}  // namespace QK2Command
