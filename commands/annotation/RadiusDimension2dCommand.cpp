#include "commands/annotation/RadiusDimension2dCommand.h"

namespace QK2Command {

bool RadiusDimension2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
