#pragma once

#include "commands/framework/ParameterItemBase.h"

class Draw2dDocument;

namespace QK2Command {

// The text of a geometric tolerance frame; an empty text is still a value.
class ToleranceParameterItem : public ParameterItemBase {
public:
    ToleranceParameterItem() : ParameterItemBase(kItemTolerance) {}

    bool GetText(QString& text) const;
    bool SetText(const QString& text);
    // The document the tolerance belongs to; with one, the row opens the
    // tolerance edit dialog on it. Not owned.
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document) { m_document = document; }

    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    QString m_text;
    Draw2dDocument* m_document = nullptr;
};

}  // namespace QK2Command
