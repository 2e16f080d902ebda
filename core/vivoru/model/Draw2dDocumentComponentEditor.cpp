// Draw2dDocument: component definitions opened as drawings of their own, and
// placed components following what is edited there.
#include "core/vivoru/model/Draw2dDocument.h"

#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/NotifyQueue.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/RenderGate.h"
#include "core/vivoru/model/UndoManager.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"

#include <algorithm>
#include <set>

namespace {

// The definitions a feature places itself, groups opened (not what those
// definitions place in turn).
void CollectPlacedDefineIds(const Feature2dBase& feature, std::vector<RecordId>& ids) {
    if (feature.GetFeatureType() == kFeatureComponent) {
        ids.push_back(
            static_cast<const DrawComponent2dFeature&>(feature).GetDrawComponentDefineID());
    } else if (feature.GetFeatureType() == kFeatureGroup) {
        const auto& group = static_cast<const DrawGroup2dFeature&>(feature);
        for (int i = 0; i < group.GetFeatureCount(); ++i) {
            CollectPlacedDefineIds(*group.GetFeature(i), ids);
        }
    }
}

bool IsPlacingAnyDefine(const Feature2dBase& feature, const std::set<RecordId>& defineIds) {
    std::vector<RecordId> placed;
    CollectPlacedDefineIds(feature, placed);
    return std::any_of(placed.begin(), placed.end(),
                       [&](RecordId id) { return defineIds.count(id) > 0; });
}

// Levels of definitions a feature holds: 0 for a plain feature.
int ComponentNestingDepth(const Feature2dBase& feature) {
    if (feature.GetFeatureType() == kFeatureComponent) {
        const auto& component = static_cast<const DrawComponent2dFeature&>(feature);
        return component.GetMembers() != nullptr ? component.GetMembers()->depth : 1;
    }
    int depth = 0;
    if (feature.GetFeatureType() == kFeatureGroup) {
        const auto& group = static_cast<const DrawGroup2dFeature&>(feature);
        for (int i = 0; i < group.GetFeatureCount(); ++i) {
            depth = std::max(depth, ComponentNestingDepth(*group.GetFeature(i)));
        }
    }
    return depth;
}

}  // namespace

int Draw2dDocument::IsEditingDrawComponent(RecordId id) const {
    CheckId(id);
    return m_editedComponents.count(id) > 0 ? 1 : 0;
}

int Draw2dDocument::IsDrawComponentIncluding(RecordId containerId, RecordId chosenId) const {
    CheckId(containerId);
    CheckId(chosenId);
    std::vector<RecordId> pending{chosenId};
    std::set<RecordId> seen;
    while (!pending.empty()) {
        const RecordId id = pending.back();
        pending.pop_back();
        if (id == containerId) {
            return 1;
        }
        if (id <= 0 || !seen.insert(id).second) {
            continue;
        }
        if (const auto members = GetDrawComponentMembers(id)) {
            for (const auto& member : members->features) {
                CollectPlacedDefineIds(*member, pending);
            }
        }
    }
    return 0;
}

int Draw2dDocument::GetComponentLevelsAbove(RecordId defineId, int depth) const {
    if (depth > kMaxComponentDepth) {
        return depth;
    }
    int levels = 0;
    m_componentDefines->ForEachComponentDefine([&](const DrawComponent2dFeatureDefine& define) {
        const RecordId holderId = define.GetComponentId();
        const auto members = GetDrawComponentMembers(holderId);
        if (members == nullptr ||
            !std::any_of(members->features.begin(), members->features.end(),
                         [&](const auto& f) { return IsPlacingAnyDefine(*f, {defineId}); })) {
            return;
        }
        levels = std::max(levels, 1 + GetComponentLevelsAbove(holderId, depth + 1));
    });
    return levels;
}

bool Draw2dDocument::IsRefusedByEditedComponent(const Feature2dBase& feature,
                                                RecordId drawingId) const {
    if (m_editedComponents.count(drawingId) == 0) {
        return false;
    }
    std::vector<RecordId> placed;
    CollectPlacedDefineIds(feature, placed);
    if (placed.empty()) {
        return false;
    }
    for (const RecordId id : placed) {
        if (id <= 0 || IsDrawComponentIncluding(drawingId, id) != 0) {
            return true;
        }
    }
    // A file holding definitions nested deeper is one no reader takes back.
    return ComponentNestingDepth(feature) + 1 + GetComponentLevelsAbove(drawingId, 0) >
           kMaxComponentDepth;
}

std::vector<std::shared_ptr<const Feature2dBase>> Draw2dDocument::GetEditedMemberValues(
    const DrawingFeatureBase& drawing, std::vector<RecordId>* ids) const {
    std::vector<std::shared_ptr<const Feature2dBase>> values;
    for (const RecordId id : drawing.GetFeatureRecordIDList()) {
        if (const FeatureSlot* record = m_records->FindLive(id)) {
            values.push_back(m_records->ShareValue(*record));
            if (ids != nullptr) {
                ids->push_back(id);
            }
        }
    }
    return values;
}

int Draw2dDocument::BeginEditDrawComponentDefine(RecordId id, int activate, int notify) {
    CheckId(id);
    const std::shared_ptr<const DrawComponent2dFeatureDefine> define =
        m_componentDefines->GetSharedComponentDefine(id);
    if (define == nullptr) {
        return 0;
    }
    if (m_editedComponents.count(id) == 0) {
        // Render jobs read the drawings.
        m_renderGate->CancelAndWait();
        // A definition opened again keeps its drawing object: a view may
        // still hold it.
        std::unique_ptr<DrawingFeatureBase> drawing;
        if (auto closed = m_closedComponentEditors.find(id);
            closed != m_closedComponentEditors.end()) {
            drawing = std::move(closed->second);
            m_closedComponentEditors.erase(closed);
        } else {
            drawing = define->CopyObject();
        }
        static_cast<DrawComponent2dFeatureDefine&>(*drawing) = *define;
        const std::vector<RecordId>& ids = drawing->GetFeatureRecordIDList();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (FeatureSlot* record = m_records->Find(ids[i])) {
                record->position = static_cast<std::int32_t>(i);
            }
        }
        m_editedComponents[id] = GetEditedMemberValues(*drawing, nullptr);
        m_drawings.emplace(id, std::move(drawing));
        m_indexPending.erase(id);
        LoadSpatialIndex(id, m_spatialIndexes[id]);
        NotifyDrawing(NotifySubKind::kComponentEditBegun, id, kNoRecord, kNoRecord, -1, 0, notify);
    }
    if (activate != 0) {
        ActivateDrawingFeature(FindDrawingObject(id), notify);
    }
    return 1;
}

int Draw2dDocument::EndEditDrawComponentDefine(RecordId id, int notify) {
    CheckId(id);
    const auto it = m_drawings.find(id);
    if (m_editedComponents.count(id) == 0 || it == m_drawings.end()) {
        return 0;
    }
    m_renderGate->CancelAndWait();
    bool unselected = false;
    for (const RecordId member : it->second->GetFeatureRecordIDList()) {
        unselected = m_selection->UnselectRecord(member, 1) > 0 || unselected;
    }
    m_closedComponentEditors[id] = std::move(it->second);
    m_drawings.erase(it);
    m_editedComponents.erase(id);
    m_spatialIndexes.erase(id);
    m_indexPending.erase(id);
    if (m_activeDrawingId == id) {
        ActivateFirstDrawing(notify);
    }
    if (unselected) {
        NotifySimple(NotifyKind::kRedraw, NotifySubKind::kRedrawSelection, 0, notify);
    }
    NotifyDrawing(NotifySubKind::kComponentEditEnded, id, kNoRecord, kNoRecord, -1, 0, notify);
    return 1;
}

void Draw2dDocument::ForgetComponentEditors() {
    for (const auto& [id, values] : m_editedComponents) {
        if (const auto it = m_drawings.find(id); it != m_drawings.end()) {
            m_closedComponentEditors[id] = std::move(it->second);
            m_drawings.erase(it);
        }
    }
    m_editedComponents.clear();
}

void Draw2dDocument::FollowEditedComponentValues(const DrawComponent2dFeatureDefine& value) {
    const RecordId id = value.GetComponentId();
    const auto it = m_drawings.find(id);
    if (m_editedComponents.count(id) == 0 || it == m_drawings.end()) {
        return;
    }
    auto& drawing = static_cast<DrawComponent2dFeatureDefine&>(*it->second);
    drawing.SetAttribute(value.GetAttribute());
    drawing.SetAttributePrompt(value.IsAttributePrompt());
    if (drawing.GetComponentName() != value.GetComponentName()) {
        drawing.SetComponentName(value.GetComponentName());
        NotifyDrawing(NotifySubKind::kDrawingChanged, id, kNoRecord, kNoRecord, -1,
                      NotifyDrawingChange::kName, 0);
    }
}

void Draw2dDocument::RefreshEditedComponents() {
    std::vector<RecordId> changed;
    for (auto& [id, known] : m_editedComponents) {
        const std::shared_ptr<const DrawComponent2dFeatureDefine> define =
            m_componentDefines->GetSharedComponentDefine(id);
        const DrawingFeatureBase* drawing = FindDrawingObject(id);
        if (define == nullptr || drawing == nullptr) {
            continue;
        }
        std::vector<RecordId> ids;
        std::vector<std::shared_ptr<const Feature2dBase>> now =
            GetEditedMemberValues(*drawing, &ids);
        if (now == known) {
            continue;
        }
        known = std::move(now);
        if (ids != *define->GetRecordIdData()) {
            auto listed = std::make_shared<DrawComponent2dFeatureDefine>(*define);
            listed->RemoveAllFeatureRecordIDs();
            for (const RecordId member : ids) {
                listed->AppendFeatureRecordID(member);
            }
            Record(ChangeTarget::kComponentDefine, id, define, listed, kNoRecord, kNoRecord);
            ApplyComponentDefine(id, listed);
        }
        changed.push_back(id);
    }
    if (!changed.empty()) {
        RebindPlacedComponents(std::move(changed));
    }
}

void Draw2dDocument::RebindPlacedComponents(std::vector<RecordId> defineIds) {
    // Definitions never hold themselves, so the walk ends; the bound is a
    // guard against a damaged table only.
    std::size_t budget =
        static_cast<std::size_t>(m_componentDefines->GetComponentDefineCount() + 1) *
        (kMaxComponentDepth + 1);
    while (!defineIds.empty() && budget-- > 0) {
        const RecordId defineId = defineIds.front();
        defineIds.erase(defineIds.begin());
        const std::shared_ptr<const DrawComponent2dFeatureDefine> define =
            m_componentDefines->GetSharedComponentDefine(defineId);
        if (define == nullptr) {
            continue;
        }
        // The same value before and after: undo and redo of the step gather
        // the members again.
        Record(ChangeTarget::kComponentDefine, defineId, define, define, kNoRecord, kNoRecord);
        ApplyComponentDefine(defineId, define);
        NotifyComponentDefine(NotifySubKind::kComponentDefineChanged, defineId, 0);

        std::vector<RecordId> placing;
        m_records->ForEach([&](RecordId id, const FeatureSlot& record) {
            if (record.IsLive() &&
                (record.kind == kFeatureComponent || record.kind == kFeatureGroup) &&
                IsPlacingAnyDefine(*m_records->GetValue(record), {defineId})) {
                placing.push_back(id);
            }
        });
        for (const RecordId id : placing) {
            FeatureSlot* record = m_records->Find(id);
            const std::shared_ptr<const Feature2dBase> old = m_records->ShareValue(*record);
            std::unique_ptr<Feature2dBase> bound = old->CopyObject(kCopyAll);
            if (!BindComponent(*bound)) {
                continue;
            }
            const RecordId drawingId = m_records->DrawingOf(*record);
            const TqGeBndBox2d oldBox = m_records->GetBox(*record);
            std::shared_ptr<const Feature2dBase> value(std::move(bound));
            SetRecordValue(id, *record, value);
            Record(ChangeTarget::kFeature, id, old, value, drawingId, drawingId);
            NotifyFeature(NotifySubKind::kFeatureUpdated, id, drawingId, 0);
            m_notify->AddDirty(drawingId, oldBox);
            m_notify->AddDirty(drawingId, m_records->GetBox(*record));
            // A definition holding the component changed with it.
            if (m_componentDefines->GetComponentDefine(drawingId) != nullptr) {
                defineIds.push_back(drawingId);
                if (auto edited = m_editedComponents.find(drawingId);
                    edited != m_editedComponents.end()) {
                    edited->second = GetEditedMemberValues(*FindDrawingObject(drawingId), nullptr);
                }
            }
        }
    }
}

void Draw2dDocument::RestoreEditedComponentLists() {
    std::vector<RecordId> open;
    for (const auto& [id, values] : m_editedComponents) {
        open.push_back(id);
    }
    for (const RecordId id : open) {
        const std::shared_ptr<const DrawComponent2dFeatureDefine> define =
            m_componentDefines->GetSharedComponentDefine(id);
        if (define == nullptr) {
            // Undoing the registration takes the definition away.
            EndEditDrawComponentDefine(id, 0);
            continue;
        }
        DrawingFeatureBase* drawing = FindDrawingObject(id);
        std::vector<RecordId> ids = drawing->GetFeatureRecordIDList();
        for (const RecordId member : *define->GetRecordIdData()) {
            if (std::find(ids.begin(), ids.end(), member) == ids.end()) {
                ids.push_back(member);
            }
        }
        int deleted = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            FeatureSlot* record = m_records->Find(ids[i]);
            if (record != nullptr) {
                record->position = static_cast<std::int32_t>(i);
            }
            if (record == nullptr || record->IsDeleted()) {
                ++deleted;
            }
        }
        drawing->ReplaceFeatureRecordIDs(std::move(ids), deleted);
        FollowEditedComponentValues(*define);
        m_editedComponents[id] = GetEditedMemberValues(*drawing, nullptr);
    }
}
