#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a line at a given angle.
class AngledLine2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
