#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's line type table, whether line pitches follow the
// line width and the standard width in their dialog, and stores the
// confirmed values as one undo step; it runs as soon as it starts.
class LineTypeSettingCommand : public CommandBase {
protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
