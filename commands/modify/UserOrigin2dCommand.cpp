#include "commands/modify/UserOrigin2dCommand.h"

namespace QK2Command {

bool UserOrigin2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
