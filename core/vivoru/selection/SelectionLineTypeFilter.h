#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstdint>
#include <vector>

// The line type part of a selection filter: a set of line type numbers (0 by
// layer, 1..32766 table entries), kept in ascending order; empty = no
// restriction.
class VIVORU_API SelectionLineTypeFilter {
public:
    SelectionLineTypeFilter() = default;

    int GetLineTypeFilterCount() const { return static_cast<int>(m_numbers.size()); }
    // Throws std::out_of_range outside [0, GetLineTypeFilterCount()).
    std::int16_t GetLineTypeFilter(int index) const;
    int IsExistLineTypeFilter(std::int16_t number) const;
    // 0 when the number is already held.
    int AddLineTypeFilter(std::int16_t number);
    // 0 when the number is not held.
    int RemoveLineTypeFilter(std::int16_t number);
    void ClearAllLineTypeFilters() { m_numbers.clear(); }
    int IsFilterEmpty() const { return m_numbers.empty() ? 1 : 0; }

    // 1 when the filter is empty or holds the number.
    int IsFeatureSelectable(std::int16_t number) const;

    bool operator==(const SelectionLineTypeFilter&) const = default;

private:
    std::vector<std::int16_t> m_numbers;
};
