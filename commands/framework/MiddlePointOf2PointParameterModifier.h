/*
 * Declares a modifier that turns two input points into their midpoint, as a live value, as the
 * executed result and as a temporary line between the points.
 */
#pragma once

#include "commands/framework/ParameterModifierBase.h"

namespace QK2Command {

// A point: the middle of two points.
class MiddlePointOf2PointParameterModifier : public PointParameterModifierBase {
public:
    MiddlePointOf2PointParameterModifier(CommandManager* manager, CommandBase* command,
                                         int ownerIndex);

    bool CalculateValue(ParameterItemBase& target) override;
    // The implementation does not use the index.
    int Execute(int index, ParameterItemBase& target) override;
    void DrawTemporary(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                       unsigned keyFlags) override;

protected:
    void CreateParameters() override;
};

}  // namespace QK2Command
