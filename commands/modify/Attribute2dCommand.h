#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the attributes of a feature.
class Attribute2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
