#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Measures distances and curve lengths.
class MeasureLength2dCommand : public CommandBase {
public:
    // 1 when one single point pick selected a line, polyline, circle, arc,
    // ellipse, elliptic arc or B-spline; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
