#include "commands/modify/CopyFeatureSetting2dCommand.h"

namespace QK2Command {

bool CopyFeatureSetting2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
