#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws horizontal, vertical or either lines; branches on its identifier.
class HorizontalVerticalLine2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
