#include "commands/modify/Delete2dCommand.h"

namespace QK2Command {

bool Delete2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
