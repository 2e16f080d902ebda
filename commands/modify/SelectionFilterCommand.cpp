#include "commands/modify/SelectionFilterCommand.h"

namespace QK2Command {

bool SelectionFilterCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
