#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Opens the document's hatch pattern table, whose changes go to the
// document at once; the whole run is one undo step, whatever the answer.
// It has no parameters, so it runs as soon as it starts.
class HatchPatternSettingCommand : public CommandBase {
protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
