#include "commands/modify/PrintRangeSettingCommand.h"

namespace QK2Command {

bool PrintRangeSettingCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
