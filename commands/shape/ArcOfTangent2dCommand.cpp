#include "commands/shape/ArcOfTangent2dCommand.h"

namespace QK2Command {

bool ArcOfTangent2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
