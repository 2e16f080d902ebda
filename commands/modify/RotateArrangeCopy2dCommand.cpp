#include "commands/modify/RotateArrangeCopy2dCommand.h"

namespace QK2Command {

bool RotateArrangeCopy2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
