#include "core/vivoru/selection/SelectionManager.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/FeatureTrackerBase.h"
#include "core/vivoru/selection/SelectionTracker.h"
#include "core/vivoru/view/Draw2dView.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Unselecting ids at least a sixteenth as many as the selected features
// walks the selection once instead of searching it for each.
constexpr std::size_t kMergeRatio = 16;

}  // namespace

SelectionManager::SelectionManager(Draw2dDocument* document) : m_document(document) {}

SelectionManager::~SelectionManager() = default;

int SelectionManager::IsFeatureSelected(const FeatureRecord& record) const {
    return m_selected.count(record) != 0 ? 1 : 0;
}

void SelectionManager::SetFeatureTrackerEnabled(int enabled) {
    m_trackerEnabled = enabled != 0;
    UpdateTracker();
}

void SelectionManager::UpdateTracker() {
    if (m_selected.empty() || !m_trackerEnabled || m_document == nullptr) {
        m_tracker.reset();
    } else if (m_tracker == nullptr) {
        m_tracker = std::make_unique<SelectionTracker>(*m_document, *this);
    }
}

void SelectionManager::SelectionChanged() {
    ++m_changeSerial;
    UpdateTracker();
}

bool SelectionManager::Store(const FeatureRecord& record, const FeatureLayout& layout,
                             bool& added) {
    // Picks come mostly in record order: past the last key the end is the
    // place, found at once.
    const std::size_t before = m_selected.size();
    const auto it = m_selected.try_emplace(m_selected.end(), record, layout);
    added = m_selected.size() != before;
    if (added) {
        return true;
    }
    if (it->second == layout) {
        return false;
    }
    it->second = layout;
    return true;
}

int SelectionManager::SelectFeature(const FeatureLayout& layout, int asGroup,
                                    const TqGePnt2d& point) {
    const FeatureRecord record(layout.GetRecordID(), layout.GetKeyWord());
    bool added = false;
    if (Store(record, layout, added)) {
        SelectionChanged();
    }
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
    for (Group& group : m_groups) {
        std::erase(group.members, record);
    }
    std::erase_if(m_groups, [](const Group& group) { return group.members.empty(); });
}

int SelectionManager::UnselectFeature(const FeatureRecord& record, int prune) {
    const bool removed = m_selected.erase(record) != 0;
    if (prune != 0) {
        Prune(record);
    }
    if (removed) {
        SelectionChanged();
    }
    return removed ? 1 : 0;
}

int SelectionManager::UnselectRecord(RecordId id, int prune) {
    int removed = 0;
    auto it = m_selected.lower_bound(FeatureRecord(id, INT32_MIN));
    while (it != m_selected.end() && it->first.GetRecordID() == id) {
        if (prune != 0) {
            Prune(it->first);
        }
        it = m_selected.erase(it);
        ++removed;
    }
    if (removed > 0) {
        SelectionChanged();
    }
    return removed;
}

void SelectionManager::UnselectAll(int clearGroups) {
    const bool changed = !m_selected.empty();
    m_selected.clear();
    if (clearGroups != 0) {
        m_groups.clear();
    }
    if (changed) {
        SelectionChanged();
    }
}

const SelectionManager::Group& SelectionManager::GroupAt(int index) const {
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
    bool changed = false;
    if (replace != 0) {
        changed = !m_selected.empty();
        m_selected.clear();
        m_groups.clear();
    }
    int added = 0;
    Group group;
    group.shapeMode = shapeMode;
    group.points = points;
    if (asGroup != 0) {
        group.members.reserve(features.size());
    }
    for (const FeatureLayout& layout : features) {
        const FeatureRecord record(layout.GetRecordID(), layout.GetKeyWord());
        bool inserted = false;
        changed = Store(record, layout, inserted) || changed;
        added += inserted ? 1 : 0;
        if (asGroup != 0) {
            group.members.push_back(record);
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
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // The keys taken out, in key order.
    std::vector<FeatureRecord> erased;
    if (wanted.size() * kMergeRatio >= m_selected.size()) {
        // Many of the selection: one walk along both.
        auto id = wanted.begin();
        for (auto it = m_selected.begin(); it != m_selected.end() && id != wanted.end();) {
            if (*id < it->first.GetRecordID()) {
                ++id;
            } else if (it->first.GetRecordID() < *id) {
                ++it;
            } else {
                erased.push_back(it->first);
                it = m_selected.erase(it);
            }
        }
    } else {
        for (const RecordId id : wanted) {
            auto it = m_selected.lower_bound(FeatureRecord(id, INT32_MIN));
            while (it != m_selected.end() && it->first.GetRecordID() == id) {
                erased.push_back(it->first);
                it = m_selected.erase(it);
            }
        }
    }
    if (erased.empty()) {
        return 0;
    }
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
    features.clear();
    features.reserve(m_selected.size());
    for (const auto& [record, layout] : m_selected) {
        features.push_back(layout);
    }
}

void SelectionManager::SendSelectionNotify() {
    if (m_document != nullptr) {
        m_document->UpdateAllFeatures(0);
    }
}

void SelectionManager::GetSelectionGroup(int index, int& shapeMode, TqArrayOfGePnt2d& points,
                                         std::vector<FeatureRecord>& members) const {
    const Group& group = GroupAt(index);
    shapeMode = group.shapeMode;
    points = group.points;
    members = group.members;
}

namespace {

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
