#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a regular polygon.
class Polygon2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
