#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's colour table.
class ColorSettingCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
