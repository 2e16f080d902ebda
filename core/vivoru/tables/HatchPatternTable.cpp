/*
 * Keeps hatch patterns in a vector sorted by id and finds them by binary search, with a hash from
 * case-folded name to id beside it. SetHatchPattern and RemoveHatchPattern change both containers
 * together; the lookups by name trust the hash alone, so a change to one without the other would
 * give wrong answers. Read builds a second table through SetHatchPattern, so loaded patterns pass
 * the same checks as edited ones.
 */
#include "core/vivoru/tables/HatchPatternTable.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tables/HatchPatternBase.h"

#include <algorithm>
#include <stdexcept>

HatchPatternTable::HatchPatternTable() = default;
HatchPatternTable::~HatchPatternTable() = default;
// A copy shares the pattern objects with its source; they are held as const, and replacing one in
// either table leaves the other as it was.
HatchPatternTable::HatchPatternTable(const HatchPatternTable&) = default;
HatchPatternTable& HatchPatternTable::operator=(const HatchPatternTable&) = default;

std::vector<std::shared_ptr<const HatchPatternBase>>::const_iterator HatchPatternTable::FindId(
    RecordId id) const {
    const auto it = std::lower_bound(m_patterns.begin(), m_patterns.end(), id,
                                     [](const std::shared_ptr<const HatchPatternBase>& pattern,
                                        RecordId key) { return pattern->GetPatternID() < key; });
    // lower_bound gives the first id not below the one sought, so with ids 2, 5, 9 a search for 6
    // lands on 9 and must be turned into end().
    return it != m_patterns.end() && (*it)->GetPatternID() == id ? it : m_patterns.end();
}

const HatchPatternBase* HatchPatternTable::GetHatchPatternByIndex(int index) const {
    if (index < 0 || index >= GetHatchPatternCount()) {
        throw std::out_of_range("HatchPatternTable: index out of range");
    }
    return m_patterns[static_cast<std::size_t>(index)].get();
}

const HatchPatternBase* HatchPatternTable::GetHatchPattern(RecordId id) const {
    const auto it = FindId(id);
    return it != m_patterns.end() ? it->get() : nullptr;
}

std::shared_ptr<const HatchPatternBase> HatchPatternTable::GetSharedHatchPattern(
    RecordId id) const {
    const auto it = FindId(id);
    return it != m_patterns.end() ? *it : nullptr;
}

bool HatchPatternTable::IsPatternNameExists(const QString& name) const {
    return m_idByName.contains(NameKey(name));
}

RecordId HatchPatternTable::GetHatchPatternID(const QString& name) const {
    return m_idByName.value(NameKey(name), kNoRecord);
}

bool HatchPatternTable::SetHatchPattern(std::shared_ptr<const HatchPatternBase> pattern) {
    if (pattern == nullptr || pattern->GetPatternID() <= 0 ||
        !HatchPatternBase::IsValidPatternName(pattern->GetPatternName())) {
        return false;
    }
    const RecordId id = pattern->GetPatternID();
    const QString key = NameKey(pattern->GetPatternName());
    const RecordId named = m_idByName.value(key, kNoRecord);
    // A name held under the same id is no clash, so pattern 7 can go from Brick to BRICK, which
    // fold to the same key.
    if (named != kNoRecord && named != id) {
        return false;
    }
    const auto found = FindId(id);
    if (found != m_patterns.end()) {
        // The old name's key goes first: after a rename it would otherwise still lead to this id.
        // When the key is unchanged, the insert below puts it back.
        m_idByName.remove(NameKey((*found)->GetPatternName()));
        m_patterns[static_cast<std::size_t>(found - m_patterns.begin())] = std::move(pattern);
    } else {
        const auto at = std::lower_bound(m_patterns.begin(), m_patterns.end(), id,
                                         [](const std::shared_ptr<const HatchPatternBase>& held,
                                            RecordId key) { return held->GetPatternID() < key; });
        m_patterns.insert(at, std::move(pattern));
    }
    m_idByName.insert(key, id);
    return true;
}

bool HatchPatternTable::RemoveHatchPattern(RecordId id) {
    const auto found = FindId(id);
    if (found == m_patterns.end()) {
        return false;
    }
    // The key is taken while found still points at the pattern; erase invalidates the iterator.
    m_idByName.remove(NameKey((*found)->GetPatternName()));
    m_patterns.erase(found);
    return true;
}

void HatchPatternTable::Write(DocumentWriter& writer) const {
    writer.WriteCount(m_patterns.size());
    for (const std::shared_ptr<const HatchPatternBase>& pattern : m_patterns) {
        pattern->Write(writer);
    }
}

void HatchPatternTable::Read(DocumentReader& reader) {
    // Kind, id, name length and content count: at least 14 bytes a pattern.
    const std::size_t count = reader.ReadCount(14);
    HatchPatternTable table;
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<const HatchPatternBase> pattern = HatchPatternBase::Read(reader);
        // SetHatchPattern would quietly replace an entry with a repeated id, so duplicates have to
        // be caught before it.
        reader.Require(!table.IsPatternIDExists(pattern->GetPatternID()));
        reader.Require(table.SetHatchPattern(std::move(pattern)));
    }
    *this = std::move(table);
}

bool HatchPatternTable::operator==(const HatchPatternTable& other) const {
    if (m_patterns.size() != other.m_patterns.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_patterns.size(); ++i) {
        const HatchPatternBase& a = *m_patterns[i];
        const HatchPatternBase& b = *other.m_patterns[i];
        if (a.GetPatternID() != b.GetPatternID() || !a.IsEqual(b, 0.0)) {
            return false;
        }
    }
    return true;
}
