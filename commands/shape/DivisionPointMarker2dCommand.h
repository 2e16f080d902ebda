#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places point markers that divide a curve into equal parts.
class DivisionPointMarker2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
