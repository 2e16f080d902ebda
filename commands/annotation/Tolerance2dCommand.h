#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places a geometric tolerance frame.
class Tolerance2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
