/*
 * Supplies the rows and the solver call for an arc that leaves a first point tangent to a picked
 * curve. The third row holds two alternatives, a second point or a radius, and the current one
 * chooses the solver overload. Solve hands back the number found beside its answer.
 */
#include "commands/shape/ArcOfTangent2dCommand.h"

#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureConstrainedCircle.h"
#include "core/vivoru/features/Feature2dBase.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFeature = 10715,
    kIdsFeatureHelp = 10468,
    kIdsFirstPoint = 10723,
    kIdsFirstPointHelp = 10461,
    kIdsSecondPoint = 10724,
    kIdsSecondPointHelp = 10462,
    kIdsRadius = 10750,
    kIdsRadiusHelp = 10454,
    kIdsSelectionPoint = 10735,
    kIdsSelectionPointHelp = 10463,
};

// This is a row index, not an item id: row 2 holds the items 2 and 3, so the selection point with
// id 4 sits in row 3.
constexpr int kEndParameter = 2;

}  // namespace

void ArcOfTangent2dCommand::CreateParameters() {
    FeatureParameterItem feature = TangentFeatureItem();
    AddSingleItemParameter(feature, kFeature, kIdsFeature, kIdsFeatureHelp);
    PointParameterItem first;
    AddSingleItemParameter(first, kFirstPoint, kIdsFirstPoint, kIdsFirstPointHelp);
    auto end = std::make_unique<CommandParameter>();
    PointParameterItem second;
    AddAlternative(*end, second, kSecondPoint, kIdsSecondPoint, kIdsSecondPointHelp);
    LengthParameterItem radius;
    AddAlternative(*end, radius, kRadius, kIdsRadius, kIdsRadiusHelp);
    AddParameter(end);
    PointParameterItem selection;
    AddSingleItemParameter(selection, kSelectionPoint, kIdsSelectionPoint, kIdsSelectionPointHelp);
}

// Sets found only when it returns kExecuteDone; live is passed on to each read.
int ArcOfTangent2dCommand::Solve(FeatureConstrainedCircle& solver, bool live, int& found) const {
    const int endId = GetCurrentItemId(kEndParameter);
    // Only the current end alternative is tested, as the other may stay empty.
    if (!HasValue(kFeature, live) || !HasValue(kFirstPoint, live) || !HasValue(endId, live)) {
        return kExecuteMoreInput;
    }
    FeatureLayout picked;
    std::unique_ptr<Feature2dBase> feature;
    // The answer is passed on unchanged, so a failed feature read need not mean more input.
    if (const int read = ReadFeature(kFeature, live, picked, feature); read != kExecuteDone) {
        return read;
    }
    TqGePnt2d first;
    if (!ReadPoint(kFirstPoint, live, first)) {
        return kExecuteMoreInput;
    }
    if (endId == kSecondPoint) {
        TqGePnt2d second;
        if (!ReadPoint(kSecondPoint, live, second)) {
            return kExecuteMoreInput;
        }
        found = solver.FindConstrainedArc(feature.get(), first, second);
        return kExecuteDone;
    }
    double radius = 0.0;
    if (!ReadRadius(kRadius, live, radius)) {
        return kExecuteMoreInput;
    }
    // With a radius the arc's end is left to the solver, so several arcs may fit.
    found = solver.FindConstrainedArc(feature.get(), first, radius);
    return kExecuteDone;
}

}  // namespace QK2Command
