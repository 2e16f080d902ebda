#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Moves or copies features with translation, rotation, scale or a layer change; branches on its
// identifier.
class Move2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
