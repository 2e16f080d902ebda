/*
 * Joins curves at a corner: RunService computes the joint and the trimmed curves, and the code
 * here gathers the input and stores the result. ExecuteCorner chooses the path by what the first
 * parameter holds: two curves, polylines or a corner point. The three paths meet in JoinFeatures,
 * which hands world copies of a pair to the service and writes local ones back. Polylines are
 * split into single lines before they are changed, so a corner is a matter of two records. A
 * refusal travels in m_refusal from JoinFeatures to ExecuteCorner, which turns it into a message.
 */
#include "commands/modify/CornerCommandBase.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/vivoru/edit/FeatureFilletting.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"

#include <vector>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstCurve = 10780,
    kIdsSecondCurve = 10781,
    kIdsPolylines = 10825,
    kIdsCornerPoint = 10742,
    kIdsTrimMode = 10814,
    kIdsTrimModeOptions = 10834,
    kIdsLinesParallel = 50013,
    kIdsCurvesDoNotMeet = 50015,
    kIdsNoArcTouches = 50016,
    kIdsPickAtCorner = 50020,
    kIdsChamferAngle = 50021,
    kIdsDistancesBothOrNone = 50019,
    kIdsNoCornerFromCurves = 50022,
    kIdsNoCornerAtPoint = 50026,
};

constexpr std::uint32_t kPolylineMask = 0x4;
constexpr double kPointTolerance = 1e-7;
// How near a pick must lie to a polyline's segment (local units).
constexpr double kSegmentTolerance = 4.0;
// The corner point's pick aperture (world units).
constexpr double kCornerAperture = 1.0;
constexpr int kMaxColorNo = 256;
constexpr int kMaxLineWidthNo = 15;
constexpr std::int16_t kUnsetLineType = 0x7FFF;

// The new arc or line gets what both curves agree on, the document's
// current values where they differ.
void TakeCornerProperties(const Draw2dDocument& document, const Feature2dBase& first,
                          const Feature2dBase& second, Feature2dBase& joint) {
    // From 0 up equal numbers are enough; below 0 the colour values must agree too. Two curves
    // numbered -1 with different colours therefore count as different, and the joint gets the
    // document's current colour number.
    const bool sameColor = first.GetColorNo() == second.GetColorNo() &&
                           (first.GetColorNo() >= 0 || first.GetColor() == second.GetColor());
    if (sameColor) {
        // Number -1 passes this test as well, so the joint is first set to -1 and then given the
        // colour value itself.
        if (first.GetColorNo() <= kMaxColorNo) {
            joint.SetColorNo(first.GetColorNo());
        }
        if (first.GetColorNo() == -1) {
            joint.SetColor(first.GetColor());
        }
    } else if (document.GetCurrentColorNo() <= kMaxColorNo) {
        joint.SetColorNo(document.GetCurrentColorNo());
    }
    const std::int16_t lineType = first.GetLineTypeNo() == second.GetLineTypeNo()
                                      ? first.GetLineTypeNo()
                                      : document.GetCurrentLineTypeNo();
    // An unset line type is not passed on; the joint then keeps the one it came with.
    if (lineType != kUnsetLineType) {
        joint.SetLineTypeNo(lineType);
    }
    // Same rule as for the colour: two curves numbered -1 with widths 0.5 and 0.7 differ, so the
    // document's current width number is used.
    const bool sameWidth =
        first.GetLineWidthNo() == second.GetLineWidthNo() &&
        (first.GetLineWidthNo() >= 0 || first.GetLineWidth() == second.GetLineWidth());
    if (sameWidth) {
        if (first.GetLineWidthNo() <= kMaxLineWidthNo) {
            joint.SetLineWidthNo(first.GetLineWidthNo());
        }
        if (first.GetLineWidthNo() == -1 && first.GetLineWidth() >= 0.0) {
            joint.SetLineWidth(first.GetLineWidth());
        }
    } else if (document.GetCurrentLineWidthNo() <= kMaxLineWidthNo) {
        joint.SetLineWidthNo(document.GetCurrentLineWidthNo());
    }
    joint.SetLayerID(first.GetLayerID() == second.GetLayerID() ? first.GetLayerID()
                                                               : document.GetCurrentLayerID());
}

// Used for both curve rows, so a preselection can fill either of them. The curves must be editable
// because joining may trim or delete them.
FeatureParameterItem CurveItem(std::uint32_t mask) {
    FeatureParameterItem curve;
    curve.SetFeatureTypeMask(mask);
    curve.SetFromPreselection(true);
    curve.SetEditableOnly(true);
    return curve;
}

}  // namespace

CornerCommandBase::CornerCommandBase(const CornerItems& items, const CornerHelps& helps,
                                     const CornerRefusalTexts& refusals, std::uint32_t curveMask)
    : m_items(items), m_helps(helps), m_refusals(refusals), m_curveMask(curveMask) {
    // Started on two picked curves it joins them and ends; else it repeats.
    SetEndMode(kEndModeEndAfterPreselection);
}

// Kept apart from AddCornerParameters because CanChangeItem builds this row anew when the user
// comes back to picking single curves.
std::unique_ptr<CommandParameter> CornerCommandBase::MakeSecondCurveParameter() const {
    FeatureParameterItem second = CurveItem(m_curveMask);
    return MakeSingleItemParameter(second, m_items.secondCurve, kIdsSecondCurve,
                                   m_helps.secondCurve);
}

// Row 0 offers three alternatives: a first curve, polylines or a corner point. Row 1 is the second
// curve and row 2 the trim mode. CanChangeItem removes the second curve's row for the other two
// alternatives, so the trim mode then moves up to row 1 and its row index is not fixed.
void CornerCommandBase::AddCornerParameters() {
    auto corner = std::make_unique<CommandParameter>();
    FeatureParameterItem first = CurveItem(m_curveMask);
    AddAlternative(*corner, first, m_items.firstCurve, kIdsFirstCurve, m_helps.firstCurve);
    FeatureGroupParameterItem polylines;
    polylines.SetFeatureTypeMask(kPolylineMask);
    polylines.SetFromPreselection(true);
    polylines.SetEditableOnly(true);
    AddAlternative(*corner, polylines, m_items.polylines, kIdsPolylines, m_helps.polylines);
    PointParameterItem point;
    AddAlternative(*corner, point, m_items.cornerPoint, kIdsCornerPoint, m_helps.cornerPoint);
    AddParameterRow(std::move(corner));
    AddParameterRow(MakeSecondCurveParameter());

    ListParameterItem trimMode;
    trimMode.SetOptionsFromResource(kIdsTrimModeOptions);
    trimMode.SetSelectedIndex(FeatureFilletting::kTrimBoth);
    trimMode.SetDefaultIndex(FeatureFilletting::kTrimBoth);
    trimMode.SetKeepMode(kKeepAlways);
    trimMode.SetClearable(false);
    AddParameterRow(
        MakeSingleItemParameter(trimMode, m_items.trimMode, kIdsTrimMode, m_helps.trimMode));
}

// Runs the path for the alternative in row 0 and turns its result into a command result. The casts
// below rest on the item ids: the id of the current item tells its class.
int CornerCommandBase::ExecuteCorner() {
    if (IsParameterEmpty(0)) {
        return kExecuteMoreInput;
    }
    const int alternative = GetCurrentItemId(0);
    // Cleared for each run, or the reason of an earlier refusal would be reported for this one.
    m_refusal = FeatureFilletting::kRefusedNone;
    int done = 0;
    if (alternative == m_items.firstCurve) {
        if (GetParameterCount() < 2 || IsParameterEmpty(1)) {
            return kExecuteMoreInput;
        }
        done = JoinTwoFeatures(*static_cast<const FeatureParameterItem*>(GetCurrentItem(0)),
                               *static_cast<const FeatureParameterItem*>(GetCurrentItem(1)));
    } else if (alternative == m_items.polylines) {
        done = JoinPolylines(*static_cast<const FeatureGroupParameterItem*>(GetCurrentItem(0)));
    } else if (alternative == m_items.cornerPoint) {
        done = JoinAtCorner(*static_cast<const PointParameterItem*>(GetCurrentItem(0)));
    }
    if (done != 0) {
        return kExecuteDone;
    }
    // Nothing joined and no refusal recorded means that the service was not the one to say no: the
    // point has no corner that could be tried. That gets a message of its own.
    if (alternative == m_items.cornerPoint && m_refusal == FeatureFilletting::kRefusedNone) {
        return RefuseInput(kIdsNoCornerAtPoint);
    }
    const unsigned why = RefusalStringId();
    return why != 0 ? RefuseInput(why) : kExecuteRejected;
}

// The texts for a bad value and for one that is too large come from the constructor, since they
// depend on the command; the others are shared. 0 means there is no text, and ExecuteCorner then
// rejects the input without a message.
unsigned CornerCommandBase::RefusalStringId() const {
    switch (m_refusal) {
        case FeatureFilletting::kRefusedValue:
            return m_refusals.negative;
        case FeatureFilletting::kRefusedTooLarge:
            return m_refusals.tooLarge;
        case FeatureFilletting::kRefusedParallel:
            return kIdsLinesParallel;
        case FeatureFilletting::kRefusedNoCorner:
            return kIdsCurvesDoNotMeet;
        case FeatureFilletting::kRefusedNoArc:
            return kIdsNoArcTouches;
        case FeatureFilletting::kRefusedPickAtCorner:
            return kIdsPickAtCorner;
        case FeatureFilletting::kRefusedAngle:
            return kIdsChamferAngle;
        case FeatureFilletting::kRefusedDistances:
            return kIdsDistancesBothOrNone;
        case FeatureFilletting::kRefusedCurve:
            return kIdsNoCornerFromCurves;
        default:
            return 0;
    }
}

// Fills both curve rows from a selection made before the start. It takes exactly two selection
// groups, each picked by a point, and uses the first member of each. On false the items are
// unchanged.
bool CornerCommandBase::TakePreselection(Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr || selection->GetSelectionGroupCount() != 2 ||
        GetParameterCount() < 2 || GetCurrentItemId(0) != m_items.firstCurve ||
        GetCurrentItemId(1) != m_items.secondCurve) {
        return false;
    }
    const SelectedFeatureMap& selected = selection->GetSelectedFeatureMap();
    FeatureParameterItem* items[2] = {dynamic_cast<FeatureParameterItem*>(GetCurrentItem(0)),
                                      dynamic_cast<FeatureParameterItem*>(GetCurrentItem(1))};
    FeatureLayout picks[2];
    TqGePnt2d points[2];
    for (int group = 0; group < 2; ++group) {
        const std::vector<FeatureRecord>& members = selection->GetSelectionGroupMembers(group);
        // The group must come from a point pick, because the pick point is handed on with the
        // curve to the service; other ways of selecting give no such place on the curve.
        if (items[group] == nullptr ||
            selection->GetSelectionGroupSelectShapeMode(group) != SelectionManager::kShapePoint ||
            members.empty()) {
            return false;
        }
        const auto found = selected.find(members.front());
        const Feature2dBase* feature = document->GetFeature(members.front());
        if (found == selected.end() || feature == nullptr ||
            !items[group]->IsFeatureTypeAccepted(feature->GetFeatureType()) ||
            document->IsFeatureEditable(members.front().GetRecordID()) == 0) {
            return false;
        }
        picks[group] = found->second;
        const TqArrayOfGePnt2d& at = selection->GetSelectionGroupPointList(group);
        points[group] = at.Length() > 0 ? at[0] : TqGePnt2d();
    }
    // Set after both groups have passed, so a bad second group does not leave the first row half
    // prepared.
    items[0]->SetFeature(picks[0], points[0]);
    items[1]->SetFeature(picks[1], points[1]);
    return true;
}

// Besides answering whether the switch may happen, this adjusts the rows, and it does so while the
// old alternative is still current. Going from the first curve to polylines removes row 1, going
// back inserts it again, and going from polylines to the corner point leaves the rows alone.
bool CornerCommandBase::CanChangeItem(int parameterIndex, int alternative) {
    const CommandParameter* parameter = GetParameter(parameterIndex);
    if (parameter->GetCurrentItemIndex() == alternative) {
        return false;
    }
    if (parameterIndex != 0) {
        return true;
    }
    const ParameterItemBase* target = parameter->GetItem(alternative);
    const bool leavingFirstCurve = GetCurrentItemId(0) == m_items.firstCurve;
    const bool toFirstCurve = target != nullptr && target->GetId() == m_items.firstCurve;
    if (leavingFirstCurve && !toFirstCurve) {
        RemoveParameterRow(1);
    } else if (!leavingFirstCurve && toFirstCurve) {
        InsertParameterRow(1, MakeSecondCurveParameter());
    }
    return true;
}

// Brings a length from the units of the active drawing and layout to the world units of the curves
// that RunService gets. Without a view the length comes back unchanged.
double CornerCommandBase::ConvertLengthToWorld(double length) const {
    const CommandManager* manager = GetManager();
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (view == nullptr) {
        return length;
    }
    return view->ConvertLengthLocalToWorld(manager->GetActiveDrawingFeature(),
                                           view->GetActiveLayout(), length);
}

// Joins one pair of curves; the pick points are in world coordinates. Returns 1 when the service
// found a solution and 0 otherwise, with the reason in m_refusal if the service refused. With
// trial set it stops before the document is changed. ownUndo is false when the caller already
// holds an undo operation open.
int CornerCommandBase::JoinFeatures(const CornerPick& first, const CornerPick& second, bool ownUndo,
                                    bool trial) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (document == nullptr || view == nullptr || first.id == second.id || first.id <= 0 ||
        second.id <= 0) {
        return 0;
    }
    const Feature2dBase* feature1 = document->GetFeature(first.id);
    const Feature2dBase* feature2 = document->GetFeature(second.id);
    DrawingFeatureBase* drawing1 = document->GetParentDrawingFeature(first.id);
    DrawingFeatureBase* drawing2 = document->GetParentDrawingFeature(second.id);
    if (feature1 == nullptr || feature2 == nullptr || drawing1 == nullptr || drawing2 == nullptr) {
        return 0;
    }
    // A feature of a drawing shown by itself has no layout: its coordinates
    // are the world.
    const PartDrawingLayout* layout1 = view->GetPartLayoutByID(first.layoutId);
    const PartDrawingLayout* layout2 = view->GetPartLayoutByID(second.layoutId);
    const std::unique_ptr<Feature2dBase> world1 =
        view->ConvertFeatureLocalToWorld(drawing1, layout1, *feature1, 0);
    const std::unique_ptr<Feature2dBase> world2 =
        view->ConvertFeatureLocalToWorld(drawing2, layout2, *feature2, 0);
    CornerOutcome outcome;
    if (world1 == nullptr || world2 == nullptr) {
        return 0;
    }
    if (!RunService(*world1, first.point, *world2, second.point, outcome)) {
        m_refusal = outcome.refusal;
        return 0;
    }
    if (trial) {
        return 1;
    }
    std::unique_ptr<Feature2dBase> joint;
    if (outcome.joint != nullptr) {
        joint = outcome.joint->Clone();
        TakeCornerProperties(*document, *feature1, *feature2, *joint);
    }
    // The records may change below; keep what is needed of them.
    if (ownUndo) {
        document->BeginUndoOperation();
    }
    // A solution may come without a joint, and then the curves are just trimmed. With a joint, two
    // curves of the same drawing keep it in that drawing; curves of different drawings have no
    // common one, so it goes into the active drawing through the active layout.
    if (joint != nullptr) {
        DrawingFeatureBase* into = drawing1;
        const PartDrawingLayout* through = layout1;
        if (drawing1 != drawing2) {
            into = manager->GetActiveDrawingFeature();
            through = view->GetActiveLayout();
        }
        const std::unique_ptr<Feature2dBase> local =
            into != nullptr ? view->ConvertFeatureWorldToLocal(into, through, *joint, 0) : nullptr;
        if (local != nullptr) {
            document->AddFeature(local.get(), into, 0);
        }
    }
    const struct {
        RecordId id;
        DrawingFeatureBase* drawing;
        const PartDrawingLayout* layout;
        const Feature2dBase* trimmed;
        bool remove;
    } ends[2] = {{first.id, drawing1, layout1, outcome.trimmed1, outcome.delete1},
                 {second.id, drawing2, layout2, outcome.trimmed2, outcome.delete2}};
    // Each curve goes back through its own drawing and layout, since the two may be scaled
    // differently. A trimmed shape takes precedence over deletion, and a curve with neither stays
    // as it is.
    for (const auto& end : ends) {
        if (end.trimmed != nullptr) {
            const std::unique_ptr<Feature2dBase> local =
                view->ConvertFeatureWorldToLocal(end.drawing, end.layout, *end.trimmed, 0);
            if (local != nullptr) {
                document->UpdateFeature(end.id, local.get(), 0, kCopyBase | kCopyGeometry);
            }
        } else if (end.remove) {
            document->DeleteFeature(end.id, 1);
        }
    }
    if (ownUndo) {
        document->EndUndoOperation();
    }
    document->UpdateAllFeatures(1);
    return 1;
}

// Works in two passes over the same pair: a trial on the curves as picked, then the real join
// after picked polylines have been split.
int CornerCommandBase::JoinTwoFeatures(const FeatureParameterItem& first,
                                       const FeatureParameterItem& second) {
    CornerPick picks[2];
    FeatureLayout layouts[2];
    if (!first.GetFeatureAndPickPoint(layouts[0], picks[0].point) ||
        !second.GetFeatureAndPickPoint(layouts[1], picks[1].point)) {
        return 0;
    }
    for (int i = 0; i < 2; ++i) {
        picks[i].id = layouts[i].GetRecordID();
        picks[i].layoutId = layouts[i].GetLayoutID();
    }
    // The trial keeps a refused pair from breaking up a polyline.
    if (JoinFeatures(picks[0], picks[1], false, true) == 0) {
        // Two picks on the same polyline end here too: they carry the same record id, which
        // JoinFeatures does not accept.
        return 0;
    }
    Draw2dDocument* document = GetManager()->GetDocument();
    // Splitting and joining share this operation, so one undo brings the polylines back;
    // JoinFeatures is therefore told not to open its own.
    document->BeginUndoOperation();
    for (CornerPick& pick : picks) {
        const RecordId segment = ExplodePolylineAtPick(pick.layoutId, pick.id, pick.point);
        // A curve that is not a polyline gives kNoRecord and keeps its own id; for a polyline the
        // picked line takes its place.
        if (segment != kNoRecord) {
            pick.id = segment;
        }
    }
    const int result = JoinFeatures(picks[0], picks[1], false, false);
    document->EndUndoOperation();
    return result;
}

// Replaces a polyline by one line per segment and returns the record of the picked one. The caller
// must hold the undo operation open. Returns kNoRecord, with the document unchanged, when the
// record is not a polyline or no segment can be found for the pick.
RecordId CornerCommandBase::ExplodePolylineAtPick(RecordId layoutId, RecordId id,
                                                  const TqGePnt2d& worldPick) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    const auto* polyline = document != nullptr && view != nullptr && id > 0
                               ? dynamic_cast<const Polyline2dFeature*>(document->GetFeature(id))
                               : nullptr;
    DrawingFeatureBase* drawing =
        document != nullptr && id > 0 ? document->GetParentDrawingFeature(id) : nullptr;
    if (polyline == nullptr || drawing == nullptr) {
        return kNoRecord;
    }
    TqGePnt2d local;
    view->ConvertPointWorldToLocal(nullptr, document->GetPartLayoutByID(layoutId), worldPick,
                                   local);
    const TqArrayOfGePnt2d points = polyline->GetPointArray();
    // Segments count from 1 here: segment i runs from points[i - 1] to points[i].
    // GetNearestSegment counts from 0, hence the 1 added below: its result 0 becomes segment 1,
    // and -1 becomes 0, which is turned away.
    int picked = FeatureSelector::PolylineSelectIndex(*polyline, local, kSegmentTolerance);
    if (picked < 0) {
        // The service took the nearest segment; so does the split, or the
        // fillet would replace the whole polyline by that one segment.
        picked = TqGeometryTool::GetNearestSegment(points, local) + 1;
    }
    if (picked <= 0) {
        return kNoRecord;
    }
    // The polyline's own values held apart: deleting it below ends its record.
    const std::unique_ptr<Feature2dBase> source = polyline->Clone();
    RecordId segment = kNoRecord;
    for (int i = 1; i < points.Length(); ++i) {
        Line2dFeature line;
        line.CopyBase(source.get());
        // A segment whose ends coincide cannot become a line and is left out.
        if (line.SetPoint(points[i - 1], points[i]) == 0) {
            continue;
        }
        const RecordId added = document->AddFeature(&line, drawing, 0);
        if (i == picked) {
            segment = added;
        }
    }
    document->DeleteFeature(id, 0);
    return segment;
}

int CornerCommandBase::JoinPolylines(const FeatureGroupParameterItem& polylines) {
    std::vector<FeatureLayout> picked;
    if (!polylines.GetFeatures(picked) || picked.empty()) {
        return 0;
    }
    for (const FeatureLayout& polyline : picked) {
        // The -1 asks for the corners of the whole polyline. Each polyline is handled in an undo
        // operation of its own.
        if (JoinPolylineCorners(polyline.GetRecordID(), polyline.GetLayoutID(), -1) == 0) {
            return 0;
        }
    }
    return 1;
}

// Splits a polyline into lines and joins neighbours at one corner, or at each corner for -1.
// Corner i lies at points[i - 1], between segments i - 1 and i; corner n is the closing one
// between the last and the first segment. The result is 1 once the polyline has been split; a
// corner refused by the service leaves its two lines as they are and its reason in m_refusal.
int CornerCommandBase::JoinPolylineCorners(RecordId id, RecordId layoutId, int corner) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    const auto* found = document != nullptr && view != nullptr && id > 0
                            ? dynamic_cast<const Polyline2dFeature*>(document->GetFeature(id))
                            : nullptr;
    DrawingFeatureBase* drawing =
        found != nullptr ? document->GetParentDrawingFeature(id) : nullptr;
    if (found == nullptr || drawing == nullptr) {
        return 0;
    }
    // From here on these copies are used instead of the record, since the document changes while
    // the lines are added.
    const std::unique_ptr<Feature2dBase> source = found->Clone();
    const TqArrayOfGePnt2d points = found->GetPointArray();
    const int n = points.Length();
    const PartDrawingLayout* layout = document->GetPartLayoutByID(layoutId);
    // The middle of a segment serves as its pick point, in the world coordinates JoinFeatures
    // expects: it lies on the segment, away from the corner at either end. A segment from (0,0) to
    // (10,0) gives (5,0) before the conversion.
    const auto midpoint = [&](int from, int to) {
        TqGePnt2d world;
        view->ConvertPointLocalToWorld(drawing, layout, points[from].CenterPoint(points[to]),
                                       world);
        return world;
    };
    document->BeginUndoOperation();
    // A segment of no length (a repeated vertex) gives no line; the corner
    // joins the segments on either side of it.
    CornerPick previous;
    RecordId firstSegment = kNoRecord;
    RecordId lastSegment = kNoRecord;
    for (int i = 1; i < n; ++i) {
        Line2dFeature line;
        line.CopyBase(source.get());
        RecordId added = kNoRecord;
        if (line.SetPoint(points[i - 1], points[i]) != 0) {
            added = document->AddFeature(&line, drawing, 0);
        }
        if (added == kNoRecord) {
            continue;
        }
        const CornerPick current{layoutId, added, midpoint(i - 1, i)};
        // With points P0 to P3 and corner 2, the join happens at i = 2, between P0P1 and P1P2, and
        // P2P3 is just added as a line. With -1 it happens at i = 2 and at i = 3.
        if (previous.id != kNoRecord && (corner == -1 || corner == i)) {
            JoinFeatures(previous, current, false, false);
        }
        previous = current;
        // The end segments are remembered under their exact index, so the closing corner is joined
        // just when both of them gave a line.
        if (i == 1) {
            firstSegment = added;
        }
        if (i == n - 1) {
            lastSegment = added;
        }
    }
    // The closing corner has to wait until both end lines exist. More than three points are
    // needed: a triangle is stored as P0, P1, P2, P0, while P0, P1, P0 merely runs back over
    // itself.
    if (n > 3 && points[n - 1].IsEqual(points[0], kPointTolerance) && firstSegment != kNoRecord &&
        lastSegment != kNoRecord && (corner == -1 || corner == n)) {
        JoinFeatures({layoutId, lastSegment, midpoint(n - 1, n - 2)},
                     {layoutId, firstSegment, midpoint(0, 1)}, false, false);
    }
    // The polyline goes within the same undo operation that added its lines, so one undo swaps
    // them back.
    document->DeleteFeature(id, 0);
    document->EndUndoOperation();
    return 1;
}

// Looks for a corner under the given point: either a vertex of a polyline or the common end of two
// lines. The hits are taken in the selector's order, and the first polyline among them settles the
// matter, even if a line was found before it.
int CornerCommandBase::JoinAtCorner(const PointParameterItem& corner) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    TqGePnt2d point;
    if (document == nullptr || view == nullptr || !corner.GetValue(point)) {
        return 0;
    }
    // The item holds the point in the active layout's coordinates; the pick
    // looks in the world, each hit is compared in its own drawing.
    TqGePnt2d world;
    manager->ConvertPointLocalToWorld(point, world);
    FeatureSelector selector(document);
    if (selector.PickByPoint(*view, world, kCornerAperture) == 0) {
        return 0;
    }
    bool haveFirst = false;
    CornerPick first;
    for (const FeatureLayout& hit : selector.GetAllSelectedObjects()) {
        const Feature2dBase* feature = document->GetFeature(hit.GetRecordID());
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(hit.GetRecordID());
        if (feature == nullptr || drawing == nullptr) {
            continue;
        }
        const PartDrawingLayout* layout = view->GetPartLayoutByID(hit.GetLayoutID());
        TqGePnt2d local;
        view->ConvertPointWorldToLocal(drawing, layout, world, local);
        if (feature->GetFeatureType() == kFeaturePolyline) {
            const int result = JoinPolylineVertex(local, hit.GetRecordID(), hit.GetLayoutID());
            // IsHitEnoughAtCorner lets a command count a found corner as done even if joining it
            // gave 0.
            return IsHitEnoughAtCorner() ? 1 : result;
        }
        const auto* line = dynamic_cast<const Line2dFeature*>(feature);
        // The aperture merely gathers candidates; an end of the line must match the point within
        // 1e-7. A point placed close to the corner but not on it finds nothing to join.
        if (line == nullptr || (!line->GetStartPoint().IsEqual(local, kPointTolerance) &&
                                !line->GetEndPoint().IsEqual(local, kPointTolerance))) {
            continue;
        }
        // The middle of the line stands in for a pick on it, as the user pointed at the corner and
        // not at the lines.
        CornerPick pick{hit.GetLayoutID(), hit.GetRecordID(), TqGePnt2d()};
        view->ConvertPointLocalToWorld(
            drawing, layout, line->GetStartPoint().CenterPoint(line->GetEndPoint()), pick.point);
        if (!haveFirst) {
            first = pick;
            haveFirst = true;
            continue;
        }
        // No undo operation is open on this path, so JoinFeatures opens its own.
        const int result = JoinFeatures(first, pick, true, false);
        return IsHitEnoughAtCorner() ? 1 : result;
    }
    // Reached with one matching line or none, which makes no corner.
    return IsHitEnoughAtCorner() ? 1 : 0;
}

// Finds the vertex at the point, given in the coordinates of the polyline's drawing, and passes
// its corner number on. The search starts at vertex 1, because the start of a closed polyline is
// met again as its last vertex.
int CornerCommandBase::JoinPolylineVertex(const TqGePnt2d& point, RecordId id, RecordId layoutId) {
    const Draw2dDocument* document =
        GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    const auto* polyline = document != nullptr && id > 0
                               ? dynamic_cast<const Polyline2dFeature*>(document->GetFeature(id))
                               : nullptr;
    if (polyline == nullptr) {
        return 0;
    }
    const int n = polyline->GetPointSize();
    for (int i = 1; i < n; ++i) {
        if (!polyline->GetPoint(i).IsEqual(point, kPointTolerance)) {
            continue;
        }
        // Vertex i is corner i + 1 in JoinPolylineCorners. For a square stored as five points,
        // vertex 2 gives corner 3, between segments 2 and 3; the start is found as vertex 4 and
        // gives corner 5, the closing one.
        if (i < n - 1) {
            return JoinPolylineCorners(id, layoutId, i + 1);
        }
        if (polyline->GetPoint(n - 1).IsEqual(polyline->GetPoint(0), kPointTolerance)) {
            return JoinPolylineCorners(id, layoutId, n);
        }
        // The open end of the polyline: no corner there, yet it was hit.
        return 1;
    }
    return 0;
}

}  // namespace QK2Command
