/*
 * Holds layer ids in an ascending vector without repeats; AddLayerFilter and RemoveLayerFilter
 * preserve the order that the binary search in IsExistLayerFilter needs.
 */
#include "core/vivoru/selection/SelectionLayerFilter.h"

#include <algorithm>
#include <stdexcept>

RecordId SelectionLayerFilter::GetLayerFilter(int index) const {
    if (index < 0 || index >= GetLayerFilterCount()) {
        throw std::out_of_range("SelectionLayerFilter: index out of range");
    }
    return m_ids[static_cast<std::size_t>(index)];
}

int SelectionLayerFilter::IsExistLayerFilter(RecordId id) const {
    return std::binary_search(m_ids.begin(), m_ids.end(), id) ? 1 : 0;
}

int SelectionLayerFilter::AddLayerFilter(RecordId id) {
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    // The end test must come first, since an id above all held ones gives end(), which must not be
    // dereferenced.
    if (it != m_ids.end() && *it == id) {
        return 0;
    }
    m_ids.insert(it, id);
    return 1;
}

int SelectionLayerFilter::RemoveLayerFilter(RecordId id) {
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    // With 2, 8 held, removing 5 finds 8, which differs, so nothing is erased.
    if (it == m_ids.end() || *it != id) {
        return 0;
    }
    m_ids.erase(it);
    return 1;
}

int SelectionLayerFilter::IsFeatureSelectable(RecordId id) const {
    return m_ids.empty() || IsExistLayerFilter(id) ? 1 : 0;
}
