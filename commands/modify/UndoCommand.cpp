#include "commands/modify/UndoCommand.h"

namespace QK2Command {

bool UndoCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
