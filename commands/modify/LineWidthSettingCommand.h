#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's line width table in its dialog and stores the
// confirmed table as one undo step; it has no parameters, so it runs as
// soon as it starts.
class LineWidthSettingCommand : public CommandBase {
protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
