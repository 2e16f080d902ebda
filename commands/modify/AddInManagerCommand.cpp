#include "commands/modify/AddInManagerCommand.h"

namespace QK2Command {

bool AddInManagerCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
