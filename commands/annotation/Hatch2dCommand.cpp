#include "commands/annotation/Hatch2dCommand.h"

namespace QK2Command {

bool Hatch2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
