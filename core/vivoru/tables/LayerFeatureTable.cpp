/*
 * Holds the tree of layers and groups as one array sorted by id, plus a separate root record found
 * under kNoRecord. The tree is stored twice, as parent ids in the entries and as ordered child
 * lists in the groups, and adding and moving update both. Drawing order comes from a walk of the
 * child lists and is cached; structural changes drop the cache and the next reader that needs it
 * rebuilds it. Most setters given a group also change what lies below it, while the group getters
 * sum up plain layers.
 */
#include "core/vivoru/tables/LayerFeatureTable.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

bool IsLayerColorNo(std::int16_t number) {
    return number >= ColorFeatureTable::kFirstColorNo && number <= ColorFeatureTable::kLastColorNo;
}

bool IsLayerLineTypeNo(std::int16_t number) {
    return number > LineTypeFeatureTable::kLayerLineTypeNo &&
           number <= LineTypeFeatureTable::kLastUserLineTypeNo;
}

bool IsLayerLineWidthNo(std::int16_t number) {
    return number > LineWidthFeatureTable::kLayerLineWidthNo &&
           number <= LineWidthFeatureTable::kLastLineWidthNo;
}

// The common value of the layers, or mixed when they differ or there are none.
template <typename Value, typename Read>
Value CommonValue(const std::vector<const LayerFeature*>& layers, Value mixed, Read read) {
    if (layers.empty()) {
        return mixed;
    }
    const Value first = read(*layers.front());
    for (const LayerFeature* layer : layers) {
        if (read(*layer) != first) {
            return mixed;
        }
    }
    return first;
}

}  // namespace

// --- Building ----------------------------------------------------------------

int LayerFeatureTable::AddLayer(const LayerFeature& layer, int index) {
    const RecordId id = layer.GetLayerID();
    // 0 and kNoRecord cannot name an entry, the latter because Find takes it for the root. A
    // repeated id is refused, which also means that layer cannot refer to an element of m_layers
    // and stays readable after the insertion below.
    if (id == 0 || id == kNoRecord || FindEntry(id) != nullptr) {
        return 0;
    }
    const LayerFeature* parent = Find(layer.GetParentID());
    if (parent == nullptr || !parent->IsGroup()) {
        return 0;
    }
    LayerFeature added = layer;
    // The record may come with children of its own; a new entry starts without them, and they have
    // to be added one by one with this entry as parent.
    added.m_children.clear();
    added.m_mixedState = false;
    added.m_displayOrder = -1;
    const auto at = std::lower_bound(m_layers.begin(), m_layers.end(), id, CompareSearchLayerID);
    m_layers.insert(at, std::move(added));
    if (layer.IsGroup()) {
        ++m_groupCount;
    }
    // The insertion may have moved the parent's storage.
    std::vector<RecordId>& siblings = Find(layer.GetParentID())->m_children;
    // An index outside the list means append: with siblings 4 and 9, index 1 puts the new entry
    // between them, while -1 or 5 puts it last.
    if (index < 0 || index > static_cast<int>(siblings.size())) {
        siblings.push_back(id);
    } else {
        siblings.insert(siblings.begin() + index, id);
    }
    InvalidateDisplayOrder();
    return 1;
}

int LayerFeatureTable::AddLayer(RecordId id, const QString& name, RecordId parentId, bool isGroup,
                                int index) {
    return AddLayer(LayerFeature(id, name, parentId, isGroup), index);
}

// Removes the entry with everything the walk finds below it. The ids are collected before anything
// changes, because the walk needs the child lists and the array intact. The root has no entry, so
// kNoRecord returns 0.
int LayerFeatureTable::DeleteLayer(RecordId id) {
    LayerFeature* entry = FindEntry(id);
    if (entry == nullptr) {
        return 0;
    }
    std::vector<RecordId> doomed{id};
    for (const LayerFeature* below : CollectBelow(*entry, true, true)) {
        doomed.push_back(below->m_layerId);
    }
    for (const RecordId doomedId : doomed) {
        if (FindEntry(doomedId)->IsGroup()) {
            --m_groupCount;
        }
    }
    // Has to come before the erase, while entry still points at its record.
    Detach(*entry);
    std::sort(doomed.begin(), doomed.end());
    const auto removed =
        std::remove_if(m_layers.begin(), m_layers.end(), [&](const LayerFeature& l) {
            return std::binary_search(doomed.begin(), doomed.end(), l.m_layerId);
        });
    m_layers.erase(removed, m_layers.end());
    InvalidateDisplayOrder();
    return 1;
}

// Puts a record back as given, with its own parent id and child list, and does not touch the
// parent's list. A caller rebuilding a tree therefore has to restore the parent's record as well,
// in either order, for both directions to agree.
int LayerFeatureTable::RestoreLayerFeature(const LayerFeature& layer) {
    const RecordId id = layer.GetLayerID();
    if (id == 0) {
        return 0;
    }
    if (id == kNoRecord) {
        m_root = layer;
        m_root.m_parentId = kNoRecord;
        m_root.m_isGroup = true;
    } else if (LayerFeature* existing = FindEntry(id)) {
        m_groupCount += (layer.IsGroup() ? 1 : 0) - (existing->IsGroup() ? 1 : 0);
        *existing = layer;
    } else {
        const auto at =
            std::lower_bound(m_layers.begin(), m_layers.end(), id, CompareSearchLayerID);
        m_layers.insert(at, layer);
        if (layer.IsGroup()) {
            ++m_groupCount;
        }
    }
    InvalidateDisplayOrder();
    return 1;
}

void LayerFeatureTable::RemoveAllLayers() {
    m_layers.clear();
    m_root.m_children.clear();
    m_groupCount = 0;
    InvalidateDisplayOrder();
}

// --- Lookups -----------------------------------------------------------------

const LayerFeature* LayerFeatureTable::FindEntry(RecordId id) const {
    // A binary search, so m_layers must stay in ascending id order. It does not yield the root;
    // Find does that for kNoRecord.
    const auto at = std::lower_bound(m_layers.begin(), m_layers.end(), id, CompareSearchLayerID);
    return at != m_layers.end() && at->m_layerId == id ? &*at : nullptr;
}

LayerFeature* LayerFeatureTable::FindEntry(RecordId id) {
    return const_cast<LayerFeature*>(std::as_const(*this).FindEntry(id));
}

const LayerFeature* LayerFeatureTable::Find(RecordId id) const {
    return id == kNoRecord ? &m_root : FindEntry(id);
}

LayerFeature* LayerFeatureTable::Find(RecordId id) {
    return id == kNoRecord ? &m_root : FindEntry(id);
}

// Numbers the layers first so that GetDisplayOrder on the returned record is current. A later
// structural change makes that number stale until the next call that renumbers.
const LayerFeature* LayerFeatureTable::GetLayerFeature(RecordId id) const {
    EnsureDisplayOrder();
    return Find(id);
}

bool LayerFeatureTable::IsExistLayerID(RecordId id) const {
    return id != kNoRecord && FindEntry(id) != nullptr;
}

// The index counts entries in id order, groups included; GetLayerID takes an index in drawing
// order, which covers plain layers alone.
const LayerFeature* LayerFeatureTable::GetLayerFeatureByIndex(int index) const {
    if (index < 0 || index >= GetLayerFeatureCount()) {
        throw std::out_of_range("LayerFeatureTable::GetLayerFeatureByIndex: index out of range");
    }
    EnsureDisplayOrder();
    return &m_layers[static_cast<std::size_t>(index)];
}

RecordId LayerFeatureTable::GetLayerID(int index) const {
    EnsureDisplayOrder();
    if (index < 0 || index >= static_cast<int>(m_displayOrder.size())) {
        throw std::out_of_range("LayerFeatureTable::GetLayerID: index out of range");
    }
    return m_displayOrder[static_cast<std::size_t>(index)];
}

std::vector<RecordId> LayerFeatureTable::GetDisplayOrderList() const {
    EnsureDisplayOrder();
    return m_displayOrder;
}

int LayerFeatureTable::GetDisplayOrder(RecordId id) const {
    const LayerFeature* entry = GetLayerFeature(id);
    return entry != nullptr ? entry->GetDisplayOrder() : -1;
}

// Rebuilds the drawing order and the positions in the entries when a change has dropped them. It
// is const and writes mutable members, so a plain lookup can be the call that does the work. With
// root children 9 and 3, where group 9 holds 5, and a layer 7 in no child list, the order is 5, 3,
// 7: those get positions 0, 1, 2 and group 9 gets -1.
void LayerFeatureTable::EnsureDisplayOrder() const {
    if (m_displayOrderValid) {
        return;
    }
    m_displayOrder.clear();
    m_displayOrder.reserve(m_layers.size());
    std::vector<bool> reached(m_layers.size(), false);
    for (const LayerFeature* entry : CollectBelow(m_root, true, true)) {
        reached[IndexOf(entry)] = true;
        if (!entry->IsGroup()) {
            m_displayOrder.push_back(entry->m_layerId);
        }
    }
    // Layers the walk missed are appended in id order so that they still get a position. The same
    // loop resets the positions, which leaves groups at -1 after the numbering below.
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        if (!reached[i] && !m_layers[i].IsGroup()) {
            m_displayOrder.push_back(m_layers[i].m_layerId);
        }
        m_layers[i].m_displayOrder = -1;
    }
    for (std::size_t order = 0; order < m_displayOrder.size(); ++order) {
        FindEntry(m_displayOrder[order])->m_displayOrder = static_cast<int>(order);
    }
    m_displayOrderValid = true;
}

// --- Tree --------------------------------------------------------------------

void LayerFeatureTable::WalkBelow(
    const LayerFeature& start, bool recursive, std::vector<bool>& visited,
    const std::function<void(const LayerFeature&, RecordId)>& visit) const {
    // Visits what lies below start depth first, a group before its contents, and passes along the
    // group a child was reached from. visited needs one slot for each element of m_layers; the
    // root has none, hence the test. Callers can read the marks afterwards to find entries that
    // were missed.
    if (&start != &m_root) {
        visited[IndexOf(&start)] = true;
    }
    // Explicit stack of (group, next child index) keeps deep trees off the
    // call stack; the visited marks end a walk that a damaged tree would loop.
    std::vector<std::pair<const LayerFeature*, std::size_t>> stack{{&start, 0}};
    while (!stack.empty()) {
        auto& [group, next] = stack.back();
        if (next >= group->m_children.size()) {
            stack.pop_back();
            continue;
        }
        const LayerFeature* child = FindEntry(group->m_children[next++]);
        if (child == nullptr || visited[IndexOf(child)]) {
            continue;
        }
        visited[IndexOf(child)] = true;
        // Copied now, because emplace_back can move the stack's storage and leave group and next
        // dangling.
        const RecordId parentId = group->m_layerId;
        if (recursive && child->IsGroup()) {
            stack.emplace_back(child, 0);
        }
        visit(*child, parentId);
    }
}

// Groups left out of the result are still walked through when recursive is set. The pointers refer
// to m_layers, so an insertion or erasure there ends their use.
std::vector<const LayerFeature*> LayerFeatureTable::CollectBelow(const LayerFeature& start,
                                                                 bool recursive,
                                                                 bool withGroups) const {
    std::vector<const LayerFeature*> result;
    std::vector<bool> visited(m_layers.size(), false);
    WalkBelow(start, recursive, visited, [&](const LayerFeature& child, RecordId) {
        if (withGroups || !child.IsGroup()) {
            result.push_back(&child);
        }
    });
    return result;
}

// A plain layer stands for itself and a group for the plain layers at any depth below it; an
// unknown id gives an empty list, as an empty group does. The group aggregates build on this.
std::vector<const LayerFeature*> LayerFeatureTable::CollectLayers(RecordId id) const {
    const LayerFeature* entry = Find(id);
    if (entry == nullptr) {
        return {};
    }
    if (!entry->IsGroup()) {
        return {entry};
    }
    return CollectBelow(*entry, true, false);
}

std::vector<LayerFeature*> LayerFeatureTable::CollectForChange(RecordId id) {
    LayerFeature* entry = Find(id);
    if (entry == nullptr) {
        return {};
    }
    // The group's own record comes first and subgroups are included, so a setter leaves groups and
    // layers with the same value. Given kNoRecord, this covers the root and what the walk reaches
    // from it.
    std::vector<LayerFeature*> result{entry};
    if (entry->IsGroup()) {
        for (const LayerFeature* below : CollectBelow(*entry, true, true)) {
            result.push_back(&m_layers[IndexOf(below)]);
        }
    }
    return result;
}

RecordId LayerFeatureTable::GetParentLayerID(RecordId id) const {
    const LayerFeature* entry = FindEntry(id);
    return entry != nullptr ? entry->m_parentId : kNoRecord;
}

int LayerFeatureTable::GetChildLayerFeatureCount(RecordId parentId) const {
    const LayerFeature* parent = Find(parentId);
    return parent != nullptr ? parent->GetChildLayerCount() : 0;
}

RecordId LayerFeatureTable::GetChildLayerID(RecordId parentId, int index) const {
    const LayerFeature* parent = Find(parentId);
    if (parent == nullptr) {
        throw std::out_of_range("LayerFeatureTable::GetChildLayerID: index out of range");
    }
    return parent->GetChildLayerID(index);
}

const LayerFeature* LayerFeatureTable::GetChildLayerFeature(RecordId parentId, int index) const {
    return GetLayerFeature(GetChildLayerID(parentId, index));
}

bool LayerFeatureTable::GetChildLayerFeature(RecordId parentId, int index,
                                             LayerFeature& layer) const {
    const LayerFeature* child = GetChildLayerFeature(parentId, index);
    if (child == nullptr) {
        return false;
    }
    layer = *child;
    return true;
}

int LayerFeatureTable::GetChildLayerCount(RecordId id, int recursive) const {
    const LayerFeature* entry = Find(id);
    if (entry == nullptr) {
        return 0;
    }
    return static_cast<int>(CollectBelow(*entry, recursive != 0, false).size());
}

int LayerFeatureTable::GetChildLayerList(RecordId id, std::vector<RecordId>& list, int recursive,
                                         int withGroups) const {
    list.clear();
    if (const LayerFeature* entry = Find(id)) {
        for (const LayerFeature* below : CollectBelow(*entry, recursive != 0, withGroups != 0)) {
            list.push_back(below->m_layerId);
        }
    }
    return static_cast<int>(list.size());
}

// True for an ancestor at any height, found by climbing parent ids. With 5 in 9 and 9 in 2, asking
// for 2 and 5 climbs to 9 and then finds 2. The match is tested before the end of the chain, so
// kNoRecord counts as an ancestor of an entry whose chain reaches the top.
bool LayerFeatureTable::IsParentLayerFeature(RecordId parentId, RecordId childId) const {
    const LayerFeature* node = FindEntry(childId);
    // No chain is longer than the table, so more steps mean a loop.
    for (std::size_t steps = 0; node != nullptr && steps <= m_layers.size(); ++steps) {
        const RecordId up = node->m_parentId;
        if (up == parentId) {
            return true;
        }
        if (up == kNoRecord) {
            return false;
        }
        node = FindEntry(up);
    }
    return false;
}

bool LayerFeatureTable::IsChildLayerFeature(RecordId groupId, RecordId childId,
                                            int recursive) const {
    if (recursive != 0) {
        return IsParentLayerFeature(groupId, childId);
    }
    const LayerFeature* child = FindEntry(childId);
    return child != nullptr && child->m_parentId == groupId;
}

// Takes the id out of the parent's list but leaves the entry's own parent id and the cached order
// as they are; the caller has to deal with both.
void LayerFeatureTable::Detach(LayerFeature& entry) {
    if (LayerFeature* parent = Find(entry.m_parentId)) {
        std::vector<RecordId>& siblings = parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), entry.m_layerId),
                       siblings.end());
    }
}

int LayerFeatureTable::MoveInLayer(RecordId id, RecordId groupId, int position) {
    LayerFeature* entry = FindEntry(id);
    LayerFeature* group = Find(groupId);
    // A group may not go into itself or into something below it, as that would cut a ring off from
    // the root.
    if (entry == nullptr || group == nullptr || !group->IsGroup() || groupId == id ||
        IsParentLayerFeature(id, groupId)) {
        return 0;
    }
    Detach(*entry);
    std::vector<RecordId>& siblings = group->m_children;
    // position counts the siblings after the entry has been taken out: in 3, 5, 8, moving 3 to
    // position 1 of the same group leaves 5, 8 and then gives 5, 3, 8.
    if (position < 0 || position > static_cast<int>(siblings.size())) {
        siblings.push_back(id);
    } else {
        siblings.insert(siblings.begin() + position, id);
    }
    entry->m_parentId = groupId;
    InvalidateDisplayOrder();
    return 1;
}

int LayerFeatureTable::MoveBeforeLayer(RecordId id, RecordId referenceId) {
    return MoveNextTo(id, referenceId, false);
}

int LayerFeatureTable::MoveAfterLayer(RecordId id, RecordId referenceId) {
    return MoveNextTo(id, referenceId, true);
}

// Places the entry in the reference's group, whichever group it was in before. The reference must
// be an entry, so the root cannot serve.
int LayerFeatureTable::MoveNextTo(RecordId id, RecordId referenceId, bool after) {
    LayerFeature* entry = FindEntry(id);
    const LayerFeature* reference = FindEntry(referenceId);
    if (entry == nullptr || reference == nullptr || referenceId == id ||
        IsParentLayerFeature(id, referenceId)) {
        return 0;
    }
    const RecordId groupId = reference->m_parentId;
    LayerFeature* group = Find(groupId);
    if (group == nullptr || !group->IsGroup()) {
        return 0;
    }
    Detach(*entry);
    std::vector<RecordId>& siblings = group->m_children;
    // Searched after Detach, which may have shifted the siblings in this same list. Should the
    // reference be absent, at is end() and the entry goes last.
    auto at = std::find(siblings.begin(), siblings.end(), referenceId);
    if (at != siblings.end() && after) {
        ++at;
    }
    siblings.insert(at, id);
    entry->m_parentId = groupId;
    InvalidateDisplayOrder();
    return 1;
}

// --- Names -------------------------------------------------------------------

QString LayerFeatureTable::GetLayerName(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr ? entry->m_name : QString();
}

int LayerFeatureTable::SetLayerName(RecordId id, const QString& name) {
    LayerFeature* entry = FindEntry(id);
    if (entry == nullptr) {
        return 0;
    }
    entry->m_name = name;
    return 1;
}

// Climbs parent ids and puts each name in front, so the result reads from the top down and leaves
// out the root's name. Layer Walls in group Plan gives Plan, separator, Walls. An unknown id gives
// an empty string, and seen ends the climb if the parent ids form a loop.
QString LayerFeatureTable::GetLayerPath(RecordId id, QChar separator) const {
    QStringList names;
    std::unordered_set<RecordId> seen;
    for (const LayerFeature* node = FindEntry(id); node != nullptr;) {
        if (!seen.insert(node->m_layerId).second) {
            break;
        }
        names.prepend(node->m_name);
        if (node->m_parentId == kNoRecord) {
            break;
        }
        node = FindEntry(node->m_parentId);
    }
    return names.join(separator);
}

// Looks at direct children and passes over groups, so a group with the same name is no match. When
// several layers match ignoring case, the first in child order wins.
RecordId LayerFeatureTable::GetLayerIDFromName(RecordId parentId, const QString& name) const {
    const LayerFeature* parent = Find(parentId);
    if (parent == nullptr) {
        return kNoRecord;
    }
    for (const RecordId childId : parent->m_children) {
        const LayerFeature* child = FindEntry(childId);
        if (child != nullptr && !child->IsGroup() &&
            child->m_name.compare(name, Qt::CaseInsensitive) == 0) {
            return childId;
        }
    }
    return kNoRecord;
}

// --- State and numbers -------------------------------------------------------

bool LayerFeatureTable::IsGroup(RecordId id) const {
    // This getter and the flag getters below read the entry's own record and ignore its parents;
    // an unknown id gives false. Bits spread down a group through the setters, so an entry moved
    // into a hidden group does not become hidden by the move.
    const LayerFeature* entry = Find(id);
    return entry != nullptr && entry->IsGroup();
}

bool LayerFeatureTable::IsDisplayLayer(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr && entry->IsDisplay();
}

bool LayerFeatureTable::IsEditableLayer(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr && entry->IsEditable();
}

bool LayerFeatureTable::IsLayerHide(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr && entry->IsHide();
}

bool LayerFeatureTable::IsLayerPrintable(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr && entry->IsPrintable();
}

int LayerFeatureTable::GetLayerState(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr ? entry->GetLayerState() : -1;
}

std::int16_t LayerFeatureTable::GetLayerColorNo(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr && !entry->IsGroup() ? entry->m_colorNo : std::int16_t{-1};
}

std::int16_t LayerFeatureTable::GetLayerLineTypeNo(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr && !entry->IsGroup() ? entry->m_lineTypeNo : std::int16_t{-1};
}

std::int16_t LayerFeatureTable::GetLayerLineWidthNo(RecordId id) const {
    const LayerFeature* entry = Find(id);
    return entry != nullptr && !entry->IsGroup() ? entry->m_lineWidthNo : std::int16_t{-1};
}

// --- Group aggregates --------------------------------------------------------

int LayerFeatureTable::GetLayerGroupState(RecordId id) const {
    // The aggregates answer for the plain layers under id: states 0, 0, 1 give 3, and 0, 0 give 0.
    // An empty group and an unknown id give the mixed value too, so the result does not tell these
    // cases apart.
    return CommonValue(CollectLayers(id), LayerFeature::kStateMixedValue,
                       [](const LayerFeature& l) { return l.GetLayerState(); });
}

std::int16_t LayerFeatureTable::GetLayerGroupColorNo(RecordId id) const {
    return CommonValue(CollectLayers(id), std::int16_t{-1},
                       [](const LayerFeature& l) { return l.m_colorNo; });
}

std::int16_t LayerFeatureTable::GetLayerGroupLineTypeNo(RecordId id) const {
    return CommonValue(CollectLayers(id), std::int16_t{-1},
                       [](const LayerFeature& l) { return l.m_lineTypeNo; });
}

std::int16_t LayerFeatureTable::GetLayerGroupLineWidthNo(RecordId id) const {
    return CommonValue(CollectLayers(id), std::int16_t{-1},
                       [](const LayerFeature& l) { return l.m_lineWidthNo; });
}

int LayerFeatureTable::GetLayerGroupHide(RecordId id) const {
    return CommonValue(CollectLayers(id), -1,
                       [](const LayerFeature& l) { return l.IsHide() ? 1 : 0; });
}

int LayerFeatureTable::GetLayerGroupPrintable(RecordId id) const {
    return CommonValue(CollectLayers(id), -1,
                       [](const LayerFeature& l) { return l.IsPrintable() ? 1 : 0; });
}

// --- Setters -----------------------------------------------------------------

int LayerFeatureTable::SetLayerState(RecordId id, int state) {
    // 3 is refused, though LayerFeature takes it, because it would mark stored records as mixed
    // without changing their bits.
    if (state < LayerFeature::kStateEditableValue ||
        state > LayerFeature::kStateNotDisplayedValue) {
        return 0;
    }
    const std::vector<LayerFeature*> targets = CollectForChange(id);
    for (LayerFeature* entry : targets) {
        entry->SetLayerState(state);
    }
    return targets.empty() ? 0 : 1;
}

// Touches the hidden bit alone, so showing a group again brings back the displayed and editable
// state of its layers. It does overwrite hidden bits that were set on single layers below the
// group.
int LayerFeatureTable::SetLayerHide(RecordId id, int hide) {
    const std::vector<LayerFeature*> targets = CollectForChange(id);
    for (LayerFeature* entry : targets) {
        entry->SetHide(hide);
    }
    return targets.empty() ? 0 : 1;
}

int LayerFeatureTable::SetLayerPrintable(RecordId id, int printable) {
    const std::vector<LayerFeature*> targets = CollectForChange(id);
    for (LayerFeature* entry : targets) {
        entry->SetPrintable(printable);
    }
    return targets.empty() ? 0 : 1;
}

int LayerFeatureTable::SetLayerColorNo(RecordId id, std::int16_t number) {
    if (!IsLayerColorNo(number)) {
        return 0;
    }
    const std::vector<LayerFeature*> targets = CollectForChange(id);
    for (LayerFeature* entry : targets) {
        entry->m_colorNo = number;
    }
    return targets.empty() ? 0 : 1;
}

int LayerFeatureTable::SetLayerLineTypeNo(RecordId id, std::int16_t number) {
    if (!IsLayerLineTypeNo(number)) {
        return 0;
    }
    const std::vector<LayerFeature*> targets = CollectForChange(id);
    for (LayerFeature* entry : targets) {
        entry->m_lineTypeNo = number;
    }
    return targets.empty() ? 0 : 1;
}

int LayerFeatureTable::SetLayerLineWidthNo(RecordId id, std::int16_t number) {
    if (!IsLayerLineWidthNo(number)) {
        return 0;
    }
    const std::vector<LayerFeature*> targets = CollectForChange(id);
    for (LayerFeature* entry : targets) {
        entry->m_lineWidthNo = number;
    }
    return targets.empty() ? 0 : 1;
}

// Unlike the setters above, writes one record and does not pass the bits on to the layers below.
int LayerFeatureTable::SetLayerStateFlags(RecordId id, int flags) {
    LayerFeature* entry = Find(id);
    if (entry == nullptr) {
        return 0;
    }
    entry->m_stateFlags = flags;
    return 1;
}

bool LayerFeatureTable::operator==(const LayerFeatureTable& other) const {
    // The defaulted comparison of LayerFeature includes the cached position, so both tables need
    // fresh numbers or equal trees could compare unequal.
    EnsureDisplayOrder();
    other.EnsureDisplayOrder();
    return m_groupCount == other.m_groupCount && m_root == other.m_root &&
           m_layers == other.m_layers;
}

// --- Archive -------------------------------------------------------------------

namespace {

constexpr int kKnownLayerStateBits = LayerFeature::kDefaultStateFlags | LayerFeature::kStateHidden;

void WriteLayerValues(DocumentWriter& writer, const LayerFeature& layer) {
    writer.WriteString(layer.GetLayerName());
    writer.WriteInt32(layer.GetLayerStateFlags());
    writer.WriteInt16(layer.GetColorNo());
    writer.WriteInt16(layer.GetLineTypeNo());
    writer.WriteInt16(layer.GetLineWidthNo());
}

// Must take the fields in the order and widths WriteLayerValues puts them. The checks are needed
// here because the LayerFeature setters used below store whatever they are given.
void ReadLayerValues(DocumentReader& reader, LayerFeature& layer) {
    layer.SetLayerName(reader.ReadString());
    const std::int32_t flags = reader.ReadInt32();
    reader.Require((flags & ~kKnownLayerStateBits) == 0);
    layer.SetLayerStateFlags(flags);
    const std::int16_t colorNo = reader.ReadInt16();
    const std::int16_t lineTypeNo = reader.ReadInt16();
    const std::int16_t lineWidthNo = reader.ReadInt16();
    reader.Require(colorNo >= 1 && colorNo <= 256);
    reader.Require(lineTypeNo >= 1 && lineTypeNo <= 32766);
    reader.Require(lineWidthNo >= 1 && lineWidthNo <= 15);
    layer.SetColorNo(colorNo);
    layer.SetLineTypeNo(lineTypeNo);
    layer.SetLineWidthNo(lineWidthNo);
}

}  // namespace

// Saves the root's values and then a flat list of entries with parent ids; child lists are not
// written, since the order of the entries carries them. The walk puts a group before its contents,
// which Read demands.
void LayerFeatureTable::Write(DocumentWriter& writer) const {
    WriteLayerValues(writer, m_root);
    // (entry, parent it was reached from), in tree order.
    std::vector<std::pair<const LayerFeature*, RecordId>> order;
    order.reserve(m_layers.size());
    std::vector<bool> visited(m_layers.size(), false);
    WalkBelow(m_root, true, visited, [&](const LayerFeature& child, RecordId parentId) {
        order.emplace_back(&child, parentId);
    });
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        if (!visited[i]) {
            // Entries outside the tree are written as children of the root, which is where reading
            // the data back will put them.
            order.emplace_back(&m_layers[i], kNoRecord);
        }
    }
    writer.WriteCount(order.size());
    for (const auto& [layer, parentId] : order) {
        writer.WriteInt32(layer->m_layerId);
        writer.WriteInt32(parentId);
        writer.WriteBool(layer->IsGroup());
        WriteLayerValues(writer, *layer);
    }
}

void LayerFeatureTable::Read(DocumentReader& reader) {
    // Built aside and moved in at the end, so an exception halfway leaves this table untouched.
    LayerFeatureTable table;
    ReadLayerValues(reader, table.m_root);
    // Ids, group flag, name count, state and numbers: 23 bytes an entry.
    const std::size_t count = reader.ReadCount(23);
    std::vector<LayerFeature> layers;
    // Whether each id read so far is a group. A parent must come before its
    // children, so no loop can form.
    std::unordered_map<RecordId, bool> isGroupById;
    for (std::size_t i = 0; i < count; ++i) {
        const RecordId id = reader.ReadInt32();
        const RecordId parentId = reader.ReadInt32();
        reader.Require(id > 0 && !isGroupById.contains(id));
        if (parentId != kNoRecord) {
            const auto parent = isGroupById.find(parentId);
            reader.Require(parent != isGroupById.end() && parent->second);
        }
        LayerFeature layer(id, QString(), parentId, reader.ReadBool());
        ReadLayerValues(reader, layer);
        isGroupById.emplace(id, layer.IsGroup());
        layers.push_back(std::move(layer));
    }
    // Child lists in the order read, then the array in id order.
    std::unordered_map<RecordId, std::vector<RecordId>> children;
    // Entries 4 at the top, then 2 and 9 with parent 4, give the root the list 4 and group 4 the
    // list 2, 9.
    for (const LayerFeature& layer : layers) {
        if (layer.m_parentId == kNoRecord) {
            table.m_root.m_children.push_back(layer.m_layerId);
        } else {
            children[layer.m_parentId].push_back(layer.m_layerId);
        }
        table.m_groupCount += layer.IsGroup() ? 1 : 0;
    }
    for (LayerFeature& layer : layers) {
        const auto found = children.find(layer.m_layerId);
        if (found != children.end()) {
            layer.m_children = std::move(found->second);
        }
    }
    // FindEntry needs id order. Sorting has to wait until the child lists exist, as it destroys
    // the reading order they are taken from.
    std::sort(layers.begin(), layers.end(), [](const LayerFeature& a, const LayerFeature& b) {
        return a.m_layerId < b.m_layerId;
    });
    table.m_layers = std::move(layers);
    table.InvalidateDisplayOrder();
    *this = std::move(table);
}
