#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places point markers at picked or typed points.
class PointMarker2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
