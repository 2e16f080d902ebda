#include "commands/modify/LineWidthSettingCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "platform/MessageBox.h"

namespace QK2Command {

int LineWidthSettingCommand::Execute(int) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
    if (document == nullptr || target == nullptr ||
        document->GetLineWidthFeatureTable() == nullptr) {
        return kExecuteEnd;
    }
    LineWidthFeatureTable table = *document->GetLineWidthFeatureTable();
    if (target->RunLineWidthSettingDialog(table) == platform::kIdOk) {
        document->BeginUndoOperation();
        document->SetLineWidthFeatureTable(table, 1);
        document->EndUndoOperation();
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
