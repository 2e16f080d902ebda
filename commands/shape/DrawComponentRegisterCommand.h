#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Registers the selected features as a component definition under a unique
// name, relative to a base point, and by default puts one placement of it in
// their place.
class DrawComponentRegisterCommand : public CommandBase {
public:
    DrawComponentRegisterCommand();

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
