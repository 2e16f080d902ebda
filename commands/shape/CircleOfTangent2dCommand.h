#pragma once

#include "commands/shape/TangentCircleCommandBase.h"

namespace QK2Command {

// Draws a circle tangent to one curve, completed by a centre, by two points
// it passes through, or by a point and a radius (the user switches the mode
// on the second row; the row after it follows the mode). Repeats until the
// user ends it.
class CircleOfTangent2dCommand : public TangentCircleCommandBase {
public:
    enum ItemId : int {
        kCentre = 0,
        kFeature = 1,
        kPointOnCircle = 2,
        kFirstPoint = 3,
        kSecondPoint = 4,
        kRadius = 5,
        kSelectionPoint = 6,
    };

protected:
    void CreateParameters() override;
    bool CanChangeItem(int parameterIndex, int alternative) override;
    int Solve(FeatureConstrainedCircle& solver, bool live, int& found) const override;
    int GetSelectionItemId() const override { return kSelectionPoint; }
};

}  // namespace QK2Command
