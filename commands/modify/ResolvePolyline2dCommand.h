#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Explodes polylines into lines.
class ResolvePolyline2dCommand : public CommandBase {
public:
    // 1 when features are selected and all are polylines; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
