#include "commands/annotation/Tolerance2dCommand.h"

namespace QK2Command {

bool Tolerance2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
