#include "commands/shape/Ellipse2dCommand.h"

namespace QK2Command {

bool Ellipse2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
