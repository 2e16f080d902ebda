#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the text of a text, lead or balloon.
class TextEdit2dCommand : public CommandBase {
public:
    // 1 when exactly one feature is selected and it is a text, lead or balloon;
    // else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
