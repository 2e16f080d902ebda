#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Shows the coordinates of picked points.
class MeasureCoordinates2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
