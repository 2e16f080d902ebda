#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a B-spline from control points or through points; branches on its identifier.
class BSplineCurve2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
