#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an arc tangent to three curves.
class ArcOf3Tangent2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
