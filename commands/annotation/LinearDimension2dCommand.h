#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places linear, horizontal, vertical and parallel dimensions.
class LinearDimension2dCommand : public CommandBase {
public:
    // 1 when one single point pick selected a line, polyline or circle; else 0.
    // Serves the linear, horizontal, vertical and parallel dimensions.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
