#include "core/vivoru/model/RecordTable.h"

#include "core/vivoru/features/Feature2dBase.h"

StoredFeatureRecord* RecordTable::Find(RecordId id) {
    if (id <= 0 || static_cast<std::size_t>(id) >= m_slots.size()) {
        return nullptr;
    }
    StoredFeatureRecord& record = m_slots[static_cast<std::size_t>(id)];
    return record.used ? &record : nullptr;
}

const StoredFeatureRecord* RecordTable::Find(RecordId id) const {
    return const_cast<RecordTable*>(this)->Find(id);
}

StoredFeatureRecord& RecordTable::Create(RecordId id) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= m_slots.size()) {
        // Geometric growth keeps a long run of adds linear.
        m_slots.reserve(std::max(index + 1, m_slots.size() * 3 / 2));
        m_slots.resize(index + 1);
    }
    StoredFeatureRecord& record = m_slots[index];
    record = StoredFeatureRecord();
    record.used = true;
    ++m_liveCount;
    return record;
}

void RecordTable::Erase(RecordId id) {
    StoredFeatureRecord* record = Find(id);
    if (record == nullptr) {
        return;
    }
    if (record->info.IsDeleted() == 0) {
        --m_liveCount;
    }
    *record = StoredFeatureRecord();
}

void RecordTable::Clear() {
    m_slots.clear();
    m_liveCount = 0;
}

void RecordTable::Reserve(RecordId lastId) {
    if (lastId > 0) {
        m_slots.reserve(static_cast<std::size_t>(lastId) + 1);
    }
}

void RecordTable::SetDeleted(StoredFeatureRecord& record, bool deleted) {
    if ((record.info.IsDeleted() != 0) == deleted) {
        return;
    }
    record.info.SetDelete(deleted ? 1 : 0);
    m_liveCount += deleted ? -1 : 1;
}
