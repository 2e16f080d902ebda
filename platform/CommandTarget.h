#pragma once

#include "platform/CommandUI.h"

namespace platform {

// Something that can handle menu and toolbar commands: an application, a
// frame, a view or a document. A target that handles a command must also
// answer OnUpdateCommand for it; a command no target answers is disabled.
class CommandTarget {
public:
    CommandTarget() = default;
    virtual ~CommandTarget();

    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    // True when the command was handled; routing stops there.
    virtual bool OnCommand(CommandId id);
    // True when this target decides the command's state; routing stops there.
    virtual bool OnUpdateCommand(CommandUI& ui);
};

}  // namespace platform
