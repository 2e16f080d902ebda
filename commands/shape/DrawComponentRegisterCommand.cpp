#include "commands/shape/DrawComponentRegisterCommand.h"

namespace QK2Command {

bool DrawComponentRegisterCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
