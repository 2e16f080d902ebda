#include "commands/annotation/HatchPattern2dCommand.h"

namespace QK2Command {

bool HatchPattern2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
