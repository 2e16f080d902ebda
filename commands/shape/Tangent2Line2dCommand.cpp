#include "commands/shape/Tangent2Line2dCommand.h"

namespace QK2Command {

bool Tangent2Line2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
