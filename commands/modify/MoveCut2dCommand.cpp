#include "commands/modify/MoveCut2dCommand.h"

namespace QK2Command {

bool MoveCut2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
