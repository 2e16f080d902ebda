#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Copies features into a rectangular array.
class RectangleArrangeCopy2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
