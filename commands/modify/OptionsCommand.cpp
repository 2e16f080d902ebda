/*
 * Asks the notify target for the options dialog, naming the snap page for the snap settings
 * identifier and page 0 otherwise, and ends even where there is no manager or target.
 */
#include "commands/modify/OptionsCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"

namespace QK2Command {

namespace {

constexpr int kOptionsSnapPage = 3;

}  // namespace

OptionsCommand::OptionsCommand() {
    SetDocumentNeeded(false);
}

int OptionsCommand::Execute(int) {
    CommandManager* manager = GetManager();
    CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
    if (target != nullptr) {
        target->RunOptionsDialog(
            GetIdentifier() == QLatin1String("Talwick.Settings.Snap") ? kOptionsSnapPage : 0);
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
