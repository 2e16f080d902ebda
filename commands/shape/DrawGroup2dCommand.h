#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Groups the selected features or dissolves selected groups; branches on its identifier.
class DrawGroup2dCommand : public CommandBase {
public:
    // "Talwick.Edit.Group": 1 when features are selected, unless the only one is
    // a group. "Talwick.Edit.UnGroup": 1 when features are selected and all are
    // groups. 0 for any other identifier.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
