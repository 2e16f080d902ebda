#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Registers a hatch pattern drawn with shapes.
class HatchPattern2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
