#include "commands/modify/ChangeFeatureSetting2dCommand.h"

namespace QK2Command {

bool ChangeFeatureSetting2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
