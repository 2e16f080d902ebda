#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a circle through three points.
class CircleOf3Point2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
