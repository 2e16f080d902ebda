/*
 * Keeps the picked features of a document in an array sorted by key and, beside it, the groups
 * that record pick gestures. Picking and selecting are separate: the PickBy methods search a view
 * and hand back layouts, which a caller then passes to the select methods. Those merge them into
 * the array and, when something changed, go through SelectionChanged, which advances the serial
 * that the tracker's cached handles are compared with and creates or drops the tracker.
 * UnselectRecord may leave keys marked in the array, so other methods that look at entries or
 * groups run FlushPending first, and new ones must do the same.
 */
#include "core/vivoru/selection/SelectionManager.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/FeatureTrackerBase.h"
#include "core/vivoru/selection/SelectionTracker.h"
#include "core/vivoru/view/Draw2dView.h"

#include <algorithm>
#include <stdexcept>

namespace {

using SelectedEntry = SelectedFeatureMap::value_type;

// Compares an entry with a bare key, so that lower_bound can search the array without a layout
// having to be made up for the key.
bool EntryBefore(const SelectedEntry& entry, const FeatureRecord& key) {
    return FeatureRecordKeyLess()(entry.first, key);
}

bool EntryKeyLess(const SelectedEntry& a, const SelectedEntry& b) {
    return FeatureRecordKeyLess()(a.first, b.first);
}

// The key word of the layout of a key that UnselectRecord left waiting; no
// reader sees it (every read takes such keys out first).
constexpr std::int32_t kLeavingMark = INT32_MIN;

// After many were taken out, most of the array is given back.
void ShrinkIfSparse(std::vector<SelectedEntry>& entries) {
    if (entries.empty()) {
        // The swap with a new vector frees the buffer at once, while shrink_to_fit is a request
        // the library may ignore.
        std::vector<SelectedEntry>().swap(entries);
    } else if (entries.size() < entries.capacity() / 4) {
        // Below a quarter of the capacity: with room for 1000, 249 entries are refitted and 250
        // are not. Refitting invalidates iterators, so callers shrink after their last use of one.
        entries.shrink_to_fit();
    }
}

}  // namespace

SelectedFeatureMap::const_iterator SelectedFeatureMap::lower_bound(const FeatureRecord& key) const {
    return std::lower_bound(m_entries.begin(), m_entries.end(), key, EntryBefore);
}

SelectedFeatureMap::const_iterator SelectedFeatureMap::find(const FeatureRecord& key) const {
    const auto it = lower_bound(key);
    // The search may land on a later key, so equality decides. The end test comes first because
    // the end cannot be read.
    return it != m_entries.end() && it->first == key ? it : m_entries.end();
}

SelectionManager::SelectionManager(Draw2dDocument* document) : m_document(document) {}

SelectionManager::~SelectionManager() = default;

int SelectionManager::IsFeatureSelected(const FeatureRecord& record) const {
    FlushPending();
    return m_selected.count(record) != 0 ? 1 : 0;
}

void SelectionManager::SetFeatureTrackerEnabled(int enabled) {
    m_trackerEnabled = enabled != 0;
    UpdateTracker();
}

// HeldCount leaves marked keys out, so a bulk unselect that marks the last key drops the tracker
// without waiting for the flush. A tracker that already exists is kept when the selection merely
// changes; it notices the new serial itself.
void SelectionManager::UpdateTracker() {
    if (HeldCount() == 0 || !m_trackerEnabled || m_document == nullptr) {
        m_tracker.reset();
    } else if (m_tracker == nullptr) {
        m_tracker = std::make_unique<SelectionTracker>(*m_document, *this);
    }
}

// One call counts one change, however many keys it covers, so the bulk methods call it once at
// their end.
void SelectionManager::SelectionChanged() {
    ++m_changeSerial;
    UpdateTracker();
}

// The result and added answer different questions. A key picked again through another layout
// changes the map but is not new: true, with added false. An identical pick returns false.
bool SelectionManager::Store(const FeatureRecord& record, const FeatureLayout& layout,
                             bool& added) {
    // A key still marked must go first. Otherwise picking it again would find the old entry,
    // report the feature as already selected and leave the pending count too high.
    FlushPending();
    std::vector<SelectedEntry>& entries = m_selected.m_entries;
    // Picks come mostly in record order: past the last key the end is the
    // place, found at once.
    added = true;
    if (entries.empty() || FeatureRecordKeyLess()(entries.back().first, record)) {
        entries.emplace_back(record, layout);
        return true;
    }
    const auto it = std::lower_bound(entries.begin(), entries.end(), record, EntryBefore);
    if (it == entries.end() || it->first != record) {
        // Inserted at its place rather than at the end, because the binary searches rely on the
        // key order.
        entries.emplace(it, record, layout);
        return true;
    }
    added = false;
    if (it->second == layout) {
        return false;
    }
    it->second = layout;
    return true;
}

bool SelectionManager::StoreAll(const std::vector<FeatureLayout>& features, int& added) {
    FlushPending();
    std::vector<SelectedEntry>& entries = m_selected.m_entries;
    added = 0;
    if (features.empty()) {
        return false;
    }
    // Keys rising past the last held (Select All, a walk in record order):
    // appended as they come.
    bool rising = true;
    FeatureRecord last = entries.empty() ? FeatureRecord() : entries.back().first;
    bool hasLast = !entries.empty();
    for (const FeatureLayout& feature : features) {
        const FeatureRecord key = feature.GetFeatureRecord();
        // Strictly rising is required, so a repeated key also ends the fast path. With 5 as the
        // last held id, picks 6, 8, 9 can be appended, while 6, 8, 7 stop at the 7.
        if (hasLast && !FeatureRecordKeyLess()(last, key)) {
            rising = false;
            break;
        }
        last = key;
        hasLast = true;
    }
    if (rising) {
        entries.reserve(entries.size() + features.size());
        for (const FeatureLayout& feature : features) {
            entries.emplace_back(feature.GetFeatureRecord(), feature);
        }
        added = static_cast<int>(features.size());
        return true;
    }
    // Otherwise the picks in key order, the last pick of a key kept, merged
    // into the held ones in one pass.
    std::vector<SelectedEntry> picks;
    picks.reserve(features.size());
    for (const FeatureLayout& feature : features) {
        picks.emplace_back(feature.GetFeatureRecord(), feature);
    }
    // Stable, so equal keys stay in pick order and the last of a run is the latest pick.
    std::stable_sort(picks.begin(), picks.end(), EntryKeyLess);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        // An entry followed by the same key is passed over: picks 7a, 5, 7b sort to 5, 7a, 7b and
        // close up to 5, 7b. kept does not run ahead of i, so the writes overwrite nothing still
        // unread.
        if (i + 1 < picks.size() && picks[i + 1].first == picks[i].first) {
            continue;
        }
        picks[kept++] = picks[i];
    }
    picks.resize(kept);
    std::vector<SelectedEntry> merged;
    merged.reserve(entries.size() + picks.size());
    bool changed = false;
    auto held = entries.begin();
    for (const SelectedEntry& pick : picks) {
        // Held entries before the pick go over unchanged. Both runs are sorted, so held does not
        // have to step back for the next pick.
        while (held != entries.end() && EntryKeyLess(*held, pick)) {
            merged.push_back(*held++);
        }
        // The pick takes the place of the held entry with its key. That is a change when the
        // layouts differ, but it does not count as added.
        if (held != entries.end() && held->first == pick.first) {
            changed = changed || held->second != pick.second;
            ++held;
        } else {
            ++added;
            changed = true;
        }
        merged.push_back(pick);
    }
    merged.insert(merged.end(), held, entries.end());
    entries = std::move(merged);
    return changed;
}

void SelectionManager::ClearSelected() {
    std::vector<SelectedEntry>().swap(m_selected.m_entries);
    // The marked entries went with the rest, so their count must go too: HeldCount subtracts it
    // from an unsigned size and would wrap round to a huge number.
    m_pendingKeys = 0;
}

void SelectionManager::FlushPending() const {
    if (m_pendingKeys == 0) {
        return;
    }
    // The change serial is left alone here, since UnselectRecord counted the change when it marked
    // the keys.
    m_pendingKeys = 0;
    // The marked keys, in key order, leave the array and the groups.
    std::vector<FeatureRecord> gone;
    std::vector<SelectedEntry>& entries = m_selected.m_entries;
    std::erase_if(entries, [&](const SelectedEntry& entry) {
        if (entry.second.GetKeyWord() != kLeavingMark) {
            return false;
        }
        // Collected in array order, which keeps gone sorted for the binary search over the group
        // members.
        gone.push_back(entry.first);
        return true;
    });
    ShrinkIfSparse(entries);
    for (Group& group : m_groups) {
        std::erase_if(group.members, [&](const FeatureRecord& member) {
            return std::binary_search(gone.begin(), gone.end(), member, FeatureRecordKeyLess());
        });
    }
    std::erase_if(m_groups, [](const Group& group) { return group.members.empty(); });
}

int SelectionManager::SelectFeature(const FeatureLayout& layout, int asGroup,
                                    const TqGePnt2d& point) {
    const FeatureRecord record(layout.GetRecordID(), layout.GetKeyWord());
    bool added = false;
    if (Store(record, layout, added)) {
        SelectionChanged();
    }
    // The group is recorded even when the feature was selected already, so picking it again can
    // add a group and still return 0.
    if (asGroup != 0) {
        Group group;
        group.shapeMode = kShapePoint;
        group.points.Add(point);
        group.members.push_back(record);
        m_groups.push_back(std::move(group));
    }
    return added ? 1 : 0;
}

void SelectionManager::Prune(const FeatureRecord& record) {
    FlushPending();
    for (Group& group : m_groups) {
        std::erase(group.members, record);
    }
    // Dropping an emptied group moves the later ones down, so an index obtained earlier may now
    // name another group.
    std::erase_if(m_groups, [](const Group& group) { return group.members.empty(); });
}

int SelectionManager::UnselectFeature(const FeatureRecord& record, int prune) {
    FlushPending();
    std::vector<SelectedEntry>& entries = m_selected.m_entries;
    const auto it = std::lower_bound(entries.begin(), entries.end(), record, EntryBefore);
    const bool removed = it != entries.end() && it->first == record;
    if (removed) {
        entries.erase(it);
        ShrinkIfSparse(entries);
    }
    // Groups are pruned even when the key is not selected, because an earlier unselect with prune
    // 0 may have left it in one. Pruning alone does not advance the serial.
    if (prune != 0) {
        Prune(record);
    }
    if (removed) {
        SelectionChanged();
    }
    return removed ? 1 : 0;
}

int SelectionManager::UnselectRecord(RecordId id, int prune) {
    if (prune == 0) {
        // Without prune nothing may stay marked, because the flush also takes marked keys out of
        // the groups. This path therefore erases its keys at once.
        FlushPending();
    }
    std::vector<SelectedEntry>& entries = m_selected.m_entries;
    if (prune != 0) {
        // The keys stay, marked, until the next read; the change counts now.
        auto key = std::lower_bound(entries.begin(), entries.end(), FeatureRecord(id, INT32_MIN),
                                    EntryBefore);
        // The lowest key word makes the search land on the record's first key: of (7, -1) and (7,
        // 3) that is (7, -1). That one mark stands for the whole record, since its keys are marked
        // together and Store flushes before adding, so a second call returns 0 and counts nothing
        // twice.
        if (key == entries.end() || key->first.GetRecordID() != id ||
            key->second.GetKeyWord() == kLeavingMark) {
            return 0;
        }
        std::size_t keys = 0;
        for (; key != entries.end() && key->first.GetRecordID() == id; ++key) {
            // The mark goes into the layout and not into the key, so the array stays sorted and
            // searchable while keys wait.
            key->second.SetKeyWord(kLeavingMark);
            ++keys;
        }
        m_pendingKeys += keys;
        SelectionChanged();
        return static_cast<int>(keys);
    }
    const auto first =
        std::lower_bound(entries.begin(), entries.end(), FeatureRecord(id, INT32_MIN), EntryBefore);
    auto last = first;
    while (last != entries.end() && last->first.GetRecordID() == id) {
        ++last;
    }
    const int removed = static_cast<int>(last - first);
    if (removed > 0) {
        entries.erase(first, last);
        ShrinkIfSparse(entries);
        SelectionChanged();
    }
    return removed;
}

void SelectionManager::UnselectAll(int clearGroups) {
    // Keys already marked were counted as a change by UnselectRecord, so if nothing else is held,
    // clearing them is no further change.
    const bool changed = HeldCount() != 0;
    if (clearGroups == 0) {
        // Groups that stay must lose the marked members now, as ClearSelected drops the marks that
        // name them.
        FlushPending();
    }
    ClearSelected();
    if (clearGroups != 0) {
        m_groups.clear();
    }
    if (changed) {
        SelectionChanged();
    }
}

const SelectionManager::Group& SelectionManager::GroupAt(int index) const {
    // The flush can remove emptied groups, so the index is checked after it. The reference
    // returned lasts until the groups next change.
    FlushPending();
    if (index < 0 || static_cast<std::size_t>(index) >= m_groups.size()) {
        throw std::out_of_range("SelectionManager: group index out of range");
    }
    return m_groups[static_cast<std::size_t>(index)];
}

int SelectionManager::GetSelectionGroupSelectShapeMode(int index) const {
    return GroupAt(index).shapeMode;
}

const TqArrayOfGePnt2d& SelectionManager::GetSelectionGroupPointList(int index) const {
    return GroupAt(index).points;
}

const std::vector<FeatureRecord>& SelectionManager::GetSelectionGroupMembers(int index) const {
    return GroupAt(index).members;
}

int SelectionManager::SelectFeatures(const std::vector<FeatureLayout>& features, int replace,
                                     int asGroup) {
    return SelectFeatures(features, kShapeNone, TqArrayOfGePnt2d(), replace, asGroup);
}

int SelectionManager::SelectFeatures(const std::vector<FeatureLayout>& features, int shapeMode,
                                     const TqArrayOfGePnt2d& points, int replace, int asGroup) {
    // One change for the whole pick: a replace does not pass through an
    // empty selection, so the tracker is not deleted and made again.
    FlushPending();
    bool changed = false;
    if (replace != 0) {
        // Replacing a selection counts as a change even when the same features are picked again.
        changed = !m_selected.empty();
        ClearSelected();
        m_groups.clear();
    }
    int added = 0;
    // StoreAll stands on the left so that it runs even when the replace has already set changed.
    changed = StoreAll(features, added) || changed;
    Group group;
    group.shapeMode = shapeMode;
    group.points = points;
    if (asGroup != 0) {
        group.members.reserve(features.size());
        for (const FeatureLayout& layout : features) {
            // Members keep the pick order and any repeats, and include features that were selected
            // before.
            group.members.push_back(layout.GetFeatureRecord());
        }
    }
    if (asGroup != 0 && !group.members.empty()) {
        m_groups.push_back(std::move(group));
    }
    if (changed) {
        SelectionChanged();
    }
    return added;
}

int SelectionManager::UnselectFeatures(const std::vector<RecordId>& ids, int prune) {
    std::vector<RecordId> wanted = ids;
    if (!std::is_sorted(wanted.begin(), wanted.end())) {
        std::sort(wanted.begin(), wanted.end());
    }
    // Ids 9, 4, 9 become 4, 9, ready for the binary search below.
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    FlushPending();
    // The keys taken out, in key order; the rest close up in one pass.
    std::vector<FeatureRecord> erased;
    std::vector<SelectedEntry>& entries = m_selected.m_entries;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Matching goes by record id alone, so the keys of a record leave together and the result
        // counts keys, not ids.
        if (std::binary_search(wanted.begin(), wanted.end(), entries[i].first.GetRecordID())) {
            erased.push_back(entries[i].first);
        } else {
            if (kept != i) {
                entries[kept] = entries[i];
            }
            ++kept;
        }
    }
    if (erased.empty()) {
        return 0;
    }
    entries.resize(kept);
    ShrinkIfSparse(entries);
    if (prune != 0 && m_selected.empty()) {
        // Nothing is left for a group to hold.
        m_groups.clear();
    } else if (prune != 0) {
        // One pass over the groups for all of them.
        for (Group& group : m_groups) {
            std::erase_if(group.members, [&](const FeatureRecord& member) {
                return std::binary_search(erased.begin(), erased.end(), member,
                                          FeatureRecordKeyLess());
            });
        }
        std::erase_if(m_groups, [](const Group& group) { return group.members.empty(); });
    }
    SelectionChanged();
    return static_cast<int>(erased.size());
}

void SelectionManager::GetSelectedFeatureList(std::vector<FeatureLayout>& features) const {
    FlushPending();
    features.clear();
    features.reserve(m_selected.size());
    for (const auto& [record, layout] : m_selected) {
        features.push_back(layout);
    }
}

// The methods that change the selection do not call this; it is left to the caller.
void SelectionManager::SendSelectionNotify() {
    if (m_document != nullptr) {
        m_document->UpdateAllFeatures(0);
    }
}

// Hands out copies, which outlast later changes to the groups, unlike the references the single
// getters return.
void SelectionManager::GetSelectionGroup(int index, int& shapeMode, TqArrayOfGePnt2d& points,
                                         std::vector<FeatureRecord>& members) const {
    const Group& group = GroupAt(index);
    shapeMode = group.shapeMode;
    points = group.points;
    members = group.members;
}

namespace {

// The setup the five picks share. The point pick passes on its caller's mask, the others one with
// all bits set.
FeatureSelector MakeSelector(const Draw2dView& view, int displayState, std::uint32_t mask,
                             const SelectionFilter* filter) {
    FeatureSelector selector(view.GetDrawDocument());
    selector.SetDisplayStateSelectable(displayState);
    selector.SetFeatureFilter(mask);
    selector.SetSelectionFilter(filter);
    return selector;
}

int TakeAll(const FeatureSelector& selector, std::vector<FeatureLayout>& out) {
    selector.GetAllSelectedObjects(out);
    return static_cast<int>(out.size());
}

}  // namespace

int SelectionManager::PickByPoint(const Draw2dView& view, const TqGePnt2d& point, double aperture,
                                  int displayState, int /*pickOption*/, std::uint32_t mask,
                                  const SelectionFilter* filter, FeatureLayout& out, int) {
    FeatureSelector selector = MakeSelector(view, displayState, mask, filter);
    selector.SetMaxSelectCount(1);
    if (selector.PickByPoint(view, point, aperture) == 0) {
        // A miss resets out, so that no earlier hit lingers in it.
        out = FeatureLayout();
        return 0;
    }
    out = selector.GetSelectedFeatureLayout(0);
    return 1;
}

int SelectionManager::PickByRectangle(const Draw2dView& view, const TqGePnt2d& corner1,
                                      const TqGePnt2d& corner2, int part, int side,
                                      int displayState, const SelectionFilter* filter,
                                      std::vector<FeatureLayout>& out, int) {
    FeatureSelector selector = MakeSelector(view, displayState, 0xFFFFFFFFu, filter);
    // Part and side are set for the two area picks; the line and polyline picks leave the selector
    // as it starts out.
    selector.SetSelectPart(part);
    selector.SetSelectSide(side);
    selector.PickByRectangle(view, corner1, corner2);
    return TakeAll(selector, out);
}

int SelectionManager::PickByPolygon(const Draw2dView& view, const TqArrayOfGePnt2d& points,
                                    int part, int side, int displayState,
                                    const SelectionFilter* filter, std::vector<FeatureLayout>& out,
                                    int) {
    FeatureSelector selector = MakeSelector(view, displayState, 0xFFFFFFFFu, filter);
    selector.SetSelectPart(part);
    selector.SetSelectSide(side);
    selector.PickByPolygon(view, points);
    return TakeAll(selector, out);
}

int SelectionManager::PickByLine(const Draw2dView& view, const TqGePnt2d& start,
                                 const TqGePnt2d& end, int displayState,
                                 const SelectionFilter* filter, std::vector<FeatureLayout>& out,
                                 int) {
    FeatureSelector selector = MakeSelector(view, displayState, 0xFFFFFFFFu, filter);
    selector.PickByLine(view, start, end);
    return TakeAll(selector, out);
}

int SelectionManager::PickByPolyline(const Draw2dView& view, const TqArrayOfGePnt2d& points,
                                     int displayState, const SelectionFilter* filter,
                                     std::vector<FeatureLayout>& out, int) {
    FeatureSelector selector = MakeSelector(view, displayState, 0xFFFFFFFFu, filter);
    selector.PickByPolyline(view, points);
    return TakeAll(selector, out);
}
