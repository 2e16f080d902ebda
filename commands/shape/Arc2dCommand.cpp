#include "commands/shape/Arc2dCommand.h"

namespace QK2Command {

bool Arc2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
