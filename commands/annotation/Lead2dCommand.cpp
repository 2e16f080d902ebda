#include "commands/annotation/Lead2dCommand.h"

namespace QK2Command {

bool Lead2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
