#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a circle tangent to two curves.
class CircleOf2Tangent2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
