/*
 * Builds the circle through three points. A static method adds the three point rows to whichever
 * command it is given, so another command can share them. Execute reads the entered items and adds
 * the circle, while DrawPreview reads parameter values and draws it as a rubber band.
 */
#include "commands/shape/CircleOf3Point2dCommand.h"

#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Circle2dFeature.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstPoint = 10723,
    kIdsSecondPoint = 10724,
    kIdsThirdPoint = 10725,
    kIdsFirstPointHelp = 10461,
    kIdsSecondPointHelp = 10462,
    kIdsThirdPointHelp = 10466,
};

}  // namespace

// The rows are added in the order of their ids, 0 to 2, which the loops below also use as array
// indexes.
void CircleOf3Point2dCommand::CreateThreePointParameters(CommandBase& command) {
    PointParameterItem first;
    command.AddSingleItemParameter(first, kFirstPoint, kIdsFirstPoint, kIdsFirstPointHelp);
    PointParameterItem second;
    command.AddSingleItemParameter(second, kSecondPoint, kIdsSecondPoint, kIdsSecondPointHelp);
    PointParameterItem third;
    command.AddSingleItemParameter(third, kThirdPoint, kIdsThirdPoint, kIdsThirdPointHelp);
}

void CircleOf3Point2dCommand::CreateParameters() {
    CreateThreePointParameters(*this);
}

int CircleOf3Point2dCommand::Execute(int) {
    TqGePnt2d points[3];
    for (int id = kFirstPoint; id <= kThirdPoint; ++id) {
        const ParameterItemBase* item = FindItemById(id);
        // The first point that is empty or cannot be read stops the loop, so the creator gets
        // three points or is not called.
        if (item == nullptr || item->IsEmpty() || !GetItemPoint(item, points[id], 1)) {
            return kExecuteMoreInput;
        }
    }
    return AddShapeFeature(FeatureCreator::CreateCircleFeature(points[0], points[1], points[2]));
}

void CircleOf3Point2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                          unsigned) {
    TqGePnt2d points[3];
    for (int id = kFirstPoint; id <= kThirdPoint; ++id) {
        PointParameterItem value;
        // Empty points are let through to GetItemPoint, which can give the cursor, so the circle
        // follows it.
        if (!GetParameterValueById(id, value) || !GetItemPoint(&value, points[id], 1)) {
            return;
        }
    }
    // Points that give no circle, such as three on one line, leave the preview empty.
    if (const std::unique_ptr<Circle2dFeature> circle =
            FeatureCreator::CreateCircleFeature(points[0], points[1], points[2])) {
        ApplyCurrentAttributes(*circle);
        DrawRubberbandFeature(*circle);
    }
}

}  // namespace QK2Command
