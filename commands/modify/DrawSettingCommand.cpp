#include "commands/modify/DrawSettingCommand.h"

namespace QK2Command {

bool DrawSettingCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
