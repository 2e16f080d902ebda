#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Cuts the corner between two lines with a straight edge.
class Chamfer2dCommand : public CommandBase {
public:
    // 1 when two single point picks each selected a line or polyline; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
