#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Makes the settings the picked features share, as the user confirms them
// in the feature-setting dialog, the document's current settings; the
// features themselves stay as they are.
class SaveFeatureSetting2dCommand : public CommandBase {
public:
    SaveFeatureSetting2dCommand();

    // 1 when a selected feature has settings of its own: one that is not a
    // group, component, image or embedded object; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    enum ItemId : int { kFeatures = 0 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
