#include "commands/shape/PointMarker2dCommand.h"

namespace QK2Command {

bool PointMarker2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
