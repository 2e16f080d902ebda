/*
 * Lets a dialog edit copies of the line type table, the pitch mode and the standard width, and
 * writes them back in one undo operation only when it is answered with OK. Any other answer drops
 * the copies.
 */
#include "commands/modify/LineTypeSettingCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/modify/DocumentDialogTargets.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "platform/MessageBox.h"

namespace QK2Command {

int LineTypeSettingCommand::Execute(int) {
    Draw2dDocument* document = nullptr;
    CommandNotifyTarget* target = nullptr;
    if (!GetDocumentDialogTargets(*this, document, target) ||
        document->GetLineTypeFeatureTable() == nullptr) {
        return kExecuteEnd;
    }
    LineTypeFeatureTable table = *document->GetLineTypeFeatureTable();
    int pitchMode = document->GetLinkLineWidthOfFeature();
    double standardWidth = document->GetStandardLineWidth();
    if (target->RunLineTypeSettingDialog(table, document, pitchMode, standardWidth) ==
        platform::kIdOk) {
        // Read after the dialog, so the other document values go back as they stand now. Only
        // these two are replaced, and any nonzero pitch mode is stored as 1.
        DocumentValues values = document->GetDocumentValues();
        values.linkLineWidthOfFeature = pitchMode != 0 ? 1 : 0;
        values.standardLineWidth = standardWidth;
        document->BeginUndoOperation();
        document->SetLineTypeFeatureTable(table, 1);
        document->SetDisplayModes(values);
        document->EndUndoOperation();
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
