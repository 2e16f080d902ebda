#include "commands/modify/LineTypeSettingCommand.h"

namespace QK2Command {

bool LineTypeSettingCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
