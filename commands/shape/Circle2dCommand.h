#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

class MultiParameterItem;

// Draws a circle from its centre and a radius or a diameter, typed or given
// by a point on the circle. Repeats until the user ends it.
class Circle2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCentre = 0,
        kRadius = 1,
        kDiameter = 2,
    };

    // The radius the size item gives around centre: the distance of a point,
    // a typed radius, or half a typed diameter. False when it holds neither.
    static bool RadiusOf(const MultiParameterItem& size, const TqGePnt2d& centre, double& radius);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
