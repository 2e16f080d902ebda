// The command manager's parameter setters and the resets that follow a
// change of the active drawing.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"

using QK2Command::CommandBase;
using QK2Command::ParameterItemBase;
using QK2Command::PointParameterItem;

int CommandManager::SetPointParameter(int index, const PointParameterItem& item, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty()) {
        return 0;
    }
    // Values are taken only while a drawing is shown; clearing always works.
    if (m_view == nullptr && !item.IsEmpty()) {
        return 0;
    }
    ParameterItemBase* current = command->GetCurrentItem(index);
    if (current == nullptr || current->GetType() != QK2Command::kItemPoint) {
        return 0;
    }
    // The setter works on its own copy of the value.
    const std::unique_ptr<ParameterItemBase> value = item.Clone();
    if (current->IsEqual(*value)) {
        RefreshParameterRow(command, index, true);
        return 1;
    }
    if (!command->ValidateItemValue(index, *value)) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> backup = current->Clone();
    if (!current->SetValueFrom(*value)) {
        return 0;
    }
    const int result = ExecuteStep(index, selectNext);
    if (result == 1) {
        TqGePnt2d local;
        if (static_cast<const PointParameterItem&>(*value).GetValue(local)) {
            ConvertPointLocalToWorld(local, m_lastInputPoint);
        }
        return 1;
    }
    // The command rejected the step: the item gets its old value back, if
    // the command still holds it.
    if (GetActiveCommand() == command && command->GetCurrentItem(index) == current) {
        current->SetValueFrom(*backup);
    }
    return 0;
}

int CommandManager::SetParameterItem(int index, const ParameterItemBase& item, bool selectNext) {
    switch (item.GetType()) {
        case QK2Command::kItemPoint:
            return SetPointParameter(index, static_cast<const PointParameterItem&>(item),
                                     selectNext);
        default:
            return 0;
    }
}

int CommandManager::ClearParameterValue(int index, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    const ParameterItemBase* current = command->GetCurrentItem(index);
    if (current == nullptr || !current->IsClearable()) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> empty = current->Clone();
    empty->Clear();
    return SetParameterItem(index, *empty, selectNext);
}

void CommandManager::OnActiveDrawingChanged() {
    if (m_view == nullptr) {
        if (!GetActiveCommandIdentifier().isEmpty()) {
            EndNestedCommands();
            ResetAllParameters();
        }
        ClearMarquee();
    }
    if (CommandBase* active = GetActiveCommand()) {
        active->OnViewChanged();
    }
}

void CommandManager::OnActiveDrawingNotify(DrawingFeatureBase*) {
    if (!GetActiveCommandIdentifier().isEmpty()) {
        // From the top down: a command that does not survive a drawing
        // change ends; the first survivor below an ended top resumes.
        bool topEnded = false;
        for (int i = GetRunningCommandCount() - 1; i >= 0; --i) {
            CommandBase* command = GetRunningCommand(i);
            if (command == nullptr) {
                continue;
            }
            if (!command->IsKeptOnDrawingChange()) {
                const bool wasTop = command == GetActiveCommand();
                EndCommand(command, false);
                topEnded = topEnded || wasTop;
            } else if (topEnded) {
                ResumeCommand(command);
                topEnded = false;
            }
        }
        EndNestedCommands();
        ResetAllParameters();
    }
    ClearMarquee();
}

void CommandManager::ResetAllParameters() {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return;
    }
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ResetParameterValue(i);
    }
    if (command->GetParameterCount() > 0) {
        const int first = command->FindFirstEmptyEditableParameter();
        command->SetCurrentParameter(first != -1 ? first : 0);
        command->UpdateViewInputParameter();
    }
}

int CommandManager::ResetParameterValue(int index) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty()) {
        return 0;
    }
    const ParameterItemBase* current = command->GetCurrentItem(index);
    if (current == nullptr || !current->IsResetOnDrawingChange() || !current->IsClearable()) {
        return 0;
    }
    const int type = current->GetType();
    const bool pick = type >= QK2Command::kItemFeature && type <= QK2Command::kItemFeatureGroup;
    if (!pick && current->GetKeepMode() != QK2Command::kKeepNone) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> reset = current->Clone();
    reset->Clear();
    if (!reset->HasNoDefault()) {
        reset->ApplyDefaultValue();
    }
    if (reset->IsEmpty() && current->IsEmpty()) {
        return 1;
    }
    // Without a setter of its type yet, the item is reset in place.
    if (SetParameterItem(index, *reset, false) == 1) {
        return 1;
    }
    return command->GetCurrentItem(index)->SetValueFrom(*reset) ? 1 : 0;
}
