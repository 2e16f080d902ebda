#include "commands/shape/AngledLine2dCommand.h"

namespace QK2Command {

bool AngledLine2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
