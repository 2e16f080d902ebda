#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places an arc length dimension.
class ArcDimension2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
