#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws several parallel lines at once.
class MultiLine2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
