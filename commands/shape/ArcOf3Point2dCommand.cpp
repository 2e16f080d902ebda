#include "commands/shape/ArcOf3Point2dCommand.h"

namespace QK2Command {

bool ArcOf3Point2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
