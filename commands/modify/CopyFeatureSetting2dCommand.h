#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Copies the setting of one picked feature onto the picked targets of a
// fitting kind, all of them in one undo step.
class CopyFeatureSetting2dCommand : public CommandBase {
public:
    CopyFeatureSetting2dCommand();

    enum ItemId : int { kSource = 0, kTargets = 1 };

    // Point markers and every curve: they pass their colour, line type and
    // line width on to each other.
    static bool IsBasicShapeKind(int kind);
    // Whether a target of a kind takes a source's setting.
    static bool Fits(int sourceKind, int targetKind);
    // 1 when a selected feature can take a setting: one that is not a
    // group, component or embedded object; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
