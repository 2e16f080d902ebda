/*
 * Holds a tolerance text together with a pointer to its document, which isn't owned.
 */
#include "commands/framework/ToleranceParameterItem.h"

namespace QK2Command {

bool ToleranceParameterItem::GetText(QString& text) const {
    if (IsEmpty()) {
        return false;
    }
    text = m_text;
    return true;
}

bool ToleranceParameterItem::SetText(const QString& text) {
    m_text = text;
    // Even an empty text marks the item as filled, so GetText then succeeds with an empty string.
    // Only the empty mark separates that from no value.
    SetEmpty(false);
    return true;
}

// The document pointer stays as it is; a value from an item of another document doesn't move this
// one over. Copy does take the pointer.
bool ToleranceParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* tolerance = dynamic_cast<const ToleranceParameterItem*>(&source);
    if (tolerance == nullptr) {
        return false;
    }
    return SetText(tolerance->m_text);
}

void ToleranceParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* tolerance = dynamic_cast<const ToleranceParameterItem*>(&source)) {
        m_text = tolerance->m_text;
        m_document = tolerance->m_document;
    }
}

bool ToleranceParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* tolerance = dynamic_cast<const ToleranceParameterItem*>(&other);
    // Two items with the same text are equal even if their documents differ.
    return tolerance != nullptr && m_text == tolerance->m_text;
}

}  // namespace QK2Command
