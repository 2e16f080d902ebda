/*
 * Finds the circles of a given radius through two points and draws the one nearest to a selection
 * point. Execute and DrawPreview each fill a fresh solver through the virtual Solve, then leave
 * the choice among the candidates to shared helpers. Rows, reading and choosing are common to this
 * command and the arc command derived from it, which overrides just GetRowHelp and Solve.
 */
#include "commands/shape/CircleOf2Point2dCommand.h"

#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/shape/ConstrainedCircleChoice.h"
#include "core/vivoru/create/FeatureConstrainedCircle.h"
#include "core/vivoru/features/Feature2dBase.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstPoint = 10723,
    kIdsSecondPoint = 10724,
    kIdsRadius = 10750,
    kIdsSelectionPoint = 10735,
};

}  // namespace

// The values stand in the order of RowHelp: first point, second point, radius, selection point.
CircleOf2Point2dCommand::RowHelp CircleOf2Point2dCommand::GetRowHelp() const {
    return {10461, 10462, 10501, 10502};
}

int CircleOf2Point2dCommand::Solve(FeatureConstrainedCircle& solver, const TqGePnt2d& first,
                                   const TqGePnt2d& second, double radius) const {
    return solver.FindConstrainedCircle(first, second, radius);
}

void CircleOf2Point2dCommand::CreateParameters() {
    // The virtual call lets a derived command reword the rows without adding them itself.
    const RowHelp help = GetRowHelp();
    PointParameterItem first;
    AddSingleItemParameter(first, kFirstPoint, kIdsFirstPoint, help.first);
    PointParameterItem second;
    AddSingleItemParameter(second, kSecondPoint, kIdsSecondPoint, help.second);
    LengthParameterItem radius;
    AddSingleItemParameter(radius, kRadius, kIdsRadius, help.radius);
    PointParameterItem selection;
    AddSingleItemParameter(selection, kSelectionPoint, kIdsSelectionPoint, help.selection);
}

int CircleOf2Point2dCommand::Execute(int) {
    const ParameterItemBase* firstItem = FindItemById(kFirstPoint);
    const ParameterItemBase* secondItem = FindItemById(kSecondPoint);
    // The cast is unchecked and relies on CreateParameters having put a length item under kRadius.
    // A null result stays null and is caught by the loop below.
    const auto* radiusItem = static_cast<const DoubleParameterItem*>(FindItemById(kRadius));
    // The selection item is left out on purpose: whether it is needed depends on how many
    // candidates the solver finds.
    for (const ParameterItemBase* item :
         {firstItem, secondItem, static_cast<const ParameterItemBase*>(radiusItem)}) {
        if (item == nullptr || item->IsEmpty()) {
            return kExecuteMoreInput;
        }
    }
    TqGePnt2d first;
    TqGePnt2d second;
    double radius = 0.0;
    if (!GetItemPoint(firstItem, first, 1) || !GetItemPoint(secondItem, second, 1) ||
        !radiusItem->GetValue(radius)) {
        return kExecuteMoreInput;
    }
    FeatureConstrainedCircle solver;
    // For a radius of 5, points 6 apart admit two circles, with centres 4 to either side of the
    // middle between them; points 10 apart admit one, and points 12 apart none.
    const int found = Solve(solver, first, second, radius);
    // Passes the id of the selection item, not its point, so an empty selection does not stop the
    // command before this call.
    return AddConstrainedCandidate(*this, solver, found, kSelectionPoint);
}

void CircleOf2Point2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                          unsigned) {
    PointParameterItem firstValue;
    PointParameterItem secondValue;
    LengthParameterItem radiusValue;
    PointParameterItem selectionValue;
    TqGePnt2d first;
    TqGePnt2d second;
    double radius = 0.0;
    TqGePnt2d selection;
    // Unlike Execute, the preview needs a selection point at once, and an empty one gives the
    // cursor, so the candidate nearest to the cursor is shown.
    if (!GetParameterValueById(kFirstPoint, firstValue) ||
        !GetParameterValueById(kSecondPoint, secondValue) ||
        !GetParameterValueById(kRadius, radiusValue) ||
        !GetParameterValueById(kSelectionPoint, selectionValue) ||
        !GetItemPoint(&firstValue, first, 1) || !GetItemPoint(&secondValue, second, 1) ||
        !radiusValue.GetValue(radius) || !GetItemPoint(&selectionValue, selection, 1)) {
        return;
    }
    FeatureConstrainedCircle solver;
    const int found = Solve(solver, first, second, radius);
    // A null shape means there is no candidate to show, and nothing is drawn.
    if (const std::unique_ptr<Feature2dBase> shape =
            CreateNearestCandidate(*this, solver, found, selection)) {
        DrawRubberbandFeature(*shape);
    }
}

}  // namespace QK2Command
