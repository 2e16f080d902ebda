#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Opens the program options on the page shown last, or on their snap page;
// it also runs with no document open.
class OptionsCommand : public CommandBase {
public:
    OptionsCommand();

protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
