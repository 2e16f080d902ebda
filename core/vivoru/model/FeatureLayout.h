#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureRecord.h"
#include "core/vivoru/model/ViVoruTypes.h"

// The key of a feature as shown through a part layout. Note the constructor
// order: record, layout, key word.
class VIVORU_API FeatureLayout {
public:
    FeatureLayout() = default;
    FeatureLayout(RecordId recordId, RecordId layoutId, std::int32_t keyWord = -1)
        : m_recordId(recordId), m_keyWord(keyWord), m_layoutId(layoutId) {}

    RecordId GetRecordID() const { return m_recordId; }
    RecordId GetLayoutID() const { return m_layoutId; }
    std::int32_t GetKeyWord() const { return m_keyWord; }
    void SetRecordID(RecordId id) { m_recordId = id; }
    void SetLayoutID(RecordId id) { m_layoutId = id; }
    void SetKeyWord(std::int32_t keyWord) { m_keyWord = keyWord; }
    FeatureRecord GetFeatureRecord() const { return {m_recordId, m_keyWord}; }

    // All three words.
    bool operator==(const FeatureLayout& other) const {
        return m_recordId == other.m_recordId && m_layoutId == other.m_layoutId &&
               m_keyWord == other.m_keyWord;
    }
    bool operator!=(const FeatureLayout& other) const { return !(*this == other); }
    // By record id, then layout id; the key word is ignored, so this order
    // disagrees with ==: containers use FeatureLayoutKeyLess instead.
    bool operator<(const FeatureLayout& other) const {
        return m_recordId != other.m_recordId ? m_recordId < other.m_recordId
                                              : m_layoutId < other.m_layoutId;
    }

private:
    RecordId m_recordId = kNoRecord;
    std::int32_t m_keyWord = -1;
    RecordId m_layoutId = kNoRecord;
};

// The strict order over all three words, for map and set keys.
struct FeatureLayoutKeyLess {
    bool operator()(const FeatureLayout& a, const FeatureLayout& b) const {
        if (a.GetRecordID() != b.GetRecordID()) {
            return a.GetRecordID() < b.GetRecordID();
        }
        if (a.GetLayoutID() != b.GetLayoutID()) {
            return a.GetLayoutID() < b.GetLayoutID();
        }
        return a.GetKeyWord() < b.GetKeyWord();
    }
};
