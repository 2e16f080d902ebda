#include "commands/modify/MeasureLength2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/MeasureResult.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/tools/MeasureTool.h"

#include <stdexcept>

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
constexpr double kPointTolerance = 1e-7;
constexpr int kMeasureParameter = 0;
constexpr int kEndPointParameter = 1;
// The preview: colour 3, line type 1.
constexpr std::int16_t kPreviewColorNo = 3;
constexpr std::int16_t kPreviewLineTypeNo = 1;
constexpr std::int16_t kPreviewLineWidthNo = 1;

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
    end.SetBasePointItemId(kStartPoint);
    return MakeSingleItemParameter(end, kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
}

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
    if (parameterIndex < 0 || parameterIndex >= GetParameterCount()) {
        throw std::out_of_range("MeasureLength2dCommand::CanChangeItem");
    }
    const CommandParameter* measure = GetParameter(kMeasureParameter);
    if (parameterIndex != kMeasureParameter || alternative == measure->GetCurrentItemIndex() ||
        alternative < 0 || alternative >= measure->GetItemCount()) {
        return false;
    }
    const bool fromPoints = GetCurrentItemId(kMeasureParameter) == kStartPoint;
    const bool toPoints = measure->GetItem(alternative)->GetId() == kStartPoint;
    if (fromPoints && !toPoints) {
        RemoveParameterRow(kEndPointParameter);
    } else if (!fromPoints && toPoints) {
        AddParameterRow(MakeEndPointParameter());
    }
    return true;
}

bool MeasureLength2dCommand::TakePreselection(Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    auto* item = dynamic_cast<FeatureParameterItem*>(FindItemById(kFeature));
    if (selection == nullptr || item == nullptr || selection->GetSelectionGroupCount() != 1 ||
        selection->GetSelectionGroupSelectShapeMode(0) != SelectionManager::kShapePoint) {
        return false;
    }
    FeatureLayout feature;
    TqGePnt2d pickPoint;
    if (!SelectionTests::GetGroupFirstFeature(*selection, 0, feature, pickPoint)) {
        return false;
    }
    const Feature2dBase* picked = document->GetFeature(feature.GetFeatureRecord());
    // Checked before the mode changes: a refused feature must not leave the
    // command measuring features with its point rows gone.
    if (!item->IsFeatureTypeAccepted(picked != nullptr ? picked->GetFeatureType() : -1)) {
        return false;
    }
    if (GetCurrentItemId(kMeasureParameter) != kFeature) {
        const bool fromPoints = GetCurrentItemId(kMeasureParameter) == kStartPoint;
        GetParameter(kMeasureParameter)->SelectItemById(kFeature);
        if (fromPoints) {
            RemoveParameter(kEndPointParameter);
        }
    }
    return item->SetFeature(feature, pickPoint);
}

int MeasureLength2dCommand::Execute(int /*parameterIndex*/) {
    CommandManager* manager = GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (manager == nullptr || manager->GetView() == nullptr || document == nullptr ||
        IsParameterEmpty(kMeasureParameter)) {
        return kExecuteMoreInput;
    }
    MeasureResult result;
    result.mode = MeasureResult::kLength;
    switch (GetCurrentItemId(kMeasureParameter)) {
        case kStartPoint: {
            const auto* startItem =
                dynamic_cast<const PointParameterItem*>(FindItemById(kStartPoint));
            const auto* endItem = dynamic_cast<const PointParameterItem*>(FindItemById(kEndPoint));
            TqGePnt2d start;
            TqGePnt2d end;
            if (startItem == nullptr || startItem->IsEmpty()) {
                return kExecuteMoreInput;
            }
            if (!startItem->GetValue(start)) {
                return kExecuteRejected;
            }
            if (endItem == nullptr || endItem->IsEmpty()) {
                return kExecuteMoreInput;
            }
            if (!endItem->GetValue(end)) {
                return kExecuteRejected;
            }
            result.length = start.Distance(end);
            result.dx = end.X() - start.X();
            result.dy = end.Y() - start.Y();
            break;
        }
        case kPoints: {
            ClearTemporaryPoints();
            const auto* sequence =
                static_cast<const PointArrayParameterItem*>(GetCurrentItem(kMeasureParameter));
            TqArrayOfGePnt2d points;
            if (!sequence->GetPoints(points)) {
                return kExecuteMoreInput;
            }
            if (!sequence->IsFinished()) {
                // The points entered so far are snap candidates.
                for (const TqGePnt2d& point : points) {
                    AddTemporaryPoint(2, point);
                }
                return kExecuteMoreInput;
            }
            if (points.Length() < 2) {
                return kExecuteMoreInput;
            }
            result.length = TqGeometryTool::GetPointArrayLength(points);
            result.dx = points.Last().X() - points.First().X();
            result.dy = points.Last().Y() - points.First().Y();
            break;
        }
        case kFeature: {
            const auto* item =
                static_cast<const FeatureParameterItem*>(GetCurrentItem(kMeasureParameter));
            FeatureLayout picked;
            if (!item->GetFeature(picked)) {
                return kExecuteRejected;
            }
            // Measured as the active view's layout shows it.
            const std::unique_ptr<Feature2dBase> converted = ConvertPickedFeature(picked);
            if (converted == nullptr) {
                return kExecuteRejected;
            }
            result.length = MeasureTool::GetFeatureLength(converted.get());
            MeasureTool::GetFeatureLengthXY(converted.get(), result.dx, result.dy);
            break;
        }
        default:
            return kExecuteMoreInput;
    }
    result.lengthUnitFormat = document->GetLengthUnitFormatType();
    result.precision = static_cast<std::int16_t>(document->GetDistancePrecision());
    manager->RunMeasureResultDialog(result);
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
        case kStartPoint: {
            PointParameterItem startValue;
            PointParameterItem endValue;
            TqGePnt2d start;
            TqGePnt2d end;
            if (!GetParameterValueById(kStartPoint, startValue) || !startValue.GetValue(start) ||
                !GetParameterValueById(kEndPoint, endValue) || !endValue.GetValue(end) ||
                start.IsEqual(end, kPointTolerance)) {
                return;
            }
            const std::unique_ptr<Line2dFeature> line =
                FeatureCreator::CreateLineFeature(start, end);
            if (line == nullptr) {
                return;
            }
            line->SetColorNo(kPreviewColorNo);
            line->SetLineTypeNo(kPreviewLineTypeNo);
            line->SetLineWidthNo(-1);
            line->SetLineWidth(0.0);
            line->SetLayerID(document->GetCurrentLayerID());
            DrawRubberbandFeature(*line);
            return;
        }
        case kPoints: {
            if (IsParameterEmpty(kMeasureParameter)) {
                return;
            }
            PointArrayParameterItem live;
            TqArrayOfGePnt2d points;
            if (!GetParameterValueById(kPoints, live) || !live.GetPoints(points) ||
                points.IsEmpty()) {
                return;
            }
            if (!points.Last().IsEqual(local, kPointTolerance)) {
                points.Add(local);
            }
            Polyline2dFeature path;
            if (!path.SetPointArray(points)) {
                return;
            }
            path.SetColorNo(kPreviewColorNo);
            path.SetLineTypeNo(kPreviewLineTypeNo);
            path.SetLineWidthNo(kPreviewLineWidthNo);
            path.SetLayerID(document->GetCurrentLayerID());
            DrawRubberbandFeature(path);
            return;
        }
        default:
            return;
    }
}

}  // namespace QK2Command
