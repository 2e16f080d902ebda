#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureRecordInfo.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <memory>
#include <unordered_map>

class Feature2dBase;

// One feature record: the stored value (immutable; a change stores a new one,
// so readers holding the old value stay safe) and its record information.
struct VIVORU_API StoredFeatureRecord {
    std::shared_ptr<const Feature2dBase> value;
    FeatureRecordInfo info;
    bool used = false;
};

// The feature records of a document by record id. A hash table, not a vector
// indexed by id: ids are never reused, so a drawing that once held a million
// features and now holds ten still has high ids (and a damaged file can hold
// any id).
class VIVORU_API RecordTable {
public:
    // Null unless a record of that id was stored (deleted ones included).
    StoredFeatureRecord* Find(RecordId id);
    const StoredFeatureRecord* Find(RecordId id) const;
    StoredFeatureRecord& Create(RecordId id);
    void Erase(RecordId id);
    void Clear();

    // Live (not deleted) records.
    int GetLiveCount() const { return m_liveCount; }
    void SetDeleted(StoredFeatureRecord& record, bool deleted);

    // Every stored record, deleted ones included, in no particular order.
    template <typename F>
    void ForEach(F&& function) const {
        for (const auto& [id, record] : m_records) {
            function(id, record);
        }
    }

private:
    std::unordered_map<RecordId, StoredFeatureRecord> m_records;
    int m_liveCount = 0;
};
