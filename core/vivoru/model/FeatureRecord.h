#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

// The key of a feature record: the record id and a key word (-1 the whole
// feature; n >= 0 member n of a group or component).
class VIVORU_API FeatureRecord {
public:
    FeatureRecord() = default;
    FeatureRecord(RecordId recordId, std::int32_t keyWord)
        : m_recordId(recordId), m_keyWord(keyWord) {}

    RecordId GetRecordID() const { return m_recordId; }
    std::int32_t GetKeyWord() const { return m_keyWord; }
    void SetRecordID(RecordId id) { m_recordId = id; }
    void SetKeyWord(std::int32_t keyWord) { m_keyWord = keyWord; }

    bool operator==(const FeatureRecord& other) const {
        return m_recordId == other.m_recordId && m_keyWord == other.m_keyWord;
    }
    bool operator!=(const FeatureRecord& other) const { return !(*this == other); }

private:
    RecordId m_recordId = kNoRecord;
    std::int32_t m_keyWord = -1;
};
