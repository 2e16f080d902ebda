#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a line perpendicular to a picked curve.
class PerpendicularLine2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
