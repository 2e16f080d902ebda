/*
 * Cuts one picked curve into pieces and puts them in its place. The command keeps a curve row, a
 * method row (points, count, length or angle) and, for some combinations, a start row; the last
 * two are rebuilt whenever the curve or the method changes, so their shape fits what was picked.
 * Execute resolves the curve and a start point, and Divide turns the chosen value into the curve's
 * own coordinates and hands it to FeatureDividing. The document is changed only after that has
 * delivered pieces, in one undo operation. An incomplete row ends the run early with a request for
 * more input.
 */
#include "commands/modify/Divide2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/edit/FeatureDividing.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsDivideCurve = 10715,
    kIdsDivideCurveHelp = 51101,
    kIdsDividePoints = 10749,
    kIdsDividePointsHelp = 10697,
    kIdsDivideCount = 10806,
    kIdsDivideCountHelp = 10698,
    kIdsDivideLength = 10771,
    kIdsDivideLengthHelp = 10699,
    kIdsDivideAngle = 10779,
    kIdsDivideAngleHelp = 10696,
    kIdsDivideStartAngle = 10877,
    kIdsDivideStartAngleHelp = 10700,
    kIdsDivideStartPoint = 10720,
    kIdsDivideStartPointHelp = 10701,
    kIdsDivideCountRange = 10694,
    kIdsDivideTooMany = 10695,
    kIdsDivideNothing = 51100,
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs and B-splines.
constexpr std::uint32_t kDivideCurveMask = 0x17E;
// Row 0 holds the curve. The method row is there from CreateParameters on, but the start row comes
// and goes, always as the last one, so the row count tells whether it exists: 2 rows mean no start
// row, 3 mean there is one.
constexpr int kDivideMethodRow = 1;
constexpr int kDivideStartRow = 2;

// Numbers beyond these are direct values or the "by layer" marks the pieces
// do not take over.
constexpr int kMaxTableColorNo = 256;
constexpr int kByLayerLineTypeNo = 0x7FFF;
constexpr int kMaxTableLineWidthNo = 15;

// A property that is not taken over leaves the piece with the value it already has. Both limits
// are inclusive: colour 256 and line width 15 are still copied, 257 and 16 are not. The line type
// has a single excluded number instead of a limit.
void CopyDividedProperties(const Feature2dBase& from, Feature2dBase& piece) {
    if (from.GetColorNo() <= kMaxTableColorNo) {
        piece.SetColorNo(from.GetColorNo());
    }
    if (from.GetLineTypeNo() != kByLayerLineTypeNo) {
        piece.SetLineTypeNo(from.GetLineTypeNo());
    }
    if (from.GetLineWidthNo() <= kMaxTableLineWidthNo) {
        piece.SetLineWidthNo(from.GetLineWidthNo());
    }
    piece.SetLayerID(from.GetLayerID());
    // The attribute is optional, so the pointer must be tested before its content is handed to the
    // piece.
    if (from.GetAttribute() != nullptr) {
        piece.SetAttribute(*from.GetAttribute());
    }
}

}  // namespace

Divide2dCommand::Divide2dCommand() {
    // With a curve already selected the command divides that one and ends; otherwise it goes on
    // asking for the next curve.
    SetEndMode(kEndModeEndAfterPreselection);
}

void Divide2dCommand::CreateParameters() {
    FeatureParameterItem curve;
    curve.SetFeatureTypeMask(kDivideCurveMask);
    curve.SetFromPreselection(true);
    curve.SetEditableOnly(true);
    AddParameterRow(MakeSingleItemParameter(curve, kCurve, kIdsDivideCurve, kIdsDivideCurveHelp));
    // No curve is known yet, so the row starts without the angle alternative; FitParametersTo adds
    // it once a circular curve is picked.
    BuildMethodParameter(false);
}

// Replaces the method row by one with or without the angle alternative. Values already entered and
// the current choice are carried over from the old row, so picking another kind of curve does not
// lose them. On the first call there is no old row and points is the choice.
void Divide2dCommand::BuildMethodParameter(bool withAngle) {
    PointArrayParameterItem points;
    IntegerParameterItem count;
    LengthParameterItem length;
    length.SetHistoryEnabled(true);
    AngleParameterItem angle;
    angle.SetHistoryEnabled(true);
    int current = kPoints;
    const CommandParameter* old =
        GetParameterCount() > kDivideMethodRow ? GetParameter(kDivideMethodRow) : nullptr;
    // The values have to be read before the old row is removed further down, because the pointer
    // to it must not be used after that. FindItem gives null for the angle when the old row was
    // built without it.
    if (old != nullptr) {
        if (const ParameterItemBase* item = old->FindItem(kPoints)) {
            points.Copy(*item);
        }
        if (const ParameterItemBase* item = old->FindItem(kCount)) {
            count.Copy(*item);
        }
        if (const ParameterItemBase* item = old->FindItem(kLength)) {
            length.Copy(*item);
        }
        if (const ParameterItemBase* item = old->FindItem(kAngle)) {
            angle.Copy(*item);
        }
        current = GetCurrentItemId(kDivideMethodRow);
        // The new row will have no angle item to select, so the choice falls back to points.
        if (current == kAngle && !withAngle) {
            current = kPoints;
        }
    }
    auto row = std::make_unique<CommandParameter>();
    AddAlternative(*row, points, kPoints, kIdsDividePoints, kIdsDividePointsHelp);
    AddAlternative(*row, count, kCount, kIdsDivideCount, kIdsDivideCountHelp);
    AddAlternative(*row, length, kLength, kIdsDivideLength, kIdsDivideLengthHelp);
    if (withAngle) {
        AddAlternative(*row, angle, kAngle, kIdsDivideAngle, kIdsDivideAngleHelp);
    }
    row->SelectItemById(static_cast<std::uint16_t>(current));
    if (old != nullptr) {
        RemoveParameterRow(kDivideMethodRow);
    }
    // Inserting at the fixed index keeps the order when a start row exists: removing row 1 moves
    // the start row from 2 to 1, and the insertion pushes it back to 2.
    InsertParameterRow(kDivideMethodRow, std::move(row));
}

// Drops the start row and adds a new one if the method and curve need it. Unlike the method row,
// nothing is copied over from the old one. The method is passed in, not read from the row, because
// CanChangeItem calls this before the switch has taken place.
void Divide2dCommand::BuildStartParameter(int method, const Feature2dBase* curve) {
    if (GetParameterCount() > kDivideStartRow) {
        RemoveParameterRow(kDivideStartRow);
    }
    if (method == kPoints || curve == nullptr) {
        return;
    }
    const bool closed = FeatureDividing::IsClosedCurve(*curve);
    // An open curve needs no start for count or length. The angle method gets a start row on open
    // curves too.
    if ((method == kCount || method == kLength) && !closed) {
        return;
    }
    const int kind = curve->GetFeatureType();
    // Traced for the count method: an open curve has returned above, a closed circle or ellipse
    // gets the start angle first and the start point second, and another closed curve gets the
    // start point alone.
    const bool withAngle =
        method == kAngle || ((kind == kFeatureCircle || kind == kFeatureEllipse) && closed);
    auto row = std::make_unique<CommandParameter>();
    if (withAngle) {
        AngleParameterItem angle;
        angle.SetHistoryEnabled(true);
        AddAlternative(*row, angle, kStartAngle, kIdsDivideStartAngle, kIdsDivideStartAngleHelp);
    }
    PointParameterItem point;
    AddAlternative(*row, point, kStartPoint, kIdsDivideStartPoint, kIdsDivideStartPointHelp);
    AddParameterRow(std::move(row));
}

// Null stands for no curve. The method row must be settled first: its rebuild may change the
// choice from angle to points, and the start row depends on that choice.
void Divide2dCommand::FitParametersTo(const Feature2dBase* curve) {
    const bool withAngle = curve != nullptr && FeatureDividing::IsCircular(*curve);
    const bool hasAngle = GetParameter(kDivideMethodRow)->FindItem(kAngle) != nullptr;
    if (withAngle != hasAngle) {
        BuildMethodParameter(withAngle);
    }
    BuildStartParameter(GetCurrentItemId(kDivideMethodRow), curve);
}

// Null when nothing is picked or no document is at hand; the row builders accept that as the case
// without a curve.
const Feature2dBase* Divide2dCommand::GetPickedCurve() const {
    const auto* item = dynamic_cast<const FeatureParameterItem*>(GetCurrentItem(0));
    const Draw2dDocument* document =
        GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    FeatureLayout picked;
    if (item == nullptr || document == nullptr || !item->GetFeature(picked)) {
        return nullptr;
    }
    return document->GetFeature(picked.GetRecordID());
}

// A curve selected beforehand may already fill row 0 here, so the rows are fitted to it before any
// input is asked for.
bool Divide2dCommand::OnBegin() {
    FitParametersTo(GetPickedCurve());
    return true;
}

bool Divide2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    const CommandParameter* parameter = GetParameter(parameterIndex);
    // Choosing the current alternative again is refused, which also keeps the start row and its
    // value from being rebuilt for nothing.
    if (parameter->GetCurrentItemIndex() == alternative) {
        return false;
    }
    if (parameterIndex == kDivideMethodRow) {
        const ParameterItemBase* target = parameter->GetItem(alternative);
        // The target's id is used since the row still reports the old method at this moment.
        // Without a target it counts as points, which removes the start row.
        BuildStartParameter(target != nullptr ? static_cast<int>(target->GetId()) : int{kPoints},
                            GetPickedCurve());
    }
    return true;
}

// Gives the start in the coordinates of the curve's drawing and layout; false means that input is
// still missing or gives no point. The manager and its document must exist, which Execute has
// checked.
bool Divide2dCommand::GetStartPoint(const Feature2dBase& curve, RecordId layoutId,
                                    TqGePnt2d& start) const {
    CommandManager* manager = GetManager();
    const Draw2dView* view = manager->GetView();
    const DrawingFeatureBase* drawing =
        manager->GetDocument()->GetParentDrawingFeature(curve.GetRecordID());
    const PartDrawingLayout* layout = view != nullptr ? view->GetPartLayoutByID(layoutId) : nullptr;
    TqGePnt2d world;
    // Without a start row the point at which the curve was picked serves as the start. It is a
    // world point already, whereas a point typed in the start row has to be converted to world
    // first.
    if (GetParameterCount() <= kDivideStartRow) {
        const auto* item = dynamic_cast<const FeatureParameterItem*>(GetCurrentItem(0));
        if (item == nullptr || !item->GetPickPoint(world)) {
            return false;
        }
    } else {
        if (IsParameterEmpty(kDivideStartRow)) {
            return false;
        }
        if (const auto* angle =
                dynamic_cast<const AngleParameterItem*>(GetCurrentItem(kDivideStartRow))) {
            double degrees = 0.0;
            // The point at an angle is computed from the curve itself, so it skips the world
            // conversion below.
            return angle->GetValue(degrees) &&
                   FeatureDividing::GetPointAtAngle(curve, degrees, start);
        }
        const auto* point =
            dynamic_cast<const PointParameterItem*>(GetCurrentItem(kDivideStartRow));
        TqGePnt2d local;
        if (point == nullptr || !point->GetValue(local)) {
            return false;
        }
        manager->ConvertPointLocalToWorld(local, world);
    }
    if (view == nullptr) {
        start = world;
        return true;
    }
    view->ConvertPointWorldToLocal(drawing, layout, world, start);
    return true;
}

int Divide2dCommand::Execute(int parameterIndex) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const auto* item = dynamic_cast<const FeatureParameterItem*>(GetCurrentItem(0));
    FeatureLayout picked;
    if (document == nullptr || item == nullptr || item->IsEmpty() || !item->GetFeature(picked)) {
        // Only a run for the curve row itself reshapes the rows; runs for later rows leave them,
        // and the values in them, alone.
        if (parameterIndex == 0) {
            FitParametersTo(nullptr);
        }
        return kExecuteMoreInput;
    }
    m_layoutId = picked.GetLayoutID();
    const Feature2dBase* curve = document->GetFeature(picked.GetRecordID());
    if (curve == nullptr) {
        return kExecuteMoreInput;
    }
    if (parameterIndex == 0) {
        FitParametersTo(curve);
    }
    TqGePnt2d start;
    if (!GetStartPoint(*curve, m_layoutId, start)) {
        return kExecuteMoreInput;
    }
    // Keeps Divide from reading an angle for a curve that has none; points is an alternative of
    // the row in both of its shapes.
    if (!FeatureDividing::IsCircular(*curve) && GetCurrentItemId(kDivideMethodRow) == kAngle) {
        GetParameter(kDivideMethodRow)->SelectItemById(kPoints);
    }
    return Divide(*curve, picked.GetRecordID(), m_layoutId, start);
}

int Divide2dCommand::Divide(const Feature2dBase& curve, RecordId id, RecordId layoutId,
                            const TqGePnt2d& start) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager->GetDocument();
    const Draw2dView* view = manager->GetView();
    DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
    const PartDrawingLayout* layout = view != nullptr ? view->GetPartLayoutByID(layoutId) : nullptr;
    if (drawing == nullptr) {
        return kExecuteMoreInput;
    }
    Feature2dList pieces;
    int result = FeatureDividing::kNotDivided;
    // The casts in the switch rely on BuildMethodParameter pairing each id with its item type; a
    // new method needs a change in both places.
    const ParameterItemBase* method = GetCurrentItem(kDivideMethodRow);
    switch (GetCurrentItemId(kDivideMethodRow)) {
        case kCount: {
            int count = 0;
            if (!static_cast<const IntegerParameterItem*>(method)->GetValue(count)) {
                return kExecuteMoreInput;
            }
            result = FeatureDividing::DivideByCount(curve, count, start, pieces);
            break;
        }
        case kLength: {
            double length = 0.0;
            if (!static_cast<const LengthParameterItem*>(method)->GetValue(length)) {
                return kExecuteMoreInput;
            }
            // The length is typed in the units of the active drawing and layout, but the curve may
            // lie in another, so it goes through world. If 1 unit is 2 world units in the active
            // drawing and 4 in the curve's, a typed 10 becomes 20 in world and then 5.
            if (view != nullptr) {
                const double world = view->ConvertLengthLocalToWorld(
                    document->GetActiveDrawingFeature(), view->GetActiveLayout(), length);
                length = view->ConvertLengthWorldToLocal(drawing, layout, world);
            }
            result = FeatureDividing::DivideByLength(curve, length, start, pieces);
            break;
        }
        case kAngle: {
            double degrees = 0.0;
            if (!static_cast<const AngleParameterItem*>(method)->GetValue(degrees)) {
                return kExecuteMoreInput;
            }
            result = FeatureDividing::DivideByAngle(curve, degrees, start, pieces);
            break;
        }
        default: {
            const auto* sequence = static_cast<const PointArrayParameterItem*>(method);
            // A single point is not enough for a circular curve, so it waits for two. The sequence
            // must also be finished, or the first points entered would already cut.
            const int needed = FeatureDividing::IsCircular(curve) ? 2 : 1;
            TqArrayOfGePnt2d points;
            if (!sequence->IsFinished() || !sequence->GetPoints(points) ||
                points.Length() < needed) {
                return kExecuteMoreInput;
            }
            for (int i = 0; i < points.Length(); ++i) {
                TqGePnt2d world;
                manager->ConvertPointLocalToWorld(points[i], world);
                if (view != nullptr) {
                    view->ConvertPointWorldToLocal(drawing, layout, world, points.ChangeAt(i));
                }
            }
            result = FeatureDividing::DivideAtPoints(curve, points, pieces);
            break;
        }
    }
    if (result == FeatureDividing::kCountOutOfRange || result == FeatureDividing::kTooManyPieces) {
        CommandManager::ShowMessageBox(
            LoadResString(result == FeatureDividing::kCountOutOfRange ? kIdsDivideCountRange
                                                                      : kIdsDivideTooMany),
            platform::mb::kIconWarning);
        return kExecuteMoreInput;
    }
    if (result != FeatureDividing::kDivided || pieces.GetFeatureSize() == 0) {
        // Points that cut nothing wait for more; a value that cuts nothing
        // is refused so the user can type another.
        return GetCurrentItemId(kDivideMethodRow) == kPoints ? kExecuteMoreInput
                                                             : RefuseInput(kIdsDivideNothing);
    }
    // Nothing has touched the document up to here, so each earlier return leaves the curve as it
    // was. Adding the pieces and deleting the curve form one operation, and a single undo reverts
    // both.
    document->BeginUndoOperation();
    for (int i = 0; i < pieces.GetFeatureSize(); ++i) {
        CopyDividedProperties(curve, *pieces[i]);
        // The pieces go into the drawing that holds the curve, whose coordinates they were
        // computed in, not into the active one.
        document->AddFeature(pieces[i], drawing, 1);
    }
    // The deletion comes last because the loop above still reads the properties of the curve for
    // every piece.
    document->DeleteFeature(id, 1);
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return kExecuteDone;
}

}  // namespace QK2Command
