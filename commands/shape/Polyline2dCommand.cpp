#include "commands/shape/Polyline2dCommand.h"

namespace QK2Command {

bool Polyline2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
