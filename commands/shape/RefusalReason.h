#pragma once

namespace QK2Command {

class CommandBase;

// Says in the status bar why a shape command refused its input (the text
// of string reasonId) and answers kExecuteRejected, so an Execute can
// return it directly.
int RejectWithReason(const CommandBase& command, unsigned reasonId);

}  // namespace QK2Command
