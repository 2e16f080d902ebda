#include "commands/modify/Attribute2dCommand.h"

namespace QK2Command {

bool Attribute2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
