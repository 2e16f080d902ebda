#pragma once

#include "commands/framework/ParameterModifierBase.h"

namespace QK2Command {

// An angle: the direction of a picked feature plus a typed angle.
class FeatureRelativeAngleParameterModifier : public AngleParameterModifierBase {
public:
    FeatureRelativeAngleParameterModifier(CommandManager* manager, CommandBase* command,
                                          int ownerIndex);

    bool CalculateValue(ParameterItemBase& target) override;
    int Execute(int index, ParameterItemBase& target) override;

protected:
    void CreateParameters() override;
};

}  // namespace QK2Command
