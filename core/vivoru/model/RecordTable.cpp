#include "core/vivoru/model/RecordTable.h"

#include "core/vivoru/features/Feature2dBase.h"

StoredFeatureRecord* RecordTable::Find(RecordId id) {
    const auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

const StoredFeatureRecord* RecordTable::Find(RecordId id) const {
    const auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

StoredFeatureRecord& RecordTable::Create(RecordId id) {
    StoredFeatureRecord& record = m_records[id];
    if (record.used && record.info.IsDeleted() == 0) {
        --m_liveCount;
    }
    record = StoredFeatureRecord();
    record.used = true;
    ++m_liveCount;
    return record;
}

void RecordTable::Erase(RecordId id) {
    const auto it = m_records.find(id);
    if (it == m_records.end()) {
        return;
    }
    if (it->second.info.IsDeleted() == 0) {
        --m_liveCount;
    }
    m_records.erase(it);
}

void RecordTable::Clear() {
    m_records.clear();
    m_liveCount = 0;
}

void RecordTable::SetDeleted(StoredFeatureRecord& record, bool deleted) {
    if ((record.info.IsDeleted() != 0) == deleted) {
        return;
    }
    record.info.SetDelete(deleted ? 1 : 0);
    m_liveCount += deleted ? -1 : 1;
}
