#include "commands/modify/MoveMirror2dCommand.h"

namespace QK2Command {

bool MoveMirror2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
