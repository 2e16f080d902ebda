#include "commands/shape/CircleOfTangent2dCommand.h"

namespace QK2Command {

bool CircleOfTangent2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
