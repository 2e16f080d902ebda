#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Turns picked features into a shape hatch pattern of the document: the
// features relative to a base point form the tile, repeated with two
// spacings along two angles, under a name confirmed in the pattern dialog.
// A taken name replaces that pattern once the user agrees. The pattern
// table opens afterwards so the new pattern can be seen.
class HatchPattern2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFeatures = 0,
        kBasePoint = 1,
        kSpace1 = 2,
        kAngle1 = 3,
        kSpace2 = 4,
        kAngle2 = 5,
        kName = 6,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
