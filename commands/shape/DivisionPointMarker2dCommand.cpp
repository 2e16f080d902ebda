#include "commands/shape/DivisionPointMarker2dCommand.h"

namespace QK2Command {

bool DivisionPointMarker2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
