#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a line through two points.
class Line2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
