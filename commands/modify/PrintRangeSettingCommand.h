#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Sets the print range in the view.
class PrintRangeSettingCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
