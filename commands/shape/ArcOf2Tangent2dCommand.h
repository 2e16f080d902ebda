#pragma once

#include "commands/shape/TangentCircleCommandBase.h"

namespace QK2Command {

// Draws an arc from its touch on one curve to its touch on another, through
// a point or of a radius. Repeats until the user ends it.
class ArcOf2Tangent2dCommand : public TwoTangentCircleCommandBase {
protected:
    bool DrawsArcs() const override { return true; }
};

}  // namespace QK2Command
