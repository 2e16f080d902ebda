#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an arc tangent to one curve.
class ArcOfTangent2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
