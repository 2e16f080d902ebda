#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Edits the attributes of the picked features at once in the attribute
// dialog: the sets of ordinary features, or the values of placed components
// (names from their definitions); never both kinds together.
class Attribute2dCommand : public CommandBase {
public:
    Attribute2dCommand();

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
