#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places a diameter dimension.
class DiameterDimension2dCommand : public CommandBase {
public:
    // 1 when one single point pick selected a circle or arc; else 0. Serves the
    // radius, diameter and arc length dimensions.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
