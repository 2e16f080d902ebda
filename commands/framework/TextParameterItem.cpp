/*
 * Holds a text whose emptiness decides whether the item has a value, so storing an empty text
 * succeeds but makes GetText return false.
 */
#include "commands/framework/TextParameterItem.h"

namespace QK2Command {

bool TextParameterItem::GetText(QString& text) const {
    if (IsEmpty()) {
        return false;
    }
    text = m_text;
    return true;
}

bool TextParameterItem::SetText(const QString& text) {
    m_text = text;
    SetEmpty(text.isEmpty());
    return true;
}

// Only the text is taken over; the dialog and allow-empty flags stay as set on this item. A
// non-empty source of another type is refused and changes nothing.
bool TextParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* text = dynamic_cast<const TextParameterItem*>(&source);
    if (text == nullptr) {
        return false;
    }
    return SetText(text->m_text);
}

// Takes both flags as well as the text, unlike SetValueFrom.
void TextParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* text = dynamic_cast<const TextParameterItem*>(&source)) {
        m_text = text->m_text;
        m_dialogEdit = text->m_dialogEdit;
        m_allowEmpty = text->m_allowEmpty;
    }
}

bool TextParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* text = dynamic_cast<const TextParameterItem*>(&other);
    // The flags don't count towards equality.
    return text != nullptr && m_text == text->m_text;
}

}  // namespace QK2Command
