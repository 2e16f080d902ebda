#include "commands/shape/PerpendicularLine2dCommand.h"

namespace QK2Command {

bool PerpendicularLine2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
