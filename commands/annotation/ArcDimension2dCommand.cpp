/*
 * Turns a picked circle or arc, two points and a position into a dimension of the length along the
 * curve. Execute works down a fixed order (curve, end points, value text, position), asks for more
 * input at the first gap, and adds the dimension after a trial measurement at the position has
 * succeeded. DrawPreview reads the same inputs live and draws nothing where one is unusable. Both
 * end in CreateDimension, whose mode decides between adding, drawing and measuring. Angles are
 * carried in degrees and turned into radians for rotations and tolerance tests.
 */
#include "commands/annotation/ArcDimension2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/annotation/RadiusDimension2dCommand.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/PointParameterItem.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/DimensionSetting.h"

#include <cmath>

namespace QK2Command {

namespace {

// The first two are messages for RefuseInput; the others name the parameter rows and their help
// texts.
enum ArcLengthStringId : unsigned {
    kIdsArcLengthNothingToMeasure = 51401,
    kIdsArcLengthParallelHalfTurn = 51402,
    kIdsArcLengthCurve = 10715,
    kIdsArcLengthCurveHelp = 10359,
    kIdsArcLengthStart = 10720,
    kIdsArcLengthStartHelp = 10346,
    kIdsArcLengthEnd = 10721,
    kIdsArcLengthEndHelp = 10347,
};

// Circles and arcs, with the filter's group and component bits.
constexpr std::uint32_t kArcLengthCurveMask = 0x1800018;
// A distance, for points that coincide. Angles are compared apart from it, against 1e-12 radians.
constexpr double kArcLengthPointTolerance = 1e-7;

// The fields are filled by place, so the order here must match DimensionInputIds. All five values
// have the same enum type, and a swapped pair would still compile.
constexpr DimensionInputIds kArcLengthInputIds{
    ArcDimension2dCommand::kValueList, ArcDimension2dCommand::kTypedText,
    ArcDimension2dCommand::kPositionList, ArcDimension2dCommand::kTextPoint,
    ArcDimension2dCommand::kPosition};

// Degrees of point as seen from centre. CorrectAngle removes negative angles, so a point straight
// below the centre reads as 270, not -90. The point must not lie on the centre, which gives no
// direction; the callers test that first.
double ArcLengthAngle(const TqGePnt2d& centre, const TqGePnt2d& point) {
    const TqGeDir2d direction(point.X() - centre.X(), point.Y() - centre.Y());
    return TqGe::CorrectAngle(TqGeDir2d::DX2d().Angle(direction) / TqGe::kDegToRad);
}

// The inverse of ArcLengthAngle for a given radius: the point at angle 0 is turned about the
// centre. Centre (2, 3), radius 5 and 90 degrees give (2, 8).
TqGePnt2d ArcLengthPolar(const TqGePnt2d& centre, double radius, double degrees) {
    return TqGePnt2d(centre.X() + radius, centre.Y()).Rotated(centre, degrees * TqGe::kDegToRad);
}

}  // namespace

ArcDimension2dCommand::ArcDimension2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

bool ArcDimension2dCommand::TakePreselection(Draw2dDocument* document) {
    return TakeCurveDimensionPreselection(*this, document);
}

void ArcDimension2dCommand::CreateParameters() {
    // The curve row comes first although its id is 1. Ids name items and are not row indexes, so
    // rows have to be looked up by id.
    FeatureParameterItem curve = DimensionInput::PickItem(kArcLengthCurveMask);
    AddSingleItemParameter(curve, kCurve, kIdsArcLengthCurve, kIdsArcLengthCurveHelp);
    PointParameterItem start;
    AddParameterRow(
        MakeSingleItemParameter(start, kStartPoint, kIdsArcLengthStart, kIdsArcLengthStartHelp));
    PointParameterItem end;
    AddParameterRow(
        MakeSingleItemParameter(end, kEndPoint, kIdsArcLengthEnd, kIdsArcLengthEndHelp));
    DimensionInput(*this, kArcLengthInputIds).AddListAndPositionParameters(-1);
}

int ArcDimension2dCommand::ReadCurve(bool live, TqGePnt2d& centre, double& radius, bool& ownEnds,
                                     TqGePnt2d& start, TqGePnt2d& end) const {
    // DimensionInput is built on a non-const command, hence the cast in this const method.
    PickedFeature picked;
    if (const int read =
            DimensionInput(const_cast<ArcDimension2dCommand&>(*this), kArcLengthInputIds)
                .ReadPickedFeature(kCurve, live, picked);
        read != kExecuteDone) {
        return read;
    }
    ownEnds = false;
    // A circle has no ends of its own: ownEnds stays false and both points must come from the
    // user.
    if (const auto* circle = dynamic_cast<const Circle2dFeature*>(picked.local.get())) {
        centre = circle->GetCenterPoint();
        radius = circle->GetRadius();
        return kExecuteDone;
    }
    const auto* arc = dynamic_cast<const Arc2dFeature*>(picked.local.get());
    if (arc == nullptr) {
        return kExecuteRejected;
    }
    centre = arc->GetCenterPoint();
    radius = arc->GetRadius();
    const ParameterItemBase* startItem = FindItemById(kStartPoint);
    const ParameterItemBase* endItem = FindItemById(kEndPoint);
    // Both points must be empty. Once one is given, the arc's own ends no longer apply and the
    // other point is waited for.
    if (startItem != nullptr && endItem != nullptr && startItem->IsEmpty() && endItem->IsEmpty()) {
        double a = TqGe::CorrectAngle(arc->GetStartAngle());
        double b = TqGe::CorrectAngle(arc->GetEndAngle());
        // The dimension runs counter-clockwise from start to end, so an arc of direction 1 has its
        // ends exchanged. With 30 and 120 degrees the start becomes 120 and the end 30, a sweep of
        // 270 instead of 90.
        if (arc->GetDirection() == 1) {
            std::swap(a, b);
        }
        start = ArcLengthPolar(centre, radius, a);
        end = ArcLengthPolar(centre, radius, b);
        ownEnds = true;
    }
    return kExecuteDone;
}

int ArcDimension2dCommand::Execute(int parameterIndex) {
    const DimensionInput input(*this, kArcLengthInputIds);
    if (!input.FollowLists(parameterIndex)) {
        return kExecuteRejected;
    }
    CommandManager* manager = GetManager();
    if (manager == nullptr || manager->GetView() == nullptr) {
        return kExecuteMoreInput;
    }
    TqGePnt2d centre;
    double radius = 0.0;
    bool ownEnds = false;
    TqGePnt2d start;
    TqGePnt2d end;
    if (const int read = ReadCurve(false, centre, radius, ownEnds, start, end);
        read != kExecuteDone) {
        return read;
    }
    if (ownEnds) {
        // A picked arc measures between its own ends until the user gives
        // other points; the rows show them.
        for (const auto& [id, point] :
             {std::pair{int(kStartPoint), start}, std::pair{int(kEndPoint), end}}) {
            // Once the points are stored, the next ReadCurve finds the rows filled and leaves
            // ownEnds false, so a point the user changes later is not overwritten by the arc's
            // end.
            auto* item = dynamic_cast<PointParameterItem*>(FindItemById(id));
            if (item == nullptr || !item->SetValue(point)) {
                return kExecuteRejected;
            }
            manager->RefreshParameterRow(this, FindParameterIndexByItemId(id), true);
        }
    }
    const ParameterItemBase* startItem = FindItemById(kStartPoint);
    const ParameterItemBase* endItem = FindItemById(kEndPoint);
    if (startItem == nullptr || endItem == nullptr || startItem->IsEmpty() || endItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    // The points are read back from their rows even when they were just stored there, so own ends
    // and given points take one path from here on.
    if (!GetItemPoint(startItem, start, 1) || !GetItemPoint(endItem, end, 1)) {
        return kExecuteRejected;
    }
    // A point on the centre has no direction, and ArcLengthAngle could not give it an angle.
    // Points need not lie on the curve: just their angles count.
    if (start.IsEqual(centre, kArcLengthPointTolerance) ||
        end.IsEqual(centre, kArcLengthPointTolerance)) {
        return RefuseInput(kIdsArcLengthNothingToMeasure);
    }
    const double startAngle = ArcLengthAngle(centre, start);
    const double endAngle = ArcLengthAngle(centre, end);
    DimensionValueText value;
    if (const int read = input.ReadValueText(value); read != kExecuteDone) {
        return read;
    }
    TqGePnt2d position;
    const int positionRead = input.ReadPosition(false, position);
    if (positionRead == kExecuteRejected) {
        return kExecuteRejected;
    }
    if (positionRead == kExecuteDone) {
        if (const int read = input.ReadTextPlacement(false, position, value);
            read != kExecuteDone) {
            return read;
        }
        // CreateDimension writes the resulting value text into its argument. The trial works on a
        // copy so that value still holds the user's text when the dimension is added.
        DimensionValueText trial = value;
        if (!CreateDimension(centre, radius, startAngle, endAngle, trial, position,
                             AnnotationBuilder::kMeasure)) {
            // Extension lines parallel to the arc's middle cannot reach an
            // arc of half a turn or more.
            const Draw2dDocument* document = manager->GetDocument();
            // Mode 0 is the one in which CreateDimension refuses when the extension lines cannot
            // be parallel, so the half-turn message is considered for that mode alone.
            const bool parallel = document != nullptr && document->GetDimensionSetting() &&
                                  document->GetDimensionSetting()->GetArcProjectionLineMode() == 0;
            // The difference is corrected before the test because the sweep may pass 0 degrees:
            // from 350 to 190 it is -160, corrected to 200, and gets the half-turn message.
            return RefuseInput(parallel && TqGe::CorrectAngle(endAngle - startAngle) >= 180.0
                                   ? kIdsArcLengthParallelHalfTurn
                                   : kIdsArcLengthNothingToMeasure);
        }
        // The trial has shown that this position makes a dimension, so a failure here is not put
        // down to the input: the command restarts without a message.
        return CreateDimension(centre, radius, startAngle, endAngle, value, position,
                               AnnotationBuilder::kAdd)
                   ? kExecuteDone
                   : kExecuteDoneRestart;
    }
    // Without a position CreateDimension has not tested the angles yet. Refusing equal ones here,
    // with the same tolerance, spares the user from going on to a position that could not work.
    if (std::fabs(startAngle - endAngle) * TqGe::kDegToRad < 1e-12) {
        return RefuseInput(kIdsArcLengthNothingToMeasure);
    }
    if (!input.IsValueList(parameterIndex)) {
        return kExecuteMoreInput;
    }
    // The value list was just set: the typed text starts as the measured
    // length.
    DimensionValueText measured;
    // The length follows from the radius and the two angles, so the end point can serve as
    // position while none is given.
    measured.textPoint = end;
    CreateDimension(centre, radius, startAngle, endAngle, measured, end,
                    AnnotationBuilder::kMeasure);
    // An empty text means that nothing could be measured at the end point; the typed text is then
    // left alone and input goes on.
    return measured.text.isEmpty() || input.PutMeasuredText(measured.text) ? kExecuteMoreInput
                                                                           : kExecuteRejected;
}

void ArcDimension2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                        unsigned) {
    TqGePnt2d centre;
    double radius = 0.0;
    bool ownEnds = false;
    TqGePnt2d start;
    TqGePnt2d end;
    if (ReadCurve(true, centre, radius, ownEnds, start, end) != kExecuteDone) {
        return;
    }
    // Own ends already came from ReadCurve and are not in the rows yet, so reading the rows here
    // would find nothing.
    if (!ownEnds) {
        PointParameterItem point;
        if (!GetParameterValueById(kStartPoint, point) || !point.GetValue(start) ||
            !GetParameterValueById(kEndPoint, point) || !point.GetValue(end)) {
            return;
        }
    }
    if (start.IsEqual(end, kArcLengthPointTolerance) ||
        start.IsEqual(centre, kArcLengthPointTolerance) ||
        end.IsEqual(centre, kArcLengthPointTolerance)) {
        return;
    }
    const DimensionInput input(*this, kArcLengthInputIds);
    DimensionValueText value;
    TqGePnt2d position;
    if (input.ReadValueText(value) != kExecuteDone ||
        input.ReadPosition(true, position) != kExecuteDone ||
        input.ReadTextPlacement(true, position, value) != kExecuteDone) {
        return;
    }
    CreateDimension(centre, radius, ArcLengthAngle(centre, start), ArcLengthAngle(centre, end),
                    value, position, AnnotationBuilder::kDraw);
}

bool ArcDimension2dCommand::CreateDimension(const TqGePnt2d& centre, double radius,
                                            double startAngle, double endAngle,
                                            DimensionValueText& value, const TqGePnt2d& position,
                                            int mode) {
    const AnnotationBuilder builder(*this);
    DimensionSetting setting;
    // Equal angles leave no length to measure. The difference is in degrees and is converted
    // because the tolerance is in radians.
    if (!builder.GetDimensionSetting(setting) ||
        std::fabs(startAngle - endAngle) * TqGe::kDegToRad < 1e-12) {
        return false;
    }
    const TqGePnt2d startOnArc = ArcLengthPolar(centre, radius, startAngle);
    double distance = centre.Distance(position);
    // The position counts by its distance from the centre alone, which sets how far out the
    // dimension arc lies. On the centre that arc would have no radius.
    if (distance < kArcLengthPointTolerance) {
        return false;
    }
    const int radialMode = setting.GetArcProjectionLineMode();
    TqGePnt2d out;
    // A false answer stops the dimension in mode 0 alone; in the other modes the point left in out
    // is used all the same.
    if (!ArcDimension2dFeature::CanProjectionLineParallel(
            centre, startOnArc, radius, distance, startAngle, endAngle, radialMode,
            centre.Distance(position) - radius, out) &&
        radialMode == 0) {
        return false;
    }
    // The sign tells the side: with radius 10, a position 14 from the centre gives a positive
    // length, one at 6 a negative length and so a dimension arc inside the measured one.
    const double length = startOnArc.Distance(out) * (distance - radius < 0.0 ? -1.0 : 1.0);
    const std::unique_ptr<ArcDimension2dFeature> dimension =
        FeatureCreator::CreateArcDimensionFeature(
            centre, radius, startAngle, endAngle, length, value.choice == kTypedValue ? 1 : 0,
            value.text, static_cast<std::uint8_t>(value.freeMode), value.textPoint, &setting,
            setting.GetPosAngle() == 1 ? 1 : 0);
    // FinishDimension replaces value.text in every mode, so callers that still need the typed text
    // must pass a copy.
    return dimension != nullptr && builder.FinishDimension(*dimension, mode, value.text);
}

}  // namespace QK2Command
