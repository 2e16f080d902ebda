#pragma once

#include "commands/framework/ParameterItemBase.h"

namespace QK2Command {

// A text; an empty text is no value.
class TextParameterItem : public ParameterItemBase {
public:
    TextParameterItem() : ParameterItemBase(kItemText) {}

    bool GetText(QString& text) const;
    // The item is empty exactly when text is.
    bool SetText(const QString& text);
    // The row edits the text in the text edit dialog.
    bool IsDialogEdit() const { return m_dialogEdit; }
    void SetDialogEdit(bool on) { m_dialogEdit = on; }
    // That dialog may commit an empty text.
    bool IsEmptyAllowed() const { return m_allowEmpty; }
    void SetEmptyAllowed(bool allowed) { m_allowEmpty = allowed; }

    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    QString m_text;
    bool m_dialogEdit = false;
    bool m_allowEmpty = false;
};

}  // namespace QK2Command
