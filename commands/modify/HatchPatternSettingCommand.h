#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's hatch patterns.
class HatchPatternSettingCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
