#include "commands/modify/ClipboardCopy2dCommand.h"

namespace QK2Command {

bool ClipboardCopy2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
