#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Moves or copies the part of the features inside a boundary, cutting them there.
class MoveCut2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
