#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QChar>

#include <vector>

// The user's named constants: one-letter names with a value that may stand
// in numeric input for the value ("5i" is 5 times the value of i). The list
// keeps its order and does not check the names; the options code admits only
// the letters a to z. Index errors throw std::out_of_range.
class VIVORU_API InputConstValue {
public:
    struct TQ_INPUT_CONSTVALUE {
        // The letter and its terminator; the rest stays zero.
        char16_t name[4] = {};
        double value = 0.0;
    };

    InputConstValue() = default;
    InputConstValue(const InputConstValue&) = default;
    InputConstValue& operator=(const InputConstValue&) = default;
    virtual ~InputConstValue();

    // A record named by one letter.
    static TQ_INPUT_CONSTVALUE MakeRecord(QChar letter, double value);

    // Appends the record; answers its index.
    int Add(const TQ_INPUT_CONSTVALUE& record);
    int Add(QChar letter, double value) { return Add(MakeRecord(letter, value)); }
    void SetAt(int index, const TQ_INPUT_CONSTVALUE& record);
    void RemoveAt(int index);
    void RemoveAll() { m_records.clear(); }
    const TQ_INPUT_CONSTVALUE& GetAt(int index) const;
    int GetSize() const { return static_cast<int>(m_records.size()); }
    // The records in order; null when the list is empty.
    const TQ_INPUT_CONSTVALUE* GetData() const;

    // The value of the first record named exactly by the letter (the stored
    // text may hold duplicates, read in order); false when there is none.
    bool FindValue(QChar letter, double& value) const;

private:
    void Check(int index) const;

    std::vector<TQ_INPUT_CONSTVALUE> m_records;
};
