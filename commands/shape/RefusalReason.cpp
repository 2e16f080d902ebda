/*
 * Shows the refusal text for five seconds through the command's manager.
 */
#include "commands/shape/RefusalReason.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

// Long enough to read a sentence.
constexpr int kRefusalMilliseconds = 5000;

}  // namespace

int RejectWithReason(const CommandBase& command, unsigned reasonId) {
    // A command without a manager has nowhere to show the text, but the refusal is still returned.
    if (const CommandManager* manager = command.GetManager()) {
        manager->ShowStatusInformation(LoadResString(reasonId), kRefusalMilliseconds);
    }
    return kExecuteRejected;
}

}  // namespace QK2Command
