#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Changes the size and background of the picked embedded objects in the
// object setting dialog, all of them in one undo step.
class ChangeOleObjectFeatureSetting2dCommand : public CommandBase {
public:
    ChangeOleObjectFeatureSetting2dCommand();

    // 1 when a selected feature is an embedded object; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    enum ItemId : int { kFeatures = 0 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
