#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Pastes features from the clipboard.
class ClipboardPaste2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
