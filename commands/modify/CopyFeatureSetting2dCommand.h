#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Copies the settings of one feature onto others.
class CopyFeatureSetting2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
