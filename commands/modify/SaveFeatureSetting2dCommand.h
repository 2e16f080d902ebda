#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Takes the settings of a selected feature as the current settings.
class SaveFeatureSetting2dCommand : public CommandBase {
public:
    // 1 when a selected feature has settings of its own: one that is not a
    // group, component, image or embedded object; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
