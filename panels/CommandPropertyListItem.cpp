/*
 * Copies a command row together with its base-class state. Clone makes a default row and fills it
 * through Copy, so a new field must be added to Copy or clones will lose it.
 */
#include "panels/CommandPropertyListItem.h"

CommandPropertyListItem::CommandPropertyListItem(int parameterIndex, int modifier)
    : m_parameterIndex(parameterIndex), m_modifier(modifier) {}

std::unique_ptr<PropertyListItem> CommandPropertyListItem::Clone() const {
    auto row = std::make_unique<CommandPropertyListItem>();
    row->Copy(*this);
    return row;
}

void CommandPropertyListItem::Copy(const PropertyListItem& other) {
    PropertyListItem::Copy(other);
    if (&other == this) {
        return;
    }
    // From a source of another row type only the base part is taken.
    if (const auto* row = dynamic_cast<const CommandPropertyListItem*>(&other)) {
        m_parameterIndex = row->m_parameterIndex;
        m_itemIndex = row->m_itemIndex;
        m_modifier = row->m_modifier;
        m_modifierLevel = row->m_modifierLevel;
    }
}
