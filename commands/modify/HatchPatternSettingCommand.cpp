#include "commands/modify/HatchPatternSettingCommand.h"

namespace QK2Command {

bool HatchPatternSettingCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
