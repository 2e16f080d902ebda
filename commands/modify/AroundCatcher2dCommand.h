#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Works round the chain of lines and polylines starting at a picked one.
class AroundCatcher2dCommand : public CommandBase {
public:
    // 1 when one single point pick selected a line or polyline; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
