#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a balloon with a lead.
class Balloon2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
