#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a polyline through a sequence of points.
class Polyline2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
