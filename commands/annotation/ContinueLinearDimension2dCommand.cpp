/*
 * Builds a row of linear dimensions from two points, or from an existing dimension, plus a list of
 * further points. Execute and DrawPreview take the same path: ReadStart fills a ChainStart, the
 * DimensionChain helper reads the tail with position, spacing and further points, and
 * CreateDimensions walks the points in order. The start has to be read first, because a picked
 * dimension supplies the position handed to the tail read. Inside CreateDimensions each pass
 * relies on the foot, angle or length left by the pass before. The command's identifier decides
 * both where each dimension starts and which way the lines run.
 */
#include "commands/annotation/ContinueLinearDimension2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionChain.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/annotation/LinearDimension2dCommand.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/PointParameterItem.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"

#include <cmath>

namespace QK2Command {

namespace {

enum ChainStringId : unsigned {
    kIdsChainNothingToMeasure = 50034,
    kIdsChainFirstPoint = 10720,
    kIdsChainFirstPointHelp = 10365,
    kIdsChainSecondPoint = 10721,
    kIdsChainSecondPointHelp = 10366,
    kIdsChainPositionHelp = 10362,
    kIdsChainFurtherPointsHelp = 10369,
    kIdsChainDimensionKind = 51405,
};

// Linear and parallel dimensions, inside groups and components too.
constexpr std::uint32_t kChainDimensionMask = 0x1C20000;

// Points closer than this count as one. A zero-length vector has no direction, so tests with this
// value come before the ChainAngle calls in CreateDimensions.
constexpr double kChainPointTolerance = 1e-7;
// Angles are held in degrees, as the dimension feature is given them; directions, sines and
// cosines need radians.
constexpr double kChainDegreesPerRadian = 180.0 / TqGe::kPi;

// Compares the whole identifier, case included, so a new one must be entered in the lists below in
// its exact spelling.
bool IsOneOf(const QString& identifier, std::initializer_list<const char*> identifiers) {
    for (const char* candidate : identifiers) {
        if (identifier == QLatin1String(candidate)) {
            return true;
        }
    }
    return false;
}

// The angle of the direction from a to b in degrees, [0, 360).
double ChainAngle(const TqGePnt2d& a, const TqGePnt2d& b) {
    // Straight down, as from (0, 0) to (0, -4), gives 270 and not -90. The two points must differ.
    return TqGe::CorrectAngle(TqGeDir2d::DX2d().Angle(TqGeDir2d(b.X() - a.X(), b.Y() - a.Y())) *
                              kChainDegreesPerRadian);
}

TqGeDir2d ChainDirection(double degrees) {
    return TqGeDir2d::FromAngle(degrees / kChainDegreesPerRadian);
}

// Shared by CreateParameters and CanChangeItem, so that the row is the same whether it is made at
// the start or on a change of road.
std::unique_ptr<CommandParameter> ChainSecondPointRow() {
    PointParameterItem second;
    second.SetBasePointItemId(ContinueLinearDimension2dCommand::kFirstPoint);
    return CommandBase::MakeSingleItemParameter(second,
                                                ContinueLinearDimension2dCommand::kSecondPoint,
                                                kIdsChainSecondPoint, kIdsChainSecondPointHelp);
}

}  // namespace

bool ContinueLinearDimension2dCommand::IsBaseline() const {
    return IsOneOf(GetIdentifier(), {"Talwick.Shape.BaselineLinearDimension",
                                     "Talwick.Shape.BaselineHorizontalLinearDimension",
                                     "Talwick.Shape.BaselineVerticalLinearDimension",
                                     "Talwick.Shape.BaselineParallelDimension"});
}

bool ContinueLinearDimension2dCommand::IsProgressive() const {
    return IsOneOf(GetIdentifier(), {"Talwick.Shape.ProgressiveLinearDimension",
                                     "Talwick.Shape.ProgressiveHorizontalLinearDimension",
                                     "Talwick.Shape.ProgressiveVerticalLinearDimension",
                                     "Talwick.Shape.ProgressiveParallelDimension"});
}

// This is the remainder: an identifier found in neither list above is treated as continued, not
// refused.
bool ContinueLinearDimension2dCommand::IsContinued() const {
    return !IsBaseline() && !IsProgressive();
}

bool ContinueLinearDimension2dCommand::IsHorizontal() const {
    return IsOneOf(GetIdentifier(), {"Talwick.Shape.ContinueHorizontalLinearDimension",
                                     "Talwick.Shape.BaselineHorizontalLinearDimension",
                                     "Talwick.Shape.ProgressiveHorizontalLinearDimension"});
}

bool ContinueLinearDimension2dCommand::IsVertical() const {
    return IsOneOf(GetIdentifier(), {"Talwick.Shape.ContinueVerticalLinearDimension",
                                     "Talwick.Shape.BaselineVerticalLinearDimension",
                                     "Talwick.Shape.ProgressiveVerticalLinearDimension"});
}

bool ContinueLinearDimension2dCommand::IsParallel() const {
    return IsOneOf(GetIdentifier(), {"Talwick.Shape.ContinueParallelDimension",
                                     "Talwick.Shape.BaselineParallelDimension",
                                     "Talwick.Shape.ProgressiveParallelDimension"});
}

// Also a remainder. The direction is settled in CreateDimensions, from the position or from the
// picked dimension.
bool ContinueLinearDimension2dCommand::IsAutomatic() const {
    return !IsHorizontal() && !IsVertical() && !IsParallel();
}

// Returns a new helper by value on each call, so nothing can be kept in it between calls.
DimensionChain ContinueLinearDimension2dCommand::Chain() {
    return DimensionChain(*this,
                          DimensionChain::IdsAfter(kSecondPoint, IsProgressive(), IsBaseline()));
}

void ContinueLinearDimension2dCommand::CreateParameters() {
    // The start row must stay first: ReadStart and CanChangeItem address it by index 0, while the
    // point rows are looked up by item id.
    AddParameterRow(DimensionChain::MakeStartRow(kFirstPoint, kIdsChainFirstPoint,
                                                 kIdsChainFirstPointHelp, kPickedDimension,
                                                 kChainDimensionMask));
    AddParameterRow(ChainSecondPointRow());
    Chain().AddTailParameters(kIdsChainPositionHelp, kIdsChainFurtherPointsHelp);
}

bool ContinueLinearDimension2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    return parameterIndex == 0 &&
           Chain().SwitchStartRoad(
               alternative, kPickedDimension, {kSecondPoint},
               [](int) { return ChainSecondPointRow(); }, kIdsChainPositionHelp);
}

bool ContinueLinearDimension2dCommand::OnBegin() {
    Chain().GiveSpacingDefault();
    return true;
}

int ContinueLinearDimension2dCommand::ReadStart(bool live, ChainStart& start) {
    if (GetCurrentItemId(0) == kPickedDimension) {
        return ReadPickedStart(live, start);
    }
    // The preview reads raw values and leaves out the test for a degenerate start;
    // CreateDimensions turns such a start down itself. One item object serves both points, so the
    // first value has to be taken out before the second is fetched.
    if (live) {
        PointParameterItem point;
        return GetParameterValueById(kFirstPoint, point) && point.GetValue(start.p1) &&
                       GetParameterValueById(kSecondPoint, point) && point.GetValue(start.p2)
                   ? kExecuteDone
                   : kExecuteMoreInput;
    }
    if (IsParameterEmpty(FindParameterIndexByItemId(kFirstPoint)) ||
        IsParameterEmpty(FindParameterIndexByItemId(kSecondPoint))) {
        return kExecuteMoreInput;
    }
    if (!GetItemPoint(FindItemById(kFirstPoint), start.p1, 1) ||
        !GetItemPoint(FindItemById(kSecondPoint), start.p2, 1)) {
        return kExecuteRejected;
    }
    const TqGePnt2d& p1 = start.p1;
    const TqGePnt2d& p2 = start.p2;
    // A horizontal chain needs a difference in X and a vertical one in Y: (5, 0) and (5, 8) are
    // refused for horizontal but accepted for vertical. The other forms only need two distinct
    // points.
    const bool degenerate = IsHorizontal() ? std::fabs(p1.X() - p2.X()) < kChainPointTolerance
                            : IsVertical() ? std::fabs(p1.Y() - p2.Y()) < kChainPointTolerance
                                           : p1.IsEqual(p2, kChainPointTolerance);
    return degenerate ? RefuseInput(kIdsChainNothingToMeasure) : kExecuteDone;
}

int ContinueLinearDimension2dCommand::ReadPickedStart(bool live, ChainStart& start) {
    PickedFeature picked;
    if (const int read = Chain().ReadPickedDimension(kPickedDimension, picked);
        read != kExecuteDone) {
        return read;
    }
    const auto* dimension = dynamic_cast<const LinearDimension2dFeature*>(picked.local.get());
    if (dimension == nullptr) {
        return kExecuteRejected;
    }
    const double line = dimension->GetDimensionAngle() / kChainDegreesPerRadian;
    // Testing the sine accepts 0 and 180 degrees alike, since a dimension line may run either way;
    // the cosine does the same for 90 and 270.
    const bool horizontalLine = std::fabs(std::sin(line)) < 1e-9;
    const bool verticalLine = std::fabs(std::cos(line)) < 1e-9;
    const bool parallel = dimension->GetFeatureType() == kFeatureParallelDimension;
    // The chain goes on in the kind the command makes: a horizontal chain
    // from a horizontal dimension, and so on.
    const bool fits = IsHorizontal() ? horizontalLine && !parallel
                      : IsVertical() ? verticalLine && !parallel
                      : IsParallel() ? parallel
                                     : (horizontalLine || verticalLine) && !parallel;
    if (!fits) {
        // While previewing, a dimension of the wrong kind just leaves nothing to draw; the refusal
        // message is kept for the real run.
        return live ? kExecuteMoreInput : RefuseInput(kIdsChainDimensionKind);
    }
    const TqGePnt2d foot1 = dimension->GetFirstFoot();
    const TqGePnt2d foot2 = dimension->GetSecondFoot();
    // The pick is compared with the feet on the dimension line, not with the measured points,
    // which may lie far from it. On a tie the start end wins.
    const bool nearStart = picked.pick.Distance(foot1) <= picked.pick.Distance(foot2);
    const TqGePnt2d& nearPoint = nearStart ? dimension->GetStartPoint() : dimension->GetEndPoint();
    const TqGePnt2d& farPoint = nearStart ? dimension->GetEndPoint() : dimension->GetStartPoint();
    // A continued chain goes on from the end nearest the pick; baseline and
    // progressive chains measure from it.
    start.p1 = IsContinued() ? farPoint : nearPoint;
    start.p2 = IsContinued() ? nearPoint : farPoint;
    // The midpoint of the feet lies on the picked dimension's line, so using it as position keeps
    // the chain on that line.
    start.position = TqGePnt2d((foot1.X() + foot2.X()) / 2.0, (foot1.Y() + foot2.Y()) / 2.0);
    start.vertical = verticalLine;
    start.picked = true;
    return kExecuteDone;
}

int ContinueLinearDimension2dCommand::Execute(int /*parameterIndex*/) {
    ChainStart start;
    if (const int read = ReadStart(false, start); read != kExecuteDone) {
        return read;
    }
    DimensionChainTail tail;
    // The position is passed only for a picked start; with two points a null pointer is passed
    // instead.
    if (const int read = Chain().ReadTail(false, tail, start.picked ? &start.position : nullptr);
        read != kExecuteDone) {
        return read;
    }
    // The same lambda serves each mode asked for, so a trial build and the final one cannot differ
    // in their geometry.
    return Chain().Conclude(tail, kIdsChainNothingToMeasure,
                            [&](int mode) { return CreateDimensions(start, tail, mode); });
}

void ContinueLinearDimension2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&,
                                                   const TqGePnt2d&, unsigned) {
    ChainStart start;
    DimensionChainTail tail;
    // The order matters: start.picked is only settled once ReadStart has succeeded. The result of
    // the drawing is ignored, so a chain that cannot be made shows no rubber band.
    if (ReadStart(true, start) == kExecuteDone &&
        Chain().ReadTail(true, tail, start.picked ? &start.position : nullptr) == kExecuteDone) {
        CreateDimensions(start, tail, AnnotationBuilder::kDraw);
    }
}

bool ContinueLinearDimension2dCommand::CreateDimensions(const ChainStart& first,
                                                        const DimensionChainTail& tail, int mode) {
    const TqGePnt2d& p1 = first.p1;
    const TqGePnt2d& p2 = first.p2;
    const TqGePnt2d& position = tail.position;
    const TqArrayOfGePnt2d& further = tail.further;
    if (p1.IsEqual(p2, kChainPointTolerance)) {
        return false;
    }
    const AnnotationBuilder builder(*this);
    DimensionSetting setting;
    if (!builder.GetDimensionSetting(setting)) {
        return false;
    }
    DimensionChain::PrepareSetting(setting, tail.option);

    const bool parallel = IsParallel();
    // A picked dimension keeps its own direction, because its position is a point on the line and
    // says nothing about the side the user wants.
    const bool vertical =
        IsVertical() ||
        (IsAutomatic() &&
         (first.picked ? first.vertical
                       : LinearDimension2dCommand::IsVerticalForPosition(p1, p2, position)));
    const int count = further.Length() + 1;
    // Dimensions are collected here and handed on after the loop, so a failure at any point adds
    // or draws none of them.
    Feature2dList chain;
    double r = 0.0;  // the direction of the extension lines, degrees
    double length = 0.0;
    double previousAngle = 0.0;
    TqGePnt2d previousFoot;
    TqGeDir2d along = TqGeDir2d::DX2d();  // the shared dimension line through position
    for (int k = 0; k < count; ++k) {
        // For a continued chain the pairs are p1 to p2, p2 to further[0], further[0] to
        // further[1]. The other kinds start every dimension at p1.
        const TqGePnt2d start = k == 0 || !IsContinued() ? p1 : k == 1 ? p2 : further[k - 2];
        const TqGePnt2d end = k == 0 ? p2 : further[k - 1];
        if (IsProgressive()) {
            setting.SetArrowType1(DimensionChain::ProgressiveArrowType(k));
        }
        if (k == 0) {
            if (!parallel) {
                along = vertical ? TqGeDir2d::DY2d() : TqGeDir2d::DX2d();
                // The extension line must point from the start towards the position. For a
                // horizontal dimension with start Y 0 and position Y 5 that is 90; with position Y
                // -5 it is 270.
                r = vertical ? (start.X() <= position.X() ? 0.0 : 180.0)
                             : (start.Y() <= position.Y() ? 90.0 : 270.0);
            } else {
                r = ChainAngle(start, end);
                along = ChainDirection(r);
                // If the position sits on the start, the side is judged from the end instead.
                const TqGePnt2d& base = start.IsEqual(position, kChainPointTolerance) ? end : start;
                if (base.IsEqual(position, kChainPointTolerance)) {
                    return false;
                }
                // w is the bearing of the position relative to the measured line; below 180 it
                // lies to the left. From (0, 0) to (10, 0) with position (5, 3), w is about 31 and
                // r becomes 90; with (5, -3), w is about 329 and r becomes 270.
                const double w = TqGe::CorrectAngle(ChainAngle(base, position) + 360.0 - r);
                r = TqGe::CorrectAngle(w < 180.0 ? r + 90.0 : r - 90.0);
            }
        } else if (IsContinued() && !IsAutomatic() &&
                   !start.IsEqual(previousFoot, kChainPointTolerance) &&
                   !previousFoot.IsEqual(position, kChainPointTolerance)) {
            // previousFoot is the foot of this same start point, so r turns towards the line even
            // when the point lies beyond it: with the line at Y 10, a start at Y 15 gets 270.
            r = ChainAngle(start, previousFoot);
        }
        const TqGeDir2d extension = ChainDirection(r);
        TqGePnt2d d;
        TqGePnt2d c;
        if (IsBaseline() && k >= 1) {
            // Each line lies one spacing beyond the last: a first length of 10 and a spacing of 7
            // give 17, then 24.
            length += tail.spacing;
            d = start.Translated(TqGeVec2d(extension.X(), extension.Y()).Multiplied(length));
            if (!LinearDimension2dCommand::CrossLines(d, ChainDirection(previousAngle), end,
                                                      extension, c)) {
                return false;
            }
        } else {
            // Both feet are found on the one line through position, which keeps continued and
            // progressive dimensions aligned.
            if (!LinearDimension2dCommand::CrossLines(position, along, start, extension, d) ||
                !LinearDimension2dCommand::CrossLines(position, along, end, extension, c)) {
                return false;
            }
            length = start.Distance(d);
        }
        // Coinciding feet would measure zero, as when a further point of a horizontal chain lies
        // straight above its start. The whole chain then fails.
        if (d.IsEqual(c, kChainPointTolerance)) {
            return false;
        }
        const double dimensionAngle = ChainAngle(d, c);
        previousAngle = dimensionAngle;
        previousFoot = c;
        std::unique_ptr<LinearDimension2dFeature> dimension =
            FeatureCreator::CreateLinearDimensionFeature(start, end, length, r, dimensionAngle, 0,
                                                         QString(), 0, position, parallel ? 1 : 0,
                                                         &setting, k < count - 1 ? 1 : 0, 0);
        if (dimension == nullptr) {
            return false;
        }
        // A picked first dimension is in the drawing already.
        if (k > 0 || !first.picked) {
            // A picked first dimension is still computed above, since the next pass needs its
            // length, angle and foot.
            chain.AddFeature(std::move(dimension));
        }
    }
    // Continuing a picked dimension, nothing is measured before the first
    // further point.
    if (chain.IsEmpty()) {
        // Only the measuring mode succeeds with an empty chain; adding or drawing reports failure.
        return mode == AnnotationBuilder::kMeasure;
    }
    return builder.FinishList(chain, mode);
}

int ContinueLinearDimension2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                       Draw2dDocument* /*document*/) {
    return 0;
}

}  // namespace QK2Command
