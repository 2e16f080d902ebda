/*
 * Ends the command's start with the result of ReportNotAvailable.
 */
#include "commands/shape/CircleOf3Tangent2dCommand.h"

namespace QK2Command {

bool CircleOf3Tangent2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
