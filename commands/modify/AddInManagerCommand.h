#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Opens the add-in manager.
class AddInManagerCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
