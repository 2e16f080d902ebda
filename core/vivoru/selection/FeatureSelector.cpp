/*
 * Turns a pick shape in world coordinates into a list of found objects. The picks on a view end in
 * Pick, each with a shape, a test for one feature and two flags. Pick maps the shape into each
 * shown drawing's coordinates, takes candidates from the spatial index or the drawing's whole
 * list, runs Accepts and then the test, and sorts the hits into m_selected. The geometric helpers
 * share one code: 0 inside, 1 crossing, 2 outside, and -1 where a cheaper step can't tell and the
 * next must decide. Pick drops the previous result first, so read it before picking again.
 */
#include "core/vivoru/selection/FeatureSelector.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureRecordInfo.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/selection/SelectionFeatureFilter.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/view/Draw2dView.h"

#include <cmath>
#include <tuple>

#include <algorithm>
#include <stdexcept>
#include <vector>

// The reference points into m_selected, so it must not be held across the next pick or
// ClearSelectedObject.
const FeatureLayout& FeatureSelector::GetSelectedFeatureLayout(int index) const {
    if (index < 0 || index >= GetSelectedCount()) {
        throw std::out_of_range("FeatureSelector: selected object index out of range");
    }
    return m_selected[static_cast<std::size_t>(index)];
}

namespace {

// Projects the point onto the line through a and b and clamps the foot to the segment. For point
// (5,3), a (0,0) and b (4,0), t is 20/16 = 1.25, clamped to 1, so the distance is taken to (4,0):
// about 3.16.
double SegmentDistance(const TqGePnt2d& point, const TqGePnt2d& a, const TqGePnt2d& b) {
    const double dx = b.X() - a.X();
    const double dy = b.Y() - a.Y();
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    // Two equal points would divide by zero; t stays 0 and the distance is the one to a.
    if (lengthSquared > 0.0) {
        t = std::clamp(((point.X() - a.X()) * dx + (point.Y() - a.Y()) * dy) / lengthSquared, 0.0,
                       1.0);
    }
    return point.Distance(TqGePnt2d(a.X() + t * dx, a.Y() + t * dy));
}

}  // namespace

int FeatureSelector::PolylineSelectIndex(const Polyline2dFeature& polyline, const TqGePnt2d& point,
                                         double tolerance) {
    const TqArrayOfGePnt2d& points = polyline.GetPointArray();
    int best = -1;
    double bestDistance = tolerance;
    // A polyline of no or one point has no segment, so the loop is skipped and the answer is -1.
    for (int i = 1; i < points.Length(); ++i) {
        const double distance = SegmentDistance(point, points[i - 1], points[i]);
        // The test for best < 0 lets a first segment at exactly the tolerance in; after that only
        // a strictly nearer one replaces it. With tolerance 2 and distances 2, 1.5, 1.5 the answer
        // is 2.
        if (distance <= tolerance && (best < 0 || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// Intersection works on a chain of segments, so without the repeated first point the edge from
// last to first would be missed. Works on a copy; the caller's polygon keeps its length.
TqArrayOfGePnt2d Closed(const TqArrayOfGePnt2d& polygon) {
    TqArrayOfGePnt2d closed = polygon;
    if (!closed.IsEmpty() && closed.First() != closed.Last()) {
        closed.Add(closed.First());
    }
    return closed;
}

// One intersection point is enough. A chain of fewer than two points has no segment to meet and
// answers false before a polyline is built from it.
bool Crosses(const TqGeEntity2d& curve, const TqArrayOfGePnt2d& chain) {
    if (chain.Length() < 2) {
        return false;
    }
    const TqGePolyline2d boundary(chain);
    return TqInterCurveCurve2d(curve, boundary).NbPoints() > 0;
}

TqGeBndBox2d BoxOf(const TqArrayOfGePnt2d& points) {
    TqGeBndBox2d box;
    for (const TqGePnt2d& point : points) {
        box.Add(point);
    }
    return box;
}

// The chain or polygon mapped into a shown drawing's own coordinates.
TqArrayOfGePnt2d ToLocal(const PartDrawingLayout* layout, const TqArrayOfGePnt2d& world) {
    TqArrayOfGePnt2d local;
    local.Reserve(world.Length());
    for (const TqGePnt2d& point : world) {
        local.Add(ViewTransform::ConvertPointWorldToLocal(layout, point));
    }
    return local;
}

}  // namespace

namespace {

// The polygon as an axis-parallel rectangle (four corners in either turn);
// false for any other shape.
// The regions a hatch or a region stands for; none for other kinds.
void CollectRegions(const Feature2dBase& feature, std::vector<const Region2dFeature*>& regions) {
    // The collected pointers are borrowed from the feature and last only as long as it does. The
    // casts rely on the type tag matching the class.
    if (feature.GetFeatureType() == kFeatureRegion) {
        regions.push_back(static_cast<const Region2dFeature*>(&feature));
    } else if (feature.GetFeatureType() == kFeatureHatch) {
        const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
        // A hatch may have no outer region. If it has no inner ones either, the list stays empty
        // and callers go on as for a feature without regions.
        if (hatch.GetOuterRegion() != nullptr) {
            regions.push_back(hatch.GetOuterRegion());
        }
        for (int i = 0; i < hatch.GetInnerRegionCount(); ++i) {
            regions.push_back(hatch.GetInnerRegion(i));
        }
    }
}

// True when each of the four edges, the closing one included, keeps x or y exactly; there is no
// tolerance. (0,0), (4,0), (4,3), (0,3) gives a box 4 by 3. The box may be written even when the
// answer is false for want of width or height, so use it only on true.
bool GetAxisRectangle(const TqArrayOfGePnt2d& polygon, TqGeBndBox2d& rectangle) {
    if (polygon.Length() != 4) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const TqGePnt2d& from = polygon[i];
        const TqGePnt2d& to = polygon[(i + 1) % 4];
        if (from.X() != to.X() && from.Y() != to.Y()) {
            return false;
        }
    }
    rectangle = BoxOf(polygon);
    return rectangle.GetWidth() > 0.0 && rectangle.GetHeight() > 0.0;
}

// Lines without ends: their boxes hold nothing.
bool IsUnboundedKind(int kind) {
    return kind == kFeatureInfiniteLine || kind == kFeatureSemiInfiniteLine;
}

// The outline a feature without a curve is placed by: a text's turned
// block, else its box (annotations, compounds). Empty without a box.
TqArrayOfGePnt2d OutlineOf(const Feature2dBase& feature) {
    TqArrayOfGePnt2d outline;
    if (const auto* text = dynamic_cast<const Text2dFeature*>(&feature)) {
        text->GetCorners(outline);
        return outline;
    }
    TqGeBndBox2d box;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    // Both calls can refuse. The outline then stays empty, which PlaceOutline reads as outside and
    // CrossesChain as not crossed.
    if (feature.GetBox(box) && box.Get(x0, y0, x1, y1)) {
        outline = TqArrayOfGePnt2d{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    return outline;
}

// Where an outline (a closed area) lies against a polygon, as PickByPolygon
// answers: crossing also when the polygon lies within the area.
int PlaceOutline(const TqArrayOfGePnt2d& outline, const TqArrayOfGePnt2d& polygon) {
    if (outline.IsEmpty()) {
        return 2;
    }
    int inside = 0;
    for (const TqGePnt2d& corner : outline) {
        inside += TqGeometryTool::JudgePointInPolygon(polygon, corner) != 0 ? 1 : 0;
    }
    // Corners on both sides already prove a crossing, so no intersection is needed.
    if (inside != 0 && inside != outline.Length()) {
        return 1;
    }
    // Corners that agree don't settle it: a bar from (-1,4) to (11,6) has no corner in the square
    // from 0 to 10, yet its long edges run through. If no border can be built, the corners alone
    // decide.
    const TqGePolyline2d border(Closed(outline));
    if (border.IsDone()) {
        if (Crosses(border, Closed(polygon))) {
            return 1;
        }
        // With no corner inside and no edges crossing, the polygon is either apart from the area
        // or wholly within it, so one of its points tells which.
        if (inside == 0 && TqGeometryTool::JudgePointInPolygon(outline, polygon.First()) != 0) {
            return 1;
        }
    }
    return inside != 0 ? 0 : 2;
}

// Where the members of a resolved feature lie together: inside or outside
// when all agree, else crossing; -1 without members.
int PlaceMembers(const ResolvedFeature2dList& members, const TqArrayOfGePnt2d& polygon) {
    int place = -1;
    for (int i = 0; i < members.GetFeatureSize(); ++i) {
        const int member = FeatureSelector::PickByPolygon(*members.GetFeature(i), polygon);
        // Before the first member place is -1, so that one has nothing to disagree with. Answers
        // 0, 0, 2 become 1 at the third. The -1 left by an empty list sends the caller on to
        // another test.
        if (member == 1 || (place >= 0 && member != place)) {
            return 1;
        }
        place = member;
    }
    return place;
}

// Where a feature lies against an axis-parallel rectangle, from its box
// alone: 0 inside, 2 outside, -1 when the box is too near the border or
// across it to tell.
int PlaceByBox(const Feature2dBase& feature, const TqGeBndBox2d& rectangle) {
    TqGeBndBox2d box;
    if (IsUnboundedKind(feature.GetFeatureType()) || !feature.GetBox(box)) {
        return -1;
    }
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    if (!box.Get(x0, y0, x1, y1) || !rectangle.Get(left, bottom, right, top)) {
        return -1;
    }
    // Clear of the border by more than the intersection's tolerance.
    const double margin =
        10.0 * TqGe::kPointTol *
        std::max({1.0, std::abs(left), std::abs(right), std::abs(bottom), std::abs(top)});
    // The margin grows with the largest border coordinate, with 1 as the least factor: a rectangle
    // reaching to 5000 uses 50000 times kPointTol. Being inside takes all four sides.
    if (x0 > left + margin && x1 < right - margin && y0 > bottom + margin && y1 < top - margin) {
        return 0;
    }
    // Being clear of a single side is enough for outside. What remains overlaps the border or lies
    // within the margin of it and needs the exact test.
    if (x1 < left - margin || x0 > right + margin || y1 < bottom - margin || y0 > top + margin) {
        return 2;
    }
    return -1;
}

}  // namespace

namespace {

// Whether a fence chain runs across the feature: its curve or marker point,
// else its members, else the area it covers.
bool CrossesChain(const Draw2dDocument* document, const Feature2dBase& feature,
                  const TqArrayOfGePnt2d& chain) {
    // A point has no curve to intersect, so the roles are swapped: the chain becomes a polyline
    // feature and is hit-tested at the marker's point. A negative answer is a miss.
    if (feature.GetFeatureType() == kFeaturePointMarker) {
        Polyline2dFeature fence;
        fence.SetPointArray(chain);
        const TqGePnt2d& point = static_cast<const PointMarker2dFeature&>(feature).GetPoint();
        return fence.HitTest(point, TqGe::kPointTol) >= 0.0;
    }
    std::vector<const Region2dFeature*> regions;
    CollectRegions(feature, regions);
    for (const Region2dFeature* region : regions) {
        for (int i = 0; i < region->GetFeatureCount(); ++i) {
            // The null document keeps the recursion from looking up resolved members for a
            // boundary curve.
            if (CrossesChain(nullptr, *region->GetFeature(i), chain)) {
                return true;
            }
        }
    }
    // Only boundaries count here: a chain that runs wholly within a hatch or region meets none of
    // them and doesn't take it, unlike a text, which is taken when the chain starts within its
    // block.
    if (!regions.empty()) {
        return false;
    }
    const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&feature);
    // Once there is an entity it alone decides; one that is not done counts as not crossed, with
    // no fallback to the outline.
    if (entity != nullptr) {
        return entity->IsDone() && Crosses(*entity, chain);
    }
    // Only features with a positive record ID are looked up. When resolved data exists its members
    // have the last word, so an empty member list means not crossed.
    if (document != nullptr && feature.GetRecordID() > 0) {
        if (const FeatureRecordInfo* resolved = document->GetResolveData(feature.GetRecordID())) {
            const ResolvedFeature2dList& members = *resolved->GetResolveFeatureList();
            for (int i = 0; i < members.GetFeatureSize(); ++i) {
                if (CrossesChain(nullptr, *members.GetFeature(i), chain)) {
                    return true;
                }
            }
            return false;
        }
    }
    const TqArrayOfGePnt2d outline = OutlineOf(feature);
    if (outline.IsEmpty()) {
        return false;
    }
    const TqGePolyline2d border(Closed(outline));
    // A chain wholly within the area never meets its border. Its first point can stand for the
    // rest, since a chain that doesn't cross the border stays on one side.
    return (border.IsDone() && Crosses(border, chain)) ||
           TqGeometryTool::JudgePointInPolygon(outline, chain.First()) != 0;
}

}  // namespace

int FeatureSelector::PickByPolygon(const Feature2dBase& feature, const TqArrayOfGePnt2d& polygon) {
    if (polygon.Length() < 3) {
        return 2;
    }
    if (feature.GetFeatureType() == kFeaturePointMarker) {
        const TqGePnt2d& point = static_cast<const PointMarker2dFeature&>(feature).GetPoint();
        // A point is in or out, so a marker never answers 1.
        return TqGeometryTool::JudgePointInPolygon(polygon, point) != 0 ? 0 : 2;
    }
    // Hatches and regions have no curve of their own: their boundary
    // members decide. Any crossing crosses; inside only when all are.
    std::vector<const Region2dFeature*> regions;
    CollectRegions(feature, regions);
    if (!regions.empty()) {
        bool allInside = true;
        for (const Region2dFeature* region : regions) {
            for (int i = 0; i < region->GetFeatureCount(); ++i) {
                const int match = PickByPolygon(*region->GetFeature(i), polygon);
                if (match == 1) {
                    return 1;
                }
                // A member outside rules out 0 but doesn't end the loop, because a later one may
                // still cross: 0, 2, 1 gives 1, while 0, 2 gives 2.
                allInside = allInside && match == 0;
            }
        }
        return allInside ? 0 : 2;
    }
    const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&feature);
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
    // Tested before curve, which is null in two cases: no entity at all, placed here by its area,
    // and an entity that is not a curve, answered with 2 below.
    if (entity == nullptr) {
        // No curve (texts, annotations, compounds): by the area it covers.
        return PlaceOutline(OutlineOf(feature), polygon);
    }
    if (curve == nullptr || !curve->IsDone()) {
        return 2;
    }
    if (Crosses(*curve, Closed(polygon))) {
        return 1;
    }
    // No crossing: the whole curve lies on one side, so one point tells which.
    if (!curve->IsBounded()) {
        // A curve without ends can't fit inside a finite polygon, and it has no middle parameter
        // to probe.
        return 2;
    }
    const TqGePnt2d probe = curve->Value((curve->FirstParameter() + curve->LastParameter()) / 2.0);
    return TqGeometryTool::JudgePointInPolygon(polygon, probe) != 0 ? 0 : 2;
}

// Applies the selector's rules to one candidate: kind, source list, layer, then the selection
// filter, which comes last because it needs a context built for each feature. All that are set
// must pass.
bool FeatureSelector::Accepts(const Feature2dBase& feature, RecordId drawingId, RecordId layoutId,
                              LayerCheck& layer) const {
    if (m_kindMask != 0xFFFFFFFFu &&
        SelectionFeatureFilter::FilterFeature(feature.GetFeatureType(), m_kindMask) == 0) {
        return false;
    }
    // An empty list sets no limit. Both IDs must match, so a feature listed under one layout is
    // refused when it is met through another.
    if (!m_source.empty()) {
        const RecordId id = feature.GetRecordID();
        if (std::none_of(m_source.begin(), m_source.end(), [&](const FeatureLayout& source) {
                return source.GetRecordID() == id && source.GetLayoutID() == layoutId;
            })) {
            return false;
        }
    }
    // The drawing's own state is tested once per shown drawing (Pick).
    const RecordId layerId = feature.GetLayerID();
    // Asks the document only when the layer changes. The stored answer holds for the current
    // display state and layer settings, so a LayerCheck must not outlive one walk.
    if (!layer.known || layer.layerId != layerId) {
        layer.known = true;
        layer.layerId = layerId;
        // Layer ID 0 passes without asking the document; other layers must be editable in display
        // state 0 and displayed in the other states.
        layer.passes =
            layerId == 0 || (m_displayState == 0 ? m_document->IsEditableLayerID(layerId)
                                                 : m_document->IsDisplayLayerID(layerId)) != 0;
    }
    if (!layer.passes) {
        return false;
    }
    if (m_selectionFilter != nullptr && m_selectionFilter->GetSelectionFilterMode() != 0) {
        const SelectionFilterContext context =
            SelectionFilter::MakeContext(*m_document, feature, drawingId);
        if (m_selectionFilter->IsFeatureSelectable(feature, context) == 0) {
            return false;
        }
    }
    return true;
}

// A hit with its sort key: the layer's display order, the index of the shown drawing, and the
// position in that drawing.
struct FeatureSelector::Candidate {
    int layerOrder;
    int source;
    int position;
    FeatureLayout object;
};

// The shared engine of the picks. The shape and the aperture are converted once for each shown
// drawing, so test works in the feature's own coordinates and needs no transform.
int FeatureSelector::Pick(const Draw2dView& view, const TqArrayOfGePnt2d& world, double aperture,
                          const Test& test, bool everyRecord, bool topmostFirst,
                          const std::function<int()>& continueCallback) {
    ClearSelectedObject();
    // The view must show this selector's own document, since record and layer IDs are looked up in
    // m_document. The old result is already gone at this point.
    if (m_document == nullptr || view.GetDrawDocument() != m_document) {
        return 0;
    }
    const LayerFeatureTable* layers = m_document->GetLayerTable();
    std::vector<Candidate> found;
    std::vector<RecordId> ids;
    int asked = 0;
    bool stopped = false;
    const RecordTable& records = *m_document->GetFeatureRecordTable();
    // Reused for the whole pick. A feature pointer from ReadValue may refer to it and is good only
    // until the next read, which is why hits keep IDs and not pointers.
    Line2dFeature lineCopy;
    const std::vector<Draw2dView::ShownDrawing> shown = view.GetShownDrawings();
    for (std::size_t source = 0; source < shown.size() && !stopped; ++source) {
        const Draw2dView::ShownDrawing& entry = shown[source];
        const int drawingPasses = m_displayState == 0
                                      ? m_document->IsEditableDrawingFeature(entry.drawing)
                                      : m_document->IsDisplayDrawingFeature(entry.drawing);
        if (drawingPasses == 0) {
            continue;
        }
        const RecordId drawingId = entry.drawing->GetDrawingID();
        const TqArrayOfGePnt2d local = ToLocal(entry.layout, world);
        // The absolute value keeps the aperture from turning negative, whatever sign the
        // conversion gives. Without a layout the world length is used as it is.
        const double localAperture =
            entry.layout != nullptr ? std::abs(entry.layout->ConvertLengthWorldToLocal(aperture))
                                    : aperture;
        // Every record: the drawing's own list is already in display order,
        // which spares the index and the sort by position. A region: the
        // index answers the few near it.
        const std::vector<RecordId>* candidates = &entry.drawing->GetFeatureRecordIDList();
        if (!everyRecord) {
            // The query box must cover the aperture too, or features beside the shape would never
            // reach the test: a point (10,5) with aperture 2 asks for x 8 to 12 and y 3 to 7.
            // PickAll gives no points and relies on everyRecord to skip this.
            TqGeBndBox2d area = BoxOf(local);
            area.Enlarge(localAperture);
            m_document->GetSpatialIndex(drawingId)->Query(area, ids);
            candidates = &ids;
        }
        // Features of one layer follow each other: its order is looked up
        // once a run.
        RecordId lastLayer = kNoRecord;
        int lastLayerOrder = INT32_MAX;
        // Made anew for each drawing, so no answer is carried from one to the next.
        LayerCheck layerCheck;
        for (std::size_t i = 0; i < candidates->size(); ++i) {
            const RecordId id = (*candidates)[i];
            // The count runs on across drawings and moves only when a callback is given. 600
            // candidates ask twice, before the 256th and the 512th; on 0 that candidate is left
            // untested and the outer loop ends too.
            if (continueCallback && (++asked % 256) == 0 && continueCallback() == 0) {
                stopped = true;
                break;
            }
            // A plain line is tested on a copy: a walk of every record would
            // otherwise build every line's full value.
            const FeatureSlot* record = records.FindLive(id);
            const Feature2dBase* feature =
                record != nullptr ? records.ReadValue(*record, lineCopy) : nullptr;
            // A record that is no longer live has no feature and is skipped. The rules run before
            // the geometric test, which can be much dearer.
            if (feature == nullptr || !Accepts(*feature, drawingId, entry.layoutId, layerCheck)) {
                continue;
            }
            if (!test(*feature, local, localAperture)) {
                continue;
            }
            const RecordId layerId = feature->GetLayerID();
            if (layerId != lastLayer) {
                lastLayer = layerId;
                // A layer missing from the table gets the highest order, so its features go to the
                // end of the display order.
                lastLayerOrder =
                    layers->IsExistLayerID(layerId) ? layers->GetDisplayOrder(layerId) : INT32_MAX;
            }
            // In a full walk the loop index is the position; index answers have to look theirs up.
            const int position =
                everyRecord ? static_cast<int>(i) : m_document->GetFeaturePosition(id);
            found.push_back({lastLayerOrder, static_cast<int>(source), position,
                             FeatureLayout(id, entry.layoutId)});
        }
    }
    const auto before = [](const Candidate& a, const Candidate& b) {
        // Layer order outweighs the drawing, and the drawing outweighs the position: (2,0,9) comes
        // before (2,1,3), and that before (3,0,0).
        return std::tie(a.layerOrder, a.source, a.position) <
               std::tie(b.layerOrder, b.source, b.position);
    };
    // A walk of every record mostly comes out in order already.
    if (!std::is_sorted(found.begin(), found.end(), before)) {
        std::sort(found.begin(), found.end(), before);
    }
    if (topmostFirst) {
        std::reverse(found.begin(), found.end());
    }
    // The limit is applied after sorting, not while collecting, so a maximum of 1 in a point pick
    // keeps the topmost hit and not the first one met.
    for (const Candidate& candidate : found) {
        if (GetSelectedCount() >= m_maxCount) {
            break;
        }
        AddSelectedObject(candidate.object);
    }
    return GetSelectedCount();
}

int FeatureSelector::PickByPoint(const Draw2dView& view, const TqGePnt2d& world, double aperture,
                                 const std::function<int()>& continueCallback) {
    // Written as a negation so that NaN is refused along with negative lengths.
    if (!(aperture >= 0.0)) {
        return 0;
    }
    const bool boxOnly = m_boundary == kSelectBoundaryBox;
    return Pick(
        view, TqArrayOfGePnt2d{world}, aperture,
        [boxOnly](const Feature2dBase& feature, const TqArrayOfGePnt2d& local,
                  double localAperture) {
            const TqGePnt2d& point = local.First();
            // Box mode takes a feature when the point is in its box grown by the aperture, even if
            // its curve is far off; a feature without a box is refused.
            if (boxOnly) {
                TqGeBndBox2d box;
                if (!feature.GetBox(box)) {
                    return false;
                }
                box.Enlarge(localAperture);
                return !box.IsOut(point);
            }
            return feature.HitTest(point, localAperture) >= 0.0;
        },
        false, true, continueCallback);
}

int FeatureSelector::PickByPolygon(const Draw2dView& view, const TqArrayOfGePnt2d& worldPolygon) {
    if (worldPolygon.Length() < 3) {
        ClearSelectedObject();
        return 0;
    }
    const bool crossing = m_part == kSelectPartCrossing;
    const bool outside = m_side == kSelectSideOutside;
    const Draw2dDocument* document = m_document;
    // The outside side is also passed as everyRecord: features away from the polygon would not
    // turn up in an index query around it.
    return Pick(
        view, worldPolygon, 0.0,
        [crossing, outside, document](const Feature2dBase& feature, const TqArrayOfGePnt2d& local,
                                      double) {
            // A rectangle (as the marquee draws it) decides most features by
            // their boxes; only those at its border need their curves.
            TqGeBndBox2d rectangle;
            // Runs from cheap to exact: box against rectangle, then resolved members, then the
            // feature's own geometry. Each step runs only while match is still -1.
            int match = GetAxisRectangle(local, rectangle) ? PlaceByBox(feature, rectangle) : -1;
            if (match < 0) {
                // What resolves into members (leads, dimensions, groups) is
                // placed by them.
                const FeatureRecordInfo* resolved =
                    feature.GetRecordID() > 0 ? document->GetResolveData(feature.GetRecordID())
                                              : nullptr;
                if (resolved != nullptr) {
                    match = PlaceMembers(*resolved->GetResolveFeatureList(), local);
                }
            }
            if (match < 0) {
                match = PickByPolygon(feature, local);
            }
            // A crossing feature depends on the part mode alone, whichever side is asked for.
            // Without crossing, the outside side keeps only 2 and the inside side only 0.
            if (match == 1) {
                return crossing;
            }
            return outside ? match == 2 : match == 0;
        },
        outside, false, nullptr);
}

int FeatureSelector::PickByBox(const Draw2dView& view, const TqGeBndBox2d& worldBox) {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    // A box that can't give its coordinates finds nothing, but still clears the old result.
    if (!worldBox.Get(x0, y0, x1, y1)) {
        ClearSelectedObject();
        return 0;
    }
    // The index has already tested the boxes.
    return Pick(
        view, TqArrayOfGePnt2d{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 0.0,
        [](const Feature2dBase&, const TqArrayOfGePnt2d&, double) { return true; }, false, false,
        nullptr);
}

// The corners may come from a drag in either direction: (8,1) and (2,6) become x 2 to 8, y 1 to 6.
// A drag without width or height is no proper rectangle for the box shortcut, so it is decided by
// members or curves.
int FeatureSelector::PickByRectangle(const Draw2dView& view, const TqGePnt2d& corner1,
                                     const TqGePnt2d& corner2) {
    const double x0 = std::min(corner1.X(), corner2.X());
    const double x1 = std::max(corner1.X(), corner2.X());
    const double y0 = std::min(corner1.Y(), corner2.Y());
    const double y1 = std::max(corner1.Y(), corner2.Y());
    return PickByPolygon(view, TqArrayOfGePnt2d{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

int FeatureSelector::PickByPolyline(const Draw2dView& view, const TqArrayOfGePnt2d& worldPoints) {
    if (worldPoints.Length() < 2) {
        ClearSelectedObject();
        return 0;
    }
    const Draw2dDocument* document = m_document;
    // Part and side modes play no role for a chain; whatever it meets is taken. The index query
    // uses the box around the whole chain, so a slanting one brings many candidates that
    // CrossesChain then refuses.
    return Pick(
        view, worldPoints, 0.0,
        [document](const Feature2dBase& feature, const TqArrayOfGePnt2d& local, double) {
            return CrossesChain(document, feature, local);
        },
        false, false, nullptr);
}

int FeatureSelector::PickByLine(const Draw2dView& view, const TqGePnt2d& start,
                                const TqGePnt2d& end) {
    return PickByPolyline(view, TqArrayOfGePnt2d{start, end});
}

// The shape is empty and the test takes everything, so only the drawing state and the rules in
// Accepts sort features out.
int FeatureSelector::PickAll(const Draw2dView& view) {
    return Pick(
        view, TqArrayOfGePnt2d(), 0.0,
        [](const Feature2dBase&, const TqArrayOfGePnt2d&, double) { return true; }, true, false,
        nullptr);
}
