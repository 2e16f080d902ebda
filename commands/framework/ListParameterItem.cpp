/*
 * Holds a list of option texts and the index chosen from it. Loading options from a string or a
 * resource ends in SetOptions, which drops the former choice, so options must be set before an
 * index is selected. The default index is separate and takes effect only through
 * ApplyDefaultValue. SetValueFrom transfers the index alone, while Copy takes the options and the
 * default too.
 */
#include "commands/framework/ListParameterItem.h"

#include "platform/LoadResString.h"

namespace QK2Command {

ListParameterItem::ListParameterItem() : ParameterItemBase(kItemList) {
    SetClearable(false);
}

void ListParameterItem::SetOptions(const QStringList& options) {
    m_options = options;
    // An index into the former options could name a different text in the new ones.
    m_selectedIndex = -1;
    SetEmpty(true);
}

bool ListParameterItem::SetOptionsFromString(const QString& text) {
    // For example "A||B" gives three options, the middle one empty, so "B" keeps index 2.
    SetOptions(text.split(QLatin1Char('|'), Qt::KeepEmptyParts));
    return true;
}

bool ListParameterItem::SetOptionsFromResource(unsigned stringId) {
    const QString text = LoadResString(stringId);
    // Leaves the present options and choice in place when nothing loads.
    if (text.isEmpty()) {
        return false;
    }
    return SetOptionsFromString(text);
}

QString ListParameterItem::GetOptionText(int index) const {
    return index >= 0 && index < GetOptionCount() ? m_options.at(index) : QString();
}

bool ListParameterItem::GetSelectedIndex(int& index) const {
    if (IsEmpty()) {
        return false;
    }
    index = m_selectedIndex;
    return true;
}

bool ListParameterItem::SetSelectedIndex(int index) {
    m_selectedIndex = index;
    SetEmpty(false);
    return true;
}

bool ListParameterItem::SetDefaultIndex(int index) {
    m_defaultIndex = index;
    SetNoDefault(false);
    return true;
}

void ListParameterItem::ApplyDefaultValue() {
    if (!HasNoDefault()) {
        SetSelectedIndex(m_defaultIndex);
    }
}

bool ListParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* list = dynamic_cast<const ListParameterItem*>(&source);
    if (list == nullptr) {
        return false;
    }
    return SetSelectedIndex(list->m_selectedIndex);
}

void ListParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* list = dynamic_cast<const ListParameterItem*>(&source)) {
        m_options = list->m_options;
        m_selectedIndex = list->m_selectedIndex;
        m_defaultIndex = list->m_defaultIndex;
    }
}

// Only the indexes are compared, not the option texts, so index 1 of two different lists is equal.
bool ListParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* list = dynamic_cast<const ListParameterItem*>(&other);
    return list != nullptr && m_selectedIndex == list->m_selectedIndex;
}

ListParameterItem ListParameterItem::MakeChoice(unsigned optionsId, int selected,
                                                int defaultIndex) {
    ListParameterItem list;
    list.SetOptionsFromString(LoadResString(optionsId));
    // Must follow SetOptionsFromString, which resets the index to -1 and empties the item.
    list.SetSelectedIndex(selected);
    list.SetDefaultIndex(defaultIndex);
    list.SetKeepMode(kKeepAlways);
    list.SetClearable(false);
    return list;
}

}  // namespace QK2Command
