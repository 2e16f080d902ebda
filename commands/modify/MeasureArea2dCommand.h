#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Measures the area of a region.
class MeasureArea2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
