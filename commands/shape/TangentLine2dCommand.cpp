#include "commands/shape/TangentLine2dCommand.h"

namespace QK2Command {

bool TangentLine2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
