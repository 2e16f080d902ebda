#include "commands/shape/ConstrainedCircleChoice.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/vivoru/create/FeatureConstrainedCircle.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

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
    std::unique_ptr<Feature2dBase> feature =
        ConvertCandidate(solver, solver.GetNearestConstrained(point));
    if (feature != nullptr) {
        command.ApplyCurrentAttributes(*feature);
    }
    return feature;
}

}  // namespace QK2Command
