#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places an angular dimension.
class AngularDimension2dCommand : public CommandBase {
public:
    // 1 when one single point pick selected an arc, or two single point picks
    // each selected a line, polyline, infinite or semi-infinite line; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
