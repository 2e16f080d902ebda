/*
 * Starting the command reports it as not available, with that answer.
 */
#include "commands/shape/ArcOf2Tangent2dCommand.h"

namespace QK2Command {

bool ArcOf2Tangent2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
