#include "commands/modify/Divide2dCommand.h"

namespace QK2Command {

bool Divide2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
