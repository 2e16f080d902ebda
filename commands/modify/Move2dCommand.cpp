#include "commands/modify/Move2dCommand.h"

namespace QK2Command {

bool Move2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
