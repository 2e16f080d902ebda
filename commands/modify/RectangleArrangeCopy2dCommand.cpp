#include "commands/modify/RectangleArrangeCopy2dCommand.h"

namespace QK2Command {

bool RectangleArrangeCopy2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
