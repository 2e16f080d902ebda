#include "commands/modify/FeatureSettingCommand.h"

namespace QK2Command {

bool FeatureSettingCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
