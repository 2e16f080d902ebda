#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Copies or cuts the selected features to the clipboard.
class ClipboardCopy2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
