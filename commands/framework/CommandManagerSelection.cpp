// The command manager's selection services: how picks, Select All and Invert
// Selection change the document's selection, or fill the feature group that a
// running command waits for.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <iterator>

using QK2Command::CommandBase;
using QK2Command::FeatureGroupParameterItem;

namespace {

constexpr unsigned kIdsSelectionFilter = 10684;

// The document's filter while it is switched on; no filter otherwise.
const SelectionFilter* ActiveFilter(const Draw2dDocument* document) {
    if (document == nullptr || document->GetSelectionFilterMode() != 1) {
        return nullptr;
    }
    return document->GetSelectionFilter();
}

bool IsSelected(const SelectionManager& selection, RecordId id) {
    return selection.IsFeatureSelected(FeatureRecord(id, -1)) != 0;
}

// The features of the list the document still holds.
std::vector<FeatureLayout> ExistingFeatures(const Draw2dDocument* document,
                                            const std::vector<FeatureLayout>& features) {
    std::vector<FeatureLayout> existing;
    if (document != nullptr) {
        std::copy_if(features.begin(), features.end(), std::back_inserter(existing),
                     [&](const FeatureLayout& feature) {
                         return document->GetFeature(feature.GetRecordID()) != nullptr;
                     });
    }
    return existing;
}

// Select All and Invert fill a group only when it takes any pick shape.
bool TakesWholeDrawing(const FeatureGroupParameterItem* group) {
    return group != nullptr &&
           (group->GetShapeModeMask() == 0 || group->GetShapeModeMask() == 0xFFFF);
}

}  // namespace

FeatureGroupParameterItem* CommandManager::GetCurrentFeatureGroup() const {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return nullptr;
    }
    const int index = command->GetCurrentParameter();
    if (index < 0 || index >= command->GetParameterCount()) {
        return nullptr;
    }
    return dynamic_cast<FeatureGroupParameterItem*>(command->GetCurrentItem(index));
}

std::vector<FeatureLayout> CommandManager::CollectSelectableFeatures(
    int displayState, const std::function<bool(RecordId)>& skip) const {
    std::vector<FeatureLayout> features;
    if (m_document == nullptr || m_view == nullptr) {
        return features;
    }
    const SelectionFilter* filter = ActiveFilter(m_document);
    RecordId layoutId = kNoRecord;
    for (RecordId id = m_view->GetNextSelectableFeatureRecordID(layoutId, kNoRecord, displayState);
         id != kNoRecord;
         id = m_view->GetNextSelectableFeatureRecordID(layoutId, id, displayState)) {
        const Feature2dBase* feature = m_document->GetFeature(id);
        if (feature == nullptr || (skip && skip(id)) ||
            (filter != nullptr && filter->IsFeatureSelectable(*m_document, *feature) == 0)) {
            continue;
        }
        features.emplace_back(id, layoutId);
    }
    return features;
}

int CommandManager::ApplyPickToSelection(Draw2dDocument* document,
                                         const std::vector<FeatureLayout>& features, int shapeMode,
                                         const TqArrayOfGePnt2d& points, int mode) {
    if (document == nullptr || !m_runningCommands.empty() || features.empty()) {
        return 0;
    }
    SelectionManager& selection = *document->GetSelectionManager();
    std::vector<RecordId> unselect;
    std::vector<FeatureLayout> select;
    if (mode == 0) {
        for (const auto& [record, layout] : selection.GetSelectedFeatureMap()) {
            unselect.push_back(record.GetRecordID());
        }
        select = features;
    } else {
        for (const FeatureLayout& feature : features) {
            if (!IsSelected(selection, feature.GetRecordID())) {
                select.push_back(feature);
            } else if (mode == 2) {
                unselect.push_back(feature.GetRecordID());
            }
        }
    }
    // The property bar shows the bound document's selection: in another
    // document the same record ids name other features.
    const bool mirror =
        document == m_document && m_notifyTarget != nullptr && m_notifyTarget->HasPropertyBar();
    if (!unselect.empty()) {
        selection.UnselectFeatures(unselect, 0);
        if (mirror) {
            m_notifyTarget->RemoveFeatureProperties(unselect);
        }
    }
    if (!select.empty()) {
        if (shapeMode != 0) {
            selection.SelectFeatures(select, shapeMode, points, 0, 1);
        } else {
            selection.SelectFeatures(select, 0, 1);
        }
        if (mirror) {
            if (const std::vector<FeatureLayout> shown = ExistingFeatures(document, select);
                !shown.empty()) {
                m_notifyTarget->SetFeatureProperties(shown, mode != 0);
            }
        }
    }
    if (!unselect.empty() || !select.empty()) {
        selection.SendSelectionNotify();
        document->UpdateAllFeatures(0);
    }
    return 1;
}

int CommandManager::UnselectFeatures(Draw2dDocument* document, const std::vector<RecordId>& ids) {
    if (document == nullptr || !m_runningCommands.empty() || ids.empty()) {
        return 0;
    }
    SelectionManager& selection = *document->GetSelectionManager();
    std::vector<RecordId> selected;
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(selected),
                 [&](RecordId id) { return IsSelected(selection, id); });
    if (selected.empty()) {
        return 0;
    }
    selection.UnselectFeatures(selected, 1);
    selection.SendSelectionNotify();
    if (document == m_document && m_notifyTarget != nullptr && m_notifyTarget->HasPropertyBar()) {
        m_notifyTarget->RemoveFeatureProperties(selected);
    }
    return 1;
}

int CommandManager::AddFeatureGroupValues(int index, const std::vector<FeatureLayout>& features,
                                          int shapeMode, const TqArrayOfGePnt2d& points, int add,
                                          bool execute, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || index < 0 || index >= command->GetParameterCount()) {
        return 0;
    }
    const auto* group =
        dynamic_cast<const FeatureGroupParameterItem*>(command->GetCurrentItem(index));
    if (group == nullptr) {
        return 0;
    }
    FeatureGroupParameterItem copy;
    copy.Copy(*group);
    copy.AddFeatures(features,
                     add != 0 ? QK2Command::kGroupPickToggle : QK2Command::kGroupPickReplace,
                     shapeMode, shapeMode != 0 ? points : TqArrayOfGePnt2d());
    return SetFeatureGroupParameter(index, copy, execute, selectNext);
}

int CommandManager::SelectAllFeatures(Draw2dDocument* document) {
    if (document == nullptr) {
        document = m_document;
    }
    if (!m_runningCommands.empty()) {
        ClearMarquee();
        CommandBase* command = GetActiveCommand();
        if (document != m_document || !TakesWholeDrawing(GetCurrentFeatureGroup())) {
            return 0;
        }
        const int index = command->GetCurrentParameter();
        const std::vector<FeatureLayout> features =
            CollectSelectableFeatures(GetParameterDisplayStateMode(index), {});
        if (features.empty()) {
            return 0;
        }
        return AddFeatureGroupValues(index, features, 0, TqArrayOfGePnt2d(), 0, true, true);
    }
    // The bound view is the one the user looks at, on the document in front.
    if (document != m_document) {
        return 0;
    }
    const std::vector<FeatureLayout> features =
        CollectSelectableFeatures(m_inputOptions.selectionDisplayStateMode ? 1 : 0, {});
    if (features.empty()) {
        return 0;
    }
    return ApplyPickToSelection(document, features, 0, TqArrayOfGePnt2d(), 0);
}

int CommandManager::InvertSelection() {
    if (m_document == nullptr || m_view == nullptr) {
        return 0;
    }
    ClearMarquee();
    if (!m_runningCommands.empty()) {
        FeatureGroupParameterItem* group = GetCurrentFeatureGroup();
        if (!TakesWholeDrawing(group)) {
            return 0;
        }
        if (group->GetFeatureCount() == 0) {
            return SelectAllFeatures(m_document);
        }
        const int index = GetActiveCommand()->GetCurrentParameter();
        const QK2Command::FeatureRecordMap& held = group->GetFeatureMap();
        const std::vector<FeatureLayout> features = CollectSelectableFeatures(
            GetParameterDisplayStateMode(index),
            [&](RecordId id) { return held.Contains(FeatureRecord(id, -1)); });
        if (features.empty()) {
            return ClearParameterValue(index, false);
        }
        return AddFeatureGroupValues(index, features, 0, TqArrayOfGePnt2d(), 0, true, true);
    }
    const SelectionManager& selection = *m_document->GetSelectionManager();
    if (selection.IsSelectionEmpty() != 0) {
        return SelectAllFeatures(m_document);
    }
    const std::vector<FeatureLayout> features =
        CollectSelectableFeatures(m_inputOptions.selectionDisplayStateMode ? 1 : 0,
                                  [&](RecordId id) { return IsSelected(selection, id); });
    if (!features.empty()) {
        return ApplyPickToSelection(m_document, features, 0, TqArrayOfGePnt2d(), 0);
    }
    // Everything selectable is selected already: inverting leaves nothing.
    std::vector<RecordId> selected;
    for (const auto& [record, layout] : selection.GetSelectedFeatureMap()) {
        selected.push_back(record.GetRecordID());
    }
    return UnselectFeatures(m_document, selected);
}

bool CommandManager::CanSelectAllFeatures() const {
    if (m_view == nullptr) {
        return false;
    }
    return m_runningCommands.empty() || TakesWholeDrawing(GetCurrentFeatureGroup());
}

bool CommandManager::CanShowSelectionFilterDialog() const {
    if (!m_runningCommands.empty()) {
        const FeatureGroupParameterItem* group = GetCurrentFeatureGroup();
        return group != nullptr && group->GetFeatureCount() > 0;
    }
    return m_document != nullptr && m_document->GetSelectionManager()->IsSelectionEmpty() == 0;
}

void CommandManager::ShowSelectionFilterDialog() {
    // The filter's setting sheet comes with the setting dialogs.
    platform::MessageBox::NotAvailable(nullptr, LoadResString(kIdsSelectionFilter));
}

int CommandManager::ShowLayerTable() {
    return m_notifyTarget != nullptr ? m_notifyTarget->ShowLayerTable() : 0;
}

int CommandManager::ShowFeatureProperties(const std::vector<FeatureLayout>& features, bool show) {
    if (m_notifyTarget == nullptr || !m_notifyTarget->HasPropertyBar() || features.empty()) {
        return 0;
    }
    if (const std::vector<FeatureLayout> existing = ExistingFeatures(m_document, features);
        !existing.empty()) {
        m_notifyTarget->ShowFeatureProperties(existing, show);
    }
    return 1;
}
