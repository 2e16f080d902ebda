#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Sets the selection filter and its mode.
class SelectionFilterCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
