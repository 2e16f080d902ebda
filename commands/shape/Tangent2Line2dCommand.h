#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a line tangent to two circles or arcs.
class Tangent2Line2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
