#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Changes the settings of the selected embedded objects.
class ChangeOleObjectFeatureSetting2dCommand : public CommandBase {
public:
    // 1 when a selected feature is an embedded object; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
