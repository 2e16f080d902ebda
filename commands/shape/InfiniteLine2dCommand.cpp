#include "commands/shape/InfiniteLine2dCommand.h"

namespace QK2Command {

bool InfiniteLine2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
