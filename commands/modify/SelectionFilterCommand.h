#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's selection filter in the filter sheet, or (as the
// filter mode command) switches the filter on or off.
class SelectionFilterCommand : public CommandBase {
protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
