#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's line width table.
class LineWidthSettingCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
