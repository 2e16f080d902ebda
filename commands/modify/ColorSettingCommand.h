#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's colour table in its dialog and stores the confirmed
// table as one undo step; it has no parameters, so it runs as soon as it
// starts.
class ColorSettingCommand : public CommandBase {
protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
