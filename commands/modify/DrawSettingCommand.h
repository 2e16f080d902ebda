#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the settings of the active drawing.
class DrawSettingCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
