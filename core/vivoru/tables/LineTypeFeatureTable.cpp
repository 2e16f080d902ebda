/*
 * Keeps the line types in a vector in display order, with two lookups beside it that give the
 * position for a number and for a name. Whatever adds, removes or moves an entry must bring both
 * lookups up to date. SetLineType, DeleteLineTypeByNo and UpDownIndex work on user numbers only,
 * while the standard entries come in through Append, from InitializeLineTypes or Read. The
 * pointers and references handed out lead into the vector, so adding, deleting or refilling can
 * leave them dangling.
 */
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

// Our choice of the standard line types (by layer, continuous, dashed, fine
// and long, dotted, dash dot, dash dot dot, long dash with one and two short
// dashes, dash with three and four dots), lengths in millimetres on paper;
// their names are the language's (TqLanguage). The last one uses all ten
// segments.
const std::vector<double> kStandardLineTypes[] = {
    {},
    {},
    {4.0, 1.5},
    {2.0, 1.0},
    {8.0, 2.0},
    {0.5, 1.0},
    {8.0, 1.5, 0.5, 1.5},
    {4.0, 1.0, 0.5, 1.0},
    {16.0, 2.0, 0.5, 2.0},
    {8.0, 1.5, 0.5, 1.5, 0.5, 1.5},
    {4.0, 1.0, 0.5, 1.0, 0.5, 1.0},
    {16.0, 2.0, 0.5, 2.0, 0.5, 2.0},
    {12.0, 1.5, 3.0, 1.5},
    {12.0, 1.5, 3.0, 1.5, 3.0, 1.5},
    {8.0, 1.5, 0.5, 1.5, 0.5, 1.5, 0.5, 1.5},
    {8.0, 1.5, 0.5, 1.5, 0.5, 1.5, 0.5, 1.5, 0.5, 1.5},
};
// The row is the line type number, so a row added or removed without moving
// kLastStandardLineTypeNo stops the build.
static_assert(std::size(kStandardLineTypes) == LineTypeFeatureTable::kLastStandardLineTypeNo + 1);

}  // namespace

void LineTypeFeatureTable::InitializeLineTypes() {
    Clear();
    std::int16_t number = kLayerLineTypeNo;
    for (const std::vector<double>& segments : kStandardLineTypes) {
        LineTypeFeature lineType;
        // The name is looked up once and stored in the entry. Row 2 of the list, 4.0 and 1.5,
        // becomes line type 2 with the string at kLineTypeNameBase + 2.
        lineType.SetLineType(number, TqLanguage::GetString(TqLanguage::kLineTypeNameBase + number),
                             segments);
        // Append and not the table's SetLineType, which refuses numbers below 16.
        Append(lineType);
        ++number;
    }
}

void LineTypeFeatureTable::Clear() {
    m_lineTypes.clear();
    m_indexByNo.clear();
    m_indexByName.clear();
}

const LineTypeFeature& LineTypeFeatureTable::GetAt(int index) const {
    if (index < 0 || index >= GetLineTypeSize()) {
        throw std::out_of_range("LineTypeFeatureTable::GetAt: index out of range");
    }
    return m_lineTypes[index];
}

const LineTypeFeature* LineTypeFeatureTable::GetLineTypeByNo(int number) const {
    const int index = LineTypeNoToIndex(number);
    return index >= 0 ? &m_lineTypes[index] : nullptr;
}

QString LineTypeFeatureTable::GetLineTypeName(int number) const {
    const LineTypeFeature* lineType = GetLineTypeByNo(number);
    return lineType != nullptr ? lineType->GetLineTypeName() : QString();
}

const LineTypeFeature* LineTypeFeatureTable::GetLineTypeByName(const QString& name) const {
    const int index = LineTypeNameToIndex(name);
    return index >= 0 ? &m_lineTypes[index] : nullptr;
}

std::int16_t LineTypeFeatureTable::GetLineTypeNoByName(const QString& name) const {
    const LineTypeFeature* lineType = GetLineTypeByName(name);
    return lineType != nullptr ? lineType->GetLineTypeNo() : -1;
}

int LineTypeFeatureTable::LineTypeNameToIndex(const QString& name) const {
    return m_indexByName.value(name, -1);
}

int LineTypeFeatureTable::LineTypeNoToIndex(int number) const {
    // Tested as an int before the cast below: 65552 would narrow to 16 and find the first user
    // line type.
    if (!LineTypeFeature::IsValidLineTypeNo(number)) {
        return -1;
    }
    const auto found = m_indexByNo.find(static_cast<std::int16_t>(number));
    return found != m_indexByNo.end() ? found->second : -1;
}

// Marks the user numbers in use and takes the first gap, in one pass over the entries and one over
// the marks. With 16, 17 and 19 in the table, offsets 0, 1 and 3 are marked and the answer is 16 +
// 2 = 18.
std::int16_t LineTypeFeatureTable::GetUnusedLineTypeNo() const {
    std::vector<bool> taken(kLastUserLineTypeNo - kFirstUserLineTypeNo + 1, false);
    for (const LineTypeFeature& lineType : m_lineTypes) {
        if (IsUserLineTypeNo(lineType.GetLineTypeNo())) {
            taken[lineType.GetLineTypeNo() - kFirstUserLineTypeNo] = true;
        }
    }
    for (std::size_t offset = 0; offset < taken.size(); ++offset) {
        if (!taken[offset]) {
            return static_cast<std::int16_t>(kFirstUserLineTypeNo + offset);
        }
    }
    return -1;
}

int LineTypeFeatureTable::SetLineType(const LineTypeFeature& lineType) {
    if (!IsUserLineTypeNo(lineType.GetLineTypeNo()) || lineType.GetLineTypeName().isEmpty()) {
        return 0;
    }
    const int index = LineTypeNoToIndex(lineType.GetLineTypeNo());
    const int namedIndex = LineTypeNameToIndex(lineType.GetLineTypeName());
    // An entry may keep its own name. For a new number index is -1, so a name that is already held
    // refuses it.
    if (namedIndex >= 0 && namedIndex != index) {
        return 0;
    }
    if (index < 0) {
        Append(lineType);
        return 1;
    }
    // The old name has to leave the lookup while the entry still holds it; otherwise it would go
    // on leading here and block its use by another line type. The number lookup stays right, since
    // number and position do not change.
    m_indexByName.remove(m_lineTypes[index].GetLineTypeName());
    m_indexByName.insert(lineType.GetLineTypeName(), index);
    m_lineTypes[index] = lineType;
    return 1;
}

int LineTypeFeatureTable::DeleteLineTypeByNo(int number) {
    if (!IsUserLineTypeNo(number)) {
        return 0;
    }
    const int index = LineTypeNoToIndex(number);
    if (index < 0) {
        return 0;
    }
    m_lineTypes.erase(m_lineTypes.begin() + index);
    // The entries behind the erased one have all moved down by one position, so the stored
    // positions no longer fit.
    RebuildIndexes();
    return 1;
}

int LineTypeFeatureTable::UpDownIndex(int index, bool up) {
    // GetAt throws for a bad index before anything is changed.
    const LineTypeFeature& moved = GetAt(index);
    const int neighbour = up ? index - 1 : index + 1;
    // The range test comes first because it guards the access to the neighbour. In an initialised
    // table, moving index 16 up answers 0, since its neighbour 15 is a standard line type.
    if (neighbour < 0 || neighbour >= GetLineTypeSize() ||
        !IsUserLineTypeNo(moved.GetLineTypeNo()) ||
        !IsUserLineTypeNo(m_lineTypes[neighbour].GetLineTypeNo())) {
        return 0;
    }
    std::swap(m_lineTypes[index], m_lineTypes[neighbour]);
    // Only these two positions changed. Inserting a name that QHash already holds replaces its
    // value, so nothing needs removing first.
    for (int position : {index, neighbour}) {
        m_indexByNo[m_lineTypes[position].GetLineTypeNo()] = position;
        m_indexByName.insert(m_lineTypes[position].GetLineTypeName(), position);
    }
    return 1;
}

// Checks nothing: a repeated number or name would turn the lookup to the new entry and hide the
// older one from it.
void LineTypeFeatureTable::Append(const LineTypeFeature& lineType) {
    const int index = GetLineTypeSize();
    m_lineTypes.push_back(lineType);
    m_indexByNo[lineType.GetLineTypeNo()] = index;
    m_indexByName.insert(lineType.GetLineTypeName(), index);
}

void LineTypeFeatureTable::RebuildIndexes() {
    m_indexByNo.clear();
    m_indexByName.clear();
    for (int index = 0; index < GetLineTypeSize(); ++index) {
        m_indexByNo[m_lineTypes[index].GetLineTypeNo()] = index;
        m_indexByName.insert(m_lineTypes[index].GetLineTypeName(), index);
    }
}

// Read takes the fields back in exactly this order, so the two must change together.
void LineTypeFeatureTable::Write(DocumentWriter& writer) const {
    writer.WriteCount(m_lineTypes.size());
    for (const LineTypeFeature& lineType : m_lineTypes) {
        writer.WriteInt16(lineType.GetLineTypeNo());
        writer.WriteString(lineType.GetLineTypeName());
        writer.WriteCount(lineType.GetSegments().size());
        for (const double length : lineType.GetSegments()) {
            writer.WriteDouble(length);
        }
    }
}

void LineTypeFeatureTable::Read(DocumentReader& reader) {
    // Number, name count and segment count: 10 bytes an entry.
    const std::size_t count = reader.ReadCount(10, kLastUserLineTypeNo + 1);
    // Either no entries or at least the sixteen numbered 0 to 15; a count from 1 to 15 is not
    // accepted.
    reader.Require(count == 0 || count > kLastStandardLineTypeNo);
    LineTypeFeatureTable table;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t number = reader.ReadInt16();
        const QString name = reader.ReadString();
        const std::size_t segmentCount = reader.ReadCount(8, LineTypeFeature::kMaxSegmentCount);
        std::vector<double> segments;
        for (std::size_t s = 0; s < segmentCount; ++s) {
            segments.push_back(reader.ReadDouble());
        }
        LineTypeFeature lineType;
        reader.Require(lineType.SetLineType(number, name, segments) == 1);
        // The first sixteen entries must carry their position as their number. They go through
        // Append, which does not look for a name already in use, so that is tested here.
        if (i <= static_cast<std::size_t>(kLastStandardLineTypeNo)) {
            reader.Require(number == static_cast<std::int16_t>(i));
            reader.Require(table.LineTypeNameToIndex(name) < 0);
            table.Append(lineType);
        } else {
            // SetLineType would replace the entry of a repeated number, so a duplicate has to be
            // caught before the call.
            reader.Require(!table.IsExistLineTypeNo(number));
            reader.Require(table.SetLineType(lineType) == 1);
        }
    }
    *this = std::move(table);
}
