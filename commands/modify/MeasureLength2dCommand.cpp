/*
 * Measures the distance between two points, the length along a sequence of points, or the length
 * of a picked curve, each with its extent in x and y. The current alternative of the first row
 * chooses the way, and the second row holds the end point and belongs to the two-point way alone.
 * CanChangeItem, for a change of alternative, and TakePreselection, for a feature picked
 * beforehand, keep that row in step. Execute fills one MeasureResult in the branch for the current
 * alternative, and a branch that lacks input returns before ShowResult.
 */
#include "commands/modify/MeasureLength2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/MeasureResult.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/PointSequenceInput.h"
#include "commands/framework/SelectionTests.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/tools/MeasureTool.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsPoints = 10708,
    kIdsFeature = 10715,
    kIdsStartPoint = 10720,
    kIdsEndPoint = 10721,
    kIdsPointsHelp = 10480,
    kIdsStartPointHelp = 11070,
    kIdsFeatureHelp = 11071,
    kIdsEndPointHelp = 11072,
};

// The bounded curves (kinds 2 to 9), groups and components.
constexpr std::uint32_t kFeatureMask = 0x18001FE;
constexpr int kMeasureParameter = 0;
// Usable as an index only while kStartPoint is the current alternative, as the end point row is
// missing otherwise.
constexpr int kEndPointParameter = 1;

}  // namespace

MeasureLength2dCommand::MeasureLength2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

int MeasureLength2dCommand::IsValidSelection(const QString& /*identifier*/,
                                             Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 1, SelectionTests::kBoundedCurveKinds) ? 1
                                                                                                : 0;
}

std::unique_ptr<CommandParameter> MeasureLength2dCommand::MakeEndPointParameter() {
    PointParameterItem end;
    // The start point names the end point as its base in turn, so the two items refer to each
    // other.
    end.SetBasePointItemId(kStartPoint);
    return MakeSingleItemParameter(end, kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
}

// Creates both rows, which suits the two-point alternative. The end point row has to go as soon as
// another alternative becomes current.
void MeasureLength2dCommand::CreateParameters() {
    auto measure = std::make_unique<CommandParameter>();
    PointParameterItem start;
    start.SetBasePointItemId(kEndPoint);
    AddAlternative(*measure, start, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);
    PointArrayParameterItem points;
    points.SetBasePointItemId(kPoints);
    AddAlternative(*measure, points, kPoints, kIdsPoints, kIdsPointsHelp);
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kFeatureMask);
    feature.SetPickOption(true);
    AddAlternative(*measure, feature, kFeature, kIdsFeature, kIdsFeatureHelp);
    AddParameter(measure);
    auto end = MakeEndPointParameter();
    AddParameter(end);
}

bool MeasureLength2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (!IsOtherAlternative(parameterIndex, alternative) || parameterIndex != kMeasureParameter) {
        return false;
    }
    // Only a change into or out of the two-point way touches the rows. Going from the point
    // sequence to a feature adds and removes nothing.
    const bool fromPoints = GetCurrentItemId(kMeasureParameter) == kStartPoint;
    const bool toPoints =
        GetParameter(kMeasureParameter)->GetItem(alternative)->GetId() == kStartPoint;
    if (fromPoints && !toPoints) {
        RemoveParameterRow(kEndPointParameter);
    } else if (!fromPoints && toPoints) {
        // Only the measure row is left at this time, so appending puts the end point at index 1,
        // where kEndPointParameter expects it.
        AddParameterRow(MakeEndPointParameter());
    }
    return true;
}

bool MeasureLength2dCommand::TakePreselection(Draw2dDocument* document) {
    FeatureLayout feature;
    TqGePnt2d pickPoint;
    // Checked before the mode changes: a refused feature must not leave the
    // command measuring features with its point rows gone.
    FeatureParameterItem* item = ReadSinglePick(document, kFeature, feature, pickPoint);
    if (item == nullptr) {
        return false;
    }
    if (GetCurrentItemId(kMeasureParameter) != kFeature) {
        // Noted before SelectItemById, because afterwards the current id would be kFeature and the
        // end point row would be left behind.
        const bool fromPoints = GetCurrentItemId(kMeasureParameter) == kStartPoint;
        GetParameter(kMeasureParameter)->SelectItemById(kFeature);
        if (fromPoints) {
            RemoveParameter(kEndPointParameter);
        }
    }
    return item->SetFeature(feature, pickPoint);
}

int MeasureLength2dCommand::Execute(int /*parameterIndex*/) {
    // This looks at the first row only. A missing end point is found later by ReadPoint, which
    // answers kExecuteMoreInput.
    if (!IsReadyToMeasure(kMeasureParameter)) {
        return kExecuteMoreInput;
    }
    MeasureResult result;
    result.mode = MeasureResult::kLength;
    switch (GetCurrentItemId(kMeasureParameter)) {
        case kStartPoint: {
            TqGePnt2d start;
            TqGePnt2d end;
            if (const int read = ReadPoint(kStartPoint, start); read != kExecuteDone) {
                return read;
            }
            if (const int read = ReadPoint(kEndPoint, end); read != kExecuteDone) {
                return read;
            }
            // The differences run from start to end and keep their sign. From (1, 2) to (4, 6) the
            // length is 5, dx 3 and dy 4; the other way round dx is -3 and dy -4.
            result.length = start.Distance(end);
            result.dx = end.X() - start.X();
            result.dy = end.Y() - start.Y();
            break;
        }
        case kPoints: {
            const auto* sequence =
                static_cast<const PointArrayParameterItem*>(GetCurrentItem(kMeasureParameter));
            TqArrayOfGePnt2d points;
            if (const int read = PointSequenceInput::ReadFinishedPoints(*this, *sequence, points);
                read != kExecuteDone) {
                return read;
            }
            // A single point spans no length, so the command goes on asking for points.
            if (points.Length() < 2) {
                return kExecuteMoreInput;
            }
            result.length = TqGeometryTool::GetPointArrayLength(points);
            // The length follows the path, but dx and dy span only its two ends. The points (0,
            // 0), (3, 0), (3, 4) give a length of 7 with dx 3 and dy 4, and a path that returns to
            // its first point has dx and dy of 0.
            result.dx = points.Last().X() - points.First().X();
            result.dy = points.Last().Y() - points.First().Y();
            break;
        }
        case kFeature: {
            FeatureLayout picked;
            std::unique_ptr<Feature2dBase> local;
            TqGePnt2d pick;
            if (const int read = ReadPickedFeature(kFeature, picked, local, pick);
                read != kExecuteDone) {
                return read;
            }
            // The length and its x and y parts are taken from the copy converted for the active
            // layout, not from the stored feature.
            result.length = MeasureTool::GetFeatureLength(local.get());
            MeasureTool::GetFeatureLengthXY(local.get(), result.dx, result.dy);
            break;
        }
        default:
            return kExecuteMoreInput;
    }
    ShowResult(result);
    return kExecuteDone;
}

void MeasureLength2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                         const TqGePnt2d& local, unsigned /*keyFlags*/) {
    const Draw2dDocument* document =
        GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    if (document == nullptr || GetParameterCount() == 0) {
        return;
    }
    switch (GetCurrentItemId(kMeasureParameter)) {
        case kStartPoint:
            // MakePreviewLine has already applied the preview style, so the width set here has the
            // last word. It returns null while a point is missing or the two coincide, and then
            // nothing is drawn.
            if (const std::unique_ptr<Line2dFeature> line =
                    MakePreviewLine(kStartPoint, kEndPoint)) {
                // The measured distance is drawn as a hairline.
                line->SetLineWidthNo(-1);
                line->SetLineWidth(0.0);
                DrawRubberbandFeature(*line);
            }
            return;
        case kPoints:
            // The two-point case needs no such test, because MakePreviewLine checks its own
            // points.
            if (!IsParameterEmpty(kMeasureParameter)) {
                PointSequenceInput::DrawPreview(*this, kPoints, local, false);
            }
            return;
        default:
            return;
    }
}

}  // namespace QK2Command
