#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Opens the add-in manager; it also runs with no document open.
class AddInManagerCommand : public CommandBase {
public:
    AddInManagerCommand();

protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
