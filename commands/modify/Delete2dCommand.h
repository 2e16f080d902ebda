#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Deletes features: with features selected it deletes them at once and
// ends; otherwise every pick is deleted as one step until the user ends it.
// Each step is one undo step.
class Delete2dCommand : public CommandBase {
public:
    // The only item: the features to delete.
    static constexpr int kFeatures = 0;

    Delete2dCommand();

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
