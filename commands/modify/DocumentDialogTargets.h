#pragma once

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"

class Draw2dDocument;

namespace QK2Command {

class CommandNotifyTarget;

// The document a command is bound to and the main frame that shows its
// dialogs; false when either is missing.
inline bool GetDocumentDialogTargets(const CommandBase& command, Draw2dDocument*& document,
                                     CommandNotifyTarget*& target) {
    CommandManager* manager = command.GetManager();
    document = manager != nullptr ? manager->GetDocument() : nullptr;
    target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
    return document != nullptr && target != nullptr;
}

}  // namespace QK2Command
