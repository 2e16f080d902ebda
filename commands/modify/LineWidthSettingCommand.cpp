#include "commands/modify/LineWidthSettingCommand.h"

namespace QK2Command {

bool LineWidthSettingCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
