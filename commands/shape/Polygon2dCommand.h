#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a regular polygon of 3 to 1024 sides as one closed polyline:
// inscribed in or circumscribed about a circle, about a centre with a side
// length, or on a side given by two vertices. The construction is a list
// choice, and the parameters after it follow the choice. Repeats until the
// user ends it.
class Polygon2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kSides = 0,
        kConstruction = 1,
        kCentre = 2,
        kCirclePoint = 3,
        kRadius = 4,
        kSideLength = 5,
        kRotationPoint = 6,
        kRotationAngle = 7,
        kFirstVertex = 8,
        kSecondVertex = 9,
    };
    enum Construction : int {
        kInscribed = 0,
        kCircumscribed = 1,
        kCentreAndSide = 2,
        kTwoVertices = 3,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // Makes the parameters after the construction list (at index) match
    // the chosen construction; 3 when the choice is unreadable or unknown.
    int RebuildParameters(int index);
};

}  // namespace QK2Command
