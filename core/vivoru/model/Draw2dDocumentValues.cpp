// Draw2dDocument: layers, tables, settings, units, display modes, view slots
// and the selection filter. Each is an immutable value replaced whole by a
// change, so an undo step holds the two values.
#include "core/vivoru/model/Draw2dDocument.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyQueue.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/UndoManager.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/BalloonSettingStyles.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/DimensionSettingStyles.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/HatchSettingStyles.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/LeadSettingStyles.h"
#include "core/vivoru/settings/PlotSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/PointMarkerSettingStyles.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/TextSettingStyles.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternBase.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <typeinfo>

// ---- layers

int Draw2dDocument::EditLayers(const std::function<int(LayerFeatureTable&)>& edit) {
    // The edit runs on a copy of the table, so one that returns 0 leaves m_layers exactly as it
    // was, even if it had already changed part of the copy. The result is 0 only when the edit
    // refuses; a change and an edit without effect both give 1.
    auto table = std::make_shared<LayerFeatureTable>(*m_layers);
    if (edit(*table) == 0) {
        return 0;
    }
    // An edit that succeeds without changing anything records nothing and leaves the old pointer
    // in m_layers. EditLayer, MoveLayer and SetLayerFeatureTable compare that pointer to decide
    // whether to notify, so a new but equal table must not be stored here.
    if (*table == *m_layers) {
        return 1;
    }
    AutoOperation operation(*this);
    // Recorded while m_layers still holds the old table and before table is moved from; swapping
    // this line with the next would lose the old value.
    Record(ChangeTarget::kLayerTable, kNoRecord, m_layers, table, kNoRecord, kNoRecord);
    m_layers = std::move(table);
    return 1;
}

// Shared by AddLayer and AddLayerGroup. The parent must be kNoRecord or an existing group; a plain
// layer cannot hold others. Returns the new id, or kNoRecord if the parent or the table refuses.
RecordId Draw2dDocument::AddLayerEntry(const QString& name, RecordId parentId, bool group,
                                       int notify) {
    if (parentId != kNoRecord && !m_layers->IsGroup(parentId)) {
        return kNoRecord;
    }
    // Opened before the id is taken and kept open past EditLayers, which opens its own, so the
    // table change and its notification fall inside one outer operation.
    AutoOperation operation(*this);
    const RecordId id = NewId();
    QString layerName = name;
    if (layerName.isEmpty()) {
        // The first "Layer n" (or "Group n", in the language's words) no entry has yet, counting
        // from 1 as a user would, not from the record id.
        QSet<QString> used;
        for (int i = 0; i < m_layers->GetLayerFeatureCount(); ++i) {
            if (const LayerFeature* entry = m_layers->GetLayerFeatureByIndex(i)) {
                // Names are compared in folded case, so an existing "layer 2" also blocks "Layer
                // 2".
                used.insert(entry->GetLayerName().toCaseFolded());
            }
        }
        const QString format = TqLanguage::GetString(group ? TqLanguage::kLayerGroupNameFormat
                                                           : TqLanguage::kLayerNameFormat);
        // The empty layerName forces the first pass, and the loop then runs until a name is free.
        // With "Layer 1" and "layer 2" present, n = 1 and n = 2 are taken and n = 3 gives "Layer
        // 3". The format needs a place marker for n; without one every pass would yield the same
        // text.
        for (int n = 1; layerName.isEmpty() || used.contains(layerName.toCaseFolded()); ++n) {
            layerName = format.arg(n);
        }
    }
    if (EditLayers([&](LayerFeatureTable& t) {
            return t.AddLayer(id, layerName, parentId, group);
        }) == 0) {
        return kNoRecord;
    }
    NotifyLayer(NotifySubKind::kLayerAdded, id, parentId, 0, notify);
    return id;
}

RecordId Draw2dDocument::AddLayer(const QString& name, RecordId parentId, int notify) {
    return AddLayerEntry(name, parentId, false, notify);
}

RecordId Draw2dDocument::AddLayerGroup(const QString& name, RecordId parentId, int notify) {
    return AddLayerEntry(name, parentId, true, notify);
}

// Asks whether the layer or anything below it holds a record. It counts every record that is not
// deleted, while the other layer queries here ask for IsLive(), so the answers are not
// interchangeable.
int Draw2dDocument::IsLayerUsed(RecordId id) const {
    CheckId(id);
    std::vector<RecordId> layers;
    m_layers->GetChildLayerList(id, layers, 1, 0);
    layers.push_back(id);
    bool used = false;
    m_records->ForEach([&](RecordId, const FeatureSlot& record) {
        // The walk offers no early exit, so once a match is found the flag makes the remaining
        // passes do nothing.
        if (!used && !record.IsDeleted()) {
            used =
                std::find(layers.begin(), layers.end(), m_records->LayerOf(record)) != layers.end();
        }
    });
    return used ? 1 : 0;
}

// Gives the layer itself together with what lies below it, so callers need not treat a plain layer
// and a group differently. The list is sorted because the callers search it with
// std::binary_search; dropping the sort would make them miss records without any error.
std::vector<RecordId> Draw2dDocument::GetLayerAndBelow(RecordId id) const {
    std::vector<RecordId> layers;
    m_layers->GetChildLayerList(id, layers, 1, 0);
    layers.push_back(id);
    std::sort(layers.begin(), layers.end());
    return layers;
}

// The layers must be sorted, as GetLayerAndBelow returns them. accept sees only live records on
// those layers and is not called again after it has returned true.
bool Draw2dDocument::HasLiveRecordOn(const std::vector<RecordId>& layers,
                                     const std::function<bool(const FeatureSlot&)>& accept) const {
    bool found = false;
    m_records->ForEach([&](RecordId, const FeatureSlot& record) {
        if (!found && record.IsLive() &&
            std::binary_search(layers.begin(), layers.end(), m_records->LayerOf(record))) {
            found = accept(record);
        }
    });
    return found;
}

// Collects into ids the component definitions with at least one live member on the layer or below
// it, and returns what the table search returns. DeleteLayer reads a result above 0 as "in use".
int Draw2dDocument::FindComponentDefineIDUsingLayer(RecordId id, std::vector<RecordId>& ids) const {
    CheckId(id);
    const std::vector<RecordId> layers = GetLayerAndBelow(id);
    return m_componentDefines->FindComponentDefineIDs(
        [&](RecordId member) {
            // Members that are not positive are never looked up and so never count as a use.
            // FindLive may return null, and such a member is passed over too.
            const FeatureSlot* record = member > 0 ? m_records->FindLive(member) : nullptr;
            return record != nullptr &&
                   std::binary_search(layers.begin(), layers.end(), m_records->LayerOf(*record));
        },
        ids);
}

// A plain scan of the group records' own layers: the group feature is not
// built yet, and when it is it may widen what counts as a use here.
int Draw2dDocument::IsUsedDrawGroupLayerID(RecordId id) const {
    CheckId(id);
    return HasLiveRecordOn(GetLayerAndBelow(id),
                           [](const FeatureSlot& record) { return record.kind == kFeatureGroup; })
               ? 1
               : 0;
}

// A line type counts as used if a layer carries it or a live feature does. The layers are tried
// first, as that can settle the answer without reading any feature.
int Draw2dDocument::IsUsedLineTypeNo(int number) const {
    for (int i = 0; i < m_layers->GetLayerFeatureCount(); ++i) {
        const LayerFeature* layer = m_layers->GetLayerFeatureByIndex(i);
        if (layer != nullptr && layer->GetLineTypeNo() == number) {
            return 1;
        }
    }
    bool found = false;
    // One scratch object is handed to every ReadValue call, so a returned feature is used within
    // its own pass and never kept for a later one.
    Line2dFeature scratch;
    m_records->ForEach([&](RecordId, const FeatureSlot& record) {
        if (!found && record.IsLive()) {
            const Feature2dBase* feature = m_records->ReadValue(record, scratch);
            found = feature != nullptr && feature->GetLineTypeNo() == number;
        }
    });
    return found ? 1 : 0;
}

// Calls visit for each live record whose value can be read; records without a readable value are
// skipped. visit must not keep the reference, since the scratch object is shared by all passes,
// and must not add or delete records, since the table is being walked.
void Draw2dDocument::ForEachLiveFeature(
    const std::function<void(RecordId, const Feature2dBase&)>& visit) const {
    Line2dFeature scratch;
    m_records->ForEach([&](RecordId id, const FeatureSlot& record) {
        if (record.IsLive()) {
            if (const Feature2dBase* feature = m_records->ReadValue(record, scratch)) {
                visit(id, *feature);
            }
        }
    });
}

// The set is emptied first, so it ends up holding only the numbers found by this call. It lists
// the numbers the features themselves carry; numbers set on layers are not added, here or in the
// two functions below, although IsUsedLineTypeNo does look at layers.
void Draw2dDocument::GetUsedFeatureColorNoMap(std::set<int>& numbers) const {
    numbers.clear();
    ForEachLiveFeature(
        [&](RecordId, const Feature2dBase& feature) { numbers.insert(feature.GetColorNo()); });
}

void Draw2dDocument::GetUsedFeatureLineTypeNoMap(std::set<int>& numbers) const {
    numbers.clear();
    ForEachLiveFeature(
        [&](RecordId, const Feature2dBase& feature) { numbers.insert(feature.GetLineTypeNo()); });
}

void Draw2dDocument::GetUsedFeatureLineWidthNoMap(std::set<int>& numbers) const {
    numbers.clear();
    ForEachLiveFeature(
        [&](RecordId, const Feature2dBase& feature) { numbers.insert(feature.GetLineWidthNo()); });
}

// Looks at the whole subtree, unlike GetFeatureCountByLayer. For a group whose only features lie
// on a child layer this gives 1, while the count for the group's own id is 0.
int Draw2dDocument::IsExistFeatureInLayer(RecordId id) const {
    CheckId(id);
    return HasLiveRecordOn(GetLayerAndBelow(id), [](const FeatureSlot&) { return true; }) ? 1 : 0;
}

// Counts only features directly on this layer. Each call walks all records; for many layers
// GetFeatureCountsByLayer does it in one walk.
int Draw2dDocument::GetFeatureCountByLayer(RecordId id) const {
    int count = 0;
    m_records->ForEach([&](RecordId, const FeatureSlot& record) {
        if (record.IsLive() && m_records->LayerOf(record) == id) {
            ++count;
        }
    });
    return count;
}

// Layers without live features get no entry, so a caller must take a missing key as 0.
std::unordered_map<RecordId, int> Draw2dDocument::GetFeatureCountsByLayer() const {
    std::unordered_map<RecordId, int> counts;
    m_records->ForEach([&](RecordId, const FeatureSlot& record) {
        if (record.IsLive()) {
            ++counts[m_records->LayerOf(record)];
        }
    });
    return counts;
}

// Removes a layer or group with all live features on it and below. Every reason to refuse is
// checked before the operation is opened, so a call turned down by these checks leaves the
// document untouched.
int Draw2dDocument::DeleteLayer(RecordId id, int notify) {
    CheckId(id);
    if (!m_layers->IsExistLayerID(id)) {
        return 0;
    }
    // The current layer must keep existing, so neither it nor a group that contains it at any
    // depth can be deleted. The caller has to make another layer current first.
    if (id == GetCurrentLayerID() || m_layers->IsChildLayerFeature(id, GetCurrentLayerID(), 1)) {
        return 0;
    }
    std::vector<RecordId> defines;
    // Component definitions and drawing groups that use the subtree block the deletion; ordinary
    // features do not, they are deleted with it.
    if (FindComponentDefineIDUsingLayer(id, defines) > 0 || IsUsedDrawGroupLayerID(id) != 0) {
        return 0;
    }
    // One pass finds the features; deleting them as they are found would
    // change the table under the walk.
    const std::vector<RecordId> layers = GetLayerAndBelow(id);
    std::vector<RecordId> features;
    m_records->ForEach([&](RecordId recordId, const FeatureSlot& record) {
        if (record.IsLive() &&
            std::binary_search(layers.begin(), layers.end(), m_records->LayerOf(record))) {
            features.push_back(recordId);
        }
    });
    // Read now because the notification needs the parent and the entry is gone from the table by
    // then.
    const RecordId parentId = m_layers->GetParentLayerID(id);
    AutoOperation operation(*this);
    // The features go before the layer entry, so no live feature is ever left on a layer the table
    // no longer has. They are deleted with notify 0; the layer notification below is the one that
    // carries the caller's notify value.
    for (const RecordId recordId : features) {
        DeleteFeature(recordId, 0);
    }
    if (EditLayers([&](LayerFeatureTable& t) { return t.DeleteLayer(id); }) == 0) {
        return 0;
    }
    NotifyLayer(NotifySubKind::kLayerRemoved, id, parentId, 0, notify);
    return 1;
}

// Common path of the layer setters: check the id, run the edit through EditLayers, then notify. It
// returns 0 for an unknown id or a refused edit and 1 otherwise, so 1 does not prove that
// something changed.
int Draw2dDocument::EditLayer(RecordId id, int subKind, int notify,
                              const std::function<int(LayerFeatureTable&)>& edit) {
    CheckId(id);
    if (!m_layers->IsExistLayerID(id)) {
        return 0;
    }
    // A name belongs to the group alone; the other values apply to all below it.
    const bool recursive = m_layers->IsGroup(id) && subKind != NotifySubKind::kLayerNameChanged;
    // Keeping the old table alive makes the pointer comparison below reliable: its address cannot
    // be reused for the new table while this reference exists.
    const std::shared_ptr<const LayerFeatureTable> before = m_layers;
    AutoOperation operation(*this);
    if (EditLayers(edit) == 0) {
        return 0;
    }
    // A setter that stores the value already present reaches this point with the same pointer, and
    // then neither the notification nor the redraw is sent.
    if (m_layers != before) {
        NotifyLayer(subKind, id, m_layers->GetParentLayerID(id),
                    recursive ? NotifyLayerChange::kRecursive : 0, notify);
        // State, hiding, color, line type and line width affect what is drawn, so these also ask
        // for a redraw. A new name or print flag does not.
        if (subKind == NotifySubKind::kLayerStateChanged ||
            subKind == NotifySubKind::kLayerHideChanged ||
            subKind == NotifySubKind::kLayerColorChanged ||
            subKind == NotifySubKind::kLayerLineTypeChanged ||
            subKind == NotifySubKind::kLayerLineWidthChanged) {
            NotifyRedraw(kNoRecord, TqGeBndBox2d(), notify);
        }
    }
    return 1;
}

int Draw2dDocument::SetLayerName(RecordId id, const QString& name) {
    // An empty name is refused here, whereas AddLayerEntry takes one as a request to make up a
    // name.
    if (name.isEmpty()) {
        return 0;
    }
    return EditLayer(id, NotifySubKind::kLayerNameChanged, 1,
                     [&](LayerFeatureTable& t) { return t.SetLayerName(id, name); });
}

int Draw2dDocument::SetLayerState(RecordId id, int state, int notify) {
    return EditLayer(id, NotifySubKind::kLayerStateChanged, notify,
                     [&](LayerFeatureTable& t) { return t.SetLayerState(id, state); });
}

int Draw2dDocument::SetLayerHide(RecordId id, int hide, int notify) {
    return EditLayer(id, NotifySubKind::kLayerHideChanged, notify,
                     [&](LayerFeatureTable& t) { return t.SetLayerHide(id, hide); });
}

// Changes only the hidden bit in the entry's own flags and writes the other bits back as read.
// SetLayerHide instead leaves it to the table what hiding means. Listeners cannot tell the two
// apart, as both send kLayerHideChanged.
int Draw2dDocument::SetLayerOwnHide(RecordId id, int hide, int notify) {
    return EditLayer(id, NotifySubKind::kLayerHideChanged, notify, [&](LayerFeatureTable& t) {
        const LayerFeature* entry = t.GetLayerFeature(id);
        if (entry == nullptr) {
            // Returning 0 makes EditLayers drop its copy and SetLayerOwnHide return 0.
            return 0;
        }
        // Setting the bit uses "or" and clearing uses "and not", so a call that repeats the
        // present state yields the same flags and counts as no change.
        const int flags = entry->GetLayerStateFlags();
        return t.SetLayerStateFlags(id, hide != 0 ? flags | LayerFeature::kStateHidden
                                                  : flags & ~LayerFeature::kStateHidden);
    });
}

int Draw2dDocument::SetLayerPrintable(RecordId id, int printable) {
    return EditLayer(id, NotifySubKind::kLayerPrintableChanged, 1,
                     [&](LayerFeatureTable& t) { return t.SetLayerPrintable(id, printable); });
}

int Draw2dDocument::SetLayerColorNo(RecordId id, std::int16_t number, int notify) {
    return EditLayer(id, NotifySubKind::kLayerColorChanged, notify,
                     [&](LayerFeatureTable& t) { return t.SetLayerColorNo(id, number); });
}

int Draw2dDocument::SetLayerLineTypeNo(RecordId id, std::int16_t number, int notify) {
    return EditLayer(id, NotifySubKind::kLayerLineTypeChanged, notify,
                     [&](LayerFeatureTable& t) { return t.SetLayerLineTypeNo(id, number); });
}

int Draw2dDocument::SetLayerLineWidthNo(RecordId id, std::int16_t number, int notify) {
    return EditLayer(id, NotifySubKind::kLayerLineWidthChanged, notify,
                     [&](LayerFeatureTable& t) { return t.SetLayerLineWidthNo(id, number); });
}

// Common path of the three moves. It does not use EditLayer because its notification must say
// more: the entry, its new parent, the reference layer of the call and the new position.
int Draw2dDocument::MoveLayer(RecordId id, RecordId referenceId, int subKind, int notify,
                              const std::function<int(LayerFeatureTable&)>& edit) {
    CheckId(id);
    if (!m_layers->IsExistLayerID(id)) {
        return 0;
    }
    const std::shared_ptr<const LayerFeatureTable> before = m_layers;
    AutoOperation operation(*this);
    if (EditLayers(edit) == 0) {
        return 0;
    }
    if (m_layers != before) {
        PendingNotify pending{NotifyInfoBase(NotifyKind::kLayer, subKind)};
        pending.record.SetId1(id);
        // Asked after the edit, so this is the parent the entry has moved to, not the one it left.
        const RecordId parentId = m_layers->GetParentLayerID(id);
        pending.record.SetId2(parentId);
        pending.record.SetId3(referenceId);
        // Where the entry now stands among its parent's children: a tree
        // following the move places it there.
        int position = 0;
        // If the parent's children are now 5, 9 and 7 and layer 7 was moved, the loop passes 5 and
        // 9 and stops at position 2. Counting starts at 0, and the result would equal count if the
        // entry were not found.
        const int count = m_layers->GetChildLayerFeatureCount(parentId);
        while (position < count && m_layers->GetChildLayerID(parentId, position) != id) {
            ++position;
        }
        pending.record.SetIndex(position);
        Notify(std::move(pending), notify);
        NotifyRedraw(kNoRecord, TqGeBndBox2d(), notify);
    }
    return 1;
}

// The sign of position selects the kind of notification: -1 reports kLayerMovedInto, while 0 or
// more reports kLayerMovedTo. The value itself goes to the table unchanged, and the group is
// passed as the reference id.
int Draw2dDocument::MoveInLayer(RecordId id, RecordId groupId, int position, int notify) {
    return MoveLayer(
        id, groupId, position < 0 ? NotifySubKind::kLayerMovedInto : NotifySubKind::kLayerMovedTo,
        notify, [&](LayerFeatureTable& t) { return t.MoveInLayer(id, groupId, position); });
}

int Draw2dDocument::MoveBeforeLayer(RecordId id, RecordId referenceId, int notify) {
    return MoveLayer(id, referenceId, NotifySubKind::kLayerMovedBefore, notify,
                     [&](LayerFeatureTable& t) { return t.MoveBeforeLayer(id, referenceId); });
}

int Draw2dDocument::MoveAfterLayer(RecordId id, RecordId referenceId, int notify) {
    return MoveLayer(id, referenceId, NotifySubKind::kLayerMovedAfter, notify,
                     [&](LayerFeatureTable& t) { return t.MoveAfterLayer(id, referenceId); });
}

// Only an existing plain layer can be current; a group is refused. This is the one setter here
// that changes currentLayerId, so the rule is enforced in this place.
int Draw2dDocument::SetCurrentLayerID(RecordId id, int notify) {
    CheckId(id);
    if (!m_layers->IsExistLayerID(id) || m_layers->IsGroup(id)) {
        return 0;
    }
    if (id == GetCurrentLayerID()) {
        return 1;
    }
    // The current layer lives in the document values, so a full copy is changed and swapped in. It
    // goes straight to ApplyDocumentValues because SetDocumentValues refuses any value whose
    // current layer differs.
    DocumentValues values = *m_values;
    values.currentLayerId = id;
    AutoOperation operation(*this);
    ApplyDocumentValues(std::make_shared<const DocumentValues>(values), notify, true);
    return 1;
}

// The current layer counts as displayed whatever its flags in the table say. For other ids the
// table decides, and 0 is never displayed.
int Draw2dDocument::IsDisplayLayerID(RecordId id) const {
    if (id == GetCurrentLayerID()) {
        return 1;
    }
    return id != 0 && m_layers->IsDisplayLayer(id) ? 1 : 0;
}

// The current layer is editable without asking the table, so a lock on it or on a group above it
// has no effect on this answer.
int Draw2dDocument::IsEditableLayerID(RecordId id) const {
    return id == GetCurrentLayerID() || m_layers->IsEditableLayer(id) ? 1 : 0;
}

// Replaces all layers at once. The new table must contain the current layer, or the document
// values would point at a missing one; with no current layer set, any table is accepted.
int Draw2dDocument::SetLayerFeatureTable(const LayerFeatureTable& table, int notify) {
    if (GetCurrentLayerID() != kNoRecord && !table.IsExistLayerID(GetCurrentLayerID())) {
        return 0;
    }
    const std::shared_ptr<const LayerFeatureTable> before = m_layers;
    AutoOperation operation(*this);
    // The edit overwrites the copy completely and always succeeds. EditLayers still compares the
    // result with the old table, so passing an equal table records and notifies nothing.
    EditLayers([&](LayerFeatureTable& t) {
        t = table;
        return 1;
    });
    if (m_layers != before) {
        NotifyLayer(NotifySubKind::kLayerTableReplaced, kNoRecord, kNoRecord, 0, notify);
        NotifyRedraw(kNoRecord, TqGeBndBox2d(), notify);
    }
    return 1;
}

// ---- tables

template <typename Table>
int Draw2dDocument::ReplaceTable(std::shared_ptr<const Table>& slot, ChangeTarget target,
                                 const Table& table, int kind, int subKind, int notify) {
    // The slot is a reference to the document's own pointer, so assigning it below changes the
    // document. An equal table returns 1 early, which avoids an undo entry and a redraw without a
    // change.
    if (table == *slot) {
        return 1;
    }
    AutoOperation operation(*this);
    auto value = std::make_shared<const Table>(table);
    // Needs both pointers: slot still holds the old table, and value is emptied by the move on the
    // next line.
    Record(target, kNoRecord, slot, value, kNoRecord, kNoRecord);
    slot = std::move(value);
    NotifySimple(kind, subKind, 0, notify);
    NotifyRedraw(kNoRecord, TqGeBndBox2d(), notify);
    return 1;
}

int Draw2dDocument::SetColorFeatureTable(const ColorFeatureTable& table, int notify) {
    return ReplaceTable(m_colors, ChangeTarget::kColorTable, table, NotifyKind::kColorTable,
                        NotifySubKind::kColorTableReplaced, notify);
}

int Draw2dDocument::SetLineTypeFeatureTable(const LineTypeFeatureTable& table, int notify) {
    return ReplaceTable(m_lineTypes, ChangeTarget::kLineTypeTable, table,
                        NotifyKind::kLineTypeTable, NotifySubKind::kLineTypeTableReplaced, notify);
}

int Draw2dDocument::SetLineWidthFeatureTable(const LineWidthFeatureTable& table, int notify) {
    return ReplaceTable(m_lineWidths, ChangeTarget::kLineWidthTable, table,
                        NotifyKind::kLineWidthTable, NotifySubKind::kLineWidthTableReplaced,
                        notify);
}

// ---- user hatch patterns

void Draw2dDocument::ApplyHatchPattern(RecordId id,
                                       const std::shared_ptr<const HatchPatternBase>& value) {
    // Puts the pattern into a copy of the table and swaps the copy in, so whoever still holds the
    // old table sees no change. A null value means removal. Nothing is recorded or announced here;
    // StoreHatchPattern and its callers do that.
    auto table = std::make_shared<HatchPatternTable>(*m_hatchPatterns);
    if (value == nullptr) {
        table->RemoveHatchPattern(id);
    } else {
        table->SetHatchPattern(value);
    }
    m_hatchPatterns = std::move(table);
}

// Records one pattern under its id rather than the whole table, as is done for layers. The old
// pattern has to be fetched before ApplyHatchPattern replaces it. Deletion passes null as the new
// value.
void Draw2dDocument::StoreHatchPattern(RecordId id, std::shared_ptr<const HatchPatternBase> value) {
    AutoOperation operation(*this);
    Record(ChangeTarget::kHatchPattern, id, m_hatchPatterns->GetSharedHatchPattern(id), value,
           kNoRecord, kNoRecord);
    ApplyHatchPattern(id, value);
}

void Draw2dDocument::NotifyHatchPattern(int subKind, RecordId id, int notify) {
    PendingNotify pending{NotifyInfoBase(NotifyKind::kHatchPattern, subKind)};
    pending.record.SetId1(id);
    Notify(std::move(pending), notify);
}

// The name must be valid and not yet taken, since patterns are also looked up by name. Returns the
// new id, or kNoRecord on refusal with nothing changed.
RecordId Draw2dDocument::AddHatchPattern(const HatchPatternBase& pattern) {
    if (!HatchPatternBase::IsValidPatternName(pattern.GetPatternName()) ||
        m_hatchPatterns->IsPatternNameExists(pattern.GetPatternName())) {
        return kNoRecord;
    }
    AutoOperation operation(*this);
    const RecordId id = NewId();
    std::shared_ptr<HatchPatternBase> value = pattern.CopyObject();
    // Only the copy gets the new id. Whatever id the caller's pattern carried, perhaps from
    // another document, is dropped.
    value->SetPatternID(id);
    StoreHatchPattern(id, std::move(value));
    NotifyHatchPattern(NotifySubKind::kHatchPatternAdded, id, 1);
    return id;
}

// Replaces the pattern kept under id, its name included. The name may be free or already belong to
// this same pattern, but not to another: pattern 12 may keep its own name, yet is refused the name
// of pattern 15.
int Draw2dDocument::SetHatchPattern(RecordId id, const HatchPatternBase& pattern, int notify) {
    CheckId(id);
    const RecordId named = m_hatchPatterns->GetHatchPatternID(pattern.GetPatternName());
    if (!m_hatchPatterns->IsPatternIDExists(id) ||
        !HatchPatternBase::IsValidPatternName(pattern.GetPatternName()) ||
        (named != kNoRecord && named != id)) {
        return 0;
    }
    std::shared_ptr<HatchPatternBase> value = pattern.CopyObject();
    // The id is set before the comparison, so a pattern that differs only in the id it came with
    // is not taken for a change.
    value->SetPatternID(id);
    const HatchPatternBase& current = *m_hatchPatterns->GetHatchPattern(id);
    if (current.IsEqual(*value, 0.0)) {
        return 1;
    }
    AutoOperation operation(*this);
    StoreHatchPattern(id, std::move(value));
    NotifyHatchPattern(NotifySubKind::kHatchPatternChanged, id, notify);
    // Hatches refer to the pattern by id, so a new definition changes how they look without any
    // record changing. An unused pattern needs no redraw.
    if (IsHatchPatternUsed(id) != 0) {
        NotifyRedraw(kNoRecord, TqGeBndBox2d(), notify);
    }
    return 1;
}

int Draw2dDocument::SetHatchPatternName(RecordId id, const QString& name) {
    CheckId(id);
    const HatchPatternBase* current = m_hatchPatterns->GetHatchPattern(id);
    const RecordId named = m_hatchPatterns->GetHatchPatternID(name);
    if (current == nullptr || (named != kNoRecord && named != id)) {
        return 0;
    }
    std::shared_ptr<HatchPatternBase> value = current->CopyObject();
    // The name is tried on the copy, which refuses an unusable one before anything is stored. Only
    // after that does an unchanged name return 1, without a record or a notification.
    if (value->SetPatternName(name) == 0) {
        return 0;
    }
    if (name == current->GetPatternName()) {
        return 1;
    }
    AutoOperation operation(*this);
    StoreHatchPattern(id, std::move(value));
    // No redraw is requested, because hatches refer to the pattern by its id and only the name is
    // new.
    NotifyHatchPattern(NotifySubKind::kHatchPatternRenamed, id, 1);
    return 1;
}

int Draw2dDocument::DeleteHatchPattern(RecordId id) {
    CheckId(id);
    // The dialogs ask before deleting a used pattern, but the document keeps
    // every hatch's pattern resolvable itself.
    if (!m_hatchPatterns->IsPatternIDExists(id) || IsHatchPatternUsed(id) != 0) {
        return 0;
    }
    AutoOperation operation(*this);
    StoreHatchPattern(id, nullptr);
    NotifyHatchPattern(NotifySubKind::kHatchPatternDeleted, id, 1);
    return 1;
}

int Draw2dDocument::IsHatchPatternUsed(RecordId id) const {
    CheckId(id);
    // Only hatch features refer to user patterns; settings and styles do not
    // count. The members of component definitions are records too.
    const auto uses = [id](const Feature2dBase& feature) {
        if (feature.GetFeatureType() != kFeatureHatch) {
            return false;
        }
        const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
        // The pattern id counts only for hatches of the user type. A hatch of another type may
        // hold the same number without being a use of this pattern.
        return hatch.GetHatchType() == Hatch2dFeature::kHatchTypeUser && hatch.GetPatternID() == id;
    };
    bool used = false;
    Line2dFeature scratch;
    m_records->ForEach([&](RecordId, const FeatureSlot& record) {
        used = used || (record.IsLive() && uses(*m_records->ReadValue(record, scratch)));
    });
    return used ? 1 : 0;
}

// Adds every pattern file in the folder that can be read and returns how many were added. An empty
// or missing folder gives 0, and one bad file does not stop the others.
int Draw2dDocument::LoadDefaultHatchPattern(const QString& folder) {
    // A pattern file holds a few items; anything this large is not one.
    constexpr qint64 kMaxPatternFileSize = 16 << 20;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return 0;
    }
    // The sorted list fixes the order of loading, and the order matters: of two files with the
    // same pattern name the first is added and the second refused by AddHatchPattern.
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("*.vmch")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    int added = 0;
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        // 16 << 20 is 16,777,216 bytes; a file of exactly that size is still read, a larger one is
        // skipped. The size is tested before opening because readAll takes the whole file into
        // memory.
        if (info.size() > kMaxPatternFileSize || !file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const std::unique_ptr<HatchPatternBase> pattern =
            HatchPatternBase::ReadPatternFile(file.readAll());
        if (pattern == nullptr) {
            continue;
        }
        // The patterns the program ships carry its English names; they take
        // the names of the language in use. Any other keeps its own.
        for (int i = 0; i < TqLanguage::kShippedHatchPatternNameCount; ++i) {
            const int id = TqLanguage::kShippedHatchPatternNameBase + i;
            // The built-in string is the name as shipped, GetString the one for the language in
            // use, and both share the same id. The renaming comes before AddHatchPattern, so the
            // check for taken names works on the name that will be stored.
            if (pattern->GetPatternName() == TqLanguage::GetBuiltInString(id)) {
                pattern->SetPatternName(TqLanguage::GetString(id));
                break;
            }
        }
        // Names already in the document are refused, so they are not counted and the existing
        // pattern stays. No operation surrounds the loop; each AddHatchPattern call opens its own.
        if (AddHatchPattern(*pattern) != kNoRecord) {
            ++added;
        }
    }
    return added;
}

// ---- settings

const GeneralFeatureSetting* Draw2dDocument::GetGeneralFeatureSetting() const {
    // The typed getters cast without a check. That holds as long as each kind is filled with its
    // matching class, and SetFeatureSetting and SetFeatureSettingStyles protect this by refusing a
    // value of a different type. The result is null if the kind has no entry.
    return static_cast<const GeneralFeatureSetting*>(GetFeatureSetting(kSettingKindGeneral));
}

const GeneralFeatureSettingStyles* Draw2dDocument::GetGeneralFeatureSettingStyles() const {
    return static_cast<const GeneralFeatureSettingStyles*>(
        GetFeatureSettingStyles(kSettingKindGeneral));
}

const PointMarkerSetting* Draw2dDocument::GetPointMarkerSetting() const {
    return static_cast<const PointMarkerSetting*>(GetFeatureSetting(kSettingKindPointMarker));
}

const PointMarkerSettingStyles* Draw2dDocument::GetPointMarkerSettingStyles() const {
    return static_cast<const PointMarkerSettingStyles*>(
        GetFeatureSettingStyles(kSettingKindPointMarker));
}

const TextSetting* Draw2dDocument::GetTextSetting() const {
    return static_cast<const TextSetting*>(GetFeatureSetting(kSettingKindText));
}

const TextSettingStyles* Draw2dDocument::GetTextSettingStyles() const {
    return static_cast<const TextSettingStyles*>(GetFeatureSettingStyles(kSettingKindText));
}

const LeadSetting* Draw2dDocument::GetLeadSetting() const {
    return static_cast<const LeadSetting*>(GetFeatureSetting(kSettingKindLead));
}

const LeadSettingStyles* Draw2dDocument::GetLeadSettingStyles() const {
    return static_cast<const LeadSettingStyles*>(GetFeatureSettingStyles(kSettingKindLead));
}

const BalloonSetting* Draw2dDocument::GetBalloonSetting() const {
    return static_cast<const BalloonSetting*>(GetFeatureSetting(kSettingKindBalloon));
}

const BalloonSettingStyles* Draw2dDocument::GetBalloonSettingStyles() const {
    return static_cast<const BalloonSettingStyles*>(GetFeatureSettingStyles(kSettingKindBalloon));
}

const DimensionSetting* Draw2dDocument::GetDimensionSetting() const {
    return static_cast<const DimensionSetting*>(GetFeatureSetting(kSettingKindDimension));
}

const DimensionSettingStyles* Draw2dDocument::GetDimensionSettingStyles() const {
    return static_cast<const DimensionSettingStyles*>(
        GetFeatureSettingStyles(kSettingKindDimension));
}

const HatchSetting* Draw2dDocument::GetHatchSetting() const {
    return static_cast<const HatchSetting*>(GetFeatureSetting(kSettingKindHatch));
}

const HatchSettingStyles* Draw2dDocument::GetHatchSettingStyles() const {
    return static_cast<const HatchSettingStyles*>(GetFeatureSettingStyles(kSettingKindHatch));
}

const FeatureSettingBase* Draw2dDocument::GetFeatureSetting(int kind) const {
    // Uses find, not the index operator, which would add an empty entry for an unknown kind. The
    // pointer belongs to the document and may go stale when the setting is replaced.
    const auto it = m_settings.find(kind);
    return it == m_settings.end() ? nullptr : it->second.get();
}

const FeatureSettingStylesBase* Draw2dDocument::GetFeatureSettingStyles(int kind) const {
    const auto it = m_styles.find(kind);
    return it == m_styles.end() ? nullptr : it->second.get();
}

// Replaces a setting of a kind the document already has; it cannot add a kind. The exact class
// must match too, because the typed getters cast on the kind alone.
int Draw2dDocument::SetFeatureSetting(const FeatureSettingBase& setting, int notify) {
    const FeatureSettingBase* current = GetFeatureSetting(setting.GetSettingKind());
    if (current == nullptr || typeid(*current) != typeid(setting)) {
        return 0;
    }
    // The flag is compared besides IsEqual, so that a change in it alone is still stored.
    if (current->IsEqual(setting) &&
        current->IsForEqualXYScaleSetting() == setting.IsForEqualXYScaleSetting()) {
        return 1;
    }
    AutoOperation operation(*this);
    // The document keeps its own copy, so the caller may change or destroy its setting afterwards.
    std::shared_ptr<const FeatureSettingBase> value(setting.CopyObject());
    Record(ChangeTarget::kSetting, setting.GetSettingKind(), m_settings[setting.GetSettingKind()],
           value, kNoRecord, kNoRecord);
    ApplySetting(setting.GetSettingKind(), value, notify);
    return 1;
}

// Stores the value and announces it but records nothing; SetFeatureSetting records before calling.
// value must not be null for the general kind, since it is read for the comparison.
void Draw2dDocument::ApplySetting(int kind, const std::shared_ptr<const FeatureSettingBase>& value,
                                  int notify) {
    std::shared_ptr<const FeatureSettingBase>& slot = m_settings[kind];
    // Holds the old setting past the assignment to slot, since the comparison below still reads
    // it.
    const std::shared_ptr<const FeatureSettingBase> previous = slot;
    slot = value;
    // The current color, line type and line width are part of the general setting, and each has
    // its own notification. Going from color 1 to 3 with the rest unchanged sends
    // kCurrentColorChanged and then the general kCurrentSetting below.
    if (kind == kSettingKindGeneral && previous != nullptr) {
        const auto& before = static_cast<const GeneralFeatureSetting&>(*previous);
        const auto& after = static_cast<const GeneralFeatureSetting&>(*value);
        if (before.GetColorNo() != after.GetColorNo()) {
            NotifySimple(NotifyKind::kCurrentNumber, NotifySubKind::kCurrentColorChanged, 0,
                         notify);
        }
        if (before.GetLineTypeNo() != after.GetLineTypeNo()) {
            NotifySimple(NotifyKind::kCurrentNumber, NotifySubKind::kCurrentLineTypeChanged, 0,
                         notify);
        }
        if (before.GetLineWidthNo() != after.GetLineWidthNo()) {
            NotifySimple(NotifyKind::kCurrentNumber, NotifySubKind::kCurrentLineWidthChanged, 0,
                         notify);
        }
    }
    NotifySimple(NotifyKind::kCurrentSetting, kind, 0, notify);
}

// Follows the same steps as SetFeatureSetting. The notification has the same kind and sub-kind as
// for the setting itself, so a listener must be ready for either having changed.
int Draw2dDocument::SetFeatureSettingStyles(const FeatureSettingStylesBase& styles, int notify) {
    const FeatureSettingStylesBase* current = GetFeatureSettingStyles(styles.GetSettingKind());
    if (current == nullptr || typeid(*current) != typeid(styles)) {
        return 0;
    }
    if (current->IsEqual(styles)) {
        return 1;
    }
    AutoOperation operation(*this);
    std::shared_ptr<const FeatureSettingStylesBase> value(styles.CopyObject());
    Record(ChangeTarget::kSettingStyles, styles.GetSettingKind(), m_styles[styles.GetSettingKind()],
           value, kNoRecord, kNoRecord);
    m_styles[styles.GetSettingKind()] = value;
    NotifySimple(NotifyKind::kCurrentSetting, styles.GetSettingKind(), 0, notify);
    return 1;
}

// The current numbers are not stored separately but read from the general setting, which must
// therefore be present.
std::int16_t Draw2dDocument::GetCurrentColorNo() const {
    return GetGeneralFeatureSetting()->GetColorNo();
}

std::int16_t Draw2dDocument::GetCurrentLineTypeNo() const {
    return GetGeneralFeatureSetting()->GetLineTypeNo();
}

std::int16_t Draw2dDocument::GetCurrentLineWidthNo() const {
    return GetGeneralFeatureSetting()->GetLineWidthNo();
}

// The current numbers are real numbers: the unset marker is refused here.
int Draw2dDocument::SetCurrentNumber(int (GeneralFeatureSetting::*setter)(std::int16_t),
                                     std::int16_t number) {
    // Works on a copy and stores it through SetFeatureSetting, so recording, notification and the
    // no-change case are handled there. If the setter refuses the number, the copy is simply
    // dropped.
    GeneralFeatureSetting setting(*GetGeneralFeatureSetting());
    if (number == kUnsetSettingNumber || (setting.*setter)(number) == 0) {
        return 0;
    }
    return SetFeatureSetting(setting, 1);
}

int Draw2dDocument::SetCurrentColorNo(std::int16_t number) {
    return SetCurrentNumber(&GeneralFeatureSetting::SetColorNo, number);
}

int Draw2dDocument::SetCurrentLineTypeNo(std::int16_t number) {
    return SetCurrentNumber(&GeneralFeatureSetting::SetLineTypeNo, number);
}

int Draw2dDocument::SetCurrentLineWidthNo(std::int16_t number) {
    return SetCurrentNumber(&GeneralFeatureSetting::SetLineWidthNo, number);
}

// ---- units and display modes

bool Draw2dDocument::IsValidDocumentValues(const DocumentValues& v) {
    // Both limits are included. The angle precision depends on the angle format: 7 passes with
    // format 0 but fails with format 1, where 6 is the highest. The current layer is not judged
    // here.
    const auto in = [](int value, int low, int high) { return value >= low && value <= high; };
    return in(v.lengthUnitFormat, 0, 4) && in(v.distancePrecision, 0, 8) &&
           in(v.angleUnitFormat, 0, 3) && in(v.anglePrecision, 0, v.angleUnitFormat == 1 ? 6 : 8) &&
           in(v.paperLinePitchDisplayMode, 0, 2) && in(v.paperLineWidthDisplayMode, 0, 2) &&
           in(v.partLinePitchDisplayMode, 0, 2) && in(v.partLineWidthDisplayMode, 0, 2) &&
           in(v.lineCapMode, 0, 3) && in(v.lineJoinMode, 0, 2) &&
           std::isfinite(v.standardLineWidth) && v.standardLineWidth >= 0.0 &&
           in(v.linkLineWidthOfFeature, 0, 1);
}

// Accepts the values as a whole or not at all: one field out of range refuses the rest as well. A
// different current layer is refused too, because SetCurrentLayerID is the place that checks the
// layer.
int Draw2dDocument::SetDocumentValues(const DocumentValues& values) {
    if (!IsValidDocumentValues(values) || values.currentLayerId != GetCurrentLayerID()) {
        return 0;
    }
    if (values == *m_values) {
        return 1;
    }
    AutoOperation operation(*this);
    ApplyDocumentValues(std::make_shared<const DocumentValues>(values), 1, true);
    return 1;
}

// Takes only the display fields from values. Its units and current layer are ignored and those of
// the document kept, so a caller need not fill them in.
int Draw2dDocument::SetDisplayModes(const DocumentValues& values) {
    DocumentValues merged = *m_values;
    merged.paperLinePitchDisplayMode = values.paperLinePitchDisplayMode;
    merged.paperLineWidthDisplayMode = values.paperLineWidthDisplayMode;
    merged.partLinePitchDisplayMode = values.partLinePitchDisplayMode;
    merged.partLineWidthDisplayMode = values.partLineWidthDisplayMode;
    merged.lineCapMode = values.lineCapMode;
    merged.lineJoinMode = values.lineJoinMode;
    merged.standardLineWidth = values.standardLineWidth;
    merged.linkLineWidthOfFeature = values.linkLineWidthOfFeature;
    return SetDocumentValues(merged);
}

// The member pointer lets one function serve all four unit setters. The changed copy is checked as
// a whole, so a value can also be refused because of another field.
int Draw2dDocument::SetUnitValue(int DocumentValues::*member, int value) {
    DocumentValues values = *m_values;
    values.*member = value;
    return SetDocumentValues(values);
}

int Draw2dDocument::SetLengthUnitFormatType(int format) {
    return SetUnitValue(&DocumentValues::lengthUnitFormat, format);
}

int Draw2dDocument::SetDistancePrecision(int precision) {
    return SetUnitValue(&DocumentValues::distancePrecision, precision);
}

int Draw2dDocument::SetAngleUnitFormatType(int format) {
    // The order of calls matters here. With an angle precision of 7 or 8, changing to format 1
    // returns 0, so the precision has to be lowered to 6 or less first.
    return SetUnitValue(&DocumentValues::angleUnitFormat, format);
}

int Draw2dDocument::SetAnglePrecision(int precision) {
    return SetUnitValue(&DocumentValues::anglePrecision, precision);
}

void Draw2dDocument::ApplyDocumentValues(const std::shared_ptr<const DocumentValues>& values,
                                         int notify, bool record) {
    // Keeps the old values alive for the comparisons after m_values has been replaced. With record
    // false the values are stored and announced but not recorded.
    const std::shared_ptr<const DocumentValues> before = m_values;
    if (record) {
        Record(ChangeTarget::kDocumentValues, kNoRecord, before, values, kNoRecord, kNoRecord);
    }
    m_values = values;
    const DocumentValues& a = *before;
    const DocumentValues& b = *values;
    // Each group of fields has its own notification, and one change may send several of them.
    // Units ask for no redraw, unlike the two groups that follow.
    if (a.lengthUnitFormat != b.lengthUnitFormat || a.distancePrecision != b.distancePrecision ||
        a.angleUnitFormat != b.angleUnitFormat || a.anglePrecision != b.anglePrecision) {
        NotifySimple(NotifyKind::kUnitFormat, NotifySubKind::kUnitFormatChanged, 0, notify);
    }
    if (a.paperLinePitchDisplayMode != b.paperLinePitchDisplayMode ||
        a.paperLineWidthDisplayMode != b.paperLineWidthDisplayMode ||
        a.partLinePitchDisplayMode != b.partLinePitchDisplayMode ||
        a.partLineWidthDisplayMode != b.partLineWidthDisplayMode ||
        a.lineCapMode != b.lineCapMode || a.lineJoinMode != b.lineJoinMode) {
        NotifySimple(NotifyKind::kDisplayMode, NotifySubKind::kDisplayModeChanged, 0, notify);
        NotifyRedraw(kNoRecord, TqGeBndBox2d(), notify);
    }
    if (a.standardLineWidth != b.standardLineWidth ||
        a.linkLineWidthOfFeature != b.linkLineWidthOfFeature) {
        // Sent under the line type table kind although the values come from the document values,
        // so a listener interested in line widths has to watch that kind.
        NotifySimple(NotifyKind::kLineTypeTable, NotifySubKind::kLineWidthLinkChanged, 0, notify);
        NotifyRedraw(kNoRecord, TqGeBndBox2d(), notify);
    }
    if (a.currentLayerId != b.currentLayerId) {
        // The parent is asked for only if the table has the layer; otherwise, as when the current
        // layer is kNoRecord, the notification carries kNoRecord as parent.
        const RecordId parent = m_layers->IsExistLayerID(b.currentLayerId)
                                    ? m_layers->GetParentLayerID(b.currentLayerId)
                                    : kNoRecord;
        NotifyLayer(NotifySubKind::kLayerCurrentChanged, b.currentLayerId, parent, 0, notify);
    }
}

// ---- view slots

const ViewControlSetting& Draw2dDocument::GetViewControlSetting(int index) const {
    // Valid indexes run from 0 to kViewSlotCount - 1; any other throws instead of returning an
    // error value. The reference is to the stored value and should not be kept across a change of
    // the slot.
    if (index < 0 || index >= kViewSlotCount) {
        throw std::out_of_range("Draw2dDocument: view slot index out of range");
    }
    return *m_viewSlots[static_cast<std::size_t>(index)];
}

int Draw2dDocument::SetViewControlSetting(int index, const ViewControlSetting& setting) {
    // This call also does the range check for the whole function, so a bad index throws before
    // anything is changed.
    const ViewControlSetting& current = GetViewControlSetting(index);
    auto value = std::make_shared<ViewControlSetting>();
    value->Copy(setting);
    // A slot always carries its own position. Setting it before the comparison means that a
    // setting taken from slot 2 and stored in slot 5 gets index 5, and equals the present value if
    // all else matches.
    value->SetIndex(index);
    if (*value == current) {
        return 1;
    }
    AutoOperation operation(*this);
    auto& slot = m_viewSlots[static_cast<std::size_t>(index)];
    Record(ChangeTarget::kViewSlot, index, slot, value, kNoRecord, kNoRecord);
    slot = std::move(value);
    NotifySimple(NotifyKind::kViewSlot, NotifySubKind::kViewSlotStored, index, 1);
    return 1;
}

// Empties the slots that show the given drawing or one of the given layouts, so that no slot keeps
// pointing at them.
void Draw2dDocument::ClearViewSlotsShowing(RecordId drawingId,
                                           const std::vector<RecordId>& layoutIds) {
    for (int i = 0; i < kViewSlotCount; ++i) {
        const ViewControlSetting& slot = *m_viewSlots[static_cast<std::size_t>(i)];
        const bool shows =
            (drawingId != kNoRecord && slot.GetDrawingID() == drawingId) ||
            std::find(layoutIds.begin(), layoutIds.end(), slot.GetLayoutID()) != layoutIds.end();
        if (shows) {
            ViewControlSetting cleared;
            // Goes through the normal setter, so each cleared slot is recorded and announced. slot
            // may refer to a replaced value after this and is not read again.
            SetViewControlSetting(i, cleared);
        }
    }
}

int Draw2dDocument::GetViewControlSettingActiveCount() const {
    int count = 0;
    for (const auto& slot : m_viewSlots) {
        // The sum is a count on the condition that IsEnableSetting returns 1 or 0.
        count += slot->IsEnableSetting();
    }
    return count;
}

void Draw2dDocument::SetViewControlSettingCurrentIndex(int index) {
    // The current slot number is not recorded and opens no operation, so unlike the slots'
    // contents it makes no undo entry. Setting the same index again sends nothing.
    if (m_viewSlotCurrent == index) {
        return;
    }
    m_viewSlotCurrent = index;
    NotifySimple(NotifyKind::kViewSlot, NotifySubKind::kViewSlotCurrentChanged, index, 1);
}

int Draw2dDocument::GetViewControlSettingNextIndex(int index, int previous) const {
    // The search function takes plain values, while the document holds shared pointers, so the
    // slots are copied in order and the positions in the vector equal the slot indexes.
    std::vector<ViewControlSetting> slots;
    for (const auto& slot : m_viewSlots) {
        slots.push_back(*slot);
    }
    return FindViewControlSettingNextIndex(slots, index, previous);
}

// ---- selection filter

int Draw2dDocument::GetSelectionFilterMode() const {
    return m_selectionFilter->GetSelectionFilterMode();
}

int Draw2dDocument::SetSelectionFilter(const SelectionFilter& filter) {
    // Storing an equal filter is a success without an undo entry or a notification;
    // SetSelectionFilterMode relies on this when the mode is already set.
    if (filter == *m_selectionFilter) {
        return 1;
    }
    AutoOperation operation(*this);
    auto value = std::make_shared<const SelectionFilter>(filter);
    Record(ChangeTarget::kSelectionFilter, kNoRecord, m_selectionFilter, value, kNoRecord,
           kNoRecord);
    m_selectionFilter = std::move(value);
    NotifySimple(NotifyKind::kDocumentSetting, NotifySubKind::kSelectionFilterChanged, 0, 1);
    return 1;
}

int Draw2dDocument::SetSelectionFilterMode(int mode) {
    // Only the mode changes; the rest of the filter is carried over by the copy. Any value other
    // than 0 becomes 1, so a mode of 5 is stored as 1.
    SelectionFilter filter = *m_selectionFilter;
    filter.SetSelectionFilterMode(mode != 0 ? 1 : 0);
    return SetSelectionFilter(filter);
}

// ---- plot setting

int Draw2dDocument::SetPlotSetting(const PlotSetting& setting) {
    if (setting == *m_plotSetting) {
        return 1;
    }
    AutoOperation operation(*this);
    auto value = std::make_shared<const PlotSetting>(setting);
    // The old and the new setting are recorded before the swap, as with the selection filter. No
    // redraw is requested for a plot setting.
    Record(ChangeTarget::kPlotSetting, kNoRecord, m_plotSetting, value, kNoRecord, kNoRecord);
    m_plotSetting = std::move(value);
    NotifySimple(NotifyKind::kDocumentSetting, NotifySubKind::kPlotSettingChanged, 0, 1);
    return 1;
}

// ---- settings of another document

void Draw2dDocument::CopyDocumentSettings(const Draw2dDocument& source) {
    // Copying a document onto itself would change nothing, and the loops below would walk the same
    // maps the setters write to.
    if (&source == this) {
        return;
    }
    // Surrounds all the setters below, each of which opens its own operation. Layers, view slots,
    // the selection filter and the plot setting are not copied.
    AutoOperation operation(*this);
    SetColorFeatureTable(*source.m_colors, 1);
    SetLineTypeFeatureTable(*source.m_lineTypes, 1);
    SetLineWidthFeatureTable(*source.m_lineWidths, 1);
    for (const auto& [kind, setting] : source.m_settings) {
        // A kind this document does not have is refused by the setter and so passed over. The
        // hatch setting and styles still carry the pattern ids of source after these two loops.
        SetFeatureSetting(*setting, 1);
    }
    for (const auto& [kind, styles] : source.m_styles) {
        SetFeatureSettingStyles(*styles, 1);
    }
    DocumentValues values = *source.m_values;
    // Layer ids of source mean nothing here, so this document's current layer is kept;
    // SetDocumentValues would otherwise refuse the whole set.
    values.currentLayerId = GetCurrentLayerID();
    SetDocumentValues(values);

    // Patterns are matched by name; ids are this document's, so the hatch
    // setting and styles just taken are pointed at them. Patterns of this
    // document that source lacks are kept: hatches may use them.
    std::map<RecordId, RecordId> patternIds;
    for (int i = 0; i < source.m_hatchPatterns->GetHatchPatternCount(); ++i) {
        const HatchPatternBase& pattern = *source.m_hatchPatterns->GetHatchPatternByIndex(i);
        // If source has a pattern under id 7 and this document has one of the same name under id
        // 12, the pattern here takes over the definition from source, keeps id 12, and the map
        // gets 7 -> 12. A name not found is added under a new id.
        RecordId id = m_hatchPatterns->GetHatchPatternID(pattern.GetPatternName());
        if (id == kNoRecord) {
            id = AddHatchPattern(pattern);
        } else {
            SetHatchPattern(id, pattern, 1);
        }
        patternIds[pattern.GetPatternID()] = id;
    }
    const auto remap = [&patternIds](HatchSetting& setting) {
        // Ids of 0 or less are left alone and reported as unchanged, so such a setting is not
        // written back.
        if (setting.GetPatternID() <= 0) {
            return false;
        }
        const auto found = patternIds.find(setting.GetPatternID());
        if (found != patternIds.end()) {
            setting.SetPatternID(found->second);
        } else {
            // It named nothing in source either; here it might name anything.
            setting.SetPatternID(-1);
            if (setting.GetHatchType() == 2) {
                setting.SetHatchType(1);
            }
        }
        // Also true when the id maps to the same number; the setters then find equal values and
        // record nothing.
        return true;
    };
    // Read from this document, not from source: it is the setting copied above, now that the map
    // of pattern ids is complete.
    HatchSetting setting = *GetHatchSetting();
    if (remap(setting)) {
        SetFeatureSetting(setting, 1);
    }
    HatchSettingStyles styles = *GetHatchSettingStyles();
    bool stylesChanged = false;
    for (int i = 0; i < styles.GetSettingStyleCount(); ++i) {
        // Each style is changed as a copy and written back under its own name, which replaces the
        // entry and leaves the number of styles as it was for the loop.
        HatchSetting style = styles.GetHatchSettingStyleAt(i);
        if (remap(style)) {
            const QString name = styles.GetSettingStyleName(i);
            styles.SetSettingStyle(name, &style, 1);
            stylesChanged = true;
        }
    }
    // The styles are stored once, after all of them have been remapped, which gives one record and
    // one notification instead of one for each style.
    if (stylesChanged) {
        SetFeatureSettingStyles(styles, 1);
    }
}
