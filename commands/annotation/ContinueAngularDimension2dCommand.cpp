/*
 * Makes a row of angular or arc-length dimensions around one centre; the command's identifier
 * selects the kind and whether the row is continued, baseline or progressive. ReadStart supplies
 * the centre and the first two points, given one by one or taken from a picked dimension, and the
 * chain helper reads the rest: position, spacing and further points. Execute and DrawPreview pass
 * both to CreateDimensions, which makes each dimension in turn and finishes them together. A
 * picked dimension serves as the first of the row but is not added again.
 */
#include "commands/annotation/ContinueAngularDimension2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionChain.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/PointParameterItem.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/settings/DimensionSetting.h"

#include <cmath>

namespace QK2Command {

namespace {

enum AngularChainStringId : unsigned {
    kIdsAngularChainNothingToMeasure = 51400,
    kIdsAngularChainCentre = 10719,
    kIdsAngularChainCentreHelp = 10356,
    kIdsAngularChainFirst = 10720,
    kIdsAngularChainFirstHelp = 10357,
    kIdsAngularChainSecond = 10721,
    kIdsAngularChainSecondHelp = 10358,
    kIdsAngularChainPositionHelp = 10362,
    kIdsAngularChainFurtherHelp = 10690,
    kIdsAngularChainDimensionKind = 51405,
};

// Angular and arc-length dimensions, inside groups and components too.
constexpr std::uint32_t kAngularChainDimensionMask = 0x1B00000;

// This one is a distance, the next an angle in radians. Angles here are in degrees, so differences
// are multiplied by kDegToRad before they are compared with it.
constexpr double kAngularChainPointTolerance = 1e-7;
constexpr double kAngularChainAngleTolerance = 1e-12;

// The angle of point seen from centre in degrees, [0, 360); 0 for the
// centre itself.
double AngleAroundCentre(const TqGePnt2d& centre, const TqGePnt2d& point) {
    // A direction cannot be formed from two equal points, so the centre is caught first.
    // Arc-length rows refuse such a point later in CreateDimensions.
    if (point.IsEqual(centre, kAngularChainPointTolerance)) {
        return 0.0;
    }
    const TqGeDir2d direction(point.X() - centre.X(), point.Y() - centre.Y());
    return TqGe::CorrectAngle(TqGeDir2d::DX2d().Angle(direction) / TqGe::kDegToRad);
}

bool IsIdentifierOf(const QString& identifier, const char* a, const char* b) {
    return identifier == QLatin1String(a) || identifier == QLatin1String(b);
}

// The point at distance from centre in the direction of degrees.
TqGePnt2d PointAroundCentre(const TqGePnt2d& centre, double degrees, double distance) {
    const double radians = degrees * TqGe::kDegToRad;
    return TqGePnt2d(centre.X() + distance * std::cos(radians),
                     centre.Y() + distance * std::sin(radians));
}

// Used when the rows are first made and again when CanChangeItem restores them, so both give the
// same row with the centre as base point.
std::unique_ptr<CommandParameter> AngularChainPointRow(int id, unsigned nameId, unsigned helpId) {
    PointParameterItem point;
    point.SetBasePointItemId(ContinueAngularDimension2dCommand::kCentre);
    return CommandBase::MakeSingleItemParameter(point, id, nameId, helpId);
}

}  // namespace

// The suffix separates the two kinds: BaselineArcDimension matches, BaselineAngularDimension does
// not. An identifier that matches neither IsBaseline nor IsProgressive makes a continued row.
bool ContinueAngularDimension2dCommand::IsArc() const {
    return GetIdentifier().endsWith(QLatin1String("ArcDimension"));
}

bool ContinueAngularDimension2dCommand::IsBaseline() const {
    return IsIdentifierOf(GetIdentifier(), "Talwick.Shape.BaselineAngularDimension",
                          "Talwick.Shape.BaselineArcDimension");
}

bool ContinueAngularDimension2dCommand::IsProgressive() const {
    return IsIdentifierOf(GetIdentifier(), "Talwick.Shape.ProgressiveAngularDimension",
                          "Talwick.Shape.ProgressiveArcDimension");
}

// Made anew for each call from the current identifier, since the row ids depend on the variant.
// They start after kSecondPoint, so a new item id of this command must not be put behind that one
// without care.
DimensionChain ContinueAngularDimension2dCommand::Chain() {
    return DimensionChain(*this,
                          DimensionChain::IdsAfter(kSecondPoint, IsProgressive(), IsBaseline()));
}

void ContinueAngularDimension2dCommand::CreateParameters() {
    AddParameterRow(DimensionChain::MakeStartRow(kCentre, kIdsAngularChainCentre,
                                                 kIdsAngularChainCentreHelp, kPickedDimension,
                                                 kAngularChainDimensionMask));
    AddParameterRow(
        AngularChainPointRow(kFirstPoint, kIdsAngularChainFirst, kIdsAngularChainFirstHelp));
    AddParameterRow(
        AngularChainPointRow(kSecondPoint, kIdsAngularChainSecond, kIdsAngularChainSecondHelp));
    Chain().AddTailParameters(kIdsAngularChainPositionHelp, kIdsAngularChainFurtherHelp);
}

bool ContinueAngularDimension2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    // Row 0 alone switches, between a centre and a picked dimension. A picked dimension brings its
    // own two points, so those rows belong to the centre road; the lambda makes them again when
    // they are asked for.
    return parameterIndex == 0 &&
           Chain().SwitchStartRoad(
               alternative, kPickedDimension, {kFirstPoint, kSecondPoint},
               [](int id) {
                   return id == kFirstPoint
                              ? AngularChainPointRow(kFirstPoint, kIdsAngularChainFirst,
                                                     kIdsAngularChainFirstHelp)
                              : AngularChainPointRow(kSecondPoint, kIdsAngularChainSecond,
                                                     kIdsAngularChainSecondHelp);
               },
               kIdsAngularChainPositionHelp);
}

bool ContinueAngularDimension2dCommand::OnBegin() {
    Chain().GiveSpacingDefault();
    return true;
}

int ContinueAngularDimension2dCommand::ReadStart(bool live, ChainStart& start) {
    if (GetCurrentItemId(0) == kPickedDimension) {
        return ReadPickedStart(live, start);
    }
    // The two arrays run in parallel: each id fills the point at the same index, in the order of
    // the rows.
    TqGePnt2d* const points[3] = {&start.centre, &start.first, &start.second};
    const int ids[3] = {kCentre, kFirstPoint, kSecondPoint};
    for (int i = 0; i < 3; ++i) {
        if (live) {
            PointParameterItem point;
            if (!GetParameterValueById(ids[i], point) || !point.GetValue(*points[i])) {
                return kExecuteMoreInput;
            }
            continue;
        }
        const ParameterItemBase* item = FindItemById(ids[i]);
        if (item == nullptr || item->IsEmpty()) {
            return kExecuteMoreInput;
        }
        if (!GetItemPoint(item, *points[i], 1)) {
            return kExecuteRejected;
        }
    }
    // The preview skips the checks below because they would show a message. CreateDimensions makes
    // the same tests and just returns false.
    if (live) {
        return kExecuteDone;
    }
    // Different points can still lie on one ray from the centre, such as (1, 0) and (5, 0) around
    // the origin, and then there is no angle between them.
    if (start.first.IsEqual(start.second, kAngularChainPointTolerance) ||
        std::fabs(AngleAroundCentre(start.centre, start.first) -
                  AngleAroundCentre(start.centre, start.second)) *
                TqGe::kDegToRad <
            kAngularChainAngleTolerance) {
        return RefuseInput(kIdsAngularChainNothingToMeasure);
    }
    return kExecuteDone;
}

int ContinueAngularDimension2dCommand::ReadPickedStart(bool live, ChainStart& start) {
    PickedFeature picked;
    if (const int read = Chain().ReadPickedDimension(kPickedDimension, picked);
        read != kExecuteDone) {
        return read;
    }
    // The dimension's ends on its radius (or its arc-length line) and
    // points on its rays, as the chain's first and second points.
    double startAngle = 0.0;
    double endAngle = 0.0;
    double pointRadius = 0.0;
    double lineRadius = 0.0;
    TqGePnt2d startPoint;
    TqGePnt2d endPoint;
    // The picked kind must match the command's: an angular row cannot go on from an arc-length
    // dimension, nor the other way round.
    if (const auto* angular = dynamic_cast<const AngularDimension2dFeature*>(picked.local.get());
        angular != nullptr && !IsArc()) {
        start.centre = angular->GetCenterPoint();
        startPoint = angular->GetStartPoint();
        endPoint = angular->GetEndPoint();
        startAngle = AngleAroundCentre(start.centre, startPoint);
        endAngle = AngleAroundCentre(start.centre, endPoint);
        lineRadius = angular->GetRadius();
    } else if (const auto* arc = dynamic_cast<const ArcDimension2dFeature*>(picked.local.get());
               arc != nullptr && IsArc()) {
        start.centre = arc->GetCenterPoint();
        startAngle = arc->GetStartAngle();
        endAngle = arc->GetEndAngle();
        pointRadius = arc->GetRadius();
        // The projection length is signed: with radius 10, a length of 4 puts the dimension line
        // at 14 and -4 puts it at 6, inside the measured arc.
        lineRadius = arc->GetRadius() + arc->GetProjectionLength();
        startPoint = PointAroundCentre(start.centre, startAngle, pointRadius);
        endPoint = PointAroundCentre(start.centre, endAngle, pointRadius);
    } else {
        return live ? kExecuteMoreInput : RefuseInput(kIdsAngularChainDimensionKind);
    }
    const TqGePnt2d startEnd = PointAroundCentre(start.centre, startAngle, lineRadius);
    const TqGePnt2d endEnd = PointAroundCentre(start.centre, endAngle, lineRadius);
    // The pick is compared with the ends of the dimension line, not with the measured points,
    // which may lie far from it. A tie goes to the start.
    const bool nearStart = picked.pick.Distance(startEnd) <= picked.pick.Distance(endEnd);
    const TqGePnt2d& nearPoint = nearStart ? startPoint : endPoint;
    const TqGePnt2d& farPoint = nearStart ? endPoint : startPoint;
    // A continued chain goes on from the end nearest the pick; baseline and
    // progressive chains measure from it.
    const bool continued = !IsBaseline() && !IsProgressive();
    start.first = continued ? farPoint : nearPoint;
    start.second = continued ? nearPoint : farPoint;
    // Either end lies at the line's radius, so the new dimensions take their distance from the
    // centre from the picked one.
    start.position = nearStart ? startEnd : endEnd;
    start.picked = true;
    // Dimensions run counter-clockwise from their start. Going on past the
    // start, or measuring from the end across the picked one, runs the
    // other way.
    start.clockwise = continued == nearStart;
    return kExecuteDone;
}

int ContinueAngularDimension2dCommand::Execute(int /*parameterIndex*/) {
    ChainStart start;
    if (const int read = ReadStart(false, start); read != kExecuteDone) {
        return read;
    }
    DimensionChainTail tail;
    // For a picked start its position is handed over, so the row is placed by the picked
    // dimension; otherwise the pointer is null and the position comes from the input.
    if (const int read = Chain().ReadTail(false, tail, start.picked ? &start.position : nullptr);
        read != kExecuteDone) {
        return read;
    }
    // CreateDimensions gets its mode from Conclude, so trying the row and adding it run through
    // the same code.
    return Chain().Conclude(tail, kIdsAngularChainNothingToMeasure,
                            [&](int mode) { return CreateDimensions(start, tail, mode); });
}

void ContinueAngularDimension2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&,
                                                    const TqGePnt2d&, unsigned) {
    ChainStart start;
    DimensionChainTail tail;
    if (ReadStart(true, start) == kExecuteDone &&
        Chain().ReadTail(true, tail, start.picked ? &start.position : nullptr) == kExecuteDone) {
        CreateDimensions(start, tail, AnnotationBuilder::kDraw);
    }
}

bool ContinueAngularDimension2dCommand::CreateDimensions(const ChainStart& begin,
                                                         const DimensionChainTail& tail, int mode) {
    const TqGePnt2d& centre = begin.centre;
    const TqGePnt2d& first = begin.first;
    const TqGePnt2d& second = begin.second;
    // Repeated from ReadStart because the live reading skips its checks.
    if (first.IsEqual(second, kAngularChainPointTolerance)) {
        return false;
    }
    const AnnotationBuilder builder(*this);
    DimensionSetting setting;
    if (!builder.GetDimensionSetting(setting)) {
        return false;
    }
    DimensionChain::PrepareSetting(setting, tail.option);
    // With mode 0 the extension lines are parallel and cannot serve an arc of half a turn or more.
    // The row sets mode 1 whatever the document says, and the distance between measured arc and
    // dimension line is then simply outer - radius.
    if (IsArc()) {
        setting.SetArcProjectionLineMode(1);
    }
    const bool continued = !IsBaseline() && !IsProgressive();
    const int count = tail.further.Length() + 1;
    double radius = 0.0;
    double outer = 0.0;
    Feature2dList chain;
    for (int i = 0; i < count; ++i) {
        // A continued row starts each dimension where the last one ended: first to second, second
        // to further[0], further[0] to further[1]. The other two variants start each one at first.
        const TqGePnt2d& chained = i == 0 || !continued ? first
                                   : i == 1             ? second
                                                        : tail.further[i - 2];
        const TqGePnt2d& last = i == 0 ? second : tail.further[i - 1];
        // Dimensions run counter-clockwise, so a clockwise row swaps the two ends of each
        // dimension instead of its order.
        const TqGePnt2d& from = begin.clockwise ? last : chained;
        const TqGePnt2d& to = begin.clockwise ? chained : last;
        const double start = AngleAroundCentre(centre, from);
        const double end = AngleAroundCentre(centre, to);
        // One further point on the same ray as its partner fails the whole call before anything is
        // drawn or added.
        if (std::fabs(start - end) * TqGe::kDegToRad < kAngularChainAngleTolerance) {
            return false;
        }
        if (IsArc() && (from.IsEqual(centre, kAngularChainPointTolerance) ||
                        to.IsEqual(centre, kAngularChainPointTolerance))) {
            return false;
        }
        // The arrow type depends on the place in the row, so it is set anew before each dimension
        // is made.
        if (IsProgressive()) {
            setting.SetArrowType1(DimensionChain::ProgressiveArrowType(i));
        }
        if (i == 0) {
            // For arcs the first dimension fixes the measured radius for the row, and further
            // points give just their angles. For angular dimensions radius is that of the
            // dimension line itself.
            radius = IsArc() ? centre.Distance(from) : centre.Distance(tail.position);
            outer = centre.Distance(tail.position);
            if (radius < kAngularChainPointTolerance || outer < kAngularChainPointTolerance) {
                return false;
            }
        } else if (IsBaseline()) {
            (IsArc() ? outer : radius) += tail.spacing;
        }
        std::unique_ptr<Feature2dBase> dimension;
        if (IsArc()) {
            dimension = FeatureCreator::CreateArcDimensionFeature(centre, radius, start, end,
                                                                  outer - radius, 0, QString(), 0,
                                                                  tail.position, &setting, 0);
        } else {
            dimension = FeatureCreator::CreateAngularDimensionFeature(
                centre, from, to, radius, 0, QString(), 0, tail.position, &setting, 0);
        }
        if (dimension == nullptr) {
            return false;
        }
        // A picked first dimension is in the drawing already.
        if (i > 0 || !begin.picked) {
            chain.AddFeature(std::move(dimension));
        }
    }
    // This happens with a picked dimension and no further point yet. As a measurement that is in
    // order, but there is nothing to draw or add.
    if (chain.IsEmpty()) {
        return mode == AnnotationBuilder::kMeasure;
    }
    return builder.FinishList(chain, mode);
}

}  // namespace QK2Command
