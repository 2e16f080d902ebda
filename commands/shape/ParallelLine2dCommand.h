#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a line parallel to a picked curve at a distance.
class ParallelLine2dCommand : public CommandBase {
public:
    // 1 when one single point pick selected a line, polyline, circle, arc,
    // infinite or semi-infinite line; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
