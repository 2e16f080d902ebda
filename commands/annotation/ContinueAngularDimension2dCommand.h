#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places continued, baseline and progressive angular and arc dimensions.
class ContinueAngularDimension2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
