#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Rounds the corner between two curves with an arc.
class Fillet2dCommand : public CommandBase {
public:
    // 1 when two single point picks each selected a curve; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
