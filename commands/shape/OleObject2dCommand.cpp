#include "commands/shape/OleObject2dCommand.h"

namespace QK2Command {

bool OleObject2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
