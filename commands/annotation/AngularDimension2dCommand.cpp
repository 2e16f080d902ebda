/*
 * Turns picked lines, a picked arc or three points into an angular dimension. Parameter 0 holds
 * the way of giving the angle, and the rows behind it are rebuilt when that way changes. Execute
 * and DrawPreview follow the same path: ReadAngle fills an AngleInput, DimensionInput reads the
 * value text, the position and the text placement, and CreateDimension builds the feature and
 * hands it to AnnotationBuilder. For two lines the vertex and rays do not exist until FindRays has
 * run with the position, so that call has to come before the vertex is used. A preselection enters
 * through TakePreselection, which fills the same parameters.
 */
#include "commands/annotation/AngularDimension2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/MeasureTool.h"

#include <cmath>
#include <utility>

namespace QK2Command {

namespace {

// String ids in pairs: the plain one is passed as the name of a parameter item, the Help one as
// its description.
enum StringId : unsigned {
    kIdsVertex = 10719,
    kIdsVertexHelp = 10356,
    kIdsFirstPoint = 10720,
    kIdsFirstPointHelp = 10357,
    kIdsSecondPoint = 10721,
    kIdsSecondPointHelp = 10358,
    kIdsFirstLine = 10780,
    kIdsFirstLineHelp = 10353,
    kIdsSecondLine = 10781,
    kIdsSecondLineHelp = 10354,
    kIdsArc = 10787,
    kIdsArcHelp = 10355,
};

// Lines, polylines, infinite and semi-infinite lines; arcs; both with the
// selection filter's group and component bits, so that picking one says
// why it cannot be measured.
constexpr std::uint32_t kLineMask = 0x1800C06;
constexpr std::uint32_t kArcMask = 0x1800010;
// A distance: points closer than this count as the same point, and a dimension radius below it
// counts as zero.
constexpr double kPointTolerance = 1e-7;
// An angle in radians, although RayDegrees returns degrees; CreateDimension converts before it
// compares.
constexpr double kRayTolerance = 1e-12;
// Two lines closer to parallel than this (radians) have no useful vertex.
constexpr double kParallelTolerance = 0.0001;

// Tells the shared DimensionInput code which item ids this command uses for its value, text and
// position rows. The entries are positional, so their order matters.
constexpr DimensionInputIds kInputIds{
    AngularDimension2dCommand::kValueList, AngularDimension2dCommand::kTypedText,
    AngularDimension2dCommand::kTextPositionList, AngularDimension2dCommand::kTextPoint,
    AngularDimension2dCommand::kPosition};

// The feature kinds accepted from a selection made before the command starts. The masks above
// filter picks made while it runs, so a new kind has to be considered in both places.
constexpr int kArcKinds[] = {kFeatureArc};
constexpr int kLineKinds[] = {kFeatureLine, kFeaturePolyline, kFeatureInfiniteLine,
                              kFeatureSemiInfiniteLine};

// Shared by CreateParameters and RebuildWay, so that the row is the same at the start and after a
// change of way.
std::unique_ptr<CommandParameter> SecondLineParameter() {
    FeatureParameterItem line = DimensionInput::PickItem(kLineMask);
    return CommandBase::MakeSingleItemParameter(line, AngularDimension2dCommand::kSecondLine,
                                                kIdsSecondLine, kIdsSecondLineHelp);
}

// Builds a fresh, empty point row; points entered before the row was removed do not come back with
// it.
std::unique_ptr<CommandParameter> PointParameter(int id, unsigned nameId, unsigned descriptionId) {
    PointParameterItem point;
    return CommandBase::MakeSingleItemParameter(point, id, nameId, descriptionId);
}

// Degrees of the ray from the vertex through point; 0 for a point on it.
double RayDegrees(const TqGePnt2d& vertex, const TqGePnt2d& point) {
    // A zero-length vector has no direction, so this case must be handled before the TqGeDir2d is
    // made.
    if (point.IsEqual(vertex, kPointTolerance)) {
        return 0.0;
    }
    // The angle is measured from the X axis in radians and divided by kDegToRad to get degrees:
    // vertex (0, 0) and point (0, 5) give pi/2, which is 90.
    const TqGeDir2d direction(point.X() - vertex.X(), point.Y() - vertex.Y());
    return TqGe::CorrectAngle(TqGeDir2d::DX2d().Angle(direction) / TqGe::kDegToRad);
}

}  // namespace

// What the way chosen in parameter 0 gives. Two lines give their lines; the
// vertex and the rays follow from the dimension position.
struct AngularDimension2dCommand::AngleInput {
    // When true, ReadAngle has filled the line ends, kinds and picks but not vertex, first and
    // second; those hold no usable value until FindRays succeeds.
    bool byLines = false;
    TqGePnt2d vertex;
    TqGePnt2d first;
    TqGePnt2d second;
    TqGePnt2d startA;
    TqGePnt2d endA;
    TqGePnt2d startB;
    TqGePnt2d endB;
    // Where each line was picked; handed to MeasureTool together with the position when the rays
    // are worked out.
    TqGePnt2d pickA;
    TqGePnt2d pickB;
    int kindA = kFeatureNone;
    int kindB = kFeatureNone;

    // The vertex and rays of the two lines for the position; false when the
    // lines give none.
    bool FindRays(const TqGePnt2d& position) {
        // Writes its result straight into vertex, first and second, so the callers can treat all
        // ways alike afterwards.
        return MeasureTool::GetStartAndEndPointFromTwoLine(startA, endA, kindA, startB, endB, kindB,
                                                           pickA, pickB, position, vertex, first,
                                                           second) > 0;
    }
};

AngularDimension2dCommand::AngularDimension2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

int AngularDimension2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                Draw2dDocument* document) {
    // The same two tests decide in TakePreselection what the selection becomes; the two methods
    // have to stay in step.
    return SelectionTests::IsSinglePointPickOf(document, 1, kArcKinds) ||
                   SelectionTests::IsSinglePointPickOf(document, 2, kLineKinds)
               ? 1
               : 0;
}

void AngularDimension2dCommand::CreateParameters() {
    auto way = std::make_unique<CommandParameter>();
    FeatureParameterItem firstLine = DimensionInput::PickItem(kLineMask);
    // The first line is added first, and the second line row below belongs to it, so the starting
    // rows fit the way of two lines.
    AddAlternative(*way, firstLine, kFirstLine, kIdsFirstLine, kIdsFirstLineHelp);
    FeatureParameterItem arc = DimensionInput::PickItem(kArcMask);
    AddAlternative(*way, arc, kArc, kIdsArc, kIdsArcHelp);
    PointParameterItem vertex;
    AddAlternative(*way, vertex, kVertex, kIdsVertex, kIdsVertexHelp);
    AddParameterRow(std::move(way));
    AddParameterRow(SecondLineParameter());
    DimensionInput(*this, kInputIds).AddListAndPositionParameters(-1);
}

// Row 0 stays in place and only the rows directly behind it are exchanged. The arc needs no
// further row, so it appears in neither branch. From kVertex to kFirstLine, for example, both
// point rows go and the second line row becomes row 1. The caller must pass the way whose rows are
// present now as from, since the removal relies on them.
void AngularDimension2dCommand::RebuildWay(int from, int to) {
    if (from == to) {
        return;
    }
    if (from == kFirstLine) {
        RemoveParameterRow(FindParameterIndexByItemId(kSecondLine));
    } else if (from == kVertex) {
        // Each index is looked up by item id right before its removal, so a row that moved up
        // after the previous removal is still found.
        RemoveParameterRow(FindParameterIndexByItemId(kSecondPoint));
        RemoveParameterRow(FindParameterIndexByItemId(kFirstPoint));
    }
    if (to == kFirstLine) {
        InsertParameterRow(1, SecondLineParameter());
    } else if (to == kVertex) {
        // The indices 1 and 2 put the points right behind the vertex and ahead of the value and
        // position rows.
        InsertParameterRow(1, PointParameter(kFirstPoint, kIdsFirstPoint, kIdsFirstPointHelp));
        InsertParameterRow(2, PointParameter(kSecondPoint, kIdsSecondPoint, kIdsSecondPointHelp));
    }
}

// More than a query: on success it has already exchanged the dependent rows for those of the new
// alternative. It therefore refuses the alternative that is already current, and rows other than
// 0.
bool AngularDimension2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex != 0 || GetParameterCount() == 0) {
        return false;
    }
    const CommandParameter* way = GetParameter(0);
    const ParameterItemBase* target = way->GetItem(alternative);
    if (target == nullptr || alternative == way->GetCurrentItemIndex()) {
        return false;
    }
    // The current item is still the old one here, which is what RebuildWay needs as from.
    RebuildWay(GetCurrentItemId(0), target->GetId());
    return true;
}

bool AngularDimension2dCommand::TakePreselection(Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr || GetParameterCount() == 0) {
        return false;
    }
    const bool oneArc = SelectionTests::IsSinglePointPickOf(document, 1, kArcKinds);
    if (!oneArc && !SelectionTests::IsSinglePointPickOf(document, 2, kLineKinds)) {
        return false;
    }
    const int groups = oneArc ? 1 : 2;
    FeatureLayout features[2];
    TqGePnt2d picks[2];
    // Both features are read before any parameter is touched, so a failure here leaves the rows
    // and the current way as they were.
    for (int group = 0; group < groups; ++group) {
        if (!SelectionTests::GetGroupFirstFeature(*selection, group, features[group],
                                                  picks[group])) {
            return false;
        }
    }
    const int way = oneArc ? kArc : kFirstLine;
    // The rows must be exchanged while GetCurrentItemId still gives the old way; selecting the new
    // item first would make from equal to to, and nothing would be rebuilt.
    RebuildWay(GetCurrentItemId(0), way);
    GetParameter(0)->SelectItemById(static_cast<std::uint16_t>(way));
    // For an arc the loop runs once, so the second entry is used for two lines only.
    const int items[2] = {way, kSecondLine};
    for (int group = 0; group < groups; ++group) {
        auto* item = dynamic_cast<FeatureParameterItem*>(FindItemById(items[group]));
        if (item == nullptr) {
            return false;
        }
        item->SetFeature(features[group], picks[group]);
    }
    return true;
}

// Fills angle from the way chosen in parameter 0 and returns kExecuteDone, kExecuteMoreInput while
// something is still to be entered, or kExecuteRejected for input that gives no angle. On any
// result but kExecuteDone angle may be partly filled and must not be used.
int AngularDimension2dCommand::ReadAngle(bool live, AngleInput& angle) {
    const DimensionInput input(*this, kInputIds);
    switch (GetCurrentItemId(0)) {
        case kVertex: {
            const int ids[] = {kVertex, kFirstPoint, kSecondPoint};
            // Runs parallel to ids: entry k of one belongs to entry k of the other.
            TqGePnt2d* points[] = {&angle.vertex, &angle.first, &angle.second};
            for (int k = 0; k < 3; ++k) {
                // For the preview a point that cannot be read yet simply means more input. The
                // other branch tells an empty item, which waits, from a filled one that yields no
                // point, which is rejected.
                if (live) {
                    PointParameterItem value;
                    if (!GetParameterValueById(ids[k], value) || !value.GetValue(*points[k])) {
                        return kExecuteMoreInput;
                    }
                    continue;
                }
                const ParameterItemBase* item = FindItemById(ids[k]);
                if (item == nullptr || item->IsEmpty()) {
                    return kExecuteMoreInput;
                }
                if (!GetItemPoint(item, *points[k], 1)) {
                    return kExecuteRejected;
                }
            }
            return kExecuteDone;
        }
        case kFirstLine: {
            PickedFeature a;
            PickedFeature b;
            if (const int read = input.ReadPickedFeature(kFirstLine, live, a);
                read != kExecuteDone) {
                return read;
            }
            if (const int read = input.ReadPickedFeature(kSecondLine, live, b);
                read != kExecuteDone) {
                return read;
            }
            // Stays 0 for features that are not polylines. A polyline has many directions, so the
            // segment nearest to the pick stands for it.
            int segments[2] = {0, 0};
            const PickedFeature* picked[2] = {&a, &b};
            for (int k = 0; k < 2; ++k) {
                if (picked[k]->local->GetFeatureType() == kFeaturePolyline) {
                    segments[k] = TqGeometryTool::GetNearestSegment(
                        static_cast<const Polyline2dFeature&>(*picked[k]->local).GetPointArray(),
                        picked[k]->pick);
                    if (segments[k] < 0) {
                        return kExecuteRejected;
                    }
                }
            }
            if (MeasureTool::GetLinePointsOfFeatureAndFeature(
                    a.local.get(), b.local.get(), angle.startA, angle.endA, angle.startB,
                    angle.endB, segments[0], segments[1]) == 0) {
                return kExecuteRejected;
            }
            const TqGeVec2d alongA(angle.startA, angle.endA);
            const TqGeVec2d alongB(angle.startB, angle.endB);
            // The direction of a line depends on which end is its start, so lines running the same
            // way and lines running opposite ways both have to be tested. At 0.00005 radians
            // apart, for example, the pair is refused.
            if (alongA.IsParallel(alongB, kParallelTolerance) ||
                alongA.IsOpposite(alongB, kParallelTolerance)) {
                return kExecuteRejected;
            }
            angle.byLines = true;
            angle.kindA = a.local->GetFeatureType();
            angle.kindB = b.local->GetFeatureType();
            angle.pickA = a.pick;
            angle.pickB = b.pick;
            return kExecuteDone;
        }
        case kArc: {
            PickedFeature picked;
            if (const int read = input.ReadPickedFeature(kArc, live, picked);
                read != kExecuteDone) {
                return read;
            }
            // The pick filter alone does not guarantee an arc, and the static_cast below is valid
            // only for one.
            if (picked.local->GetFeatureType() != kFeatureArc) {
                return kExecuteRejected;
            }
            const auto& arc = static_cast<const Arc2dFeature&>(*picked.local);
            const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&arc);
            if (curve == nullptr) {
                return kExecuteRejected;
            }
            angle.vertex = arc.GetCenterPoint();
            angle.first = TqCurveParam::GetFirstParamePoint(*curve);
            angle.second = TqCurveParam::GetLastParamePoint(*curve);
            // The dimension measures counter-clockwise: a clockwise arc from
            // its end back to its start.
            if (arc.GetDirection() == kArcClockwise) {
                std::swap(angle.first, angle.second);
            }
            return kExecuteDone;
        }
        default:
            return kExecuteRejected;
    }
}

int AngularDimension2dCommand::Execute(int parameterIndex) {
    const DimensionInput input(*this, kInputIds);
    if (!input.FollowLists(parameterIndex)) {
        return kExecuteRejected;
    }
    // Without a view or a first input there is nothing to judge yet, so the command waits instead
    // of rejecting.
    if (GetManager() == nullptr || GetManager()->GetView() == nullptr || GetParameterCount() == 0 ||
        IsParameterEmpty(0)) {
        return kExecuteMoreInput;
    }
    AngleInput angle;
    if (const int read = ReadAngle(false, angle); read != kExecuteDone) {
        return read;
    }
    DimensionValueText value;
    if (const int read = input.ReadValueText(value); read != kExecuteDone) {
        return read;
    }
    TqGePnt2d position;
    const int positionRead = input.ReadPosition(false, position);
    // The angle is known but the position is not: the only work left in this pass is to prefill
    // the typed text.
    if (positionRead == kExecuteMoreInput) {
        // The typed text starts as the measured value, so that the user
        // edits it; two lines have no vertex before the position.
        if (input.IsValueList(parameterIndex) && value.choice == kTypedValue && !angle.byLines) {
            QString measured = value.text;
            // Runs in measuring mode, so nothing is added or drawn; only the text written back to
            // measured matters. The second point serves as position because some non-zero radius
            // is needed. If CreateDimension gives up before building, measured keeps the text it
            // was given.
            CreateDimension(angle.vertex, angle.first, angle.second, kMeasuredValue, measured,
                            angle.second, 0, angle.second, AnnotationBuilder::kMeasure);
            if (!input.PutMeasuredText(measured)) {
                return kExecuteRejected;
            }
        }
        return kExecuteMoreInput;
    }
    if (positionRead != kExecuteDone) {
        return positionRead;
    }
    if (const int read = input.ReadTextPlacement(false, position, value); read != kExecuteDone) {
        return read;
    }
    // Has to precede the distance test below, which reads the vertex this call finds.
    if (angle.byLines && !angle.FindRays(position)) {
        return kExecuteRejected;
    }
    // A position on the vertex gives the dimension arc no radius: only that
    // position is refused, the angle's input stays for another one.
    if (position.Distance(angle.vertex) < kPointTolerance) {
        return kExecuteRejected;
    }
    // CreateDimension tests the radius too, but a failure there ends in kExecuteDoneRestart,
    // whereas the test above returns kExecuteRejected.
    return CreateDimension(angle.vertex, angle.first, angle.second, value.choice, value.text,
                           position, static_cast<std::uint8_t>(value.freeMode), value.textPoint,
                           AnnotationBuilder::kAdd)
               ? kExecuteDone
               : kExecuteDoneRestart;
}

void AngularDimension2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                            unsigned) {
    if (GetParameterCount() == 0) {
        return;
    }
    const DimensionInput input(*this, kInputIds);
    AngleInput angle;
    DimensionValueText value;
    TqGePnt2d position;
    // The order matters: the text placement takes the position read just before it, and the first
    // failing read ends the chain.
    if (ReadAngle(true, angle) != kExecuteDone || input.ReadValueText(value) != kExecuteDone ||
        input.ReadPosition(true, position) != kExecuteDone ||
        input.ReadTextPlacement(true, position, value) != kExecuteDone) {
        return;
    }
    if (angle.byLines && !angle.FindRays(position)) {
        return;
    }
    // The result is not needed: when no dimension can be built, this preview pass draws none. The
    // text written back goes only into the local value.
    CreateDimension(angle.vertex, angle.first, angle.second, value.choice, value.text, position,
                    static_cast<std::uint8_t>(value.freeMode), value.textPoint,
                    AnnotationBuilder::kDraw);
}

bool AngularDimension2dCommand::CreateDimension(const TqGePnt2d& vertex, const TqGePnt2d& first,
                                                const TqGePnt2d& second, int valueChoice,
                                                QString& text, const TqGePnt2d& position,
                                                std::uint8_t freeMode, const TqGePnt2d& textPoint,
                                                int mode) {
    const AnnotationBuilder builder(*this);
    DimensionSetting setting;
    // Two equal ray points span no angle, so they are refused before anything is built.
    if (!builder.GetDimensionSetting(setting) || first.IsEqual(second, kPointTolerance)) {
        return false;
    }
    // The position counts only through its distance here: vertex (0, 0) and position (3, 4) give
    // radius 5.
    const double radius = vertex.Distance(position);
    if (radius < kPointTolerance) {
        return false;
    }
    const double firstDegrees = RayDegrees(vertex, first);
    const double secondDegrees = RayDegrees(vertex, second);
    // Catches different points on the same ray: from vertex (0, 0), the points (1, 0) and (5, 0)
    // both lie at 0 degrees. A point on the vertex also counts as 0 degrees.
    if (std::fabs(firstDegrees - secondDegrees) * TqGe::kDegToRad < kRayTolerance) {
        return false;
    }
    const std::unique_ptr<AngularDimension2dFeature> dimension =
        FeatureCreator::CreateAngularDimensionFeature(
            vertex, first, second, radius, valueChoice == kTypedValue ? 1 : 0, text, freeMode,
            textPoint, &setting, setting.GetPosAngle() == 1 ? 1 : 0);
    if (dimension == nullptr) {
        return false;
    }
    // Replaces the caller's text with the value text of the dimension. The dimension itself is
    // owned here and destroyed on return.
    return builder.FinishDimension(*dimension, mode, text);
}

}  // namespace QK2Command
