#include "commands/modify/OptionsCommand.h"

namespace QK2Command {

bool OptionsCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
