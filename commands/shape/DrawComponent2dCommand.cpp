#include "commands/shape/DrawComponent2dCommand.h"

namespace QK2Command {

bool DrawComponent2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
