/*
 * Holds a popup menu as a tree of values: a description owns a vector of items, and a submenu item
 * holds its own description inside it. Copying therefore copies the whole tree, and a pointer or
 * reference to an item must not be kept across a change to the vector it lives in. Searches by id
 * can descend through submenus, while positions count within one level. The loader at the end
 * returns a copy, so editing it leaves the library's menu as it was.
 */
#include "platform/MenuDescription.h"

#include "platform/LanguageLibrary.h"

#include <stdexcept>
#include <utility>

namespace platform {

// Defaulted here and not in the header, because MenuItem is still incomplete where the class is
// defined, and these members need its full definition.
MenuDescription::MenuDescription() = default;
MenuDescription::MenuDescription(const MenuDescription& other) = default;
MenuDescription::MenuDescription(MenuDescription&& other) noexcept = default;
MenuDescription& MenuDescription::operator=(const MenuDescription& other) = default;
MenuDescription& MenuDescription::operator=(MenuDescription&& other) noexcept = default;
MenuDescription::~MenuDescription() = default;

int MenuDescription::GetItemCount() const {
    return static_cast<int>(m_items.size());
}

const MenuItem& MenuDescription::GetItem(int position) const {
    if (position < 0 || position >= GetItemCount()) {
        throw std::out_of_range("MenuDescription::GetItem");
    }
    return m_items[static_cast<std::size_t>(position)];
}

MenuItem& MenuDescription::GetItem(int position) {
    // std::as_const picks the const overload, which checks the range; without it this would call
    // itself without end.
    return const_cast<MenuItem&>(std::as_const(*this).GetItem(position));
}

unsigned MenuDescription::GetItemId(int position) const {
    if (position < 0 || position >= GetItemCount()) {
        return 0;
    }
    const MenuItem& item = m_items[static_cast<std::size_t>(position)];
    return item.IsCommand() ? item.id : 0;
}

MenuDescription* MenuDescription::GetSubMenu(int position) {
    return const_cast<MenuDescription*>(std::as_const(*this).GetSubMenu(position));
}

const MenuDescription* MenuDescription::GetSubMenu(int position) const {
    if (position < 0 || position >= GetItemCount()) {
        return nullptr;
    }
    const MenuItem& item = m_items[static_cast<std::size_t>(position)];
    return item.IsSubmenu() ? &item.submenu : nullptr;
}

void MenuDescription::InsertItem(int position, MenuItem item) {
    // With three items, position 3 or -1 appends, while position 1 puts the new item before the
    // old second one.
    if (position < 0 || position >= GetItemCount()) {
        m_items.push_back(std::move(item));
        return;
    }
    m_items.insert(m_items.begin() + position, std::move(item));
}

void MenuDescription::AppendItem(MenuItem item) {
    m_items.push_back(std::move(item));
}

bool MenuDescription::RemoveItemAt(int position) {
    if (position < 0 || position >= GetItemCount()) {
        return false;
    }
    // Later items move down by one, so a loop that removes several by position should run from the
    // end.
    m_items.erase(m_items.begin() + position);
    return true;
}

MenuItem* MenuDescription::FindCommand(unsigned id) {
    return const_cast<MenuItem*>(std::as_const(*this).FindCommand(id));
}

const MenuItem* MenuDescription::FindCommand(unsigned id) const {
    for (const MenuItem& item : m_items) {
        if (item.IsCommand() && item.id == id) {
            return &item;
        }
        // A submenu is searched completely before the next item, so a match inside it wins over a
        // direct command further down.
        if (item.IsSubmenu()) {
            if (const MenuItem* found = item.submenu.FindCommand(id)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool MenuDescription::RemoveCommand(unsigned id) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->IsCommand() && it->id == id) {
            // Erasing invalidates the iterator, so the loop must stop here; later duplicates of
            // the id stay.
            m_items.erase(it);
            return true;
        }
        if (it->IsSubmenu() && it->submenu.RemoveCommand(id)) {
            return true;
        }
    }
    return false;
}

int MenuDescription::FindCommandPosition(unsigned id) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        // GetItemId() also gives 0 for separators and submenus, so the second test keeps a search
        // for id 0 from matching them.
        if (GetItemId(i) == id && m_items[static_cast<std::size_t>(i)].IsCommand()) {
            return i;
        }
    }
    return -1;
}

bool MenuDescription::operator==(const MenuDescription& other) const {
    // Compares whole trees, including text ids and check states, since MenuItem's defaulted
    // comparison comes back here for submenus.
    return m_items == other.m_items;
}

MenuItem MenuItem::Command(unsigned id, const QString& text) {
    MenuItem item;
    item.kind = Kind::kCommand;
    item.id = id;
    item.text = text;
    return item;
}

MenuItem MenuItem::CommandResource(unsigned id, unsigned textId) {
    MenuItem item = Command(id, QString());
    item.textId = textId;
    return item;
}

MenuItem MenuItem::SubmenuResource(unsigned textId) {
    MenuItem item = Submenu(QString());
    item.textId = textId;
    return item;
}

MenuItem MenuItem::Separator() {
    MenuItem item;
    item.kind = Kind::kSeparator;
    return item;
}

MenuItem MenuItem::Submenu(const QString& text, MenuDescription submenu) {
    MenuItem item;
    item.kind = Kind::kSubmenu;
    item.text = text;
    item.submenu = std::move(submenu);
    return item;
}

MenuDescription LoadMenuResource(unsigned id) {
    const LanguageLibrary* library = LanguageLibrary::Attached();
    return library != nullptr ? library->Menu(id) : MenuDescription();
}

}  // namespace platform
