#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an ellipse from its centre, two radii (each a point whose distance
// from the centre is the radius, or a typed length) and a rotation (a point
// the first radius points to, or a typed angle). Repeats until the user
// ends it.
class Ellipse2dCommand : public CommandBase {
protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
