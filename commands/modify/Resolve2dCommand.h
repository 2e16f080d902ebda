#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Explodes compound features into their parts.
class Resolve2dCommand : public CommandBase {
public:
    // 1 when a selected feature is a lead, balloon, hatch, dimension, tolerance
    // or component; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
