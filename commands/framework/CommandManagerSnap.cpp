// The command manager's snapping: every cursor move and every clicked point
// of a point input goes through the snap, fed with the features under the
// snap box, the points the command remembers, its base point and the curves
// of recent snaps; the grid is tried when nothing snaps. The overlay then
// shows the command's preview, the cursor and the snap's marks.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ViewInputWatch.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureRecordInfo.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/FeatureTrackerBase.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tools/Snap.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <QPointF>

#include <functional>

using QK2Command::CommandBase;
using QK2Command::ParameterItemBase;
using QK2Command::ParameterModifierBase;
using QK2Command::SnapInfo;

namespace {

// The feeding loop looks at the input queue before every tenth feature.
constexpr int kContinueCheckEvery = 10;

// A snap of this kind alone yields to a feature under the cursor.
constexpr std::uint32_t kNearestOnly = Snap::kNearest;

// The view operation whose marquee the cursor marks go with.
constexpr int kViewModeZoomWindow = 2;

// The types are tested as a range, so the values from kItemFeature to kItemFeatureGroup must stay
// together; a type inserted between them counts as a feature pick at once.
bool IsFeatureItemType(int type) {
    return type >= QK2Command::kItemFeature && type <= QK2Command::kItemFeatureGroup;
}

}  // namespace

// Describes what the next view input goes to. FindSnapTarget fills it, and SnapInputPoint and
// UpdateCommandCursor use it within a single call. The item is borrowed from the command or its
// modifier, so a target must not be kept longer.
struct CommandManager::SnapTarget {
    ParameterItemBase* item = nullptr;
    // The command's parameter, or the waiting modifier's item.
    int index = -1;
    // Tells which list the index belongs to: index 1 with this set is the modifier's second item,
    // without it the command's second parameter. UpdateCommandCursor looks up the display state
    // and the feature filter accordingly.
    bool modifier = false;
    // The base below means something only when this is set; otherwise CalculateSnap is given a
    // null base.
    bool hasBase = false;
    TqGePnt2d base;
    // In world coordinates, and filled only while snapping is enabled.
    TqArrayOfGePnt2d remembered;
};

// ---- the snap record

void CommandManager::ResetSnap() {
    // Clears the result of the last snap but not the recent curves. Those must last from one
    // cursor move to the next, because the following computation is fed with them.
    m_snapInfo.Clear();
    m_snappedFeature = FeatureLayout();
}

// Goes further than ResetSnap: the next computation starts without horizontal, vertical, extension
// or perpendicular curves of earlier snaps.
void CommandManager::ClearSnapRecord() {
    ResetSnap();
    m_snapInfo.ClearRecentCurves();
}

// The result is replaced while the recent curves are added to, so the record describes the latest
// snap but gathers curves over several. The answer is 1 in either case.
int CommandManager::RecordSnap(const SnapInfo& source) {
    // Adding the record's curves to itself would change the very lists that the loops below walk
    // through.
    if (&source == &m_snapInfo) {
        return 1;
    }
    m_snapInfo.CopyResult(source);
    for (int i = 0; i < source.recentHorzVertCurves.Length(); ++i) {
        m_snapInfo.AddRecentHorzVertCurve(source.recentHorzVertCurves[i]);
    }
    for (int i = 0; i < source.recentExtendedCurves.Length(); ++i) {
        m_snapInfo.AddRecentExtendedCurve(source.recentExtendedCurves[i]);
    }
    for (int i = 0; i < source.recentPerpendicularCurves.Length(); ++i) {
        m_snapInfo.AddRecentPerpendicularCurve(source.recentPerpendicularCurves[i]);
    }
    return 1;
}

double CommandManager::GetSnapLayoutAngle() const {
    // Only the active layout of a paper drawing contributes an angle; a missing view, drawing or
    // layout and the other drawing types give 0.
    if (m_view == nullptr) {
        return 0.0;
    }
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    const PartDrawingLayout* layout = m_view->GetActiveLayout();
    return drawing != nullptr && drawing->GetDrawingType() == kDrawingPaper && layout != nullptr
               ? layout->GetAngle()
               : 0.0;
}

// ---- the computation

bool CommandManager::CalculateSnap(const TqGePnt2d& point, SnapInfo& out,
                                   const TqArrayOfGePnt2d* points, const TqGePnt2d* base,
                                   double angle, const TqArrayOfGeEntity2d& horzVertCurves,
                                   const TqArrayOfGeEntity2d& extendedCurves,
                                   const TqArrayOfGeEntity2d& perpendicularCurves,
                                   bool continueCheck) {
    // The output is cleared first, so it must not be the record the three curve lists come from:
    // they would be emptied before use. A false result leaves it empty and may mean no view or
    // document, nothing snapped, or work cut short by newer input; callers cannot tell these
    // apart.
    out.Clear();
    out.ClearRecentCurves();
    if (m_view == nullptr || m_document == nullptr) {
        return false;
    }
    const ViewInputWatch watch;
    // An empty function means that nobody asks about newer input. SnapInputPoint relies on this to
    // have a clicked point computed in full.
    const std::function<int()> keepGoing =
        continueCheck ? std::function<int()>(&IsViewInputQueueIdle) : std::function<int()>();
    // Every 10th item (1-based) asks whether newer input waits.
    const auto stop = [&](int position) {
        // Callers pass their index plus 1, so the queue is asked at items 10, 20, 30 and so on,
        // and not at all for a list of nine. Without continueCheck the first test already ends the
        // expression.
        return continueCheck && position % kContinueCheckEvery == 0 && IsViewInputQueueIdle() == 0;
    };
    const InputOptions& options = m_inputOptions;
    // The box size is in client pixels, so the world distance depends on the zoom: at 4 pixels per
    // world unit a size of 8 gives 2 units. The reach on screen stays the same.
    const double aperture = m_view->ConvertLengthClientToWorld(options.snapBoxSize);
    // A working copy: bits are taken out below when there is no base point, and the user's options
    // must not change with it.
    std::uint32_t mask = options.snapType;
    Snap snap;

    if (options.snapEnabled) {
        FeatureSelector selector(m_document);
        // The display state mode acts twice: it is handed to the selector here, and it lifts the
        // checks of drawing and layer in the loop below.
        selector.SetDisplayStateSelectable(options.snapDisplayStateMode ? 1 : 0);
        selector.SetSelectBoundary(FeatureSelector::kSelectBoundaryBox);
        selector.PickByPoint(*m_view, point, aperture, keepGoing);
        // A pick cut short would snap to half the features.
        if (continueCheck && IsViewInputQueueIdle() == 0) {
            return false;
        }
        // The aperture again, as a box. A picked group only says that some part of it was hit, so
        // its members are sorted out one by one against this box.
        TqGeBndBox2d apertureBox;
        apertureBox.SetVoid();
        apertureBox.Set(point);
        apertureBox.Enlarge(aperture);

        const DrawingFeatureBase* active = m_document->GetActiveDrawingFeature();
        const RecordId currentLayer = m_document->GetCurrentLayerID();
        const LayerFeatureTable* layers = m_document->GetLayerTable();
        // Members of a group or component, each as the view shows it.
        const auto addMembers = [&](const FeatureRecordInfo& resolved,
                                    const DrawingFeatureBase* drawing,
                                    const PartDrawingLayout* layout, bool byBox) {
            // False is returned only when newer input interrupts the loop, and it ends the whole
            // computation. A member that is filtered out or yields no world feature is merely left
            // out.
            const ResolvedFeature2dList& members = *resolved.GetResolveFeatureList();
            const ResolvedBoxList* boxes = resolved.GetResolveBoxList();
            for (int k = 0; k < members.GetFeatureSize(); ++k) {
                if (stop(k + 1)) {
                    return false;
                }
                // Only groups and components ask for the box test; the members of other resolved
                // features all go on to the conversion.
                if (byBox) {
                    TqGeBndBox2d box;
                    box.SetVoid();
                    // Boxes belong to members by index. The list may be missing or shorter than
                    // the member list, and the box then stays void.
                    if (boxes != nullptr && k < static_cast<int>(boxes->size())) {
                        m_view->ConvertBoxLocalToWorld(drawing, layout,
                                                       (*boxes)[static_cast<std::size_t>(k)], box);
                    }
                    // A member for which the test returns 1 is dropped before the conversion,
                    // which saves making a world copy of it.
                    if (TqGeometryTool::GetOverlapBox(box, apertureBox) == 1) {
                        continue;
                    }
                }
                if (const std::unique_ptr<Feature2dBase> world = m_view->ConvertFeatureLocalToWorld(
                        drawing, layout, *members.GetFeature(k), 1)) {
                    snap.AddFeature(*world);
                }
            }
            return true;
        };

        const std::vector<FeatureLayout>& picked = selector.GetAllSelectedObjects();
        for (std::size_t i = 0; i < picked.size(); ++i) {
            if (stop(static_cast<int>(i) + 1)) {
                return false;
            }
            const RecordId id = picked[i].GetRecordID();
            const Feature2dBase* feature = m_document->GetFeature(id);
            if (feature == nullptr) {
                continue;
            }
            const int kind = feature->GetFeatureType();
            const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(id);
            const PartDrawingLayout* layout = m_view->GetPartLayoutByID(picked[i].GetLayoutID());
            // Outside the display state mode, features of drawings or layers that cannot be edited
            // are left out. Exempt are the active drawing, the current layer and features with
            // layer 0. Without a layer table every other layer is refused.
            if (!options.snapDisplayStateMode) {
                if (drawing != nullptr && drawing->IsEditableDrawing() == 0 && drawing != active) {
                    continue;
                }
                const RecordId layer = m_document->GetFeatureLayerID(id);
                if (layer != 0 && layer != currentLayer &&
                    (layers == nullptr || !layers->IsEditableLayer(layer))) {
                    continue;
                }
            }
            // Resolved data decides the route: with it the members are fed to the snap, without it
            // the feature itself. An unresolved hatch adds nothing.
            const FeatureRecordInfo* resolved = m_document->GetResolveData(id);
            if (resolved == nullptr) {
                if (kind == kFeatureText || kind == kFeatureImage) {
                    // Texts and images offer their characteristic points.
                    TqArrayOfGePnt2d world;
                    // The points are stored local to the drawing and converted one by one, since
                    // the snap works in world coordinates. Without stored points an empty list is
                    // passed on.
                    if (const TqArrayOfGePnt2d* local = m_document->GetFeaturePoints(id)) {
                        for (int k = 0; k < local->Length(); ++k) {
                            TqGePnt2d at;
                            m_view->ConvertPointLocalToWorld(drawing, layout, (*local)[k], at);
                            world.Add(at);
                        }
                    }
                    if (kind == kFeatureText) {
                        snap.AddTextFeature(world);
                    } else {
                        snap.AddImageFeature(world);
                    }
                } else if (kind != kFeatureHatch) {
                    if (const std::unique_ptr<Feature2dBase> world =
                            m_view->ConvertFeatureLocalToWorld(drawing, layout, *feature, 1)) {
                        snap.AddFeature(*world);
                    }
                }
            } else if (!addMembers(*resolved, drawing, layout,
                                   kind == kFeatureGroup || kind == kFeatureComponent)) {
                return false;
            }
        }
        // These are in world coordinates already, converted by FindSnapTarget. The tracker passes
        // null, having no remembered points.
        if (points != nullptr) {
            for (int i = 0; i < points->Length(); ++i) {
                snap.AddPoint(2, (*points)[i]);
            }
        }
        // A count of zero or less is not handed over, so the snap keeps the division count it
        // started with.
        if ((mask & Snap::kDivision) != 0 && options.snapDivisionCount > 0) {
            snap.SetDivisionCount(options.snapDivisionCount);
        }
        // Curves of earlier snaps are supplied only for the kinds that are switched on. The
        // results are read back under the same mask bits further down.
        if ((mask & Snap::kHorzVert) != 0) {
            snap.SetHorzVertCurves(horzVertCurves);
        }
        if ((mask & Snap::kExtension) != 0) {
            snap.SetExtendedCurves(extendedCurves);
        }
        if ((mask & Snap::kPerpendicularLine) != 0) {
            snap.SetPerpendicularCurves(perpendicularCurves);
        }
    }

    // Angular snapping needs only the base point, so it works with snapping
    // off too.
    if (base != nullptr) {
        // The origin is set even when angular snapping is off, because perpendicular and tangent
        // snaps need a base point as well.
        snap.SetSnapOrigin(*base, angle);
        if (options.snapAngularEnabled) {
            snap.SetAngularAngle(TqGe::CorrectAngle(options.snapAngle));
            snap.SetAngularMode(options.snapAngularMode != 0 ? 2 : 1);
        }
    } else {
        // Perpendicular and tangent snaps run from the base point to a curve. Without a base both
        // bits go, so a mask of just these two becomes 0.
        mask &= ~static_cast<std::uint32_t>(Snap::kPerpendicular | Snap::kTangent);
    }
    // With snapping off the mask still carries the chosen kinds, but neither features nor points
    // were fed in, so those kinds have nothing to hit.
    snap.SetTypeMask(mask);
    if (snap.UpdateSnapPoint(point, aperture, keepGoing) == 0) {
        return false;
    }

    // The snap object ends with this call, so whatever the cursor marks and the next computation
    // need is copied out here.
    out.kind = snap.GetSnapKind();
    out.angularFlag = snap.GetAngularFlag();
    out.snapPoint = snap.GetSnapPoint();
    out.basePoint = snap.GetSnapOrigin();
    // Both angles are filled only together with the flag, and DrawCursorMarks tests the same flag
    // before it draws the angular line.
    if (out.angularFlag != 0) {
        out.angle = snap.GetAngle();
        out.layoutAngle = angle;
    }
    if ((mask & Snap::kHorzVert) != 0) {
        const TqArrayOfGeEntity2d& curves = snap.GetResultHorzVertCurves();
        for (int i = 0; i < curves.Length(); ++i) {
            out.AddRecentHorzVertCurve(curves[i]);
        }
    }
    // The kind is a set of bits, so an end point combined with another kind passes too. Extension
    // and perpendicular curves are taken over only from end point snaps, the horizontal and
    // vertical ones above from any snap.
    if ((out.kind & Snap::kEndPoint) != 0) {
        if ((mask & Snap::kExtension) != 0) {
            const TqArrayOfGeEntity2d& curves = snap.GetResultExtendedCurves();
            for (int i = 0; i < curves.Length(); ++i) {
                out.AddRecentExtendedCurve(curves[i]);
            }
        }
        if ((mask & Snap::kPerpendicularLine) != 0) {
            const TqArrayOfGeEntity2d& curves = snap.GetResultPerpendicularCurves();
            for (int i = 0; i < curves.Length(); ++i) {
                out.AddRecentPerpendicularCurve(curves[i]);
            }
        }
    }
    // Only the virtual kinds bring source curves along; DrawCursorMarks draws them whenever the
    // list is not empty.
    if ((out.kind & Snap::kVirtualKinds) != 0) {
        out.sourceCurves = snap.GetSourceCurves();
    }
    return true;
}

// ---- what takes the input

bool CommandManager::FindSnapTarget(SnapTarget& target) const {
    // Starts from an empty target, so nothing of an earlier search remains. When the answer is
    // false the target may be partly filled, for example with an index out of range, and must not
    // be used.
    target = SnapTarget();
    const CommandBase* command = GetActiveCommand();
    if (command == nullptr || m_view == nullptr) {
        return false;
    }
    TqGePnt2d base;
    // A modifier waiting for input goes before the command's own parameter, and item, index and
    // base point all come from it.
    if (command->IsModifierInputPending()) {
        const ParameterModifierBase* modifier = command->GetActiveModifier();
        target.index = modifier->GetViewInputItemIndex();
        if (target.index < 0 || target.index >= modifier->GetItemCount()) {
            return false;
        }
        target.modifier = true;
        target.item = modifier->GetItemAt(target.index);
        target.hasBase = modifier->GetBasePoint(target.index, base);
    } else {
        target.index = command->GetViewInputParameter();
        if (target.index < 0 || target.index >= command->GetParameterCount()) {
            return false;
        }
        target.item = command->GetCurrentItem(target.index);
        // A parameter in range may still have no current item, and the callers use the item
        // without checking it.
        if (target.item == nullptr) {
            return false;
        }
        target.hasBase = command->GetBasePoint(target.index, base);
    }
    // Base and remembered points are local to the active drawing.
    if (target.hasBase) {
        ConvertPointLocalToWorld(base, target.base);
    }
    // Skipped with snapping off, where CalculateSnap does not look at the points.
    if (m_inputOptions.snapEnabled) {
        const TqArrayOfGePnt2d& points = command->GetTemporaryPoints();
        for (int i = 0; i < points.Length(); ++i) {
            TqGePnt2d world;
            ConvertPointLocalToWorld(points[i], world);
            target.remembered.Add(world);
        }
    }
    return true;
}

// Sets the world and the local cursor point together. Changing only one would hand the command's
// preview two different places.
void CommandManager::MoveCursorPoints(const TqGePnt2d& world) {
    m_cursorWorldPoint = world;
    ConvertPointWorldToLocal(world, m_cursorLocalPoint);
}

namespace {

// Point items that leave the cursor alone take the raw point.
bool IsCursorSnapOff(const ParameterItemBase& item) {
    // The type code is checked before each cast, so it must match the item's class. Other item
    // types answer false, which leaves snapping on for them.
    if (item.GetType() == QK2Command::kItemPoint) {
        return !static_cast<const QK2Command::PointParameterItem&>(item).IsCursorSnap();
    }
    if (item.GetType() == QK2Command::kItemPointArray) {
        return !static_cast<const QK2Command::PointArrayParameterItem&>(item).IsCursorSnap();
    }
    return false;
}

}  // namespace

// Places a clicked point: first the snap, then the grid. False means that neither applied, and the
// cursor points stay where they were. Waiting input is not looked at, since a click must not be
// decided by a computation cut short.
bool CommandManager::SnapInputPoint() {
    ResetSnap();
    SnapTarget target;
    if (GetActiveCommand() == nullptr || !FindSnapTarget(target) || IsCursorSnapOff(*target.item)) {
        return false;
    }
    // A separate result is needed because the curves in m_snapInfo feed this computation while the
    // output is being cleared.
    SnapInfo fresh;
    if (!CalculateSnap(m_cursorWorldPoint, fresh, &target.remembered,
                       target.hasBase ? &target.base : nullptr, GetSnapLayoutAngle(),
                       m_snapInfo.recentHorzVertCurves, m_snapInfo.recentExtendedCurves,
                       m_snapInfo.recentPerpendicularCurves, false)) {
        TqGePnt2d grid;
        // The view is known to exist here, because FindSnapTarget answers false without one.
        const double aperture = m_view->ConvertLengthClientToWorld(m_inputOptions.snapBoxSize);
        if (m_view->HitGrid(m_cursorWorldPoint, grid, aperture,
                            m_inputOptions.gridSnapMode != 0 ? 1 : 0) == 0) {
            return false;
        }
        // The failed computation left the rest cleared, so the grid point is recorded without a
        // snap kind.
        fresh.snapPoint = grid;
    }
    MoveCursorPoints(fresh.snapPoint);
    RecordSnap(fresh);
    return true;
}

// Tries candidates in a fixed order: a snap better than nearest, the feature under the cursor,
// then the held nearest snap or grid point. True means one was found. A feature goes into
// m_snappedFeature and leaves the cursor points alone.
bool CommandManager::UpdateCommandCursor(bool continueCheck) {
    ResetSnap();
    SnapTarget target;
    if (GetActiveCommand() == nullptr || m_marqueeActive || m_view == nullptr ||
        m_document == nullptr || !FindSnapTarget(target)) {
        return false;
    }
    const int type = target.item->GetType();
    std::uint32_t mode = 0;
    if (type == QK2Command::kItemPoint || type == QK2Command::kItemPointArray) {
        if (IsCursorSnapOff(*target.item)) {
            return false;
        }
        mode = QK2Command::kMultiAcceptPoint;
    } else if (IsFeatureItemType(type)) {
        mode = QK2Command::kMultiAcceptFeature;
    } else if (type == QK2Command::kItemMulti) {
        // A multi item can accept points, features or both; its other kinds are masked out. With
        // neither bit set both searches below are skipped and the answer is false.
        mode = static_cast<const QK2Command::MultiParameterItem*>(target.item)->GetAcceptedKinds() &
               (QK2Command::kMultiAcceptPoint | QK2Command::kMultiAcceptFeature);
    }
    const ViewInputWatch watch;
    const double aperture = m_view->ConvertLengthClientToWorld(m_inputOptions.snapBoxSize);

    // A nearest-point snap and a grid point wait: a feature under the
    // cursor goes first.
    bool held = false;
    // Tells a held snap from a held grid point, because only the snap is recorded at the end.
    bool heldSnap = false;
    SnapInfo fresh;
    if ((mode & QK2Command::kMultiAcceptPoint) != 0) {
        if (CalculateSnap(m_cursorWorldPoint, fresh, &target.remembered,
                          target.hasBase ? &target.base : nullptr, GetSnapLayoutAngle(),
                          m_snapInfo.recentHorzVertCurves, m_snapInfo.recentExtendedCurves,
                          m_snapInfo.recentPerpendicularCurves, continueCheck)) {
            // Compared for equality, not by bit: nearest together with another kind wins at once,
            // nearest alone has to wait for the feature search.
            if (fresh.kind != kNearestOnly) {
                MoveCursorPoints(fresh.snapPoint);
                RecordSnap(fresh);
                return true;
            }
            held = heldSnap = true;
        } else {
            // Also reached when newer input cut the snap short, since CalculateSnap answers false
            // in that case too.
            TqGePnt2d grid;
            if (m_view->HitGrid(m_cursorWorldPoint, grid, aperture,
                                m_inputOptions.gridSnapMode != 0 ? 1 : 0) != 0) {
                fresh.snapPoint = grid;
                held = true;
            }
        }
    }
    if ((mode & QK2Command::kMultiAcceptFeature) != 0) {
        FeatureSelector selector(m_document);
        int inGroup = 0;
        std::uint32_t featureMask = 0;
        // The index counts modifier items in one case and command parameters in the other, so each
        // branch has its own lookup.
        if (target.modifier) {
            selector.SetDisplayStateSelectable(GetModifierParameterDisplayStateMode(target.index));
            // A modifier's item can be a multi item, which is no feature item; the mask and the
            // group option then stay 0.
            if (const auto* feature =
                    dynamic_cast<const QK2Command::FeatureParameterItem*>(target.item)) {
                featureMask = feature->GetFeatureTypeMask();
                inGroup = feature->IsPickOption() ? 1 : 0;
            }
        } else {
            selector.SetDisplayStateSelectable(GetParameterDisplayStateMode(target.index));
            featureMask = GetParameterFeatureMask(target.index);
            if (type == QK2Command::kItemFeature) {
                inGroup = static_cast<const QK2Command::FeatureParameterItem*>(target.item)
                                  ->IsPickOption()
                              ? 1
                              : 0;
            }
        }
        selector.SetFeatureFilter(featureMask);
        selector.SetSelectInGroup(inGroup);
        selector.PickByPoint(
            *m_view, m_cursorWorldPoint, aperture,
            continueCheck ? std::function<int()>(&IsViewInputQueueIdle) : std::function<int()>());
        if (selector.GetSelectedCount() > 0) {
            // The first feature picked is taken, and a held snap or grid point is given up for it.
            m_snappedFeature = selector.GetSelectedFeatureLayout(0);
            return true;
        }
    }
    if (held) {
        MoveCursorPoints(fresh.snapPoint);
        // Recording the nearest snap makes its mark appear. A grid point only moves the cursor and
        // leaves the record as ResetSnap left it.
        if (heldSnap) {
            RecordSnap(fresh);
        }
        return true;
    }
    return false;
}

// The tracker's counterpart of UpdateCommandCursor: snap first, then grid, with no search for a
// feature under the cursor.
bool CommandManager::UpdateTrackerCursor(bool continueCheck) {
    FeatureTrackerBase* tracker = GetFeatureTracker();
    // A drag that has not moved yet is not snapped, so the cursor points stay at the raw pointer.
    // The snap record is untouched on this way out.
    if (tracker == nullptr || m_view == nullptr || !tracker->IsTracking() ||
        (tracker->IsDragging() && !tracker->IsMoved())) {
        return false;
    }
    ResetSnap();
    double angle = GetSnapLayoutAngle();
    TqGePnt2d base;
    const bool hasBase = tracker->GetBasePoint(*m_view, base, angle) != 0;
    SnapInfo fresh;
    // No remembered points are passed: they belong to a command, and here the tracker leads.
    if (CalculateSnap(m_cursorWorldPoint, fresh, nullptr, hasBase ? &base : nullptr, angle,
                      m_snapInfo.recentHorzVertCurves, m_snapInfo.recentExtendedCurves,
                      m_snapInfo.recentPerpendicularCurves, continueCheck)) {
        MoveCursorPoints(fresh.snapPoint);
        RecordSnap(fresh);
        return true;
    }
    TqGePnt2d grid;
    const double aperture = m_view->ConvertLengthClientToWorld(m_inputOptions.snapBoxSize);
    if (m_view->HitGrid(m_cursorWorldPoint, grid, aperture,
                        m_inputOptions.gridSnapMode != 0 ? 1 : 0) == 0) {
        return false;
    }
    // The record stays cleared for a grid point, so no snap mark is drawn for it.
    MoveCursorPoints(grid);
    return true;
}

// Without a command and without a view operation the answer is true: the idle state counts as
// picking. DrawCursorMarks hides the cross for it unless the tracker is tracking.
bool CommandManager::IsFeaturePickState() const {
    if (IsViewOperationActive() != 0) {
        return false;
    }
    const CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return true;
    }
    int type = 0;
    if (command->IsModifierInputPending()) {
        const ParameterItemBase* item = command->GetModifierCurrentParameter();
        type = item != nullptr ? item->GetType() : 0;
    } else {
        // The current parameter may be out of range, so it is checked before its item is fetched;
        // without an item the type stays 0.
        const int current = command->GetCurrentParameter();
        const ParameterItemBase* item = current >= 0 && current < command->GetParameterCount()
                                            ? command->GetCurrentItem(current)
                                            : nullptr;
        type = item != nullptr ? item->GetType() : 0;
    }
    return IsFeatureItemType(type);
}

// ---- the overlay

bool CommandManager::DrawCursorMarks() {
    if (m_view == nullptr || m_document == nullptr) {
        return false;
    }
    // Drawing no marks during these view operations is a success, so the answer is true. The zoom
    // window keeps its marks.
    if ((GetViewCommandMode() != 0 && GetViewCommandMode() != kViewModeZoomWindow) ||
        m_viewDragActive) {
        return true;
    }
    const InputOptions& options = m_inputOptions;
    FeatureTrackerBase* tracker = GetFeatureTracker();
    int handle = -1;
    bool tracking = false;
    if (tracker != nullptr) {
        // Tested with the raw client point, not the snapped one, so a handle is found where the
        // pointer really is.
        handle = tracker->HitTest(*m_view, QPointF(m_cursorClientPoint), options.snapBoxSize, 0);
        tracking = tracker->IsTracking();
    }
    // Over a handle the tracker's own cursor shows instead of the box.
    const int box =
        options.snapBoxVisible && !m_marqueeActive && !(handle >= 0 && !tracking) ? 1 : 0;
    // A command waiting for a point gives 1, the idle state 0 and a running tracker 1. In zoom
    // window mode IsFeaturePickState is false, so the cross shows there too.
    const int cross = !IsFeaturePickState() || tracking ? 1 : 0;
    const int kind = static_cast<int>(m_snapInfo.kind);
    m_view->DrawMouseCursor(m_cursorClientPoint, box, options.snapBoxSize, cross,
                            options.cursorColor, kind);
    if (options.snapMarkerVisible) {
        // The world point has already been moved to the snap by MoveCursorPoints, so the mark sits
        // on the snapped place while the cursor stays at the pointer.
        if (kind != 0) {
            m_view->DrawSnapMark(m_cursorWorldPoint, options.snapMarkerSize,
                                 options.snapMarkerColor, kind);
        }
        if (m_snapInfo.angularFlag != 0) {
            m_view->DrawAngularSnapLine(m_snapInfo.basePoint, m_snapInfo.angle,
                                        m_snapInfo.layoutAngle, options.snapMarkerColor);
        }
        if (!m_snapInfo.sourceCurves.IsEmpty()) {
            m_view->DrawVirtualSnapCurve(m_snapInfo.sourceCurves, options.snapMarkerColor);
        }
    }
    if (options.snapToolTipVisible) {
        const NumericTextConversion::UnitSettings& units = NumericTextConversion::GetUnitSettings();
        m_view->DrawSnapText(m_cursorClientPoint, options.snapBoxSize, kind, m_snapInfo.angularFlag,
                             m_snapInfo.angle, units.angleUnitFormat, units.anglePrecision);
    }
    if (tracker != nullptr && handle != -1) {
        m_view->DrawFeatureTrackerHitMark(handle, options.snapMarkerColor);
    }
    return true;
}

// Draws either the command's preview or the tracker's, using the cursor points as the snap left
// them. False means that nothing was drawn.
bool CommandManager::DrawTemporaryFeatures(QPainter* painter) {
    if (m_view == nullptr || m_document == nullptr) {
        return false;
    }
    CommandBase* command = GetActiveCommand();
    FeatureTrackerBase* tracker = GetFeatureTracker();
    const bool tracking = tracker != nullptr && tracker->IsTracking();
    if (IsViewOperationActive() != 0 || (command == nullptr && !tracking)) {
        // The recorded overlay outlives a paint: a preview nobody draws any
        // more goes with an empty session.
        if (painter == nullptr && m_view->BeginDrawTemporaryFeature(nullptr)) {
            m_view->EndDrawTemporaryFeature();
        }
        return false;
    }
    // A refused session must not be ended, so this returns before any drawing or
    // EndDrawTemporaryFeature.
    if (!m_view->BeginDrawTemporaryFeature(painter)) {
        return false;
    }
    const auto flags = static_cast<unsigned>(m_cursorKeyFlags);
    // A command goes before the tracker. In the other branch the tracker cannot be null, since
    // without a command only a tracking one gets past the check above.
    if (command != nullptr) {
        // The modifier's chain comes before the command's own step, and only while the modifier
        // belongs to the current parameter.
        if (ParameterModifierBase* modifier = command->GetModifier();
            modifier != nullptr && command->IsModifierOnParameter(command->GetCurrentParameter())) {
            modifier->DrawTemporaryChain(m_cursorClientPoint, m_cursorWorldPoint,
                                         m_cursorLocalPoint, flags);
        }
        command->DrawPreviewStep(m_cursorClientPoint, m_cursorWorldPoint, m_cursorLocalPoint,
                                 flags);
    } else {
        tracker->Tracking(*m_view, QPointF(m_cursorClientPoint), m_cursorWorldPoint,
                          m_inputOptions.selectionColor);
    }
    m_view->EndDrawTemporaryFeature();
    return true;
}

// The steps build on each other: the pointer sets the cursor point, the snap may move it, the
// preview uses the moved point, and the marks are drawn last. Only the host of the bound view is
// served, and not during a view drag.
void CommandManager::DrawOverlay(Draw2dViewHost* window, QPainter* painter) {
    if (window == nullptr || m_view == nullptr || m_document == nullptr || m_viewDragActive ||
        window != m_view->GetHWnd()) {
        return;
    }
    QPoint client;
    if (!window->GetCursorClientPoint(client)) {
        return;
    }
    ResetSnap();
    // Each pass starts again from the raw pointer, so a snap is not computed from a point that was
    // already snapped.
    SetCursorPoint(client, 0);
    if (IsViewOperationActive() == 0) {
        // An active command shuts out the tracker. Both searches may give way to newer input.
        if (GetActiveCommand() != nullptr) {
            UpdateCommandCursor(true);
        } else if (IsFeatureTrackerActive() != 0) {
            UpdateTrackerCursor(true);
        }
    }
    // A command may have unbound the view meanwhile.
    if (m_view == nullptr) {
        return;
    }
    // The preview has a session of its own, which is over before the drawing of the marks begins.
    DrawTemporaryFeatures(nullptr);
    // Cursor marks, marquee and zoom window share one session, and EndDraw is called only when
    // BeginDraw succeeded.
    if (m_view->BeginDraw(painter)) {
        DrawCursorMarks();
        DrawMarquee();
        DrawViewCommandOverlay();
        m_view->EndDraw();
    }
}
