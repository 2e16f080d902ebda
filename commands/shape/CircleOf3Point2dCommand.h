#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws the circle through three points. Repeats until the user ends it.
class CircleOf3Point2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFirstPoint = 0,
        kSecondPoint = 1,
        kThirdPoint = 2,
    };

    // The three point parameters, which the arc through three points asks
    // for too.
    static void CreateThreePointParameters(CommandBase& command);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
