#pragma once

#include "commands/shape/TangentCircleCommandBase.h"

namespace QK2Command {

// Draws a circle tangent to two curves, through a point or of a radius.
// Repeats until the user ends it.
class CircleOf2Tangent2dCommand : public TwoTangentCircleCommandBase {
protected:
    bool DrawsArcs() const override { return false; }
};

}  // namespace QK2Command
