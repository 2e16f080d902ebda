#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Changes the settings of the selected features, by setting kind.
class ChangeFeatureSetting2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
