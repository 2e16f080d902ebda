/*
 * Hands the request to the command manager's notify target, which runs the dialog; without a
 * manager or target the command ends having done nothing.
 */
#include "commands/modify/AddInManagerCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"

namespace QK2Command {

AddInManagerCommand::AddInManagerCommand() {
    SetDocumentNeeded(false);
}

int AddInManagerCommand::Execute(int) {
    CommandManager* manager = GetManager();
    if (CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr) {
        target->RunAddInManagerDialog();
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
