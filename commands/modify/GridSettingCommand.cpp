#include "commands/modify/GridSettingCommand.h"

namespace QK2Command {

bool GridSettingCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
