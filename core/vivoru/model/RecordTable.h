#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureRecordInfo.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <memory>
#include <vector>

class Feature2dBase;

// One feature record: the stored value (immutable; a change stores a new one,
// so readers holding the old value stay safe) and its record information.
struct VIVORU_API StoredFeatureRecord {
    std::shared_ptr<const Feature2dBase> value;
    FeatureRecordInfo info;
    bool used = false;
};

// The feature records of a document by record id. Ids are dense and never
// reused, so the table is a vector indexed by id; ids of other records
// (drawings, layers) leave unused slots.
class VIVORU_API RecordTable {
public:
    // Null unless a record of that id was stored (deleted ones included).
    StoredFeatureRecord* Find(RecordId id);
    const StoredFeatureRecord* Find(RecordId id) const;
    StoredFeatureRecord& Create(RecordId id);
    void Erase(RecordId id);
    void Clear();
    void Reserve(RecordId lastId);

    // Live (not deleted) records.
    int GetLiveCount() const { return m_liveCount; }
    void SetDeleted(StoredFeatureRecord& record, bool deleted);

    // Every stored slot in id order, deleted records included.
    template <typename F>
    void ForEach(F&& function) const {
        for (std::size_t id = 1; id < m_slots.size(); ++id) {
            if (m_slots[id].used) {
                function(static_cast<RecordId>(id), m_slots[id]);
            }
        }
    }

private:
    std::vector<StoredFeatureRecord> m_slots;
    int m_liveCount = 0;
};
