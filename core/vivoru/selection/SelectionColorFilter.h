#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstdint>
#include <vector>

// The colour part of a selection filter: a set of colour numbers (0 by layer,
// -1 direct colour, 1..256 table colours), kept in ascending order; empty = no
// restriction.
class VIVORU_API SelectionColorFilter {
public:
    SelectionColorFilter() = default;

    // 1 when the number is held.
    int GetColorFilter(std::int16_t number) const;
    // flag non-zero adds the number, 0 removes it.
    void SetColorFilter(std::int16_t number, int flag);
    int GetColorFilterCount() const { return static_cast<int>(m_numbers.size()); }
    // Throws std::out_of_range outside [0, GetColorFilterCount()).
    std::int16_t GetColorFilterNo(int index) const;
    void ClearAllColorFilters() { m_numbers.clear(); }
    int IsFilterEmpty() const { return m_numbers.empty() ? 1 : 0; }

    // 1 when the filter is empty or holds the number.
    int IsFeatureSelectable(std::int16_t number) const;

    bool operator==(const SelectionColorFilter&) const = default;

private:
    std::vector<std::int16_t> m_numbers;
};
