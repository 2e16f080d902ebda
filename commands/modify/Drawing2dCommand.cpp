#include "commands/modify/Drawing2dCommand.h"

namespace QK2Command {

bool Drawing2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
