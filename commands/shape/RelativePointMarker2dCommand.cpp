#include "commands/shape/RelativePointMarker2dCommand.h"

namespace QK2Command {

bool RelativePointMarker2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
