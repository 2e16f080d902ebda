#include "commands/shape/MultiLine2dCommand.h"

namespace QK2Command {

bool MultiLine2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
