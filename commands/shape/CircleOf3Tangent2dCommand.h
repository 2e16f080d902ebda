#pragma once

#include "commands/shape/TangentCircleCommandBase.h"

namespace QK2Command {

// Draws a circle tangent to three curves; holding Shift previews every
// candidate. Repeats until the user ends it.
class CircleOf3Tangent2dCommand : public ThreeTangentCircleCommandBase {
protected:
    bool DrawsArcs() const override { return false; }
    bool PreviewsAllCandidatesWithShift() const override { return true; }
};

}  // namespace QK2Command
