#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Inserts a new embedded object.
class OleObject2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
