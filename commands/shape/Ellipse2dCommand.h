#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an ellipse.
class Ellipse2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
