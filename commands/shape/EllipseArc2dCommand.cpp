#include "commands/shape/EllipseArc2dCommand.h"

namespace QK2Command {

bool EllipseArc2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
