#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Undoes or redoes document changes; branches on its identifier.
class UndoCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
