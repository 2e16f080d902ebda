#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Registers the selected features as a component definition.
class DrawComponentRegisterCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
