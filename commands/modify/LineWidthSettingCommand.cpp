/*
 * Lets a dialog edit a copy of the document's line width table and stores the copy in one undo
 * operation only on OK; any other answer drops it.
 */
#include "commands/modify/LineWidthSettingCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/modify/DocumentDialogTargets.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "platform/MessageBox.h"

namespace QK2Command {

int LineWidthSettingCommand::Execute(int) {
    Draw2dDocument* document = nullptr;
    CommandNotifyTarget* target = nullptr;
    if (!GetDocumentDialogTargets(*this, document, target) ||
        document->GetLineWidthFeatureTable() == nullptr) {
        return kExecuteEnd;
    }
    // The null test above has to come first, since the table is dereferenced here.
    LineWidthFeatureTable table = *document->GetLineWidthFeatureTable();
    if (target->RunLineWidthSettingDialog(table) == platform::kIdOk) {
        document->BeginUndoOperation();
        document->SetLineWidthFeatureTable(table, 1);
        document->EndUndoOperation();
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
