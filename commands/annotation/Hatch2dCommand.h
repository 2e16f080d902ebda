#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Fills a region with a hatch, solid or hollow.
class Hatch2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
