#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places a single-line or paragraph text; branches on its identifier.
class Text2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
