// Draw2dDocument: component definitions and what their placed components draw.
#include "core/vivoru/model/Draw2dDocument.h"

#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/NotifyQueue.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/UndoManager.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include <algorithm>

DrawComponent2dFeatureDefineTable& Draw2dDocument::EditComponentDefines() {
    if (m_componentDefines.use_count() > 1) {
        m_componentDefines =
            std::make_shared<DrawComponent2dFeatureDefineTable>(*m_componentDefines);
    }
    return *m_componentDefines;
}

void Draw2dDocument::ApplyComponentDefine(
    RecordId id, const std::shared_ptr<const DrawComponent2dFeatureDefine>& value) {
    DrawComponent2dFeatureDefineTable& table = EditComponentDefines();
    // Undo and redo of an edit come back through here: the members are
    // gathered again on first use.
    m_componentMembers.erase(id);
    if (value == nullptr) {
        table.RemoveComponentDefine(id);
    } else {
        table.SetComponentDefine(value);
        FollowEditedComponentValues(*value);
    }
}

void Draw2dDocument::NotifyComponentDefine(int subKind, RecordId id, int notify) {
    PendingNotify pending{NotifyInfoBase(NotifyKind::kComponentDefine, subKind)};
    pending.record.SetId1(id);
    Notify(std::move(pending), notify);
}

std::shared_ptr<const DrawComponentMembers> Draw2dDocument::GetDrawComponentMembers(
    RecordId id) const {
    CheckId(id);
    const DrawComponent2dFeatureDefine* define = m_componentDefines->GetComponentDefine(id);
    if (define == nullptr) {
        return nullptr;
    }
    std::shared_ptr<const DrawComponentMembers>& known = m_componentMembers[id];
    if (known == nullptr) {
        // Made once for each state of the members: a change of the
        // definition (its editor's included) drops it.
        auto members = std::make_shared<DrawComponentMembers>();
        members->defineId = id;
        for (const RecordId memberId : *define->GetRecordIdData()) {
            const FeatureSlot* record = m_records->FindLive(memberId);
            if (record == nullptr) {
                continue;
            }
            std::shared_ptr<const Feature2dBase> value = m_records->ShareValue(*record);
            TqGeBndBox2d box;
            if (value->GetBox(box) && !box.IsVoid()) {
                members->box.Add(box);
            }
            if (value->GetFeatureType() == kFeatureComponent) {
                const auto& nested = static_cast<const DrawComponent2dFeature&>(*value);
                if (nested.GetMembers() != nullptr) {
                    members->depth = std::max(members->depth, nested.GetMembers()->depth + 1);
                    members->leafCount += nested.GetMembers()->leafCount;
                }
            } else {
                ++members->leafCount;
            }
            members->features.push_back(std::move(value));
        }
        known = std::move(members);
    }
    return known;
}

bool Draw2dDocument::BindComponent(Feature2dBase& feature) const {
    if (feature.GetFeatureType() == kFeatureGroup) {
        return static_cast<DrawGroup2dFeature&>(feature).BindComponents(*this);
    }
    if (feature.GetFeatureType() != kFeatureComponent) {
        return true;
    }
    auto& component = static_cast<DrawComponent2dFeature&>(feature);
    const RecordId defineId = component.GetDrawComponentDefineID();
    return defineId > 0 && component.BindMembers(GetDrawComponentMembers(defineId)) != 0;
}

RecordId Draw2dDocument::AddDrawComponentDefine(const DrawComponent2dFeatureDefine& definition,
                                                int notify) {
    const QString name = definition.GetComponentName();
    if (!DrawComponent2dFeatureDefine::IsValidComponentName(name) ||
        m_componentDefines->IsComponentNameExists(name)) {
        return kNoRecord;
    }
    std::vector<std::unique_ptr<Feature2dBase>> members;
    int depth = 1;
    const auto take = [&](const Feature2dBase& feature) {
        std::unique_ptr<Feature2dBase> copy = feature.CopyObject(kCopyAll);
        if (!BindComponent(*copy)) {
            return false;
        }
        if (copy->GetFeatureType() == kFeatureComponent) {
            depth = std::max(
                depth, static_cast<const DrawComponent2dFeature&>(*copy).GetMembers()->depth + 1);
        }
        members.push_back(std::move(copy));
        return true;
    };
    for (const RecordId id : *definition.GetRecordIdData()) {
        const Feature2dBase* feature = GetFeature(id);
        if (feature == nullptr || !take(*feature)) {
            return kNoRecord;
        }
    }
    for (int i = 0; i < definition.GetComponentFeatureCount(); ++i) {
        if (!take(*definition.GetComponentFeature(i))) {
            return kNoRecord;
        }
    }
    if (depth > kMaxComponentDepth) {
        return kNoRecord;
    }

    AutoOperation operation(*this);
    const RecordId defineId = NewId();
    auto stored = std::make_shared<DrawComponent2dFeatureDefine>(definition);
    stored->SetComponentId(defineId);
    stored->RemoveAllComponentFeatures();
    stored->RemoveAllFeatureRecordIDs();
    for (std::unique_ptr<Feature2dBase>& member : members) {
        const RecordId id = NewId();
        member->SetRecordID(id);
        member->SetFeatureNo(m_nextFeatureNo++);
        m_records->Create(id, std::move(member), defineId, stored->GetFeatureListSize());
        stored->AppendFeatureRecordID(id);
        m_undo->RecordRun(ChangeTarget::kFeatureAdds, id, defineId);
    }
    Record(ChangeTarget::kComponentDefine, defineId, nullptr, stored, kNoRecord, kNoRecord);
    ApplyComponentDefine(defineId, stored);
    NotifyComponentDefine(NotifySubKind::kComponentDefineAdded, defineId, notify);
    return defineId;
}

int Draw2dDocument::DeleteDrawComponentDefine(RecordId id, int notify) {
    CheckId(id);
    const std::shared_ptr<const DrawComponent2dFeatureDefine> define =
        m_componentDefines->GetSharedComponentDefine(id);
    // A placed component must always find its members; an open definition
    // is a drawing on screen.
    if (define == nullptr || IsDrawComponentIdUsed(id) != 0 || IsEditingDrawComponent(id) != 0) {
        return 0;
    }
    AutoOperation operation(*this);
    for (const RecordId memberId : *define->GetRecordIdData()) {
        FeatureSlot* record = m_records->Find(memberId);
        if (record != nullptr && !record->IsDeleted()) {
            SetRecordDeleted(memberId, *record, true);
            m_undo->RecordRun(ChangeTarget::kFeatureDeletes, memberId, id);
        }
    }
    Record(ChangeTarget::kComponentDefine, id, define, nullptr, kNoRecord, kNoRecord);
    ApplyComponentDefine(id, nullptr);
    NotifyComponentDefine(NotifySubKind::kComponentDefineDeleted, id, notify);
    return 1;
}

namespace {

// Groups hold their components as values, not as records of their own.
bool IsGroupOrComponentPlacing(const Feature2dBase& feature, RecordId defineId) {
    if (feature.GetFeatureType() == kFeatureComponent) {
        return static_cast<const DrawComponent2dFeature&>(feature).GetDrawComponentDefineID() ==
               defineId;
    }
    if (feature.GetFeatureType() == kFeatureGroup) {
        const auto& group = static_cast<const DrawGroup2dFeature&>(feature);
        for (int i = 0; i < group.GetFeatureCount(); ++i) {
            if (IsGroupOrComponentPlacing(*group.GetFeature(i), defineId)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int Draw2dDocument::IsDrawComponentIdUsed(RecordId id) const {
    CheckId(id);
    bool used = false;
    m_records->ForEach([&](RecordId, const FeatureSlot& record) {
        if (!used && record.IsLive() &&
            (record.kind == kFeatureComponent || record.kind == kFeatureGroup)) {
            used = IsGroupOrComponentPlacing(*m_records->GetValue(record), id);
        }
    });
    return used ? 1 : 0;
}

RecordId Draw2dDocument::AddDrawComponentDefine(const Draw2dDocument& source, RecordId defineId,
                                                int notify) {
    if (defineId <= 0 ||
        source.GetComponentDefineTable()->GetComponentDefine(defineId) == nullptr) {
        return kNoRecord;
    }
    if (&source == this) {
        return defineId;
    }
    return ImportComponentDefine(source, defineId, 0, notify);
}

int Draw2dDocument::SetDrawComponentDefineName(RecordId id, const QString& name, int notify) {
    CheckId(id);
    const std::shared_ptr<const DrawComponent2dFeatureDefine> define =
        m_componentDefines->GetSharedComponentDefine(id);
    if (define == nullptr || !DrawComponent2dFeatureDefine::IsValidComponentName(name)) {
        return 0;
    }
    if (define->GetComponentName() == name) {
        return 1;
    }
    // Only a change of case may keep a name another definition seems to have.
    if (define->GetComponentName().compare(name, Qt::CaseInsensitive) != 0 &&
        m_componentDefines->IsComponentNameExists(name)) {
        return 0;
    }
    AutoOperation operation(*this);
    auto renamed = std::make_shared<DrawComponent2dFeatureDefine>(*define);
    renamed->SetComponentName(name);
    Record(ChangeTarget::kComponentDefine, id, define, renamed, kNoRecord, kNoRecord);
    ApplyComponentDefine(id, renamed);
    NotifyComponentDefine(NotifySubKind::kComponentDefineRenamed, id, notify);
    return 1;
}

int Draw2dDocument::SetDrawComponentDefineAttribute(RecordId id, const FeatureAttribute& attribute,
                                                    int prompt, int notify) {
    CheckId(id);
    const std::shared_ptr<const DrawComponent2dFeatureDefine> define =
        m_componentDefines->GetSharedComponentDefine(id);
    if (define == nullptr) {
        return 0;
    }
    AutoOperation operation(*this);
    auto changed = std::make_shared<DrawComponent2dFeatureDefine>(*define);
    changed->SetAttribute(attribute);
    changed->SetAttributePrompt(prompt);
    Record(ChangeTarget::kComponentDefine, id, define, changed, kNoRecord, kNoRecord);
    ApplyComponentDefine(id, changed);
    NotifyComponentDefine(NotifySubKind::kComponentDefineChanged, id, notify);
    return 1;
}

// ---- archive

void Draw2dDocument::WriteComponentDefines(DocumentWriter& writer) const {
    const DrawComponent2dFeatureDefineTable& table = *m_componentDefines;
    writer.WriteCount(static_cast<std::size_t>(table.GetComponentDefineCount()));
    table.ForEachComponentDefine([&](const DrawComponent2dFeatureDefine& define) {
        define.Write(writer);
        const std::vector<RecordId>& ids = *define.GetRecordIdData();
        writer.WriteCount(ids.size());
        for (const RecordId id : ids) {
            writer.WriteFeature(*m_records->GetValue(*m_records->Find(id)));
        }
    });
}

void Draw2dDocument::ReadComponentDefines(
    const QByteArray& section, QString& message,
    const std::function<void(DocumentReader&, RecordId)>& claimId) {
    DocumentReader reader(section, &message);
    auto table = std::make_shared<DrawComponent2dFeatureDefineTable>();
    m_componentDefines = table;
    m_componentMembers.clear();
    int dropped = 0;
    int moved = 0;
    int repairedHatches = 0;
    // A definition is its drawing values at least: well over 16 bytes.
    const std::size_t count = reader.ReadCount(16);
    for (std::size_t i = 0; i < count; ++i) {
        QString name;  // once read, damage within names the definition
        try {
            DrawComponent2dFeatureDefine define;
            define.Read(reader);
            name = define.GetComponentName();
            const RecordId defineId = define.GetComponentId();
            claimId(reader, defineId);
            reader.Require(define.GetComponentFeatureCount() == 0 &&
                           !table->IsComponentNameExists(define.GetComponentName()));
            const std::vector<RecordId> ids = *define.GetRecordIdData();
            // A feature is at least its kind, base values and attribute flag.
            reader.Require(reader.ReadCount(33) == ids.size());
            define.RemoveAllFeatureRecordIDs();
            for (const RecordId id : ids) {
                std::unique_ptr<Feature2dBase> feature = reader.ReadFeature();
                reader.Require(feature->GetRecordID() == id);
                claimId(reader, id);
                // Definitions are written in the order they were made, each after
                // those it uses: anything else names nothing.
                if (!BindComponent(*feature)) {
                    ++dropped;
                    continue;
                }
                // The members are bound as they are read: repaired here, not
                // with the drawings' hatches.
                if (feature->GetFeatureType() == kFeatureHatch &&
                    static_cast<Hatch2dFeature&>(*feature).RepairPatternReference(*this)) {
                    ++repairedHatches;
                }
                if (feature->GetFeatureType() == kFeatureComponent) {
                    reader.Require(
                        static_cast<const DrawComponent2dFeature&>(*feature).GetMembers()->depth <
                        kMaxComponentDepth);
                }
                const RecordId layer = feature->GetLayerID();
                const bool ownLayers = layer == 0 && feature->IsCompound() != 0;
                if (!ownLayers && (!m_layers->IsExistLayerID(layer) || m_layers->IsGroup(layer)) &&
                    layer != m_values->currentLayerId) {
                    feature->SetLayerID(m_values->currentLayerId);
                    ++moved;
                }
                m_records->Create(id, std::move(feature), defineId, define.GetFeatureListSize());
                define.AppendFeatureRecordID(id);
            }
            reader.Require(table->AddComponentDefine(define));
        } catch (CQK2ArchiveException& damage) {
            damage.SetOwnerName(name);
            throw;
        }
    }
    reader.ExpectEnd();
    if (dropped > 0) {
        reader.AddMessage(QStringLiteral("%1 components in component definitions placed a "
                                         "definition that did not exist; they were left out.")
                              .arg(dropped));
    }
    if (repairedHatches > 0) {
        reader.AddMessage(QStringLiteral("%1 hatches in component definitions named a user hatch "
                                         "pattern that did not exist; they use a standard pattern.")
                              .arg(repairedHatches));
    }
    if (moved > 0) {
        reader.AddMessage(QStringLiteral("%1 members of component definitions were on missing "
                                         "layers; they were moved to the current layer.")
                              .arg(moved));
    }
}

bool Draw2dDocument::IsComponentDefinesEqual(const Draw2dDocument& other) const {
    const DrawComponent2dFeatureDefineTable& table = *m_componentDefines;
    if (table.GetComponentDefineCount() != other.m_componentDefines->GetComponentDefineCount()) {
        return false;
    }
    bool equal = true;
    table.ForEachComponentDefine([&](const DrawComponent2dFeatureDefine& define) {
        const DrawComponent2dFeatureDefine* same =
            other.m_componentDefines->GetComponentDefine(define.GetComponentId());
        equal = equal && same != nullptr && define == *same;
        for (const RecordId id : *define.GetRecordIdData()) {
            const Feature2dBase* a = GetFeature(id);
            const Feature2dBase* b = other.GetFeature(id);
            equal = equal && a != nullptr && b != nullptr && a->IsEqual(*b, 0.0);
        }
    });
    return equal;
}
