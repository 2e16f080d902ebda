#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Splits a curve at points.
class Divide2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
