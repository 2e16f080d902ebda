#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a circle from its centre and radius.
class Circle2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
