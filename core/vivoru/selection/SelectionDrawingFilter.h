#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <vector>

// The drawing part of a selection filter: a set of drawing ids, kept in ascending
// order; empty = no restriction.
class VIVORU_API SelectionDrawingFilter {
public:
    SelectionDrawingFilter() = default;

    int GetDrawingFilterCount() const { return static_cast<int>(m_ids.size()); }
    // Throws std::out_of_range outside [0, GetDrawingFilterCount()).
    RecordId GetDrawingFilter(int index) const;
    int IsExistDrawingFilter(RecordId id) const;
    // 0 when the id is already held.
    int AddDrawingFilter(RecordId id);
    // 0 when the id is not held.
    int RemoveDrawingFilter(RecordId id);
    void ClearAllDrawingFilters() { m_ids.clear(); }
    int IsFilterEmpty() const { return m_ids.empty() ? 1 : 0; }

    // 1 when the filter is empty or holds the id.
    int IsFeatureSelectable(RecordId id) const;

    bool operator==(const SelectionDrawingFilter&) const = default;

private:
    std::vector<RecordId> m_ids;
};
