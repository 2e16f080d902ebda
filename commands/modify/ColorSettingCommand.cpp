#include "commands/modify/ColorSettingCommand.h"

namespace QK2Command {

bool ColorSettingCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
