#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the text of a text, lead or balloon in the text edit dialog, as one
// undo step.
class TextEdit2dCommand : public CommandBase {
public:
    TextEdit2dCommand();

    // 1 when exactly one feature is selected and it is a text, lead or balloon;
    // else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
