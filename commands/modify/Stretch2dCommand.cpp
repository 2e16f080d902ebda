#include "commands/modify/Stretch2dCommand.h"

namespace QK2Command {

bool Stretch2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
