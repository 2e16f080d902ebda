#pragma once

#include <QString>

#include <vector>

namespace platform {

struct MenuItem;

// A popup menu as data: what a menu resource holds and what the code that
// shows a context menu makes of it before it is shown. Nothing here needs
// a window, so the menu can be built and read where no widget may be used.
// Positions count every item, separators and submenus included.
class MenuDescription {
public:
    MenuDescription();
    MenuDescription(const MenuDescription& other);
    MenuDescription(MenuDescription&& other) noexcept;
    MenuDescription& operator=(const MenuDescription& other);
    MenuDescription& operator=(MenuDescription&& other) noexcept;
    ~MenuDescription();

    int GetItemCount() const;
    bool IsEmpty() const { return GetItemCount() == 0; }
    // Throw std::out_of_range outside 0..count-1.
    const MenuItem& GetItem(int position) const;
    MenuItem& GetItem(int position);
    // The command id at position; 0 for a separator or a submenu, and for a
    // position outside the menu.
    unsigned GetItemId(int position) const;
    // The submenu at position; null when the position holds none.
    MenuDescription* GetSubMenu(int position);
    const MenuDescription* GetSubMenu(int position) const;

    // A position at or beyond the end appends; a negative one too.
    void InsertItem(int position, MenuItem item);
    void AppendItem(MenuItem item);
    // False for a position outside the menu.
    bool RemoveItemAt(int position);
    // The first command item with id, in this menu or (depth first) in its
    // submenus; null when there is none.
    MenuItem* FindCommand(unsigned id);
    const MenuItem* FindCommand(unsigned id) const;
    // Removes the first command item with id, looking into submenus too.
    // False when there is none.
    bool RemoveCommand(unsigned id);
    // The position of the command id in this menu only; -1 when absent.
    int FindCommandPosition(unsigned id) const;

    bool operator==(const MenuDescription& other) const;

private:
    std::vector<MenuItem> m_items;
};

// One item of a menu: a command, a separator, or a submenu with its text.
struct MenuItem {
    enum class Kind { kCommand, kSeparator, kSubmenu };

    static MenuItem Command(unsigned id, const QString& text);
    // Parts of a menu resource: the text comes later, from the string table.
    static MenuItem CommandResource(unsigned id, unsigned textId);
    static MenuItem SubmenuResource(unsigned textId);
    static MenuItem Separator();
    static MenuItem Submenu(const QString& text, MenuDescription submenu = {});

    bool IsCommand() const { return kind == Kind::kCommand; }
    bool IsSeparator() const { return kind == Kind::kSeparator; }
    bool IsSubmenu() const { return kind == Kind::kSubmenu; }
    bool operator==(const MenuItem& other) const = default;

    Kind kind = Kind::kCommand;
    // Commands only.
    unsigned id = 0;
    QString text;
    // The string the text was loaded from; 0 for a text made in code.
    unsigned textId = 0;
    bool checked = false;
    // A check shown as a radio mark: one of a set of exclusive choices.
    bool radio = false;
    bool enabled = true;
    // Submenus only.
    MenuDescription submenu;
};

// The menu resource id of the attached language library (the menu table,
// see LanguageLibrary), its texts in that language; empty when the library
// has no such menu or none is attached.
MenuDescription LoadMenuResource(unsigned id);

}  // namespace platform
