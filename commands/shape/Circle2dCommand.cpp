#include "commands/shape/Circle2dCommand.h"

namespace QK2Command {

bool Circle2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
