#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a lead or a chamfer lead; branches on its identifier.
class Lead2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
