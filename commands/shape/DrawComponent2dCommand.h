#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places an instance of a component definition.
class DrawComponent2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
