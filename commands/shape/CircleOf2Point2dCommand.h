#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a circle through the two ends of a diameter.
class CircleOf2Point2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
