#include "core/vivoru/model/DrawViewInfo.h"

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
