/*
 * Edits the document's selection filter in a sheet or flips its mode, depending on the identifier
 * the command was started under. Both ways return kExecuteEnd.
 */
#include "commands/modify/SelectionFilterCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/modify/DocumentDialogTargets.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "platform/MessageBox.h"

namespace QK2Command {

int SelectionFilterCommand::Execute(int) {
    Draw2dDocument* document = nullptr;
    CommandNotifyTarget* target = nullptr;
    if (!GetDocumentDialogTargets(*this, document, target)) {
        return kExecuteEnd;
    }
    const SelectionFilter* current = document->GetSelectionFilter();
    if (GetIdentifier() != QLatin1String("Talwick.Settings.SelectFilter")) {
        // A document without a filter counts as off and gets mode 1; a nonzero mode goes to 0.
        document->SetSelectionFilterMode(
            current != nullptr && current->GetSelectionFilterMode() != 0 ? 0 : 1);
        return kExecuteEnd;
    }
    // The sheet edits a copy, so cancelling leaves the document's filter as it was.
    SelectionFilter filter;
    if (current != nullptr) {
        filter = *current;
    }
    if (target->RunSelectionFilterEditSheet(document, filter) == platform::kIdOk) {
        document->SetSelectionFilter(filter);
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
