#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Adds papers and part drawings and deletes the active drawing.
class Drawing2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
