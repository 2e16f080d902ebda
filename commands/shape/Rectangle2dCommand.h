#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a rectangle from two corners or a size.
class Rectangle2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
