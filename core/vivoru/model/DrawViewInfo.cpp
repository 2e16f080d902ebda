/*
 * Keeps the list of open tabs and the index of the current one, and moves both to and from the
 * document stream. The current index is either -1 or a valid position, so each change to the list
 * has to adjust it too. Write and Read both work on local lists.
 */
#include "core/vivoru/model/DrawViewInfo.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <stdexcept>

void DrawViewInfo::Check(int index) const {
    if (index < 0 || index >= GetViewInfoCount()) {
        throw std::out_of_range("DrawViewInfo: index out of range");
    }
}

int DrawViewInfo::AddViewInfo(int viewType, RecordId id) {
    m_entries.push_back(Entry{viewType, id});
    return GetViewInfoCount() - 1;
}

int DrawViewInfo::GetViewType(int index) const {
    Check(index);
    return m_entries[static_cast<std::size_t>(index)].viewType;
}

RecordId DrawViewInfo::GetViewID(int index) const {
    Check(index);
    return m_entries[static_cast<std::size_t>(index)].id;
}

void DrawViewInfo::SetViewInfo(int index, int viewType, RecordId id) {
    Check(index);
    m_entries[static_cast<std::size_t>(index)] = Entry{viewType, id};
}

void DrawViewInfo::DeleteViewInfo(int index) {
    Check(index);
    m_entries.erase(m_entries.begin() + index);
    // Entries behind the removed one move down by one. With current index 3, deleting entry 1
    // makes it 2, while deleting entry 3 makes it -1.
    if (m_currentIndex == index) {
        m_currentIndex = -1;
    } else if (m_currentIndex > index) {
        --m_currentIndex;
    }
}

void DrawViewInfo::DeleteAllViewInfo() {
    m_entries.clear();
    m_currentIndex = -1;
}

void DrawViewInfo::SetCurrentIndex(int index) {
    if (index != -1) {
        Check(index);
    }
    m_currentIndex = index;
}

void DrawViewInfo::Write(DocumentWriter& writer) const {
    std::vector<Entry> saved;
    int current = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].viewType == kViewTypeDrawingTable) {
            continue;
        }
        // The index is translated to the saved list, where skipped tabs leave no gap. For view
        // types 0, 3, 1 with current index 2, two entries are saved and the current index becomes
        // 1.
        if (static_cast<int>(i) == m_currentIndex) {
            current = static_cast<int>(saved.size());
        }
        saved.push_back(m_entries[i]);
    }
    writer.WriteCount(saved.size());
    for (const Entry& entry : saved) {
        writer.WriteInt32(entry.viewType);
        writer.WriteInt32(entry.id);
    }
    writer.WriteInt32(current);
}

void DrawViewInfo::Read(DocumentReader& reader) {
    const std::size_t count = reader.ReadCount(8);
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const int viewType = reader.ReadInt32In(kViewTypePaper, kViewTypeComponentEditor);
        const RecordId id = reader.ReadInt32();
        // Drawing-table is 3 and so lies inside the accepted range 0 to 4, which is why it needs a
        // refusal of its own.
        reader.Require(viewType != kViewTypeDrawingTable);
        entries.push_back({viewType, id});
    }
    // With no entries the range shrinks to -1 alone. Members are assigned only after this last
    // read.
    const int current = reader.ReadInt32In(-1, static_cast<int>(count) - 1);
    m_entries = std::move(entries);
    m_currentIndex = current;
}
