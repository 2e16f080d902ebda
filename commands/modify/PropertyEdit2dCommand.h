#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Takes a point, length or angle for the property panel from the view.
class PropertyEdit2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
