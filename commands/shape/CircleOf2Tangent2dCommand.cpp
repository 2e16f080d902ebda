/*
 * Starting the command reports it as not available, with that answer.
 */
#include "commands/shape/CircleOf2Tangent2dCommand.h"

namespace QK2Command {

bool CircleOf2Tangent2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
