// The command manager's parameter setters and the resets that follow a
// change of the active drawing.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"

#include <algorithm>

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
    if (current->GetType() == QK2Command::kItemPoint) {
        return SetParameterItem(index, *empty, selectNext);
    }
    // A type without a setter of its own yet is cleared in place.
    return command->GetCurrentItem(index)->Clear() ? 1 : 0;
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

void CommandManager::ReleaseUneditableFeatures() {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || m_document == nullptr) {
        return;
    }
    const auto editable = [this](const FeatureLayout& feature) {
        return m_document->IsFeatureEditable(feature.GetRecordID()) != 0;
    };
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ParameterItemBase* item = command->GetCurrentItem(i);
        if (item == nullptr || item->IsEmpty()) {
            continue;
        }
        switch (item->GetType()) {
            case QK2Command::kItemFeature: {
                const auto* picked = static_cast<const QK2Command::FeatureParameterItem*>(item);
                FeatureLayout feature;
                if (picked->IsEditableOnly() && picked->GetFeature(feature) && !editable(feature)) {
                    ClearParameterValue(i, false);
                }
                break;
            }
            case QK2Command::kItemMulti: {
                const auto* multi = static_cast<const QK2Command::MultiParameterItem*>(item);
                FeatureLayout feature;
                if (multi->GetCurrentKind() == QK2Command::kItemFeature &&
                    multi->GetFeatureItem().IsEditableOnly() &&
                    multi->GetFeatureItem().GetFeature(feature) && !editable(feature)) {
                    ClearParameterValue(i, false);
                }
                break;
            }
            case QK2Command::kItemFeatureList: {
                auto* list = static_cast<QK2Command::FeatureListParameterItem*>(item);
                if (!list->IsEditableOnly()) {
                    break;
                }
                QK2Command::FeatureListParameterItem kept;
                kept.Copy(*list);
                for (const FeatureLayout& feature : list->GetFeatures()) {
                    if (!editable(feature)) {
                        kept.RemoveFeature(feature.GetRecordID());
                    }
                }
                if (kept.IsEmpty()) {
                    ClearParameterValue(i, false);
                } else if (!kept.IsEqual(*list)) {
                    list->SetValueFrom(kept);
                }
                break;
            }
            case QK2Command::kItemFeatureSequence: {
                const auto* sequence =
                    static_cast<const QK2Command::FeatureSequenceParameterItem*>(item);
                std::vector<FeatureLayout> features;
                sequence->GetFeatures(features);
                if (sequence->IsEditableOnly() &&
                    !std::all_of(features.begin(), features.end(), editable)) {
                    ClearParameterValue(i, false);
                }
                break;
            }
            case QK2Command::kItemFeatureSequenceList: {
                const auto* list =
                    static_cast<const QK2Command::FeatureSequenceListParameterItem*>(item);
                if (!list->IsEditableOnly()) {
                    break;
                }
                bool allEditable = true;
                for (int k = 0; k < list->GetSequenceCount() && allEditable; ++k) {
                    std::vector<FeatureLayout> features;
                    list->GetSequenceFeatures(k, features);
                    allEditable = std::all_of(features.begin(), features.end(), editable);
                }
                if (!allEditable) {
                    ClearParameterValue(i, false);
                }
                break;
            }
            case QK2Command::kItemFeatureGroup: {
                auto* group = static_cast<QK2Command::FeatureGroupParameterItem*>(item);
                if (!group->IsEditableOnly()) {
                    break;
                }
                QK2Command::FeatureGroupParameterItem kept;
                kept.Copy(*group);
                std::vector<FeatureLayout> features;
                group->GetFeatures(features);
                for (const FeatureLayout& feature : features) {
                    if (!editable(feature)) {
                        kept.RemoveFeature(feature.GetRecordID());
                    }
                }
                if (kept.IsEmpty()) {
                    ClearParameterValue(i, false);
                } else if (!kept.IsEqual(*group)) {
                    group->SetValueFrom(kept);
                }
                break;
            }
            default:
                break;
        }
    }
}
