#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places a point marker at an offset from a base point.
class RelativePointMarker2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
