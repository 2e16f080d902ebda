/*
 * Runs the hatch pattern table dialog on the document inside one undo operation, then posts the
 * commands that its answer asks for. Without a document and a dialog target it ends at once.
 */
#include "commands/modify/HatchPatternSettingCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/modify/DocumentDialogTargets.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

namespace {

// The table's answer for its button to the hatch settings.
constexpr int kHatchTableToHatchSetting = 100;
constexpr unsigned kHatchSettingCommandId = 34637;

}  // namespace

int HatchPatternSettingCommand::Execute(int) {
    Draw2dDocument* document = nullptr;
    CommandNotifyTarget* target = nullptr;
    if (!GetDocumentDialogTargets(*this, document, target)) {
        return kExecuteEnd;
    }
    unsigned commandToPost = 0;
    document->BeginUndoOperation();
    const int answer = target->RunHatchPatternTableDialog(document, -1, commandToPost);
    document->EndUndoOperation();
    // Both posts come after the undo operation is closed, and both can happen in one run, the
    // hatch settings first.
    if (answer == kHatchTableToHatchSetting) {
        target->PostCommand(kHatchSettingCommandId);
    }
    if (commandToPost != 0) {
        target->PostCommand(commandToPost);
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
