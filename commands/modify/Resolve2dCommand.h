#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// Explodes compound features into their parts: leads, balloons, hatches,
// dimensions and tolerances into the plain features they are drawn with,
// components one level down into their definition's members as placed. One
// undo step per pick; ends after a preselection, else repeats.
class Resolve2dCommand : public CommandBase {
public:
    enum ItemId : int { kFeatures = 0 };

    Resolve2dCommand();

    // 1 when a selected feature is a lead, balloon, hatch, dimension, tolerance
    // or component; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // Replaces each feature that still exists and resolves by its parts, in
    // one undo operation; features that do not resolve stay. False without
    // features.
    static bool ResolveFeatures(Draw2dDocument& document, const std::vector<FeatureLayout>& picked);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

// The step of both explode commands: the features picked in the command's
// first row handed to resolve, and on success the message of messageId
// with their count. Execute's answer.
using ResolveStep = bool (*)(Draw2dDocument& document, const std::vector<FeatureLayout>& picked);
int ExecuteResolveStep(const CommandBase& command, ResolveStep resolve, unsigned messageId);

}  // namespace QK2Command
