/*
 * Reads points or picked features from the parameter rows, hands them to MeasureTool and shows the
 * angle as a MeasureResult. The item id of the current alternative in row 0 is the mode: it
 * decides which rows follow, which measuring method Execute calls and what DrawPreview draws.
 * Switching the mode removes the old rows before adding new ones, because kSecondPoint serves two
 * modes. The measuring methods answer with an execute code, and a result is shown only for
 * kExecuteDone. A preselection sets the mode, its rows and the features together.
 */
#include "commands/modify/MeasureAngle2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/MeasureResult.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/PointSequenceInput.h"
#include "commands/framework/SelectionTests.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/tools/MeasureTool.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFeature = 10715,
    kIdsVertex = 10719,
    kIdsStartPoint = 10720,
    kIdsEndPoint = 10721,
    kIdsFirstFeature = 10780,
    kIdsSecondFeature = 10781,
    kIdsFirstPointHelp = 11054,
    kIdsVertexHelp = 11055,
    kIdsFeatureHelp = 11056,
    kIdsFirstFeatureHelp = 11057,
    kIdsSecondPointHelp = 11058,
    kIdsFirstArmHelp = 11059,
    kIdsSecondArmHelp = 11060,
    kIdsSecondFeatureHelp = 11061,
};

// Lines, polylines, arcs, texts, infinite and semi-infinite lines; groups
// and components.
constexpr std::uint32_t kFeatureMask = 0x1800E16;
// Lines, polylines, infinite and semi-infinite lines; groups and components.
constexpr std::uint32_t kTwoFeatureMask = 0x1800C06;
// The kinds accepted from a selection made beforehand, for one pick as for two; groups and
// components, which the masks above let in, are not among them.
constexpr int kPreselectionKinds[] = {kFeatureLine, kFeaturePolyline,     kFeatureArc,
                                      kFeatureText, kFeatureInfiniteLine, kFeatureSemiInfiniteLine};
// Points closer than this count as the same point, which leaves no direction to measure.
constexpr double kPointTolerance = 1e-7;
// Index of the mode row; the rows after it belong to the mode and are replaced with it.
constexpr int kModeParameter = 0;

// Makes a row for a point that refers to another point as its base: the first point for the
// second, the vertex for both arms.
std::unique_ptr<CommandParameter> PointParameter(int id, unsigned nameId, unsigned helpId,
                                                 int basePointId) {
    PointParameterItem point;
    point.SetBasePointItemId(static_cast<std::uint16_t>(basePointId));
    return CommandBase::MakeSingleItemParameter(point, id, nameId, helpId);
}

}  // namespace

// A picked feature in the active view's layout with its pick point in
// local coordinates and the polyline segment nearest to that point (0 for
// other kinds).
struct MeasureAngle2dCommand::PickedFeature {
    FeatureLayout layout;
    // Owned here, so the raw pointers handed to MeasureTool stay valid for as long as the
    // PickedFeature does.
    std::unique_ptr<Feature2dBase> local;
    TqGePnt2d localPick;
    int segment = 0;
};

MeasureAngle2dCommand::MeasureAngle2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

int MeasureAngle2dCommand::IsValidSelection(const QString& /*identifier*/,
                                            Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 1, kPreselectionKinds) ||
                   SelectionTests::IsSinglePointPickOf(document, 2, kPreselectionKinds)
               ? 1
               : 0;
}

// Shared by AddModeParameters and TakePreselection, so the second feature's row is the same
// whichever way the mode is entered.
std::unique_ptr<CommandParameter> MeasureAngle2dCommand::MakeSecondFeatureParameter() {
    FeatureParameterItem second;
    second.SetFeatureTypeMask(kTwoFeatureMask);
    second.SetPickOption(true);
    return MakeSingleItemParameter(second, kSecondFeature, kIdsSecondFeature,
                                   kIdsSecondFeatureHelp);
}

void MeasureAngle2dCommand::CreateParameters() {
    auto mode = std::make_unique<CommandParameter>();
    PointParameterItem first;
    // The two points name each other as base, so this one refers to a row that AddModeParameters
    // adds later.
    first.SetBasePointItemId(kSecondPoint);
    AddAlternative(*mode, first, kFirstPoint, kIdsStartPoint, kIdsFirstPointHelp);
    PointParameterItem vertex;
    AddAlternative(*mode, vertex, kVertex, kIdsVertex, kIdsVertexHelp);
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kFeatureMask);
    feature.SetPickOption(true);
    AddAlternative(*mode, feature, kFeature, kIdsFeature, kIdsFeatureHelp);
    FeatureParameterItem firstFeature;
    firstFeature.SetFeatureTypeMask(kTwoFeatureMask);
    firstFeature.SetPickOption(true);
    AddAlternative(*mode, firstFeature, kFirstFeature, kIdsFirstFeature, kIdsFirstFeatureHelp);
    AddParameter(mode);
    // The added row has to match the first alternative above, the two-point mode.
    AddModeParameters(kFirstPoint, false);
}

// The one-feature mode falls to the default and adds nothing, as row 0 already holds its only
// input. CanChangeItem passes true for throughManager, to change the rows of a running command;
// CreateParameters passes false.
void MeasureAngle2dCommand::AddModeParameters(int mode, bool throughManager) {
    std::vector<std::unique_ptr<CommandParameter>> rows;
    switch (mode) {
        case kFirstPoint:
            rows.push_back(
                PointParameter(kSecondPoint, kIdsEndPoint, kIdsSecondPointHelp, kFirstPoint));
            break;
        case kVertex:
            rows.push_back(
                PointParameter(kFirstArmPoint, kIdsStartPoint, kIdsFirstArmHelp, kVertex));
            rows.push_back(PointParameter(kSecondPoint, kIdsEndPoint, kIdsSecondArmHelp, kVertex));
            break;
        case kFirstFeature:
            rows.push_back(MakeSecondFeatureParameter());
            break;
        default:
            break;
    }
    for (auto& row : rows) {
        if (throughManager) {
            AddParameterRow(std::move(row));
        } else {
            AddParameter(row);
        }
    }
}

void MeasureAngle2dCommand::RemoveModeParameters(bool throughManager) {
    // Goes from the last row down so that a removal does not shift the rows still to be visited.
    // Vertex mode has rows 0 to 2: row 2 goes, then row 1, and the mode row stays.
    for (int index = GetParameterCount() - 1; index > kModeParameter; --index) {
        if (throughManager) {
            RemoveParameterRow(index);
        } else {
            RemoveParameter(index);
        }
    }
}

// Refuses the change for the alternative already current and for rows other than the mode row;
// otherwise it rebuilds the rows to fit the new mode.
bool MeasureAngle2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (!IsOtherAlternative(parameterIndex, alternative) || parameterIndex != kModeParameter) {
        return false;
    }
    RemoveModeParameters(true);
    // The id comes from the alternative asked for, because the row's current item still stands for
    // the old mode.
    AddModeParameters(GetParameter(kModeParameter)->GetItem(alternative)->GetId(), true);
    return true;
}

bool MeasureAngle2dCommand::TakePreselection(Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr || GetParameterCount() == 0) {
        return false;
    }
    if (selection->GetSelectionGroupCount() == 1) {
        FeatureLayout feature;
        TqGePnt2d pickPoint;
        // Read before any row is touched, so a selection that does not fit leaves the mode as it
        // was.
        FeatureParameterItem* item = ReadSinglePick(document, kFeature, feature, pickPoint);
        if (item == nullptr) {
            return false;
        }
        // The one-feature mode needs no further rows, so those of the old mode are only removed.
        if (GetCurrentItemId(kModeParameter) != kFeature) {
            GetParameter(kModeParameter)->SelectItemById(kFeature);
            RemoveModeParameters(false);
        }
        return item->SetFeature(feature, pickPoint);
    }
    if (!SelectionTests::IsSinglePointPickOf(document, 2, kPreselectionKinds)) {
        return false;
    }
    FeatureLayout features[2];
    TqGePnt2d pickPoints[2];
    // Both features are read before the rows change, so a failure on the second group leaves the
    // mode untouched too.
    for (int group = 0; group < 2; ++group) {
        if (!SelectionTests::GetGroupFirstFeature(*selection, group, features[group],
                                                  pickPoints[group])) {
            return false;
        }
    }
    // If the mode is already the two-feature one, its second row exists and must not be added
    // twice.
    if (GetCurrentItemId(kModeParameter) != kFirstFeature) {
        GetParameter(kModeParameter)->SelectItemById(kFirstFeature);
        RemoveModeParameters(false);
        auto second = MakeSecondFeatureParameter();
        AddParameter(second);
    }
    // Row 0 now has the first feature's item current and row 1 holds the second; the selection
    // counts as taken only if both items accept their feature.
    auto* first = dynamic_cast<FeatureParameterItem*>(GetCurrentItem(kModeParameter));
    auto* second = dynamic_cast<FeatureParameterItem*>(GetCurrentItem(1));
    return first != nullptr && second != nullptr && first->SetFeature(features[0], pickPoints[0]) &&
           second->SetFeature(features[1], pickPoints[1]);
}

int MeasureAngle2dCommand::MeasureTwoPoints(double& angle) const {
    TqGePnt2d first;
    TqGePnt2d second;
    if (const int read = ReadPoint(kFirstPoint, first); read != kExecuteDone) {
        return read;
    }
    if (const int read = ReadPoint(kSecondPoint, second); read != kExecuteDone) {
        return read;
    }
    // Two equal points have no direction, so the input is rejected rather than measured.
    if (first.IsEqual(second, kPointTolerance)) {
        return kExecuteRejected;
    }
    angle = MeasureTool::GetAngle(first, second);
    return kExecuteDone;
}

int MeasureAngle2dCommand::MeasureVertex(double& angle) const {
    TqGePnt2d vertex;
    TqGePnt2d firstArm;
    TqGePnt2d secondArm;
    // Pairs each item id with the variable it fills; the first point that cannot be read ends the
    // loop, and its code is passed on.
    for (const auto& [id, point] :
         {std::pair{kVertex, &vertex}, std::pair{kFirstArmPoint, &firstArm},
          std::pair{kSecondPoint, &secondArm}}) {
        if (const int read = ReadPoint(id, *point); read != kExecuteDone) {
            return read;
        }
    }
    // An arm that ends on the vertex has no direction. The two arm points may coincide, as each
    // still has one.
    if (vertex.IsEqual(firstArm, kPointTolerance) || vertex.IsEqual(secondArm, kPointTolerance)) {
        return kExecuteRejected;
    }
    angle = MeasureTool::GetAngle(vertex, firstArm, secondArm);
    return kExecuteDone;
}

int MeasureAngle2dCommand::ReadPickedSegment(int id, PickedFeature& picked) const {
    TqGePnt2d worldPick;
    if (const int read = ReadPickedFeature(id, picked.layout, picked.local, worldPick);
        read != kExecuteDone) {
        return read;
    }
    // The feature is held in local coordinates, so the pick has to be converted before it is
    // compared with the polyline's points.
    GetManager()->ConvertPointWorldToLocal(worldPick, picked.localPick);
    if (picked.local->GetFeatureType() == kFeaturePolyline) {
        picked.segment = TqGeometryTool::GetNearestSegment(
            static_cast<const Polyline2dFeature&>(*picked.local).GetPointArray(), picked.localPick);
        // A negative index means that no segment was found, so there is nothing to measure along.
        if (picked.segment < 0) {
            return kExecuteRejected;
        }
    }
    return kExecuteDone;
}

int MeasureAngle2dCommand::MeasureFeature(double& angle) const {
    PickedFeature picked;
    if (const int read = ReadPickedSegment(kFeature, picked); read != kExecuteDone) {
        return read;
    }
    // For a polyline the angle is that of the picked segment; for other kinds the segment stays 0.
    angle = MeasureTool::GetFeatureAngle(picked.local.get(), picked.segment);
    return kExecuteDone;
}

int MeasureAngle2dCommand::MeasureTwoFeatures(double& angle) const {
    PickedFeature first;
    PickedFeature second;
    // The second feature is read first, so its code is the one returned when neither can be read.
    if (const int read = ReadPickedSegment(kSecondFeature, second); read != kExecuteDone) {
        return read;
    }
    if (const int read = ReadPickedSegment(kFirstFeature, first); read != kExecuteDone) {
        return read;
    }
    // Both the record and the layout have to match for the picks to count as the same feature.
    const bool samePick = first.layout.GetRecordID() == second.layout.GetRecordID() &&
                          first.layout.GetLayoutID() == second.layout.GetLayoutID();
    // With one polyline picked twice, segments 0 and 2 are measured but 0 and 0 are rejected; one
    // line picked twice is rejected whatever the segments. Different polylines may share a segment
    // index.
    const bool polylines = first.local->GetFeatureType() == kFeaturePolyline &&
                           second.local->GetFeatureType() == kFeaturePolyline;
    // A polyline's segments are features of their own here; any other
    // feature against itself has no angle.
    if (samePick && (!polylines || first.segment == second.segment)) {
        return kExecuteRejected;
    }
    // The tool answers 0 when it finds no angle between the two, which is passed on as a rejected
    // input.
    return MeasureTool::GetFeatureAngle(first.local.get(), second.local.get(), first.localPick,
                                        second.localPick, angle, first.segment, second.segment) != 0
               ? kExecuteDone
               : kExecuteRejected;
}

int MeasureAngle2dCommand::Execute(int /*parameterIndex*/) {
    if (!IsReadyToMeasure(kModeParameter)) {
        return kExecuteMoreInput;
    }
    double angle = 0.0;
    // Stays the answer if the current item is none of the four modes, so no result is shown for
    // it.
    int read = kExecuteMoreInput;
    switch (GetCurrentItemId(kModeParameter)) {
        case kFirstPoint:
            read = MeasureTwoPoints(angle);
            break;
        case kVertex:
            read = MeasureVertex(angle);
            break;
        case kFeature:
            read = MeasureFeature(angle);
            break;
        case kFirstFeature:
            read = MeasureTwoFeatures(angle);
            break;
        default:
            break;
    }
    if (read != kExecuteDone) {
        return read;
    }
    MeasureResult result;
    result.mode = MeasureResult::kAngle;
    result.angle = angle;
    ShowResult(result);
    return kExecuteDone;
}

// Only the two point modes have a preview; the feature modes fall to the default and draw nothing.
void MeasureAngle2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                        const TqGePnt2d& /*local*/, unsigned /*keyFlags*/) {
    const Draw2dDocument* document =
        GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    if (document == nullptr || GetParameterCount() == 0) {
        return;
    }
    switch (GetCurrentItemId(kModeParameter)) {
        case kFirstPoint:
            // The line may be null, and then nothing is drawn.
            if (const std::unique_ptr<Line2dFeature> line =
                    MakePreviewLine(kFirstPoint, kSecondPoint)) {
                DrawRubberbandFeature(*line);
            }
            return;
        case kVertex: {
            TqGePnt2d vertex;
            TqGePnt2d firstArm;
            TqGePnt2d secondArm;
            // The arms appear only when all three points are known and neither arm is empty, the
            // same test by which MeasureVertex rejects its input.
            if (!GetLivePoint(kVertex, vertex) || !GetLivePoint(kFirstArmPoint, firstArm) ||
                !GetLivePoint(kSecondPoint, secondArm) ||
                vertex.IsEqual(firstArm, kPointTolerance) ||
                vertex.IsEqual(secondArm, kPointTolerance)) {
                return;
            }
            Polyline2dFeature arms;
            // The vertex goes in the middle, so one polyline of two segments shows both arms.
            if (arms.SetPointArray({firstArm, vertex, secondArm})) {
                PointSequenceInput::ApplyPreviewStyle(*this, arms);
                DrawRubberbandFeature(arms);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace QK2Command
