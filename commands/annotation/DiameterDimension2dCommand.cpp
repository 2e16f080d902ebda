/*
 * Places a diameter dimension on a circle or arc, along the line through its centre and the chosen
 * position. CreateDimension takes the crossings of that line with the curve from
 * CrossLineThroughCentre, settles the two end points, and passes them with the value text and
 * settings to FeatureCreator. The builder then finishes the result according to the mode.
 */
#include "commands/annotation/DiameterDimension2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/framework/SelectionTests.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"

#include <numbers>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsDiameterCurveHelp = 10352,
};

}  // namespace

int DiameterDimension2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                 Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureCircle, kFeatureArc};
    return SelectionTests::IsSinglePointPickOf(document, 1, kKinds) ? 1 : 0;
}

unsigned DiameterDimension2dCommand::GetCurveDescriptionId() const {
    return kIdsDiameterCurveHelp;
}

bool DiameterDimension2dCommand::CreateDimension(const Feature2dBase& curve,
                                                 DimensionValueText& value,
                                                 const TqGePnt2d& position, int mode) {
    Crossings crossings;
    if (!CrossLineThroughCentre(curve, position, crossings) || crossings.points.empty()) {
        return false;
    }
    const AnnotationBuilder builder(*this);
    DimensionSetting setting;
    if (!builder.GetDimensionSetting(setting)) {
        return false;
    }
    const TqGePnt2d& centre = crossings.centre;
    const std::vector<TqGePnt2d>& points = crossings.points;
    TqGePnt2d first = points[0];
    TqGePnt2d opposite;
    if (points.size() >= 2) {
        // The dimension starts at the crossing nearer the position. On a circle of radius 5 around
        // the origin, position (8, 0) is 3 from (5, 0) and 13 from (-5, 0), so (5, 0) comes first.
        // On a tie the order of the crossings stands.
        if (points[1].Distance(position) < points[0].Distance(position)) {
            first = points[1];
            opposite = points[0];
        } else {
            opposite = points[1];
        }
    } else {
        // An arc cut on one side only: the dimension runs from the arc to
        // the point opposite, off the arc. Without the outside arrow line
        // a position outside the circle must lie beyond the arc.
        if (setting.GetOutsideArrowLineFlag() == 0 &&
            centre.Distance(position) > crossings.radius) {
            // The segment ends at the position, so it meets the arc only on the position's side;
            // the single crossing found earlier may be on the far side.
            const TqInterCurveCurve2d towards(*crossings.curve, TqGeLineSeg2d(centre, position));
            if (towards.NbPoints() == 0) {
                return false;
            }
            first = towards.GetPoint(0);
        }
        // Half a turn about the centre gives the other end: around the origin, (3, 4) becomes (-3,
        // -4).
        opposite = first.Rotated(centre, std::numbers::pi);
    }
    const std::unique_ptr<DiameterDimension2dFeature> dimension =
        FeatureCreator::CreateDiameterDimensionFeature(
            first, opposite, value.choice == kTypedValue ? 1 : 0, value.text,
            static_cast<std::uint8_t>(value.freeMode), value.textPoint, &setting,
            setting.GetPosAngle() == 1 ? 1 : 0);
    if (dimension == nullptr) {
        return false;
    }
    return builder.FinishDimension(*dimension, mode, value.text);
}

}  // namespace QK2Command
