#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's line type table.
class LineTypeSettingCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
