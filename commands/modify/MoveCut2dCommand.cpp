/*
 * Cuts curves along a rectangle given by two corners and scales, turns and shifts the parts inside
 * it, as a move or as a copy. Execute picks the curves with the window and passes them to
 * CutFeatures, which trims each one and stores the results. PrepareDrag does the same picking and
 * trimming for the preview but leaves the document alone. Window, base and target are passed on as
 * world coordinates and converted for each curve into the space it was picked in. The drag data is
 * emptied by ValidateItem and Execute and refilled from DrawPreview.
 */
#include "commands/modify/MoveCut2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/DragInputs.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/modify/PickedFeatureSpace.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"
#include "core/vivoru/tools/Drag.h"
#include "core/vivoru/view/Draw2dView.h"

#include <algorithm>

namespace QK2Command {

namespace {

enum MoveCutStringId : unsigned {
    kIdsCutFirstCorner = 10730,
    kIdsCutFirstCornerHelp = 11076,
    kIdsCutSecondCorner = 10731,
    kIdsCutSecondCornerHelp = 11077,
    kIdsCutBasePoint = 10728,
    kIdsCutBasePointHelp = 10505,
    kIdsCutScale = 10706,
    kIdsCutScaleHelp = 11089,
    kIdsCutAngle = 10707,
    kIdsCutAngleHelp = 11074,
    kIdsCutTargetPoint = 10729,
    kIdsCutTargetPointHelp = 11075,
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs and B-splines.
constexpr std::uint32_t kCutCurveFilter = 0x17Eu;
// Features the window crosses are picked too.
constexpr int kCutPartMode = 2;

// A trim result: the curve wholly inside the window, or cut by it.
constexpr int kCutWhollyInside = 1;
// With any other trim result both CutFeatures and PrepareDrag leave the curve alone.
constexpr int kCutCut = 2;

// Turns trimmed geometry back into features. A piece that is null, not done or not convertible is
// left out, so the result can be shorter than the input and may be empty.
std::vector<std::unique_ptr<Feature2dBase>> FeaturesOfPieces(const TqArrayOfGeEntity2d& pieces,
                                                             const Feature2dBase& source) {
    std::vector<std::unique_ptr<Feature2dBase>> features;
    for (int i = 0; i < pieces.Length(); ++i) {
        const TqGeEntity2d* piece = pieces.GetAt(i);
        std::unique_ptr<Feature2dBase> feature =
            piece != nullptr && piece->IsDone() ? ConvertGeom2dToFeature::Convert(*piece) : nullptr;
        if (feature != nullptr) {
            // The conversion sees only the geometry of the piece, so everything else has to come
            // from the curve it was cut from.
            feature->CopyBase(&source);
            feature->CopyAttribute(&source);
            features.push_back(std::move(feature));
        }
    }
    return features;
}

}  // namespace

// Every other identifier counts as a move. The dot belongs to the test, so a longer last part that
// merely ends in "CopyCut" does not match.
bool MoveCut2dCommand::IsCopy() const {
    return GetIdentifier().endsWith(QLatin1String(".CopyCut"));
}

// All six items exist in both variants, which lets Execute demand each of them.
void MoveCut2dCommand::CreateParameters() {
    PointParameterItem first;
    AddSingleItemParameter(first, kFirstCorner, kIdsCutFirstCorner, kIdsCutFirstCornerHelp);
    PointParameterItem second;
    AddSingleItemParameter(second, kSecondCorner, kIdsCutSecondCorner, kIdsCutSecondCornerHelp);
    PointParameterItem base;
    AddSingleItemParameter(base, kBasePoint, kIdsCutBasePoint, kIdsCutBasePointHelp);
    // Scale and angle start out filled with 1 and 0. Execute refuses empty items, so without these
    // values the user would have to enter both even for a plain shift.
    ScaleParameterItem scale;
    scale.SetValue(1.0, 1.0);
    scale.SetDefaultValue(1.0, 1.0);
    scale.SetKeepMode(kKeepWhileRunning);
    scale.SetHistoryEnabled(true);
    AddSingleItemParameter(scale, kScale, kIdsCutScale, kIdsCutScaleHelp);
    AngleParameterItem angle;
    angle.SetValue(0.0);
    angle.SetDefaultValue(0.0);
    angle.SetKeepMode(kKeepWhileRunning);
    angle.SetHistoryEnabled(true);
    AddSingleItemParameter(angle, kAngle, kIdsCutAngle, kIdsCutAngleHelp);
    PointParameterItem target;
    target.SetBasePointItemId(kBasePoint);
    AddSingleItemParameter(target, kTargetPoint, kIdsCutTargetPoint, kIdsCutTargetPointHelp);
}

// Refuses nothing. The corners count as drag inputs besides the base point and scale, because
// another window picks other curves and cuts them at other places.
bool MoveCut2dCommand::ValidateItem(int, const ParameterItemBase& item) {
    // The angle only turns the drag; it never rebuilds it.
    const ParameterItemBase* current = FindItemById(item.GetId());
    if (current != nullptr && GetDrag() != nullptr &&
        DragInputs::IsDragInputChanged(*current, item, {kFirstCorner, kSecondCorner, kBasePoint},
                                       kScale, -1)) {
        GetDrag()->ClearDragData();
    }
    return true;
}

// Builds the window as a closed polygon of five points whose last repeats the first. Corners (8,
// 1) and (2, 5) give (2, 1), (8, 1), (8, 5), (2, 5), (2, 1) before conversion. When a corner
// cannot be read it returns false and leaves the argument unchanged.
bool MoveCut2dCommand::GetWorldWindow(TqArrayOfGePnt2d& window) const {
    TqGePnt2d a;
    TqGePnt2d b;
    CommandManager* manager = GetManager();
    if (manager == nullptr || !GetItemPoint(FindItemById(kFirstCorner), a, 1) ||
        !GetItemPoint(FindItemById(kSecondCorner), b, 1)) {
        return false;
    }
    // Sorting has to happen in local coordinates, where the rectangle is parallel to the axes. If
    // the local system is turned against the world, sorting converted points would give a
    // different rectangle.
    const double x0 = std::min(a.X(), b.X());
    const double x1 = std::max(a.X(), b.X());
    const double y0 = std::min(a.Y(), b.Y());
    const double y1 = std::max(a.Y(), b.Y());
    // Starts from an empty array, since Add would otherwise append to the points of an earlier
    // window.
    window = TqArrayOfGePnt2d();
    for (const TqGePnt2d& corner : {TqGePnt2d(x0, y0), TqGePnt2d(x1, y0), TqGePnt2d(x1, y1),
                                    TqGePnt2d(x0, y1), TqGePnt2d(x0, y0)}) {
        TqGePnt2d world;
        manager->ConvertPointLocalToWorld(corner, world);
        window.Add(world);
    }
    return true;
}

// Returns the curves that lie in the window or cross it, and an empty list when there is no
// manager, document or view. The window must be in world coordinates, as GetWorldWindow delivers
// it.
std::vector<FeatureLayout> MoveCut2dCommand::PickInWindow(const TqArrayOfGePnt2d& window,
                                                          bool forExecute) const {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr || manager->GetView() == nullptr) {
        return {};
    }
    FeatureSelector selector(document);
    selector.SetSelectPart(kCutPartMode);
    selector.SetFeatureFilter(kCutCurveFilter);
    // A cut copy may take curves of locked layers when the user lets picks
    // see them; a cut move changes the curves.
    selector.SetDisplayStateSelectable(
        IsCopy() && manager->GetInputOptions().selectionDisplayStateMode ? 1 : 0);
    // The selection filter of the document applies only to the run itself; PrepareDrag picks
    // without it.
    if (forExecute) {
        selector.SetSelectionFilter(document->GetSelectionFilter());
    }
    selector.PickByPolygon(*manager->GetView(), window);
    return selector.GetAllSelectedObjects();
}

// Gathers all inputs, picks with the window and leaves the cutting to CutFeatures. A window that
// catches no curve asks for more input instead of ending the command.
int MoveCut2dCommand::Execute(int) {
    // The code below uses the scale and angle items without a null check and relies on this loop
    // for that.
    for (const int id : {kFirstCorner, kSecondCorner, kBasePoint, kScale, kAngle, kTargetPoint}) {
        const ParameterItemBase* item = FindItemById(id);
        if (item == nullptr || item->IsEmpty()) {
            return kExecuteMoreInput;
        }
    }
    TqArrayOfGePnt2d window;
    if (!GetWorldWindow(window)) {
        return kExecuteMoreInput;
    }
    const std::vector<FeatureLayout> picked = PickInWindow(window, true);
    if (picked.empty()) {
        return kExecuteMoreInput;
    }
    TqGePnt2d base;
    TqGePnt2d target;
    double sx = 1.0;
    double sy = 1.0;
    double degrees = 0.0;
    const auto* scaleItem = static_cast<const ScaleParameterItem*>(FindItemById(kScale));
    const auto* angleItem = static_cast<const DoubleParameterItem*>(FindItemById(kAngle));
    if (!GetItemPoint(FindItemById(kBasePoint), base, 1) ||
        !GetItemPoint(FindItemById(kTargetPoint), target, 1) || !scaleItem->GetValue(sx, sy) ||
        !angleItem->GetValue(degrees)) {
        return kExecuteMoreInput;
    }
    CommandManager* manager = GetManager();
    // The window has already been converted by GetWorldWindow, so only these two points are left
    // to bring into world coordinates.
    manager->ConvertPointLocalToWorld(base, base);
    manager->ConvertPointLocalToWorld(target, target);
    // Manager and document need no further check: PickInWindow returns a list with entries only
    // when both exist.
    Draw2dDocument& document = *manager->GetDocument();
    const int done = IsCopy() ? CopyCutFeatures(document, manager->GetView(), picked, window, base,
                                                sx, sy, degrees, target)
                              : MoveCutFeatures(document, manager->GetView(), picked, window, base,
                                                sx, sy, degrees, target);
    // The drag holds pieces cut from the curves as they were before this step.
    if (GetDrag() != nullptr) {
        GetDrag()->ClearDragData();
    }
    // CutFeatures reports only whether something was done. If curves were picked but none could be
    // transformed and stored, the command gets kExecuteEnd.
    return done != 0 ? kExecuteDone : kExecuteEnd;
}

// The flag passed on here, not the identifier, decides whether CutFeatures changes the picked
// curves.
int MoveCut2dCommand::MoveCutFeatures(Draw2dDocument& document, const Draw2dView* view,
                                      const std::vector<FeatureLayout>& picked,
                                      const TqArrayOfGePnt2d& window, const TqGePnt2d& base,
                                      double sx, double sy, double degrees,
                                      const TqGePnt2d& target) {
    return CutFeatures(document, view, picked, window, base, sx, sy, degrees, target, false);
}

int MoveCut2dCommand::CopyCutFeatures(Draw2dDocument& document, const Draw2dView* view,
                                      const std::vector<FeatureLayout>& picked,
                                      const TqArrayOfGePnt2d& window, const TqGePnt2d& base,
                                      double sx, double sy, double degrees,
                                      const TqGePnt2d& target) {
    return CutFeatures(document, view, picked, window, base, sx, sy, degrees, target, true);
}

// A curve wholly inside the window is transformed as a whole. A cut curve is replaced, in a move,
// by new records for its pieces, outside ones in place and inside ones transformed. A line from
// (0, 0) to (10, 0), a window over x from 2 to 5 and a shift by (0, 4) leave 0 to 2 and 5 to 10 in
// place and put 2 to 5 at y = 4. A copy keeps the line and adds only the shifted part.
int MoveCut2dCommand::CutFeatures(Draw2dDocument& document, const Draw2dView* view,
                                  const std::vector<FeatureLayout>& picked,
                                  const TqArrayOfGePnt2d& window, const TqGePnt2d& base, double sx,
                                  double sy, double degrees, const TqGePnt2d& target, bool copy) {
    // Returning before BeginUndoOperation keeps an empty call from opening an undo step.
    if (picked.empty()) {
        return 0;
    }
    int done = 0;
    document.BeginUndoOperation();
    for (const FeatureLayout& object : picked) {
        const RecordId id = object.GetRecordID();
        const Feature2dBase* source = document.GetFeature(id);
        std::unique_ptr<TqGeEntity2d> curve =
            source != nullptr ? ConvertFeatureToGeom2d::Convert(source) : nullptr;
        // Skips vanished records and features that do not convert to a curve, since only a curve
        // can be trimmed.
        if (curve == nullptr || !curve->IsCurveEntity()) {
            continue;
        }
        // Each pick may come through a different layout, so the window and both points are
        // converted anew for each curve.
        const PickedFeatureSpace space(document, view, object);
        const TqArrayOfGePnt2d localWindow = space.ToLocal(window);
        TransformFeature transform;
        // Both conditions are checked before anything is stored, so a curve skipped here remains
        // exactly as it was.
        if (space.GetDrawing() == nullptr ||
            transform.SetTransform(space.ToLocal(base), sx, sy, sx, degrees,
                                   space.ToLocal(target)) == 0) {
            continue;
        }
        TqArrayOfGeEntity2d inside;
        TqArrayOfGeEntity2d outside;
        // A copy leaves its source alone and has no use for the outside pieces, so it calls the
        // form that does not return them.
        const int cut = copy ? TqGeometryTool::TrimCurve(*curve, localWindow, inside)
                             : TqGeometryTool::TrimCurve(*curve, localWindow, inside, outside);
        // Without a cut, a move can update the existing record, which keeps its id. Only cut
        // curves need new records.
        if (cut == kCutWhollyInside) {
            std::unique_ptr<Feature2dBase> moved = transform.Transformed(*source);
            if (moved == nullptr) {
                continue;
            }
            if (copy) {
                moved->CopyAttribute(source);
                // The comparison adds 0 or 1. In the end the sum is only tested against zero.
                done += document.AddFeature(moved.get(), space.GetDrawing(), 0) != kNoRecord;
            } else {
                done += document.UpdateFeature(id, moved.get(), 0, kCopyBase | kCopyGeometry);
            }
        } else if (cut == kCutCut) {
            // The parts outside the window stay where they are, so they are added without the
            // transformation.
            if (!copy) {
                for (const auto& piece : FeaturesOfPieces(outside, *source)) {
                    document.AddFeature(piece.get(), space.GetDrawing(), 1);
                }
            }
            for (const auto& piece : FeaturesOfPieces(inside, *source)) {
                std::unique_ptr<Feature2dBase> moved = transform.Transformed(*piece);
                if (moved != nullptr) {
                    // Sets base data and attributes from the source once more, so the stored
                    // feature does not depend on what Transformed carries over from the piece.
                    moved->CopyBase(source);
                    moved->CopyAttribute(source);
                    done += document.AddFeature(moved.get(), space.GetDrawing(), 1) != kNoRecord;
                }
            }
            // The source goes last because its base data and attributes are still read for each of
            // the pieces above.
            if (!copy) {
                document.DeleteFeature(id, 0);
            }
        }
    }
    document.EndUndoOperation();
    document.UpdateAllFeatures(1);
    // The sum is reduced to a yes or no; callers cannot learn from it how many curves or pieces
    // were stored.
    return done > 0 ? 1 : 0;
}

// Repeats the trimming of CutFeatures on converted geometry, so the preview shows the cut parts
// while the document stays as it is. The drag is cleared first, and each early return leaves it
// without features.
void MoveCut2dCommand::PrepareDrag() {
    Drag* drag = GetDrag();
    CommandManager* manager = GetManager();
    if (drag == nullptr || manager == nullptr || manager->GetDocument() == nullptr) {
        return;
    }
    drag->ClearDragData();
    drag->ClearFeature();
    TqArrayOfGePnt2d window;
    TqGePnt2d base;
    if (!GetWorldWindow(window) || !GetItemPoint(FindItemById(kBasePoint), base, 1)) {
        return;
    }
    const std::vector<FeatureLayout> picked = PickInWindow(window, false);
    if (picked.empty()) {
        return;
    }
    manager->ConvertPointLocalToWorld(base, base);
    double sx = 1.0;
    double sy = 1.0;
    const auto* scaleItem = static_cast<const ScaleParameterItem*>(FindItemById(kScale));
    // An empty scale counts as 1, but a value that is present and cannot be read stops the
    // preparation.
    if (scaleItem != nullptr && !scaleItem->IsEmpty() && !scaleItem->GetValue(sx, sy)) {
        return;
    }
    const Draw2dDocument& document = *manager->GetDocument();
    const Draw2dView* view = manager->GetView();
    for (const FeatureLayout& object : picked) {
        const Feature2dBase* source = document.GetFeature(object.GetRecordID());
        std::unique_ptr<TqGeEntity2d> curve =
            source != nullptr ? ConvertFeatureToGeom2d::Convert(source) : nullptr;
        if (curve == nullptr || !curve->IsCurveEntity()) {
            continue;
        }
        const PickedFeatureSpace space(document, view, object);
        const PartDrawingLayout* layout =
            view != nullptr ? view->GetPartLayoutByID(object.GetLayoutID()) : nullptr;
        const TqArrayOfGePnt2d localWindow = space.ToLocal(window);
        TqArrayOfGeEntity2d inside;
        // Only what will move is dragged, so the outside pieces are not asked for, even when the
        // command is a move.
        const int cut = TqGeometryTool::TrimCurve(*curve, localWindow, inside);
        if (cut == kCutWhollyInside) {
            // An uncut curve has a record the drag can refer to. Cut pieces have none, so below
            // they are handed over together with their ownership.
            drag->AddFeature(space.GetDrawing(), layout, object.GetRecordID());
        } else if (cut == kCutCut) {
            for (auto& piece : FeaturesOfPieces(inside, *source)) {
                drag->AddFeature(space.GetDrawing(), layout, std::move(piece));
            }
        }
    }
    // The origin is the base point in world coordinates, like the point DrawPreview passes to
    // DrawDrag.
    drag->SetOrigin(base);
    drag->SetScale(sx, sy);
}

// Works in stages: with one corner given it draws the window as a rubber band, with both corners
// and the base point given it draws the cut parts at the cursor, and in between it draws nothing.
void MoveCut2dCommand::DrawPreview(const QPoint&, const TqGePnt2d& world, const TqGePnt2d& local,
                                   unsigned) {
    CommandManager* manager = GetManager();
    const ParameterItemBase* firstItem = FindItemById(kFirstCorner);
    const ParameterItemBase* secondItem = FindItemById(kSecondCorner);
    const ParameterItemBase* baseItem = FindItemById(kBasePoint);
    if (manager == nullptr || firstItem == nullptr || secondItem == nullptr ||
        baseItem == nullptr) {
        return;
    }
    // True when exactly one corner is filled, whichever it is. Both the given corner and the
    // cursor position used here are local points.
    if (firstItem->IsEmpty() != secondItem->IsEmpty()) {
        TqGePnt2d given;
        if (GetItemPoint(firstItem->IsEmpty() ? secondItem : firstItem, given, 1)) {
            DrawRubberbandRectangle(given, local);
        }
        return;
    }
    // After the test above both corners are either filled or empty, so checking the first one
    // covers the second.
    if (firstItem->IsEmpty() || baseItem->IsEmpty() || GetDrag() == nullptr) {
        return;
    }
    // Picking and trimming are too much to repeat for each cursor movement, so the result is kept
    // until an input changes or a step is finished.
    if (GetDrag()->IsEmptyDragData()) {
        PrepareDrag();
    }
    double degrees = 0.0;
    AngleParameterItem angleValue;
    // An empty angle is drawn as 0 degrees; only a filled one that cannot be read suppresses the
    // preview.
    if (GetParameterValueById(kAngle, angleValue) && !angleValue.IsEmpty() &&
        !angleValue.GetValue(degrees)) {
        return;
    }
    TqGePnt2d point = world;
    PointParameterItem targetValue;
    // The fetched value is used only when the target item of the command is itself filled. Until
    // then the parts follow the cursor.
    if (GetParameterValueById(kTargetPoint, targetValue) && !targetValue.IsEmpty() &&
        FindItemById(kTargetPoint) != nullptr && !FindItemById(kTargetPoint)->IsEmpty()) {
        if (!GetItemPoint(&targetValue, point, 1)) {
            return;
        }
        manager->ConvertPointLocalToWorld(point, point);
    }
    GetDrag()->DrawDrag(manager->GetDocument(), manager->GetView(), point, degrees);
}

}  // namespace QK2Command
