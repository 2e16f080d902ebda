#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Stretches features by moving the points inside a window.
class Stretch2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
