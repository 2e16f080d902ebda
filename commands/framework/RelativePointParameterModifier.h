#pragma once

#include "commands/framework/ParameterModifierBase.h"

namespace QK2Command {

// A point: a base point moved by typed x and y offsets.
class RelativePointParameterModifier : public PointParameterModifierBase {
public:
    RelativePointParameterModifier(CommandManager* manager, CommandBase* command, int ownerIndex);

    bool CalculateValue(ParameterItemBase& target) override;
    int Execute(int index, ParameterItemBase& target) override;

protected:
    void CreateParameters() override;
};

}  // namespace QK2Command
