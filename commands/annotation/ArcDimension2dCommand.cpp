#include "commands/annotation/ArcDimension2dCommand.h"

namespace QK2Command {

bool ArcDimension2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
