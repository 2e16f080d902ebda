#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws the arc from a first point through a second to a third. Repeats
// until the user ends it.
class ArcOf3Point2dCommand : public CommandBase {
protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
