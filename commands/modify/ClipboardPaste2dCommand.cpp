#include "commands/modify/ClipboardPaste2dCommand.h"

namespace QK2Command {

bool ClipboardPaste2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
