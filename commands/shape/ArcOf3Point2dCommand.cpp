/*
 * Builds an arc from three points, with the rows borrowed from the three-point circle command.
 * Execute works on the entered items and adds the arc, while DrawPreview works on parameter values
 * and only draws it.
 */
#include "commands/shape/ArcOf3Point2dCommand.h"

#include "commands/framework/PointParameterItem.h"
#include "commands/shape/CircleOf3Point2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"

namespace QK2Command {

namespace {

using Points = CircleOf3Point2dCommand;

}  // namespace

void ArcOf3Point2dCommand::CreateParameters() {
    CircleOf3Point2dCommand::CreateThreePointParameters(*this);
}

int ArcOf3Point2dCommand::Execute(int) {
    TqGePnt2d points[3];
    for (int id = Points::kFirstPoint; id <= Points::kThirdPoint; ++id) {
        // The ids run from 0 to 2 and so serve as indexes into points too.
        const ParameterItemBase* item = FindItemById(id);
        if (item == nullptr || item->IsEmpty() || !GetItemPoint(item, points[id], 1)) {
            return kExecuteMoreInput;
        }
    }
    return AddShapeFeature(FeatureCreator::CreateArcFeature(points[0], points[1], points[2]));
}

void ArcOf3Point2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                       unsigned) {
    TqGePnt2d points[3];
    for (int id = Points::kFirstPoint; id <= Points::kThirdPoint; ++id) {
        PointParameterItem value;
        // There is no test for empty here, unlike in Execute, so an open point can follow the
        // cursor.
        if (!GetParameterValueById(id, value) || !GetItemPoint(&value, points[id], 1)) {
            return;
        }
    }
    // A null arc simply leaves the preview undrawn.
    if (const std::unique_ptr<Arc2dFeature> arc =
            FeatureCreator::CreateArcFeature(points[0], points[1], points[2])) {
        ApplyCurrentAttributes(*arc);
        DrawRubberbandFeature(*arc);
    }
}

}  // namespace QK2Command
