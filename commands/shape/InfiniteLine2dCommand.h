#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws infinite and semi-infinite lines; branches on its identifier.
class InfiniteLine2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
