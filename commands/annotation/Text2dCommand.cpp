#include "commands/annotation/Text2dCommand.h"

namespace QK2Command {

bool Text2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
