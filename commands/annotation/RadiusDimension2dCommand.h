#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places a radius dimension.
class RadiusDimension2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
