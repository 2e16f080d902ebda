/*
 * Holds colour numbers in an ascending vector without repeats, which SetColorFilter maintains and
 * the binary search of GetColorFilter depends on.
 */
#include "core/vivoru/selection/SelectionColorFilter.h"

#include <algorithm>
#include <stdexcept>

int SelectionColorFilter::GetColorFilter(std::int16_t number) const {
    return std::binary_search(m_numbers.begin(), m_numbers.end(), number) ? 1 : 0;
}

void SelectionColorFilter::SetColorFilter(std::int16_t number, int flag) {
    // The first number not below the wanted one, so either the number itself or its insertion
    // place: with 1, 4, 9 held, 5 gives the position of 9.
    const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), number);
    const bool held = it != m_numbers.end() && *it == number;
    if (flag != 0 && !held) {
        m_numbers.insert(it, number);
    } else if (flag == 0 && held) {
        m_numbers.erase(it);
    }
}

std::int16_t SelectionColorFilter::GetColorFilterNo(int index) const {
    if (index < 0 || index >= GetColorFilterCount()) {
        throw std::out_of_range("SelectionColorFilter: index out of range");
    }
    return m_numbers[static_cast<std::size_t>(index)];
}

int SelectionColorFilter::IsFeatureSelectable(std::int16_t number) const {
    return m_numbers.empty() || GetColorFilter(number) ? 1 : 0;
}
