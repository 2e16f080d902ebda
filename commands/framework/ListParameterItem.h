#pragma once

#include "commands/framework/ParameterItemBase.h"

#include <QStringList>

namespace QK2Command {

// The index of a chosen option. Not clearable: a choice survives Clear.
class ListParameterItem : public ParameterItemBase {
public:
    ListParameterItem();
    // The options of a string id (split at "|") with a choice, remembered
    // across starts and never cleared: the form of the commands' choice rows.
    static ListParameterItem MakeChoice(unsigned optionsId, int selected, int defaultIndex);

    // Each of these drops the choice and empties the item.
    void SetOptions(const QStringList& options);
    // Splits at every "|", keeping empty parts.
    bool SetOptionsFromString(const QString& text);
    // False when the string does not load.
    bool SetOptionsFromResource(unsigned stringId);

    const QStringList& GetOptions() const { return m_options; }
    int GetOptionCount() const { return static_cast<int>(m_options.size()); }
    // Empty for an index outside the options.
    QString GetOptionText(int index) const;

    // -1 when empty.
    int GetSelectedIndex() const { return IsEmpty() ? -1 : m_selectedIndex; }
    bool GetSelectedIndex(int& index) const;
    // Stores any index, even one that names no option (GetOptionText then
    // answers an empty text).
    bool SetSelectedIndex(int index);
    int GetDefaultIndex() const { return m_defaultIndex; }
    bool SetDefaultIndex(int index);

    void ApplyDefaultValue() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    QStringList m_options;
    int m_selectedIndex = -1;
    int m_defaultIndex = -1;
};

}  // namespace QK2Command
