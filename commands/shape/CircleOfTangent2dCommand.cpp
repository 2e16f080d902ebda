/*
 * Finds circles tangent to one picked curve under one of three further conditions, and keeps the
 * parameter rows in step with the condition chosen. Row 0 holds the curve and row 1 the mode; the
 * centre mode goes straight on to the selection point, while the other two put one value row in
 * between. CanChangeItem adds or removes that row, and Solve reads values by item id, so the shift
 * in row positions does not affect it. Solve only runs the solver; picking among the candidates is
 * left to its caller.
 */
#include "commands/shape/CircleOfTangent2dCommand.h"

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
    kIdsCentre = 10719,
    kIdsCentreHelp = 10452,
    kIdsFirstPoint = 10723,
    kIdsFirstPointHelp = 10461,
    kIdsPointOnCircle = 10722,
    kIdsPointOnCircleHelp = 10503,
    kIdsSecondPoint = 10724,
    kIdsSecondPointHelp = 10462,
    kIdsRadius = 10750,
    kIdsRadiusHelp = 10501,
    kIdsSelectionPoint = 10735,
    kIdsSelectionPointHelp = 10502,
};

constexpr int kModeParameter = 1;
// In the centre mode this index is the selection point's row, so a row may be removed here only
// while another mode is current.
constexpr int kModeValueParameter = 2;

using Self = CircleOfTangent2dCommand;

// The row the two-point and the point-and-radius modes add after the mode.
std::unique_ptr<CommandParameter> ModeValueParameter(int modeItemId) {
    if (modeItemId == Self::kFirstPoint) {
        PointParameterItem second;
        return CommandBase::MakeSingleItemParameter(second, Self::kSecondPoint, kIdsSecondPoint,
                                                    kIdsSecondPointHelp);
    }
    LengthParameterItem radius;
    return CommandBase::MakeSingleItemParameter(radius, Self::kRadius, kIdsRadius, kIdsRadiusHelp);
}

}  // namespace

void CircleOfTangent2dCommand::CreateParameters() {
    FeatureParameterItem feature = TangentFeatureItem();
    AddSingleItemParameter(feature, kFeature, kIdsFeature, kIdsFeatureHelp);
    auto mode = std::make_unique<CommandParameter>();
    PointParameterItem centre;
    AddAlternative(*mode, centre, kCentre, kIdsCentre, kIdsCentreHelp);
    PointParameterItem first;
    AddAlternative(*mode, first, kFirstPoint, kIdsFirstPoint, kIdsFirstPointHelp);
    PointParameterItem onCircle;
    AddAlternative(*mode, onCircle, kPointOnCircle, kIdsPointOnCircle, kIdsPointOnCircleHelp);
    AddParameter(mode);
    PointParameterItem selection;
    AddSingleItemParameter(selection, kSelectionPoint, kIdsSelectionPoint, kIdsSelectionPointHelp);
}

// Prepares the rows for a mode switch and returns true to allow it; the current alternative itself
// is not changed here. Other rows, an unknown alternative and the mode already in use are refused
// before a row is touched.
bool CircleOfTangent2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex != kModeParameter || GetParameterCount() <= kModeParameter) {
        return false;
    }
    const CommandParameter* mode = GetParameter(kModeParameter);
    const ParameterItemBase* target = mode->GetItem(alternative);
    if (target == nullptr || alternative == mode->GetCurrentItemIndex()) {
        return false;
    }
    // The current item still gives the old mode here. Going from two points to point and radius
    // removes the second-point row, then inserts a radius row at the same index; coming from the
    // centre removes nothing.
    if (GetCurrentItemId(kModeParameter) != kCentre) {
        RemoveParameterRow(kModeValueParameter);
    }
    if (target->GetId() != kCentre) {
        InsertParameterRow(kModeValueParameter, ModeValueParameter(target->GetId()));
    }
    return true;
}

// found is written just on the paths that return kExecuteDone, so it must not be read after
// another result. It can be 0 even then, as the solver's answer is passed on unchecked.
int CircleOfTangent2dCommand::Solve(FeatureConstrainedCircle& solver, bool live, int& found) const {
    const int modeId = GetCurrentItemId(kModeParameter);
    if (!HasValue(kFeature, live) || !HasValue(modeId, live)) {
        return kExecuteMoreInput;
    }
    // The centre mode gets kRadius here too, which does no harm because the next test skips the
    // value in that mode.
    const int valueId = modeId == kFirstPoint ? kSecondPoint : kRadius;
    if (modeId != kCentre && !HasValue(valueId, live)) {
        return kExecuteMoreInput;
    }
    FeatureLayout picked;
    std::unique_ptr<Feature2dBase> feature;
    if (const int read = ReadFeature(kFeature, live, picked, feature); read != kExecuteDone) {
        return read;
    }
    TqGePnt2d point;
    if (!ReadPoint(modeId, live, point)) {
        return kExecuteMoreInput;
    }
    if (modeId == kCentre) {
        found = solver.FindConstrainedCircle(feature.get(), point);
        return kExecuteDone;
    }
    if (modeId == kFirstPoint) {
        TqGePnt2d second;
        if (!ReadPoint(kSecondPoint, live, second)) {
            return kExecuteMoreInput;
        }
        found = solver.FindConstrainedCircle(feature.get(), point, second);
        return kExecuteDone;
    }
    double radius = 0.0;
    if (!ReadRadius(kRadius, live, radius)) {
        return kExecuteMoreInput;
    }
    found = solver.FindConstrainedCircle(feature.get(), point, radius);
    return kExecuteDone;
}

}  // namespace QK2Command
