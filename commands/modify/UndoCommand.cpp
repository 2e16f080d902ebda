/*
 * Runs one undo or redo on the document and ends; any identifier other than the undo one redoes.
 * Without a document, or when the step reports failure, the command is rejected.
 */
#include "commands/modify/UndoCommand.h"

#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

int UndoCommand::Execute(int) {
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    if (document == nullptr) {
        return kExecuteRejected;
    }
    const bool done = GetIdentifier() == QLatin1String("Talwick.Edit.Undo") ? document->Undo(1)
                                                                            : document->Redo(1);
    return done ? kExecuteEnd : kExecuteRejected;
}

}  // namespace QK2Command
