#pragma once

#include "commands/shape/TangentCircleCommandBase.h"

namespace QK2Command {

// Draws an arc tangent to one curve from a first point, ending at a second
// point or of a typed radius. Repeats until the user ends it.
class ArcOfTangent2dCommand : public TangentCircleCommandBase {
public:
    enum ItemId : int {
        kFeature = 0,
        kFirstPoint = 1,
        kSecondPoint = 2,
        kRadius = 3,
        kSelectionPoint = 4,
    };

protected:
    void CreateParameters() override;
    int Solve(FeatureConstrainedCircle& solver, bool live, int& found) const override;
    int GetSelectionItemId() const override { return kSelectionPoint; }
};

}  // namespace QK2Command
