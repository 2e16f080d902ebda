#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places point markers where two curves cross.
class IntersectionPointMarker2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
