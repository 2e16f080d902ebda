/*
 * Holds line type numbers in an ascending vector without repeats; adding and removing locate a
 * number by lower_bound, and the binary search used for picking depends on the order they keep.
 */
#include "core/vivoru/selection/SelectionLineTypeFilter.h"

#include <algorithm>
#include <stdexcept>

std::int16_t SelectionLineTypeFilter::GetLineTypeFilter(int index) const {
    if (index < 0 || index >= GetLineTypeFilterCount()) {
        throw std::out_of_range("SelectionLineTypeFilter: index out of range");
    }
    return m_numbers[static_cast<std::size_t>(index)];
}

int SelectionLineTypeFilter::IsExistLineTypeFilter(std::int16_t number) const {
    return std::binary_search(m_numbers.begin(), m_numbers.end(), number) ? 1 : 0;
}

int SelectionLineTypeFilter::AddLineTypeFilter(std::int16_t number) {
    const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), number);
    // Refusing a held number here keeps entries distinct, so one removal is enough to drop a
    // number entirely.
    if (it != m_numbers.end() && *it == number) {
        return 0;
    }
    m_numbers.insert(it, number);
    return 1;
}

int SelectionLineTypeFilter::RemoveLineTypeFilter(std::int16_t number) {
    const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), number);
    if (it == m_numbers.end() || *it != number) {
        return 0;
    }
    m_numbers.erase(it);
    return 1;
}

int SelectionLineTypeFilter::IsFeatureSelectable(std::int16_t number) const {
    // By-layer numbers get no special treatment here: 0 matches only a held 0, and SelectionFilter
    // tries the layer's number separately.
    return m_numbers.empty() || IsExistLineTypeFilter(number) ? 1 : 0;
}
