// The command manager's registry lookups, its binding to documents and the
// life cycle of running commands.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBarTarget.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandInfo.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/tools/Drag.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"

#include <QHash>

#include <algorithm>
#include <functional>

using QK2Command::CommandBase;
using QK2Command::CommandInfo;
using QK2Command::CommandParameter;
using QK2Command::ParameterItemBase;

namespace {

// Command id -> registry entry, for every manager of the process; filled by
// the first manager.
QHash<quint16, const CommandInfo*>& CommandIdMap() {
    static QHash<quint16, const CommandInfo*> map;
    return map;
}

const CommandInfo* FindById(unsigned commandId) {
    if (commandId == 0 || commandId > 0xFFFF) {
        return nullptr;
    }
    return CommandIdMap().value(static_cast<quint16>(commandId), nullptr);
}

bool IsFeatureKind(int type) {
    return (type >= QK2Command::kItemFeature && type <= QK2Command::kItemFeatureGroup) ||
           type == QK2Command::kItemMulti;
}

}  // namespace

CommandManager::CommandManager() {
    QHash<quint16, const CommandInfo*>& map = CommandIdMap();
    if (map.isEmpty()) {
        for (const CommandInfo* entry = QK2Command::GetCommandInfoTable(); entry->commandId != 0;
             ++entry) {
            map.insert(static_cast<quint16>(entry->commandId), entry);
        }
    }
}

CommandManager::~CommandManager() = default;

void CommandManager::Terminate() {
    CancelAllCommands();
    ClearMarquee();
    SaveCommandParameterHistories();
    if (m_parameterHistory.IsLoaded()) {
        m_parameterHistory.Save();
    }
    DeleteCachedCommands();
    m_parameterHistory.RemoveAll();
    m_terminated = true;
}

// ---- registry

const CommandInfo* CommandManager::FindCommandInfo(const QString& identifier) {
    for (const CommandInfo* entry : std::as_const(CommandIdMap())) {
        if (identifier == QLatin1String(entry->identifier)) {
            return entry;
        }
    }
    return nullptr;
}

QString CommandManager::GetCommandIdentifier(unsigned commandId) {
    const CommandInfo* entry = FindById(commandId);
    return entry != nullptr ? QString::fromLatin1(entry->identifier) : QString();
}

int CommandManager::GetCommandId(const QString& identifier) {
    const CommandInfo* entry = FindCommandInfo(identifier);
    return entry != nullptr ? static_cast<int>(entry->commandId) : -1;
}

QString CommandManager::GetCommandDisplayName(unsigned commandId) const {
    const CommandInfo* entry = FindById(commandId);
    return entry != nullptr ? LoadResString(entry->nameStringId) : QString();
}

std::unique_ptr<CommandBase> CommandManager::CreateCommand(const QString& identifier) {
    const CommandInfo* entry = FindCommandInfo(identifier);
    if (entry == nullptr || entry->commandClass == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CommandBase> command = entry->commandClass->create();
    command->SetManager(this);
    command->SetDisplayName(LoadResString(entry->nameStringId));
    command->SetIdentifier(QString::fromLatin1(entry->identifier));
    return command;
}

CommandBase* CommandManager::GetOrCreateCommand(const QString& identifier) {
    for (const auto& command : m_commandCache) {
        if (command->GetIdentifier() == identifier) {
            return command.get();
        }
    }
    std::unique_ptr<CommandBase> command = CreateCommand(identifier);
    if (command == nullptr) {
        return nullptr;
    }
    m_commandCache.push_front(std::move(command));
    m_commandCache.front()->Initialize();
    return m_commandCache.front().get();
}

CommandBase* CommandManager::AddCachedCommand(std::unique_ptr<CommandBase> command) {
    if (command == nullptr || command->GetIdentifier().isEmpty()) {
        return nullptr;
    }
    for (const auto& cached : m_commandCache) {
        if (cached->GetIdentifier() == command->GetIdentifier()) {
            return nullptr;
        }
    }
    command->SetManager(this);
    m_commandCache.push_front(std::move(command));
    m_commandCache.front()->Initialize();
    return m_commandCache.front().get();
}

int CommandManager::DeleteCachedCommands() {
    m_runningCommands.clear();
    m_commandCache.clear();
    return 1;
}

void CommandManager::SaveCommandParameterHistories() {
    if (!m_parameterSaveEnabled) {
        return;
    }
    for (const auto& command : m_commandCache) {
        command->SaveParameterHistory();
    }
}

// ---- binding

int CommandManager::SetDocument(Draw2dDocument* document) {
    if (m_document == document) {
        return 0;
    }
    if (CommandBase* active = GetActiveCommand()) {
        active->OnDocumentChanging(m_document);
        CancelAllCommands();
    }
    ClearMarquee();
    ClearSnapRecord();
    m_document = document;
    m_view = nullptr;
    m_cursorKnown = false;
    if (document != nullptr) {
        SyncUnitFormatsFromDocument(document);
    }
    if (m_useActiveDocumentComponents) {
        SetComponentDocument(document);
    }
    if (m_notifyTarget != nullptr) {
        UpdatedDocumentInfo info(document);
        m_notifyTarget->OnDocumentSwitched(info);
    }
    return 1;
}

DrawingFeatureBase* CommandManager::GetActiveDrawingFeature() const {
    return m_document != nullptr ? m_document->GetActiveDrawingFeature() : nullptr;
}

int CommandManager::SetComponentDocument(Draw2dDocument* document) {
    if (document == m_componentDocument) {
        return 0;
    }
    m_componentDocument = document;
    if (document == nullptr) {
        return 0;
    }
    if (CommandBase* active = GetActiveCommand()) {
        for (int i = 0; i < active->GetParameterCount(); ++i) {
            CommandParameter* parameter = active->GetParameter(i);
            bool changed = false;
            for (int k = 0; k < parameter->GetItemCount(); ++k) {
                ParameterItemBase* item = parameter->GetItem(k);
                if (item->GetType() == QK2Command::kItemDrawComponent) {
                    static_cast<QK2Command::DrawComponentParameterItem*>(item)->SetDefineTable(
                        document->GetComponentDefineTable());
                    item->Clear();
                    changed = true;
                }
            }
            if (changed) {
                RefreshParameterRow(active, i, true);
            }
        }
    }
    return 1;
}

void CommandManager::SetUseActiveDocumentComponents(bool use) {
    if (use == m_useActiveDocumentComponents) {
        return;
    }
    m_useActiveDocumentComponents = use;
    if (use) {
        SetComponentDocument(m_document);
    }
}

void CommandManager::OnDocumentNotify(NotifyInfoBase* info) {
    if (info == nullptr) {
        return;
    }
    const int kind = info->GetKind();
    const int subKind = info->GetSubKind();
    if (kind == 3 && subKind == 4) {
        OnActiveDrawingNotify(info->GetDrawing());
        // Curves tracked in one drawing mean nothing in another.
        m_snapInfo.ClearRecentCurves();
    }
    if (kind == 5) {
        // Features came, changed or went: what was snapped may be gone.
        ClearSnapRecord();
    }
    if ((kind == 3 && subKind == 3) || (kind == 4 && (subKind == 8 || subKind == 10))) {
        ReleaseUneditableFeatures();
    }
    if (CommandBase* active = GetActiveCommand()) {
        active->OnDocumentNotify(info);
    }
}

// ---- running commands

CommandBase* CommandManager::GetActiveCommand() const {
    return m_runningCommands.empty() ? nullptr : m_runningCommands.back();
}

QString CommandManager::GetActiveCommandIdentifier() const {
    const CommandBase* active = GetActiveCommand();
    return active != nullptr ? active->GetIdentifier() : QString();
}

CommandBase* CommandManager::GetRunningCommand(int index) const {
    if (index < 0 || index >= GetRunningCommandCount()) {
        return nullptr;
    }
    return m_runningCommands[static_cast<std::size_t>(index)];
}

void CommandManager::ShowIdlePrompt() {
    if (m_notifyTarget != nullptr) {
        m_notifyTarget->SetMessageString(QK2Command::CommandNotifyTarget::kIdleMessageId);
    }
}

bool CommandManager::StartCommand(const QString& identifier) {
    return StartCommand(identifier, false);
}

bool CommandManager::StartNestedCommand(const QString& identifier) {
    return StartCommand(identifier, true);
}

bool CommandManager::StartCommand(const QString& identifier, bool nested) {
    if (identifier.isEmpty()) {
        return false;
    }
    if (!m_parameterHistory.IsLoaded()) {
        m_parameterHistory.Load();
    }
    ClearMarquee();
    ClearSnapRecord();
    if (!nested) {
        CancelAllCommands();
        // The new command's clicks must not go to a zoom or pan still set.
        CancelViewOperation();
    }
    CommandBase* command = GetOrCreateCommand(identifier);
    if (command == nullptr) {
        return false;
    }
    if (command->IsDocumentNeeded() && m_document == nullptr) {
        return false;
    }
    // A command cannot run twice on the stack.
    if (std::find(m_runningCommands.begin(), m_runningCommands.end(), command) !=
        m_runningCommands.end()) {
        return false;
    }
    if (nested) {
        if (CommandBase* active = GetActiveCommand()) {
            SuspendCommand(active);
        }
    }
    m_runningCommands.push_back(command);
    TakePreselection();
    ShowIdlePrompt();
    if (!command->Begin()) {
        EndCommand(command, true);
        return false;
    }
    command->SetStarted(true);
    if (m_commandBar != nullptr) {
        m_commandBar->SetCommand(command);
    }
    if (command->GetParameterCount() == 0 || command->IsInputComplete()) {
        ExecuteStep(-1, true);
        // A command without parameters that refused its only step can never
        // get the input it lacks: it must not stay on the stack.
        if (command->GetParameterCount() == 0 && GetActiveCommand() == command) {
            EndCommand(command, true);
        }
    }
    return true;
}

bool CommandManager::StartCommandById(unsigned commandId) {
    const QString identifier = GetCommandIdentifier(commandId);
    if (identifier.isEmpty() || !StartCommand(identifier, false)) {
        return false;
    }
    m_commandHistory.Add(commandId);
    return true;
}

bool CommandManager::StartNestedCommandById(unsigned commandId) {
    const QString identifier = GetCommandIdentifier(commandId);
    if (identifier.isEmpty() || !StartCommand(identifier, true)) {
        return false;
    }
    m_commandHistory.Add(commandId);
    return true;
}

bool CommandManager::TakePreselection() {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty()) {
        return false;
    }
    command->SetFromPreselection(false);
    if (m_document == nullptr) {
        return false;
    }
    const bool taken = command->TakePreselection(m_document);
    SelectionManager* selection = m_document->GetSelectionManager();
    if (command->IsClearSelectionOnStart() && selection->IsSelectionEmpty() == 0) {
        selection->UnselectAll(1);
        selection->SendSelectionNotify();
        // The rows of the selection the command took go with it.
        if (m_notifyTarget != nullptr && m_notifyTarget->HasPropertyBar()) {
            m_notifyTarget->ClearFeatureProperties();
        }
    }
    if (!taken) {
        return false;
    }
    // The picked features show as selected while the command runs.
    bool selected = false;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ParameterItemBase* item = command->GetCurrentItem(i);
        if (item == nullptr || item->IsEmpty()) {
            continue;
        }
        if (item->GetType() == QK2Command::kItemFeature) {
            FeatureLayout feature;
            if (static_cast<QK2Command::FeatureParameterItem*>(item)->GetFeature(feature)) {
                selection->SelectFeature(feature, 0);
                selected = true;
            }
        } else if (item->GetType() == QK2Command::kItemFeatureGroup) {
            std::vector<FeatureLayout> features;
            if (static_cast<QK2Command::FeatureGroupParameterItem*>(item)->GetFeatures(features) &&
                !features.empty()) {
                selection->SelectFeatures(features, 0, 0);
                selected = true;
            }
        }
    }
    if (selected) {
        command->SetFromPreselection(true);
        m_document->UpdateAllFeatures(0);
    }
    return true;
}

int CommandManager::ExecuteStep(int parameterIndex, bool selectNext) {
    int result = 0;
    return RunExecuteStep(parameterIndex, selectNext, result);
}

int CommandManager::RunExecuteStep(int parameterIndex, bool selectNext, int& result) {
    result = -1;
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    result = command->ExecuteStep(parameterIndex);
    // Execute may have ended or replaced the command: only a command still
    // running is touched again.
    const auto stillRunning = [this, command] {
        return std::find(m_runningCommands.begin(), m_runningCommands.end(), command) !=
               m_runningCommands.end();
    };
    switch (result) {
        case QK2Command::kExecuteEnd:
            if (stillRunning()) {
                EndCommand(command, true);
            }
            return 1;
        case QK2Command::kExecuteDone:
            if (!stillRunning()) {
                return 1;
            }
            if (GetActiveCommand() == command) {
                RefreshParameterRow(command, parameterIndex, true);
            }
            ClearParameterValues(command);
            command->AfterExecute();
            if (m_view != nullptr) {
                m_view->UpdateView(0, 1);
            }
            if (command->ShouldEndAfterStep()) {
                EndCommand(command, true);
            }
            return 1;
        case QK2Command::kExecuteMoreInput:
            if (GetActiveCommand() == command) {
                RefreshParameterRow(command, parameterIndex, true);
                if (selectNext) {
                    SelectNextEmptyParameter(command);
                }
            }
            if (m_view != nullptr) {
                m_view->InvalidateView();
            }
            return 1;
        case QK2Command::kExecuteDoneRestart:
            if (!stillRunning()) {
                return 0;
            }
            ClearParameterValues(command);
            command->AfterExecute();
            if (command->GetParameterCount() == 0) {
                EndCommand(command, true);
            }
            return 0;
        default:
            return 0;
    }
}

void CommandManager::ClearParameterValues(CommandBase* command) {
    command = command != nullptr ? command : GetActiveCommand();
    if (command == nullptr) {
        return;
    }
    bool unselected = false;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        const ParameterItemBase* item = command->GetCurrentItem(i);
        if (item == nullptr || item->GetKeepMode() != QK2Command::kKeepNone) {
            continue;
        }
        // Picks that no other parameter holds leave the selection with it.
        unselected = UnpickParameterItemFeatures(command, i, false, false) != 0 || unselected;
        command->ResetParameter(i);
        if (m_commandBar != nullptr && command == GetActiveCommand()) {
            m_commandBar->ClearParameterValue(i);
        }
    }
    command->ClearTemporaryPoints();
    if (unselected && m_document != nullptr) {
        m_document->UpdateAllFeatures(0);
    }
}

void CommandManager::UnpickParameterFeatures(CommandBase* command) {
    command = command != nullptr ? command : GetActiveCommand();
    if (command == nullptr) {
        return;
    }
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ParameterItemBase* item = command->GetCurrentItem(i);
        if (item == nullptr) {
            continue;
        }
        const int type = item->GetType();
        const bool holdsFeature =
            type != QK2Command::kItemMulti ||
            static_cast<QK2Command::MultiParameterItem*>(item)->GetCurrentKind() ==
                QK2Command::kItemFeature;
        if (IsFeatureKind(type) && holdsFeature) {
            item->Clear();
        }
    }
    if (command == GetActiveCommand() && m_document != nullptr) {
        SelectionManager& selection = *m_document->GetSelectionManager();
        // The picks shown selected leave the view with the command.
        const bool shown = selection.IsSelectionEmpty() == 0;
        selection.UnselectAll(1);
        if (shown) {
            selection.SendSelectionNotify();
        }
    }
}

int CommandManager::EndCommand(CommandBase* command, bool resume) {
    command = command != nullptr ? command : GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    const auto found = std::find(m_runningCommands.rbegin(), m_runningCommands.rend(), command);
    const bool wasTop = !m_runningCommands.empty() && m_runningCommands.back() == command;
    if (wasTop && m_commandBar != nullptr) {
        m_commandBar->ClearCommand();
    }
    UnpickParameterFeatures(command);
    command->Reset();
    if (found != m_runningCommands.rend()) {
        m_runningCommands.erase(std::next(found).base());
    }
    ShowIdlePrompt();
    if (wasTop && !m_runningCommands.empty()) {
        if (m_commandBar != nullptr) {
            m_commandBar->SetCommand(m_runningCommands.back());
        }
        if (resume) {
            ResumeCommand(m_runningCommands.back());
        }
    }
    return 1;
}

void CommandManager::CancelAllCommands() {
    while (!m_runningCommands.empty()) {
        CommandBase* command = m_runningCommands.back();
        UnpickParameterFeatures(command);
        command->Reset();
        m_runningCommands.pop_back();
    }
    if (m_commandBar != nullptr) {
        m_commandBar->ClearCommand();
    }
    ShowIdlePrompt();
}

void CommandManager::EndNestedCommands() {
    if (m_runningCommands.size() < 2) {
        return;
    }
    while (m_runningCommands.size() > 1) {
        CommandBase* command = m_runningCommands.back();
        UnpickParameterFeatures(command);
        command->Reset();
        m_runningCommands.pop_back();
    }
    if (m_commandBar != nullptr) {
        m_commandBar->SetCommand(m_runningCommands.back());
    }
    ResumeCommand(m_runningCommands.back());
}

void CommandManager::SuspendCommand(CommandBase* command) {
    if (command == nullptr) {
        return;
    }
    // A modifier would take input again unseen when the command comes
    // back: its rows leave the bar with the command.
    if (command == GetActiveCommand()) {
        EndAllModifiers();
    }
    if (command->GetDrag() != nullptr) {
        command->GetDrag()->ClearDragData();
    }
    if (m_document != nullptr && m_document->GetSelectionManager()->IsSelectionEmpty() == 0) {
        m_document->GetSelectionManager()->UnselectAll(1);
        m_document->GetSelectionManager()->SendSelectionNotify();
    }
    command->OnSuspend();
}

void CommandManager::ResumeCommand(CommandBase* command) {
    if (command == nullptr) {
        return;
    }
    bool dropped = false;
    const auto deleted = [this](RecordId id) {
        return m_document != nullptr && m_document->IsDeletedFeature(id) != 0;
    };
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ParameterItemBase* item = command->GetCurrentItem(i);
        if (item == nullptr || item->IsEmpty()) {
            continue;
        }
        switch (item->GetType()) {
            case QK2Command::kItemFeature: {
                FeatureLayout feature;
                if (static_cast<QK2Command::FeatureParameterItem*>(item)->GetFeature(feature) &&
                    deleted(feature.GetRecordID())) {
                    item->Clear();
                    dropped = true;
                }
                break;
            }
            case QK2Command::kItemFeatureList: {
                auto* list = static_cast<QK2Command::FeatureListParameterItem*>(item);
                const std::vector<FeatureLayout> features = list->GetFeatures();
                for (const FeatureLayout& feature : features) {
                    if (deleted(feature.GetRecordID())) {
                        list->RemoveFeature(feature.GetRecordID());
                        dropped = true;
                    }
                }
                break;
            }
            case QK2Command::kItemFeatureSequence: {
                auto* sequence = static_cast<QK2Command::FeatureSequenceParameterItem*>(item);
                std::vector<FeatureLayout> features;
                TqArrayOfGePnt2d points;
                sequence->GetFeatures(features);
                sequence->GetPickPoints(points);
                std::vector<FeatureLayout> kept;
                TqArrayOfGePnt2d keptPoints;
                for (std::size_t k = 0; k < features.size(); ++k) {
                    if (!deleted(features[k].GetRecordID())) {
                        kept.push_back(features[k]);
                        keptPoints.Add(points[static_cast<int>(k)]);
                    }
                }
                if (kept.size() != features.size()) {
                    const bool finished = sequence->IsFinished();
                    if (kept.empty()) {
                        item->Clear();
                    } else {
                        sequence->SetFeatures(kept, keptPoints);
                        sequence->SetFinished(finished);
                    }
                    dropped = true;
                }
                break;
            }
            case QK2Command::kItemFeatureSequenceList: {
                auto* list = static_cast<QK2Command::FeatureSequenceListParameterItem*>(item);
                QK2Command::FeatureSequenceListParameterItem rebuilt;
                bool lost = false;
                for (int k = 0; k < list->GetSequenceCount(); ++k) {
                    std::vector<FeatureLayout> features;
                    TqArrayOfGePnt2d points;
                    list->GetSequenceFeatures(k, features);
                    list->GetSequencePickPoints(k, points);
                    for (std::size_t f = 0; f < features.size(); ++f) {
                        if (deleted(features[f].GetRecordID())) {
                            lost = true;
                        } else {
                            rebuilt.AddFeature(features[f].GetLayoutID(), features[f].GetRecordID(),
                                               points[static_cast<int>(f)]);
                        }
                    }
                    rebuilt.FinishLastSequence();
                }
                // Only a real loss rewrites the picks: an open last sequence
                // that lost nothing stays open.
                if (lost) {
                    rebuilt.SetFinished(list->IsFinished());
                    list->SetValueFrom(rebuilt);
                    dropped = true;
                }
                break;
            }
            case QK2Command::kItemFeatureGroup: {
                auto* group = static_cast<QK2Command::FeatureGroupParameterItem*>(item);
                std::vector<FeatureLayout> features;
                group->GetFeatures(features);
                for (const FeatureLayout& feature : features) {
                    if (deleted(feature.GetRecordID())) {
                        group->RemoveFeature(feature.GetRecordID());
                        dropped = true;
                    }
                }
                break;
            }
            case QK2Command::kItemMulti: {
                auto* multi = static_cast<QK2Command::MultiParameterItem*>(item);
                FeatureLayout feature;
                if (multi->GetCurrentKind() == QK2Command::kItemFeature &&
                    multi->GetFeatureItem().GetFeature(feature) && deleted(feature.GetRecordID())) {
                    item->Clear();
                    dropped = true;
                }
                break;
            }
            default:
                break;
        }
        if (command == GetActiveCommand()) {
            RefreshParameterRow(command, i, true);
        }
    }
    if (command->GetDrag() != nullptr) {
        command->GetDrag()->ClearDragData();
    }
    command->OnResume();
    if (dropped && m_document != nullptr) {
        m_document->UpdateAllFeatures(1);
    }
    if (command->GetParameterCount() == 0 || command->IsInputComplete()) {
        ExecuteStep(-1, true);
    }
}

// ---- parameter list

int CommandManager::SetCurrentParameter(CommandBase* command, int index) {
    command = command != nullptr ? command : GetActiveCommand();
    if (command == nullptr || index < 0 || index >= command->GetParameterCount()) {
        return 0;
    }
    const bool active = command == GetActiveCommand();
    if (active) {
        EndAllModifiers();
    }
    const bool changed = index != command->GetCurrentParameter();
    command->SetCurrentParameter(index);
    command->UpdateViewInputParameter();
    if (changed && active) {
        ShowIdlePrompt();
    }
    if (active) {
        ClearMarquee();
        if (m_commandBar != nullptr) {
            m_commandBar->SelectParameter(index);
        }
    }
    return 1;
}

int CommandManager::SelectNextEmptyParameter(CommandBase* command) {
    command = command != nullptr ? command : GetActiveCommand();
    const int next = FindNextParameter(command, [](const ParameterItemBase& item) {
        return item.IsEditable() &&
               (item.IsEmpty() ||
                (item.GetType() == QK2Command::kItemPointArray &&
                 !static_cast<const QK2Command::PointArrayParameterItem&>(item).IsFinished()));
    });
    return next != -1 ? SetCurrentParameter(command, next) : 0;
}

int CommandManager::FindNextParameter(
    const CommandBase* command, const std::function<bool(const ParameterItemBase&)>& fits) const {
    if (command == nullptr) {
        return -1;
    }
    // After the current parameter, wrapping round; from the first, without
    // wrapping, when none is current.
    const int count = command->GetParameterCount();
    const int current = command->GetCurrentParameter();
    for (int step = 1; step <= count; ++step) {
        const int i = current < 0 ? step - 1 : (current + step) % count;
        const ParameterItemBase* item = command->GetCurrentItem(i);
        if (item != nullptr && fits(*item)) {
            return i;
        }
    }
    return -1;
}

int CommandManager::RefreshParameterRow(CommandBase* command, int index, bool redraw) {
    command = command != nullptr ? command : GetActiveCommand();
    if (m_commandBar == nullptr || command == nullptr || command != GetActiveCommand() ||
        index < 0 || index >= command->GetParameterCount()) {
        return 0;
    }
    return m_commandBar->UpdateParameter(index, command->GetParameter(index), redraw);
}
