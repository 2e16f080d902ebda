#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an arc from its centre, radius and end angles.
class Arc2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
