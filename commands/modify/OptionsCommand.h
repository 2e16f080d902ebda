#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Opens the program options, or their snap page.
class OptionsCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
