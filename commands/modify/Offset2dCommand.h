#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Copies a curve at a distance to one side.
class Offset2dCommand : public CommandBase {
public:
    // 1 when one single point pick selected a curve; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
