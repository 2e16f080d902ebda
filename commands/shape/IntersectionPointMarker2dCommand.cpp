#include "commands/shape/IntersectionPointMarker2dCommand.h"

namespace QK2Command {

bool IntersectionPointMarker2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
