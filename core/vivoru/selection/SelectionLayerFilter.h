#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <vector>

// The layer part of a selection filter: a set of layer ids, kept in ascending
// order; empty = no restriction.
class VIVORU_API SelectionLayerFilter {
public:
    SelectionLayerFilter() = default;

    int GetLayerFilterCount() const { return static_cast<int>(m_ids.size()); }
    // Throws std::out_of_range outside [0, GetLayerFilterCount()).
    RecordId GetLayerFilter(int index) const;
    int IsExistLayerFilter(RecordId id) const;
    // 0 when the id is already held.
    int AddLayerFilter(RecordId id);
    // 0 when the id is not held.
    int RemoveLayerFilter(RecordId id);
    void ClearAllLayerFilters() { m_ids.clear(); }
    int IsFilterEmpty() const { return m_ids.empty() ? 1 : 0; }

    // 1 when the filter is empty or holds the id.
    int IsFeatureSelectable(RecordId id) const;

    bool operator==(const SelectionLayerFilter&) const = default;

private:
    std::vector<RecordId> m_ids;
};
