#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an elliptic arc.
class EllipseArc2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
