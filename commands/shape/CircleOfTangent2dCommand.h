#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a circle tangent to one curve.
class CircleOfTangent2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
