#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Mirrors features about a line, moving or copying them.
class MoveMirror2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
