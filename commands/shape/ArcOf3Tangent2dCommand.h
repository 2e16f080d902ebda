#pragma once

#include "commands/shape/TangentCircleCommandBase.h"

namespace QK2Command {

// Draws an arc from its touch on a first curve past the second to the third.
// Repeats until the user ends it.
class ArcOf3Tangent2dCommand : public ThreeTangentCircleCommandBase {
protected:
    bool DrawsArcs() const override { return true; }
};

}  // namespace QK2Command
