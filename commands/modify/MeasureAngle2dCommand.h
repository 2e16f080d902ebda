#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Measures angles between lines or at arcs.
class MeasureAngle2dCommand : public CommandBase {
public:
    // 1 when one or two single point picks each selected a line, polyline, arc,
    // text, infinite or semi-infinite line; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
