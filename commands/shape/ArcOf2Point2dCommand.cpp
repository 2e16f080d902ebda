#include "commands/shape/ArcOf2Point2dCommand.h"

namespace QK2Command {

bool ArcOf2Point2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
