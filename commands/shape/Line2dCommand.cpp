#include "commands/shape/Line2dCommand.h"

namespace QK2Command {

bool Line2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
