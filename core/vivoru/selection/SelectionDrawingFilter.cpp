/*
 * Holds drawing ids in an ascending vector without repeats; adding and removing find their place
 * by lower_bound, and the lookup behind IsFeatureSelectable is a binary search that needs this
 * order.
 */
#include "core/vivoru/selection/SelectionDrawingFilter.h"

#include <algorithm>
#include <stdexcept>

RecordId SelectionDrawingFilter::GetDrawingFilter(int index) const {
    if (index < 0 || index >= GetDrawingFilterCount()) {
        throw std::out_of_range("SelectionDrawingFilter: index out of range");
    }
    return m_ids[static_cast<std::size_t>(index)];
}

int SelectionDrawingFilter::IsExistDrawingFilter(RecordId id) const {
    return std::binary_search(m_ids.begin(), m_ids.end(), id) ? 1 : 0;
}

int SelectionDrawingFilter::AddDrawingFilter(RecordId id) {
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (it != m_ids.end() && *it == id) {
        return 0;
    }
    // Inserting before the first larger id keeps the order: 5 added to 2, 8 gives 2, 5, 8.
    m_ids.insert(it, id);
    return 1;
}

int SelectionDrawingFilter::RemoveDrawingFilter(RecordId id) {
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end() || *it != id) {
        return 0;
    }
    m_ids.erase(it);
    return 1;
}

int SelectionDrawingFilter::IsFeatureSelectable(RecordId id) const {
    return m_ids.empty() || IsExistDrawingFilter(id) ? 1 : 0;
}
