#include "commands/modify/ColorSettingCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "platform/MessageBox.h"

namespace QK2Command {

int ColorSettingCommand::Execute(int) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
    if (document == nullptr || target == nullptr || document->GetColorFeatureTable() == nullptr) {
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
