#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Sets the user origin of the active drawing.
class UserOrigin2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
