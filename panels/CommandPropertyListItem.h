#pragma once

#include "properties/PropertyListItem.h"

// A row of the command bar: a parameter of the running command, or one
// input of the modifier that feeds a parameter. It remembers which
// parameter (and which of its alternatives) it stands for, and whether it
// belongs to a modifier group.
class CommandPropertyListItem : public PropertyListItem {
public:
    // modifier: 0 a parameter row, 1 a row of a modifier group.
    explicit CommandPropertyListItem(int parameterIndex = 0, int modifier = 0);

    std::unique_ptr<PropertyListItem> Clone() const override;
    void Copy(const PropertyListItem& other) override;

    int GetParameterIndex() const { return m_parameterIndex; }
    void SetParameterIndex(int index) { m_parameterIndex = index; }
    // The alternative the row shows; -1 none.
    int GetItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index) { m_itemIndex = index; }
    bool IsModifier() const { return m_modifier != 0; }
    // The nesting level of the modifier group the row belongs to; -1 for a
    // parameter row and a group's header.
    int GetModifierLevel() const { return m_modifierLevel; }
    void SetModifierLevel(int level) { m_modifierLevel = level; }

private:
    int m_parameterIndex;
    int m_itemIndex = -1;
    int m_modifier;
    int m_modifierLevel = -1;
};
