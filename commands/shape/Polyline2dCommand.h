#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws one polyline through a sequence of points, which the user ends with
// Enter or a double-click. Repeats until the user ends it.
class Polyline2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kPoints = 0,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
