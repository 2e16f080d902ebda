#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a line from a point tangent to a circle or arc.
class TangentLine2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
