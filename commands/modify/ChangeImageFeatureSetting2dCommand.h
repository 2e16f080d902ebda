#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Changes the contrast and brightness of the picked images in the image
// colour dialog, all of them in one undo step.
class ChangeImageFeatureSetting2dCommand : public CommandBase {
public:
    ChangeImageFeatureSetting2dCommand();

    // 1 when a selected feature is an image; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    enum ItemId : int { kFeatures = 0 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
