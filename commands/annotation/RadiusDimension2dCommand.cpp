/*
 * Turns one picked circle or arc into a dimension, with the input handling in
 * CurveDimension2dCommand and the radius construction in RadiusDimension2dCommand. The curve comes
 * from a pick or from a single point selection made beforehand. Execute then reads curve, value
 * text, position and text placement in that order, measures once as a trial and adds the
 * dimension. DrawPreview makes the same reads live and draws instead. Both end in CreateDimension,
 * which finds the measured point by crossing the curve with a line through its centre and the
 * position.
 */
#include "commands/annotation/RadiusDimension2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureParameterItem.h"
#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsCurve = 10715,
    kIdsRadiusCurveHelp = 10351,
};

// Circles and arcs, plus the filter's group and component bits (a pick of
// those is refused with a message when it is read).
constexpr std::uint32_t kCurveMask = 0x1800018;
// Serves two tests: whether the position coincides with the centre, and whether the two ends of an
// arc are equally near.
constexpr double kPointTolerance = 1e-7;

// CreateParameters, Execute and DrawPreview all build their DimensionInput from this one table, so
// the items are read back under the ids they were added with.
const DimensionInputIds kInputIds{
    CurveDimension2dCommand::kValueList,    CurveDimension2dCommand::kTypedText,
    CurveDimension2dCommand::kPositionList, CurveDimension2dCommand::kTextPoint,
    CurveDimension2dCommand::kPosition,
};

// GetBasePoint casts to Conic2dFeature on the strength of this test, so a kind added here must
// derive from that class. GetCircle tests the kinds itself and would need the same addition.
bool IsCircular(int kind) {
    return kind == kFeatureCircle || kind == kFeatureArc;
}

// False for a feature that is no circle or arc.
bool GetCircle(const Feature2dBase& curve, TqGePnt2d& centre, double& radius) {
    if (curve.GetFeatureType() == kFeatureCircle) {
        radius = static_cast<const Circle2dFeature&>(curve).GetRadius();
    } else if (curve.GetFeatureType() == kFeatureArc) {
        radius = static_cast<const Arc2dFeature&>(curve).GetRadius();
    } else {
        return false;
    }
    // Only the two kinds above get here, which makes the cast to their common base valid. On the
    // false return both outputs keep their old values.
    centre = static_cast<const Conic2dFeature&>(curve).GetCenterPoint();
    return true;
}

// Works through the curve's parameter range, so the result lies on the curve and not on the chord
// between its ends.
TqGePnt2d MiddlePoint(const TqGeEntity2d& curve) {
    double first = 0.0;
    double last = 0.0;
    TqCurveParam::FirstLastParameter(curve, first, last);
    return TqCurveParam::GetPointFromParameter(
        curve, TqGeometryTool::GetCurveMiddleParameter(curve, first, last));
}

}  // namespace

bool TakeCurveDimensionPreselection(CommandBase& command, Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    // Exactly one group, picked by a point, is accepted; with several groups it would be unclear
    // which curve is meant.
    if (selection == nullptr || selection->GetSelectionGroupCount() != 1 ||
        selection->GetSelectionGroupSelectShapeMode(0) != SelectionManager::kShapePoint) {
        return false;
    }
    std::vector<FeatureLayout> selected;
    selection->GetSelectedFeatureList(selected);
    if (selected.empty()) {
        return false;
    }
    // Only the first feature of the group is looked at; further ones are ignored.
    const Feature2dBase* first = document->GetFeature(selected.front().GetFeatureRecord());
    if (first == nullptr || !IsCircular(first->GetFeatureType())) {
        return false;
    }
    // The curve must be parameter 0 of the calling command. A command with no parameters, or with
    // another kind of item there, gets false instead of a bad cast.
    auto* curve = command.GetParameterCount() > 0
                      ? dynamic_cast<FeatureParameterItem*>(command.GetCurrentItem(0))
                      : nullptr;
    if (curve == nullptr) {
        return false;
    }
    const TqArrayOfGePnt2d& points = selection->GetSelectionGroupPointList(0);
    return curve->SetFeature(selected.front(), points.Length() > 0 ? points[0] : TqGePnt2d());
}

CurveDimension2dCommand::CurveDimension2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

bool CurveDimension2dCommand::TakePreselection(Draw2dDocument* document) {
    return TakeCurveDimensionPreselection(*this, document);
}

// Answers only for the position item, and false for every other index, for an unpicked curve and
// for a feature that is no circle or arc.
bool CurveDimension2dCommand::GetBasePoint(int index, TqGePnt2d& point) const {
    if (index < 0 || index >= GetParameterCount() || GetCurrentItem(index) == nullptr ||
        GetCurrentItemId(index) != kPosition) {
        return false;
    }
    const auto* item = dynamic_cast<const FeatureParameterItem*>(FindItemById(kCurve));
    FeatureLayout picked;
    if (item == nullptr || !item->GetFeature(picked)) {
        return false;
    }
    // The centre as the curve shows in the view's layout, where the
    // position is given.
    const std::unique_ptr<Feature2dBase> curve = ConvertPickedFeature(picked);
    if (curve == nullptr || !IsCircular(curve->GetFeatureType())) {
        return false;
    }
    point = static_cast<const Conic2dFeature&>(*curve).GetCenterPoint();
    return true;
}

void CurveDimension2dCommand::CreateParameters() {
    // The curve has to stay the first parameter, because TakeCurveDimensionPreselection fills
    // parameter 0.
    FeatureParameterItem curve = DimensionInput::PickItem(kCurveMask);
    AddSingleItemParameter(curve, kCurve, kIdsCurve, GetCurveDescriptionId());
    // GetBasePoint gives the curve's centre for the position.
    DimensionInput(*this, kInputIds).AddListAndPositionParameters(kCurve);
}

int CurveDimension2dCommand::Execute(int parameterIndex) {
    const DimensionInput input(*this, kInputIds);
    if (!input.FollowLists(parameterIndex)) {
        return kExecuteRejected;
    }
    CommandManager* manager = GetManager();
    if (manager == nullptr || manager->GetView() == nullptr) {
        return kExecuteMoreInput;
    }
    PickedFeature picked;
    if (const int read = input.ReadPickedFeature(kCurve, false, picked); read != kExecuteDone) {
        return read;
    }
    if (!IsCircular(picked.local->GetFeatureType())) {
        return kExecuteRejected;
    }
    const Feature2dBase& curve = *picked.local;
    DimensionValueText value;
    if (const int read = input.ReadValueText(value); read != kExecuteDone) {
        return read;
    }
    TqGePnt2d position;
    // Only a rejected position ends the call here. One that is simply not given yet goes on to the
    // value list step below.
    const int positionRead = input.ReadPosition(false, position);
    if (positionRead == kExecuteRejected) {
        return kExecuteRejected;
    }
    if (positionRead == kExecuteDone) {
        if (const int read = input.ReadTextPlacement(false, position, value);
            read != kExecuteDone) {
            return read;
        }
        // A position that makes no dimension (one the arc does not reach
        // towards) is refused alone: the curve stays picked.
        DimensionValueText trial = value;
        // CreateDimension takes the value by reference and passes its text on to FinishDimension,
        // so the trial runs on a copy and the real call starts from the text as it was read.
        if (!CreateDimension(curve, trial, position, AnnotationBuilder::kMeasure)) {
            return kExecuteRejected;
        }
        return CreateDimension(curve, value, position, AnnotationBuilder::kAdd)
                   ? kExecuteDone
                   : kExecuteDoneRestart;
    }
    if (!input.IsValueList(parameterIndex)) {
        return kExecuteMoreInput;
    }
    // The value list was just set: measure the curve as it shows in the
    // view's layout (a part drawn at another scale measures in its own
    // units), so the typed text starts from the measured value.
    TqGePnt2d centre;
    double radius = 0.0;
    if (!GetCircle(curve, centre, radius)) {
        return kExecuteRejected;
    }
    // The curve's point at angle 0: centre (10, 5) and radius 3 give (13, 5). On a full circle the
    // line then crosses at (13, 5) and (7, 5), and the nearer one is measured.
    TqGePnt2d at(centre.X() + radius, centre.Y());
    DimensionValueText measured;
    // The list choices in value are not copied, so they do not enter this measurement.
    measured.text = value.text;
    measured.textPoint = at;
    // A radius dimension falls back to an end of the arc by itself, so a missed arc alone does not
    // make this call fail for it.
    if (!CreateDimension(curve, measured, at, AnnotationBuilder::kMeasure) &&
        curve.GetFeatureType() == kFeatureArc) {
        // An arc the x axis through its centre misses has no diameter
        // there: measure it at its middle.
        if (const std::unique_ptr<TqGeEntity2d> arc = ConvertFeatureToGeom2d::Convert(&curve)) {
            at = MiddlePoint(*arc);
            measured.textPoint = at;
            CreateDimension(curve, measured, at, AnnotationBuilder::kMeasure);
        }
    }
    // Success still asks for more input, since the position has not been given at this stage.
    return input.PutMeasuredText(measured.text) ? kExecuteMoreInput : kExecuteRejected;
}

void CurveDimension2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                          unsigned) {
    // Live reads: the curve under the cursor while it is picked, the cursor
    // for the position and the free text point while they are given.
    const DimensionInput input(*this, kInputIds);
    PickedFeature picked;
    if (input.ReadPickedFeature(kCurve, true, picked) != kExecuteDone ||
        !IsCircular(picked.local->GetFeatureType())) {
        return;
    }
    DimensionValueText value;
    TqGePnt2d position;
    // The order matters: the text placement is worked out from the position, so the position must
    // be read first. Any incomplete read leaves the preview empty.
    if (input.ReadValueText(value) != kExecuteDone ||
        input.ReadPosition(true, position) != kExecuteDone ||
        input.ReadTextPlacement(true, position, value) != kExecuteDone) {
        return;
    }
    CreateDimension(*picked.local, value, position, AnnotationBuilder::kDraw);
}

// True means the line could be built and crossed, not that it met the curve: points may be empty,
// and the caller has to handle that.
bool CurveDimension2dCommand::CrossLineThroughCentre(const Feature2dBase& curve,
                                                     const TqGePnt2d& position,
                                                     Crossings& crossings) {
    if (!GetCircle(curve, crossings.centre, crossings.radius)) {
        return false;
    }
    crossings.curve = ConvertFeatureToGeom2d::Convert(&curve);
    crossings.points.clear();
    if (crossings.curve == nullptr) {
        return false;
    }
    const TqGePnt2d& centre = crossings.centre;
    TqGeLine2d line;
    // Two coinciding points give no direction, so a position on the centre needs a substitute. A
    // circle is met in every direction and takes the x axis; an arc might be missed by it, so its
    // own middle point is used.
    if (!position.IsEqual(centre, kPointTolerance)) {
        line.Set(centre, position);
    } else if (crossings.curve->GetEntityType() == kTqGeCircle) {
        line.Set(centre, TqGeDir2d(1.0, 0.0));
    } else {
        line.Set(centre, MiddlePoint(*crossings.curve));
    }
    const TqInterCurveCurve2d crossing(*crossings.curve, line);
    for (int i = 0; i < crossing.NbPoints(); ++i) {
        crossings.points.push_back(crossing.GetPoint(i));
    }
    return true;
}

unsigned RadiusDimension2dCommand::GetCurveDescriptionId() const {
    return kIdsRadiusCurveHelp;
}

bool RadiusDimension2dCommand::CreateDimension(const Feature2dBase& curve,
                                               DimensionValueText& value, const TqGePnt2d& position,
                                               int mode) {
    Crossings crossings;
    if (!CrossLineThroughCentre(curve, position, crossings)) {
        return false;
    }
    TqGePnt2d end;
    const std::vector<TqGePnt2d>& points = crossings.points;
    if (points.size() >= 2) {
        // With centre (0, 0), radius 5 and position (8, 0), the crossings (5, 0) and (-5, 0) lie 3
        // and 13 away, so (5, 0) is taken. On a tie points[0] wins.
        end = points[1].Distance(position) < points[0].Distance(position) ? points[1] : points[0];
    } else if (points.size() == 1) {
        // The line runs to both sides of the centre, so the single crossing of an arc may lie
        // opposite the position, and it is used all the same.
        end = points[0];
    } else {
        // The line misses the arc: the radius goes to the nearer end.
        const TqGePnt2d first = TqCurveParam::GetFirstParamePoint(*crossings.curve);
        const TqGePnt2d last = TqCurveParam::GetLastParamePoint(*crossings.curve);
        // The first end also wins when it is farther by less than the tolerance: distances
        // 4.00000005 and 4 still choose it, so rounding does not decide a tie.
        end = first.Distance(position) - last.Distance(position) < kPointTolerance ? first : last;
    }
    const AnnotationBuilder builder(*this);
    DimensionSetting setting;
    if (!builder.GetDimensionSetting(setting)) {
        return false;
    }
    // The position itself is not passed on; it only chose the end point. The caller must therefore
    // have filled value.textPoint beforehand.
    const std::unique_ptr<RadiusDimension2dFeature> dimension =
        FeatureCreator::CreateRadiusDimensionFeature(
            end, crossings.centre, value.choice == kTypedValue ? 1 : 0, value.text,
            static_cast<std::uint8_t>(value.freeMode), value.textPoint, &setting,
            setting.GetPosAngle() == 1 ? 1 : 0);
    if (dimension == nullptr) {
        return false;
    }
    // Execute reads value.text after a kMeasure call to fill the typed text, so the caller's own
    // string is handed over here.
    return builder.FinishDimension(*dimension, mode, value.text);
}

}  // namespace QK2Command
