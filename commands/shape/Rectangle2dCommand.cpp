#include "commands/shape/Rectangle2dCommand.h"

namespace QK2Command {

bool Rectangle2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
