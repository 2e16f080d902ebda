#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places a picture from an image file.
class Image2dCommand : public CommandBase {
protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
