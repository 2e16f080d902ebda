#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace QK2Command {

class ParameterItemBase;

// One input step of a command: alternative items of which the current one
// takes the input (an end point, or a length and an angle, ...). Adding
// copies the item; the parameter owns its copies. A new parameter has no
// current item until one is chosen.
class CommandParameter {
public:
    CommandParameter();
    virtual ~CommandParameter();
    CommandParameter(const CommandParameter&) = delete;
    CommandParameter& operator=(const CommandParameter&) = delete;

    // -1 and nothing added when an alternative has the same id; else the
    // index of the stored copy.
    int AddItem(const ParameterItemBase* item);
    // False for an index out of range.
    bool SetCurrentItem(int index);
    // False when no alternative has the id (the current one stays).
    bool SelectItemById(std::uint16_t id);
    // Null when none has the id.
    ParameterItemBase* FindItem(int id) const;
    // Empties every alternative's value; the current one stays chosen.
    void ClearItems();
    void RemoveAllItems();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Throws std::out_of_range outside 0..count-1.
    ParameterItemBase* GetItem(int index) const;
    int GetCurrentItemIndex() const { return m_currentItem; }
    // Null when there is no valid current alternative.
    ParameterItemBase* GetCurrentItem() const;
    // Throws std::out_of_range when there is no valid current alternative.
    int GetCurrentItemType() const;

private:
    std::vector<std::unique_ptr<ParameterItemBase>> m_items;
    int m_currentItem = -1;
};

}  // namespace QK2Command
