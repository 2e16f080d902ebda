#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places continued, baseline and progressive linear dimensions.
class ContinueLinearDimension2dCommand : public CommandBase {
public:
    // Always 0: continued, baseline and progressive dimensions build on an
    // earlier dimension, never on a selection.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
