#pragma once

#include <vector>

namespace QK2Command {

// The command ids started in this run, in the order of their last start, for
// the recent-commands entries of the idle context menu. Never saved.
class CommandHistory {
public:
    CommandHistory() = default;
    virtual ~CommandHistory() = default;

    // Moves id to the most recent place (each id is held once); always 1.
    int Add(unsigned id);
    int GetCount() const;
    // The k-th most recent id, 0 the most recent; -1 when k is out of range.
    int GetAt(int k) const;

private:
    // The most recent last.
    std::vector<unsigned> m_ids;
};

}  // namespace QK2Command
