#include "commands/annotation/Balloon2dCommand.h"

namespace QK2Command {

bool Balloon2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
