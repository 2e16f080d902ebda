/*
 * Keeps the alternative items of one input as owned clones and remembers by index which of them is
 * current. Items enter through AddItem, one is then chosen by index or by id, and the current-item
 * getters go through that index. Clearing empties the values but leaves items and choice alone,
 * while removing drops the items and the choice together.
 */
#include "commands/framework/CommandParameter.h"

#include "commands/framework/ParameterItemBase.h"

#include <algorithm>
#include <stdexcept>

namespace QK2Command {

CommandParameter::CommandParameter() = default;

CommandParameter::~CommandParameter() {
    RemoveAllItems();
}

int CommandParameter::AddItem(const ParameterItemBase* item) {
    // Refusing a second item with the same id lets the searches by id stop at their first match.
    if (item == nullptr || FindItem(item->GetId()) != nullptr) {
        return -1;
    }
    std::unique_ptr<ParameterItemBase> copy = item->Clone();
    if (copy == nullptr) {
        return -1;
    }
    m_items.push_back(std::move(copy));
    return GetItemCount() - 1;
}

bool CommandParameter::SetCurrentItem(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return false;
    }
    m_currentItem = index;
    return true;
}

bool CommandParameter::SelectItemById(std::uint16_t id) {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[static_cast<std::size_t>(i)]->GetId() == id) {
            m_currentItem = i;
            return true;
        }
    }
    return false;
}

ParameterItemBase* CommandParameter::FindItem(int id) const {
    const auto found = std::find_if(m_items.begin(), m_items.end(), [id](const auto& item) {
        return static_cast<int>(item->GetId()) == id;
    });
    return found != m_items.end() ? found->get() : nullptr;
}

void CommandParameter::ClearItems() {
    for (const auto& item : m_items) {
        item->Clear();
    }
}

void CommandParameter::RemoveAllItems() {
    m_items.clear();
    // An index left at 1 would make the second item added later current without anyone choosing
    // it.
    m_currentItem = -1;
}

ParameterItemBase* CommandParameter::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        throw std::out_of_range("parameter item index");
    }
    return m_items[static_cast<std::size_t>(index)].get();
}

ParameterItemBase* CommandParameter::GetCurrentItem() const {
    if (m_currentItem < 0 || m_currentItem >= GetItemCount()) {
        return nullptr;
    }
    return m_items[static_cast<std::size_t>(m_currentItem)].get();
}

int CommandParameter::GetCurrentItemType() const {
    // With nothing chosen the index is -1, and GetItem throws on it before a pointer is used,
    // where GetCurrentItem would return null.
    return GetItem(m_currentItem)->GetType();
}

}  // namespace QK2Command
