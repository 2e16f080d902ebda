#pragma once

#include "commands/framework/ParameterItemBase.h"

namespace QK2Command {

// X and y scale factors with defaults. A factor f is valid when
// 1e-10 <= |f| < 1e15; the setters refuse anything else and change nothing.
class ScaleParameterItem : public ParameterItemBase {
public:
    ScaleParameterItem();

    static bool IsValidFactor(double factor);
    // Both factors in length format 0 with the program-wide precision and
    // flag, joined by ", "; text is left empty when either fails.
    static bool FormatScaleText(double x, double y, QString& text);

    bool GetValue(double& x, double& y) const;
    bool SetValue(double x, double y);
    bool SetDefaultValue(double x, double y);
    double GetDefaultX() const { return m_defaultX; }
    double GetDefaultY() const { return m_defaultY; }
    QString GetValueText() const;

    void ApplyDefaultValue() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    double m_defaultX = 0.0;
    double m_defaultY = 0.0;
};

}  // namespace QK2Command
