/*
 * Collects changes in an open step and, on closing, appends it to a deque in which m_position
 * counts the steps now applied. Steps below the position can be undone, those from it on redone.
 * Serials rather than positions identify states, so the modified test still works after old steps
 * are dropped.
 */
#include "core/vivoru/model/UndoManager.h"

void UndoManager::Open(const QString& name) {
    m_open.emplace();
    m_open->name = name;
}

void UndoManager::Record(RecordChange change) {
    if (m_open) {
        m_open->changes.push_back(std::move(change));
    }
}

void UndoManager::RecordRun(ChangeTarget target, RecordId id, RecordId owner) {
    if (!m_open) {
        return;
    }
    const bool adds = target == ChangeTarget::kFeatureAdds;
    std::vector<RecordChange>& changes = m_open->changes;
    if (!changes.empty()) {
        RecordChange& last = changes.back();
        // A run with id 5 and count 3 covers 5 to 7, so only id 8 raises its count to 4; the
        // 64-bit sum cannot overflow near the largest id.
        if (last.target == target && (adds ? last.afterOwner : last.beforeOwner) == owner &&
            static_cast<std::int64_t>(last.id) + last.count == id) {
            ++last.count;
            return;
        }
    }
    RecordChange change{target, id, nullptr, nullptr, adds ? kNoRecord : owner, owner};
    changes.push_back(std::move(change));
}

bool UndoManager::Close() {
    if (!m_open) {
        return false;
    }
    UndoStep step = std::move(*m_open);
    m_open.reset();
    if (step.changes.empty()) {
        return false;
    }
    ClearRedo();
    step.serial = m_nextSerial++;
    m_steps.push_back(std::move(step));
    ++m_position;
    while (m_steps.size() > static_cast<std::size_t>(m_depth)) {
        // The dropped step's changes stay in the document, so its serial now names the state at
        // position 0.
        m_baseSerial = m_steps.front().serial;
        m_steps.pop_front();
        --m_position;
    }
    return true;
}

const UndoStep* UndoManager::GetUndoStep() const {
    return CanUndo() ? &m_steps[m_position - 1] : nullptr;
}

const UndoStep* UndoManager::GetRedoStep() const {
    return CanRedo() ? &m_steps[m_position] : nullptr;
}

void UndoManager::Clear() {
    // Both values are read before the steps go, because CurrentSerial looks into them.
    const std::uint64_t current = CurrentSerial();
    const bool modified = IsModified();
    m_steps.clear();
    m_position = 0;
    m_baseSerial = current;
    m_savedSerial = modified ? UINT64_MAX : current;
}

void UndoManager::ClearRedo() {
    m_steps.erase(m_steps.begin() + static_cast<long>(m_position), m_steps.end());
}

void UndoManager::SetModified(bool modified) {
    // Serials count up from 1, so in practice UINT64_MAX matches no state.
    m_savedSerial = modified ? UINT64_MAX : CurrentSerial();
}

std::uint64_t UndoManager::CurrentSerial() const {
    return m_position == 0 ? m_baseSerial : m_steps[m_position - 1].serial;
}
