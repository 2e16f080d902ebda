#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Deletes the selected features.
class Delete2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
