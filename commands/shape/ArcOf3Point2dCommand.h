#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an arc through three points.
class ArcOf3Point2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
