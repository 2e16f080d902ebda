#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <stdexcept>
#include <vector>

// A drawing's features grouped by layer: the layers in display order, each
// with its records in position order and the part layout each is shown
// through.
class VIVORU_API FeatureRecordLayerList {
public:
    struct Entry {
        RecordId layerId = kNoRecord;
        std::vector<FeatureLayout> records;
    };

    int GetLayerCount() const { return static_cast<int>(m_entries.size()); }
    // std::out_of_range outside [0, GetLayerCount()).
    const Entry& GetLayerEntry(int index) const {
        if (index < 0 || index >= GetLayerCount()) {
            throw std::out_of_range("FeatureRecordLayerList: index out of range");
        }
        return m_entries[static_cast<std::size_t>(index)];
    }
    int GetRecordCount() const {
        int count = 0;
        for (const Entry& entry : m_entries) {
            count += static_cast<int>(entry.records.size());
        }
        return count;
    }
    void Clear() { m_entries.clear(); }
    std::vector<Entry>& Entries() { return m_entries; }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
