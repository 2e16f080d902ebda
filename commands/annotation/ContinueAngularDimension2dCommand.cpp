#include "commands/annotation/ContinueAngularDimension2dCommand.h"

namespace QK2Command {

bool ContinueAngularDimension2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
