#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Undoes ("Talwick.Edit.Undo") or redoes one undo step of the document; it
// has no parameters, so it runs as soon as it starts.
class UndoCommand : public CommandBase {
protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
