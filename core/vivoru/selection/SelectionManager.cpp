#include "core/vivoru/selection/SelectionManager.h"

#include <algorithm>
#include <stdexcept>

namespace {
constexpr int kPointPickShape = 4;
}

int SelectionManager::IsFeatureSelected(const FeatureRecord& record) const {
    return m_selected.count(record) != 0 ? 1 : 0;
}

int SelectionManager::SelectFeature(const FeatureLayout& layout, int asGroup,
                                    const TqGePnt2d& point) {
    const FeatureRecord record(layout.GetRecordID(), layout.GetKeyWord());
    const bool added = m_selected.insert_or_assign(record, layout).second;
    if (asGroup != 0) {
        Group group;
        group.shapeMode = kPointPickShape;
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
    return removed;
}

void SelectionManager::UnselectAll(int clearGroups) {
    m_selected.clear();
    if (clearGroups != 0) {
        m_groups.clear();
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
