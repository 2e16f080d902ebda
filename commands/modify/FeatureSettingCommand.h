#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Opens the current settings of one feature kind.
class FeatureSettingCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
