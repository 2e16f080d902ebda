/*
 * Builds an arc from a centre, a radius, a start and an end. ReadCircle turns the centre and
 * radius into a carrier circle, ReadArcEnds reads the two ends, and CreateArc cuts the arc out of
 * the circle counter-clockwise. Execute wants all four parameters filled and then adds the arc.
 * DrawPreview goes the same way with live values, showing the whole circle until a start or an end
 * is given.
 */
#include "commands/shape/Arc2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsRadiusNotPositive = 50010,
    kIdsCentre = 10719,
    kIdsCentreHelp = 10452,
    kIdsRadiusPoint = 10722,
    kIdsRadiusPointHelp = 10453,
    kIdsRadius = 10750,
    kIdsRadiusHelp = 10454,
    kIdsStartPoint = 10720,
    kIdsStartPointHelp = 10455,
    kIdsStartAngle = 10711,
    kIdsStartAngleHelp = 10456,
    kIdsStartFeature = 10785,
    kIdsStartFeatureHelp = 10457,
    kIdsEndPoint = 10721,
    kIdsEndPointHelp = 10458,
    kIdsEndAngle = 10712,
    kIdsEndAngleHelp = 10459,
    kIdsEndFeature = 10786,
    kIdsEndFeatureHelp = 10460,
};

// These are positions, not item ids: CreateParameters must add its parameters in exactly this
// order. Execute also loops from the first to the last of them.
enum ParameterIndex : int {
    kCentreParameter = 0,
    kRadiusParameter = 1,
    kStartParameter = 2,
    kEndParameter = 3,
};

// The curves an arc can end on (lines, polylines, circles, arcs, ellipses,
// elliptic arcs, B-splines, infinite lines), plus the filter's group and
// component bits.
constexpr std::uint32_t kEndFeatureMask = 0x1800DFE;
// A typed radius below this is refused; the comparison is strict, so 1e-7 itself passes.
constexpr double kMinimumRadius = 1e-7;
// An end point this close to the centre gives the preview no direction to draw towards.
constexpr double kPointTolerance = 1e-7;

// The alternatives of a start or an end: a point, an angle or a feature.
std::unique_ptr<CommandParameter> EndParameter(int pointId, unsigned pointName, unsigned pointHelp,
                                               unsigned angleName, unsigned angleHelp,
                                               unsigned featureName, unsigned featureHelp) {
    auto parameter = std::make_unique<CommandParameter>();
    PointParameterItem point;
    // Ties the point to the centre as its base point, for the start as well as the end.
    point.SetBasePointItemId(Arc2dCommand::kCentre);
    CommandBase::AddAlternative(*parameter, point, pointId, pointName, pointHelp);
    AngleParameterItem angle;
    // The angle and feature ids are counted up from the point's id. The item ids of a start or an
    // end must therefore stay consecutive in the order point, angle, feature, or the items would
    // answer to the wrong id.
    CommandBase::AddAlternative(*parameter, angle, pointId + 1, angleName, angleHelp);
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kEndFeatureMask);
    feature.SetPickOption(true);
    CommandBase::AddAlternative(*parameter, feature, pointId + 2, featureName, featureHelp);
    return parameter;
}

}  // namespace

void Arc2dCommand::CreateParameters() {
    PointParameterItem centre;
    AddSingleItemParameter(centre, kCentre, kIdsCentre, kIdsCentreHelp);

    auto radius = std::make_unique<CommandParameter>();
    PointParameterItem onCircle;
    onCircle.SetBasePointItemId(kCentre);
    AddAlternative(*radius, onCircle, kRadiusPoint, kIdsRadiusPoint, kIdsRadiusPointHelp);
    LengthParameterItem length;
    AddAlternative(*radius, length, kRadius, kIdsRadius, kIdsRadiusHelp);
    AddParameter(radius);

    std::unique_ptr<CommandParameter> start =
        EndParameter(kStartPoint, kIdsStartPoint, kIdsStartPointHelp, kIdsStartAngle,
                     kIdsStartAngleHelp, kIdsStartFeature, kIdsStartFeatureHelp);
    AddParameter(start);
    std::unique_ptr<CommandParameter> end =
        EndParameter(kEndPoint, kIdsEndPoint, kIdsEndPointHelp, kIdsEndAngle, kIdsEndAngleHelp,
                     kIdsEndFeature, kIdsEndFeatureHelp);
    AddParameter(end);
}

// Fills both the radius and the circle, from a typed length or from a point on the circle. kOk
// means that the input was there; the radius is not range-checked and the circle may be null, so
// callers test what they need.
Arc2dCommand::Read Arc2dCommand::ReadCircle(const TqGePnt2d& centre,
                                            std::unique_ptr<Circle2dFeature>& circle,
                                            double& radius) const {
    if (GetCurrentItemId(kRadiusParameter) == kRadius) {
        LengthParameterItem value;
        if (!GetParameterValueById(kRadius, value) || !value.GetValue(radius)) {
            return Read::kMissing;
        }
        circle = FeatureCreator::CreateCircleFeature(centre, radius);
        return Read::kOk;
    }
    PointParameterItem value;
    TqGePnt2d point;
    if (!GetParameterValueById(kRadiusPoint, value) || !GetItemPoint(&value, point, 1)) {
        return Read::kMissing;
    }
    // With the centre at (1, 2) and the point at (4, 6) the radius is 5.
    radius = centre.Distance(point);
    circle = FeatureCreator::CreateCircleFeature(centre, point);
    return Read::kOk;
}

// Both the stored and the previewed arc are made here, so they cannot differ in direction. As the
// direction is fixed, swapping start and end asks for the other part of the circle.
std::unique_ptr<Arc2dFeature> Arc2dCommand::CreateArc(const Circle2dFeature& circle,
                                                      const ArcEndInput& start,
                                                      const ArcEndInput& end) {
    return FeatureCreator::CreateArcFeature(&circle, start.kind, start.value, start.pick, end.kind,
                                            end.value, end.pick, kArcCounterClockwise);
}

int Arc2dCommand::Execute(int) {
    // Every parameter must be filled before anything is read, since an empty point input can give
    // the cursor position and would pass for a real one.
    for (int index = kCentreParameter; index <= kEndParameter; ++index) {
        if (IsParameterEmpty(index)) {
            return kExecuteMoreInput;
        }
    }
    TqGePnt2d centre;
    if (!GetItemPoint(FindItemById(kCentre), centre, 1)) {
        return kExecuteMoreInput;
    }
    std::unique_ptr<Circle2dFeature> circle;
    double radius = 0.0;
    if (ReadCircle(centre, circle, radius) != Read::kOk) {
        return kExecuteMoreInput;
    }
    // Only a typed radius is tested, so 0 or -3 brings the message. A radius taken from a point is
    // a distance and cannot be negative.
    if (GetCurrentItemId(kRadiusParameter) == kRadius && radius < kMinimumRadius) {
        return RefuseInput(kIdsRadiusNotPositive);
    }
    ArcEndInput start;
    ArcEndInput end;
    // Missing or unusable ends are turned into the matching Execute answer by ArcEndReadAnswer.
    if (const ArcEndRead read = ReadArcEnds(*this, kStartParameter, kEndParameter, start, end);
        read != ArcEndRead::kOk) {
        return ArcEndReadAnswer(read);
    }
    // Tested after the ends, so incomplete ends ask for more input before a failed circle rejects
    // the command.
    if (circle == nullptr) {
        return kExecuteRejected;
    }
    return AddShapeFeature(CreateArc(*circle, start, end));
}

void Arc2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    // Empty point inputs give the cursor: the circle grows with it while the
    // radius is given, and the arc follows it while the end is given.
    PointParameterItem centreValue;
    TqGePnt2d centre;
    if (!GetParameterValue(kCentreParameter, centreValue) ||
        !GetItemPoint(&centreValue, centre, 1)) {
        return;
    }
    std::unique_ptr<Circle2dFeature> circle;
    double radius = 0.0;
    if (ReadCircle(centre, circle, radius) != Read::kOk || circle == nullptr) {
        return;
    }
    // With neither end given there is no arc to show yet, so the carrier circle stands in for it.
    if (IsParameterEmpty(kStartParameter) && IsParameterEmpty(kEndParameter)) {
        ApplyCurrentAttributes(*circle);
        DrawRubberbandFeature(*circle);
        return;
    }
    ArcEndInput start;
    ArcEndInput end;
    if (ReadArcEnds(*this, kStartParameter, kEndParameter, start, end) != ArcEndRead::kOk) {
        return;
    }
    // The end value holds one of several types; get_if gives null when it is not a point, so angle
    // and feature ends skip the distance test.
    const TqGePnt2d* endPoint = std::get_if<TqGePnt2d>(&end.value);
    // With the cursor still on the centre, the end point equals the centre and no arc is drawn
    // until it moves away.
    if (end.kind == FeatureCreator::kArcEndPoint && endPoint != nullptr &&
        endPoint->IsEqual(centre, kPointTolerance)) {
        return;
    }
    std::unique_ptr<Arc2dFeature> arc = CreateArc(*circle, start, end);
    // The inputs can be complete and still yield no arc; the preview then stays empty for this
    // cursor position.
    if (arc == nullptr) {
        return;
    }
    ApplyCurrentAttributes(*arc);
    DrawRubberbandFeature(*arc);
}

}  // namespace QK2Command
