#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Sets, shows, places and bounds the grid; branches on its identifier.
class GridSettingCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
