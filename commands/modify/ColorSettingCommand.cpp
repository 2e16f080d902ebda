/*
 * Opens the colour dialog on a copy of the document's table, so cancelling leaves the document
 * untouched, and stores the copy after OK.
 */
#include "commands/modify/ColorSettingCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/modify/DocumentDialogTargets.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "platform/MessageBox.h"

namespace QK2Command {

int ColorSettingCommand::Execute(int) {
    Draw2dDocument* document = nullptr;
    CommandNotifyTarget* target = nullptr;
    if (!GetDocumentDialogTargets(*this, document, target) ||
        document->GetColorFeatureTable() == nullptr) {
        // Without a document, a dialog target or a colour table there is nothing to edit, so the
        // command just ends.
        return kExecuteEnd;
    }
    ColorFeatureTable table = *document->GetColorFeatureTable();
    if (target->RunColorSettingDialog(table) == platform::kIdOk) {
        document->BeginUndoOperation();
        document->SetColorFeatureTable(table, 1);
        document->EndUndoOperation();
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
