#include "commands/modify/PartLayout2dCommand.h"

namespace QK2Command {

bool PartLayout2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
