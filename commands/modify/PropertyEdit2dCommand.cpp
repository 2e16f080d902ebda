#include "commands/modify/PropertyEdit2dCommand.h"

namespace QK2Command {

bool PropertyEdit2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
