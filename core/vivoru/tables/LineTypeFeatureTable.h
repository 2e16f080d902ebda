#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/tables/LineTypeFeature.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class DocumentReader;
class DocumentWriter;

// The document's line type table, in display order: entry 0 (by layer), the
// standard line types 1..15, then the user line types 16..32766 in the order
// the user gives them. Entries 0..15 come only from InitializeLineTypes and
// never change; user line types are added, replaced, deleted and reordered.
// A constructed table is empty until InitializeLineTypes fills it.
class VIVORU_API LineTypeFeatureTable {
public:
    static constexpr std::int16_t kLayerLineTypeNo = 0;
    static constexpr std::int16_t kLastStandardLineTypeNo = 15;
    static constexpr std::int16_t kFirstUserLineTypeNo = 16;
    static constexpr std::int16_t kLastUserLineTypeNo = 32766;

    // Replaces the content with entry 0 and the standard line types.
    void InitializeLineTypes();
    void Clear();

    // Entries, entry 0 included.
    int GetLineTypeSize() const { return static_cast<int>(m_lineTypes.size()); }
    // Throws std::out_of_range outside 0..size-1.
    const LineTypeFeature& GetAt(int index) const;

    static bool IsUserLineTypeNo(int number) {
        return number >= kFirstUserLineTypeNo && number <= kLastUserLineTypeNo;
    }
    bool IsExistLineTypeNo(int number) const { return LineTypeNoToIndex(number) >= 0; }
    // Null when the table has no such entry.
    const LineTypeFeature* GetLineTypeByNo(int number) const;
    // Empty when the table has no such entry.
    QString GetLineTypeName(int number) const;
    // Names match exactly (case matters); null, -1 when none.
    const LineTypeFeature* GetLineTypeByName(const QString& name) const;
    std::int16_t GetLineTypeNoByName(const QString& name) const;
    int LineTypeNameToIndex(const QString& name) const;
    int LineTypeNoToIndex(int number) const;
    // The smallest user number the table does not hold, or -1 when all are taken.
    std::int16_t GetUnusedLineTypeNo() const;

    // Replaces the entry of the line type's number, or appends it. Answers 0
    // and changes nothing for a number that is not a user number, an empty
    // name, or a name another entry has: names identify line types in lists.
    int SetLineType(const LineTypeFeature& lineType);
    // 0 for a number that is not a user number or not in the table.
    int DeleteLineTypeByNo(int number);
    // Swaps the user line type at index with its neighbour above (up) or
    // below; 0 when there is no user neighbour that way. Throws
    // std::out_of_range for an index outside 0..size-1.
    int UpDownIndex(int index, bool up);

    // The entries in display order in the document stream. Read takes an
    // empty table, or entry 0 and the standard numbers 1..15 in order followed
    // by user line types with unique numbers and unique non-empty names; it
    // keeps this table unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    // Same entries in the same order.
    bool operator==(const LineTypeFeatureTable& other) const {
        return m_lineTypes == other.m_lineTypes;
    }

private:
    void Append(const LineTypeFeature& lineType);
    void RebuildIndexes();

    std::vector<LineTypeFeature> m_lineTypes;
    // Positions in m_lineTypes by number and by name, so that filling a table
    // with many user line types (loading a file) stays linear.
    std::unordered_map<std::int16_t, int> m_indexByNo;
    QHash<QString, int> m_indexByName;
};
