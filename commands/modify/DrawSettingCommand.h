#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the document's display modes, line cap and join and unit formats in
// the draw setting dialog; the confirmed values are one undo step, after
// which every feature is drawn again.
class DrawSettingCommand : public CommandBase {
protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
