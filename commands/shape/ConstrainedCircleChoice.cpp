/*
 * Turns the candidate curves of a finished circle solve into features, for adding to the drawing
 * or for a preview. Both uses meet in ConvertCandidate and differ in how the index is chosen and
 * where attributes are handled: the preview path applies the current ones here, while the adding
 * path hands the bare converted feature to the command. The solver is only read, so its find
 * operation must have run before.
 */
#include "commands/shape/ConstrainedCircleChoice.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/vivoru/create/FeatureConstrainedCircle.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

#include <limits>

namespace QK2Command {

namespace {

std::unique_ptr<Feature2dBase> ConvertCandidate(const FeatureConstrainedCircle& solver, int index) {
    const TqGeCurveEnt2d* curve = solver.GetConstrainedCurve(index);
    return curve != nullptr ? ConvertGeom2dToFeature::Convert(*curve) : nullptr;
}

}  // namespace

int AddConstrainedCandidate(CommandBase& command, const FeatureConstrainedCircle& solver, int found,
                            int selectionItemId) {
    const int count = solver.GetConstrainedCount();
    if (found == 0 || count == 0) {
        return kExecuteRejected;
    }
    int index = 0;
    // A single candidate needs no selection point, so index 0 is used without looking at that
    // item.
    if (count > 1) {
        const ParameterItemBase* item = command.FindItemById(selectionItemId);
        TqGePnt2d selection;
        if (item == nullptr || item->IsEmpty() || !command.GetItemPoint(item, selection, 1)) {
            return kExecuteMoreInput;
        }
        index = solver.GetNearestConstrained(selection);
        if (index < 0) {
            return kExecuteMoreInput;
        }
    }
    return command.AddShapeFeature(ConvertCandidate(solver, index));
}

std::unique_ptr<Feature2dBase> CreateNearestCandidate(const CommandBase& command,
                                                      const FeatureConstrainedCircle& solver,
                                                      int found, const TqGePnt2d& point) {
    if (found == 0 || solver.GetConstrainedCount() == 0) {
        return nullptr;
    }
    // A point that names no candidate gives a negative index, which CreateCandidate turns into
    // null.
    return CreateCandidate(command, solver, solver.GetNearestConstrained(point));
}

int PreviewCandidateIndex(const FeatureConstrainedCircle& solver, const TqGePnt2d& point) {
    const int nearest = solver.GetNearestConstrained(point);
    if (nearest >= 0) {
        return nearest;
    }
    int smallest = -1;
    double smallestRadius = std::numeric_limits<double>::max();
    for (int i = 0; i < solver.GetConstrainedCount(); ++i) {
        const TqGeCurveEnt2d* curve = solver.GetConstrainedCurve(i);
        // An arc is measured by the circle it lies on. A null curve, or one that is neither arc
        // nor circle, leaves circle null and is passed over.
        const auto* arc = dynamic_cast<const TqGeArc2d*>(curve);
        const auto* circle =
            arc != nullptr ? &arc->GetCircle() : dynamic_cast<const TqGeCircle2d*>(curve);
        // The strict comparison keeps the first of equal radii: 5, 3, 3 gives index 1.
        if (circle != nullptr && circle->GetRadius() < smallestRadius) {
            smallestRadius = circle->GetRadius();
            smallest = i;
        }
    }
    return smallest;
}

std::unique_ptr<Feature2dBase> CreateCandidate(const CommandBase& command,
                                               const FeatureConstrainedCircle& solver, int index) {
    std::unique_ptr<Feature2dBase> feature = ConvertCandidate(solver, index);
    if (feature != nullptr) {
        command.ApplyCurrentAttributes(*feature);
    }
    return feature;
}

}  // namespace QK2Command
