#pragma once

#include "commands/framework/CommandBase.h"

#include <cstdint>
#include <vector>

namespace QK2Command {

// Changes the contrast and brightness of the picked images in the image
// colour dialog, all of them in one undo step.
class ChangeImageFeatureSetting2dCommand : public CommandBase {
public:
    ChangeImageFeatureSetting2dCommand();

    // 1 when a selected feature is an image; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    enum ItemId : int { kFeatures = 0 };

    // Also the object setting command's: the pick of the features of mask
    // (taken from the selection, editable ones only), and the picked
    // features with the document once given: kExecuteDone, else the result
    // the step answers.
    static void AddFeaturePickParameter(CommandBase& command, std::uint32_t mask, unsigned helpId);
    static int ReadPickedFeatures(const CommandBase& command, std::vector<FeatureLayout>& picked,
                                  Draw2dDocument*& document);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
