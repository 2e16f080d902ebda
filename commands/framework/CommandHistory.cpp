#include "commands/framework/CommandHistory.h"

#include <algorithm>

namespace QK2Command {

int CommandHistory::Add(unsigned id) {
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found != m_ids.end()) {
        m_ids.erase(found);
    }
    m_ids.push_back(id);
    return 1;
}

int CommandHistory::GetCount() const {
    return static_cast<int>(m_ids.size());
}

int CommandHistory::GetAt(int k) const {
    if (k < 0 || k >= GetCount()) {
        return -1;
    }
    return static_cast<int>(m_ids[m_ids.size() - 1 - static_cast<size_t>(k)]);
}

}  // namespace QK2Command
