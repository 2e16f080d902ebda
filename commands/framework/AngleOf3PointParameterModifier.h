#pragma once

#include "commands/framework/ParameterModifierBase.h"

namespace QK2Command {

// An angle: at a vertex, from the direction of a first point to that of a
// second.
class AngleOf3PointParameterModifier : public AngleParameterModifierBase {
public:
    AngleOf3PointParameterModifier(CommandManager* manager, CommandBase* command, int ownerIndex);

    bool CalculateValue(ParameterItemBase& target) override;
    int Execute(int index, ParameterItemBase& target) override;
    void DrawTemporary(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                       unsigned keyFlags) override;

protected:
    void CreateParameters() override;
};

}  // namespace QK2Command
