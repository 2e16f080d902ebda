#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an elliptic arc: the ellipse as the ellipse command takes it, then
// a start and an end, each a point, an angle or a picked feature the arc
// meets; it runs counter-clockwise. Repeats until the user ends it.
class EllipseArc2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kStartPoint = 7,
        kStartAngle = 8,
        kStartFeature = 9,
        kEndPoint = 10,
        kEndAngle = 11,
        kEndFeature = 12,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
