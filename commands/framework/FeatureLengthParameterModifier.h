#pragma once

#include "commands/framework/ParameterModifierBase.h"

namespace QK2Command {

// A length: the length of a picked feature (of a polyline, of the segment picked).
class FeatureLengthParameterModifier : public LengthParameterModifierBase {
public:
    FeatureLengthParameterModifier(CommandManager* manager, CommandBase* command, int ownerIndex);

    bool CalculateValue(ParameterItemBase& target) override;
    int Execute(int index, ParameterItemBase& target) override;

protected:
    void CreateParameters() override;
};

}  // namespace QK2Command
