#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an arc tangent to two curves.
class ArcOf2Tangent2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
