#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places a part drawing on a paper or changes its layout.
class PartLayout2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
