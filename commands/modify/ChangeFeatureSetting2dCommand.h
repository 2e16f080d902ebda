#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Changes the settings the picked features share in the feature-setting
// dialog, all of them in one undo step. One class serves the identifiers
// of every setting kind; they differ in the kinds that may be picked.
class ChangeFeatureSetting2dCommand : public CommandBase {
public:
    ChangeFeatureSetting2dCommand();

    enum ItemId : int { kFeatures = 0 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
