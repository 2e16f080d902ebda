#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws connected lines, each a separate feature.
class PolylineIndividual2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
