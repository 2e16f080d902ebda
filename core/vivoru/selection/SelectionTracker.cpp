/*
 * Manages the handles of the selected features: it finds which of them a view shows, works out
 * handle points in world coordinates, tests the pointer against them and turns a drag or an arrow
 * key into edited copies. Painting, hit tests and BeginTrack read the cached result of Refresh,
 * which is rebuilt when a serial, the view or a part layout has changed. A drag runs from
 * BeginTrack through Tracking, which previews, to EndTrack or CancelTrack, on a snapshot of the
 * handles. Changes reach the document through ApplyEdits, as one undo operation, and its listeners
 * may delete the tracker, so it comes last.
 */
#include "core/vivoru/selection/SelectionTracker.h"

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/edit/FeaturePool.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/GridFeature.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"
#include "core/vivoru/view/RenderStyle.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Virtual-key codes of the arrow keys, as the program passes them.
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

// Lengths up to this count as zero: arc points that coincide, a grid direction without length, a
// box too flat to scale.
constexpr double kPointTolerance = 1e-7;
// Smallest size of a scale factor that is accepted. The sign is not tested, so dragging a handle
// past its anchor mirrors the features.
constexpr double kMinScale = 1e-10;

TqGeGTrsf2d Translation(const TqGeVec2d& vector) {
    TqGeGTrsf2d map;
    map.SetTranslation(vector);
    return map;
}

// A map given in world coordinates, as it acts on a feature's local ones.
TqGeGTrsf2d ToLocal(const TqGeGTrsf2d& world, const TqGeGTrsf2d& localToWorld,
                    const TqGeGTrsf2d& worldToLocal) {
    // Read from the inside out: local to world, the world map, then back to local. Through a
    // layout that halves lengths, a world move of 5 becomes a local move of 10.
    return worldToLocal.Multiplied(world.Multiplied(localToWorld));
}

// Whole pixels, so that every handle looks the same wherever it falls.
QRectF HandleRect(const QPointF& centre) {
    // Integer division. Together with the floor below, it puts the edges on whole client
    // coordinates: a centre at 10.7 counts as 10.
    constexpr int half = SelectionTracker::kHandleSize / 2;
    return QRectF(std::floor(centre.x()) - half, std::floor(centre.y()) - half,
                  SelectionTracker::kHandleSize, SelectionTracker::kHandleSize);
}

double DistanceToRect(const QRectF& rect, const QPointF& point) {
    // Zero on an axis where the point lies between the edges, so a point inside is at distance 0.
    // For a rectangle from 10 to 16 both ways, the point (19, 20) gives 3 and 4, hence 5.
    const double dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

// Boxes beyond the model come from unbounded features (infinite lines and
// rays); a void box adds nothing either.
bool IsUnbounded(const TqGeBndBox2d& box) {
    return !box.IsWithinModel();
}

// Circles and arcs under a map that is no similarity come back as ellipses
// and elliptic arcs.
std::unique_ptr<Feature2dBase> Mapped(const Feature2dBase& feature, const TqGeGTrsf2d& map,
                                      double sizeScale) {
    // The copy is made with the map in hand because its kind may have to differ from that of the
    // feature. Null means the copy refused the map, and callers then leave the feature as it is.
    std::unique_ptr<Feature2dBase> copy = FeaturePool::CreateWorkingCopy(feature, map);
    return copy->Transform(map, sizeScale) ? std::move(copy) : nullptr;
}

TqGePnt2d ArcMiddle(const Arc2dFeature& arc) {
    const bool ccw = arc.GetDirection() == kArcCounterClockwise;
    const double start = arc.GetStartAngle();
    // The sweep is measured in the arc's own direction. Counterclockwise from 350 to 10 the plain
    // difference is -340, which as a positive turn is 20, so the middle lies at 360 and not on the
    // far side.
    const double sweep =
        TqGe::CorrectAngle(ccw ? arc.GetEndAngle() - start : start - arc.GetEndAngle());
    const double middle = (ccw ? start + sweep / 2.0 : start - sweep / 2.0) * TqGe::kDegToRad;
    return arc.GetCenterPoint() + TqGeVec2d(std::cos(middle), std::sin(middle)) * arc.GetRadius();
}

// The arc from start through middle to end; false when the points (nearly)
// lie on one line.
bool SetArcThrough(Arc2dFeature& arc, const TqGePnt2d& start, const TqGePnt2d& middle,
                   const TqGePnt2d& end) {
    const TqGeVec2d b = middle - start;
    const TqGeVec2d c = end - start;
    // Twice the signed area of the triangle of the three points. It is divided by below, and its
    // sign tells which way the arc runs.
    const double cross = b.Crossed(c);
    // The cross product is compared with the product of both lengths, so the test is on the sine
    // of the angle between them and works alike for tiny and huge arcs.
    if (b.Magnitude() <= kPointTolerance || c.Magnitude() <= kPointTolerance ||
        end.Distance(middle) <= kPointTolerance ||
        std::fabs(cross) <= 1e-9 * b.Magnitude() * c.Magnitude()) {
        return false;
    }
    const double b2 = b.SquareMagnitude();
    const double c2 = c.SquareMagnitude();
    // Centre of the circle through the three points, relative to start. For (1, 0), (0, 1), (-1,
    // 0): b is (-1, 1), c is (-2, 0), cross is 2, and the offset is (-1, 0), so the centre is the
    // origin, the radius 1 and the direction counterclockwise.
    const TqGeVec2d toCentre((c.Y() * b2 - b.Y() * c2) / (2.0 * cross),
                             (b.X() * c2 - c.X() * b2) / (2.0 * cross));
    const TqGePnt2d centre = start + toCentre;
    const auto degrees = [&](const TqGePnt2d& point) {
        return std::atan2(point.Y() - centre.Y(), point.X() - centre.X()) / TqGe::kDegToRad;
    };
    // A setter that refuses ends the chain with the arc partly changed, so arc must be a copy the
    // caller can drop.
    return arc.SetCenterPoint(centre) != 0 && arc.SetRadius(toCentre.Magnitude()) != 0 &&
           arc.SetDirection(cross > 0.0 ? kArcCounterClockwise : kArcClockwise) != 0 &&
           arc.SetAngle(degrees(start), degrees(end)) != 0;
}

// The eccentric angle (degrees) of the ellipse point in the direction of
// point from the centre.
bool EccentricAngle(const EllipseBase2dFeature& ellipse, const TqGePnt2d& point, double& angle) {
    const TqGeVec2d offset = point - ellipse.GetCenterPoint();
    // At the centre there is no direction to follow.
    if (offset.Magnitude() <= kPointTolerance) {
        return false;
    }
    const double rotation = ellipse.GetAngle() * TqGe::kDegToRad;
    // The offset is turned back by the ellipse's rotation, so that x runs along the major axis and
    // y along the minor one.
    const double x = offset.X() * std::cos(rotation) + offset.Y() * std::sin(rotation);
    const double y = -offset.X() * std::sin(rotation) + offset.Y() * std::cos(rotation);
    // Dividing by the radii turns the ellipse into a unit circle. With radii 4 and 2 and an offset
    // of (4, 2), both quotients are 1 and the angle is 45, whose ellipse point (2.83, 1.41) lies
    // in the same direction.
    angle =
        std::atan2(y / ellipse.GetMinorRadius(), x / ellipse.GetMajorRadius()) / TqGe::kDegToRad;
    return true;
}

// Moves the characteristic points of feature numbered in moved by offset
// (local coordinates); null when the kind refuses the result.
std::unique_ptr<Feature2dBase> MovePoints(const Feature2dBase& feature,
                                          const std::vector<int>& moved, const TqGeVec2d& offset) {
    const auto has = [&](int index) {
        return std::find(moved.begin(), moved.end(), index) != moved.end();
    };
    // The edits go to a clone, so a refusal halfway drops the clone and leaves the feature
    // untouched.
    std::unique_ptr<Feature2dBase> copy = feature.Clone();
    switch (feature.GetFeatureType()) {
        case kFeatureLine: {
            auto& line = static_cast<Line2dFeature&>(*copy);
            // The end that is not moved gets a zero vector, and both are set together. With both
            // ends picked, the line moves as a whole.
            const TqGePnt2d start = line.GetStartPoint() + (has(0) ? offset : TqGeVec2d());
            const TqGePnt2d end = line.GetEndPoint() + (has(1) ? offset : TqGeVec2d());
            return line.SetPoint(start, end) != 0 ? std::move(copy) : nullptr;
        }
        case kFeaturePolyline: {
            auto& polyline = static_cast<Polyline2dFeature&>(*copy);
            TqArrayOfGePnt2d points = polyline.GetPointArray();
            const int last = points.Length() - 1;
            // The repeated end of a closed polyline stays on its first vertex.
            const bool closedEnd = polyline.IsClosed() && (has(0) || has(last));
            for (int i = 0; i <= last; ++i) {
                // In a closed polyline of five points, moving point 0 or point 4 moves both. Each
                // point is visited once, so picking both still shifts them by a single offset.
                if (has(i) || (closedEnd && (i == 0 || i == last))) {
                    points.SetAt(i, points[i] + offset);
                }
            }
            return polyline.SetPointArray(points) != 0 ? std::move(copy) : nullptr;
        }
        case kFeatureBSplineCurve: {
            auto& spline = static_cast<BSplineCurve2dFeature&>(*copy);
            for (const int index : moved) {
                // A handle number outside the spline's points refuses the whole edit rather than
                // moving the rest.
                if (index < 0 || index >= spline.GetPointSize() ||
                    spline.SetPoint(index, spline.GetPoint(index) + offset) == 0) {
                    return nullptr;
                }
            }
            return copy;
        }
        case kFeatureArc: {
            // Centre 0, start 1, end 2. An end alone reshapes the arc through
            // its middle and the other end, so that it lands where dropped.
            if (has(0) || has(1) == has(2)) {
                break;
            }
            auto& arc = static_cast<Arc2dFeature&>(*copy);
            const TqGePnt2d start = arc.GetStartPoint() + (has(1) ? offset : TqGeVec2d());
            const TqGePnt2d end = arc.GetEndPoint() + (has(2) ? offset : TqGeVec2d());
            // The middle is taken from the arc before it is changed: arguments are evaluated
            // before SetArcThrough sets anything.
            return SetArcThrough(arc, start, ArcMiddle(arc), end) ? std::move(copy) : nullptr;
        }
        case kFeatureEllipseArc: {
            // An end slides along the ellipse, following the pointer's direction.
            if (has(0) || has(1) == has(2)) {
                break;
            }
            auto& arc = static_cast<EllipseArc2dFeature&>(*copy);
            double angle = 0.0;
            // With the centre and the case of both ends ruled out above, exactly one end is moving
            // here.
            const TqGePnt2d dropped = (has(1) ? arc.GetStartPoint() : arc.GetEndPoint()) + offset;
            if (!EccentricAngle(arc, dropped, angle)) {
                return nullptr;
            }
            const int set = has(1) ? arc.SetStartEndAngle(angle, arc.GetEndAngle())
                                   : arc.SetStartEndAngle(arc.GetStartAngle(), angle);
            return set != 0 ? std::move(copy) : nullptr;
        }
        default:
            break;
    }
    // A point that is the feature's place (a centre, a marker, the point of an
    // infinite line), or a kind without point edits: the feature moves.
    return copy->Transform(Translation(offset), 1.0) ? std::move(copy) : nullptr;
}

// The grid step nearest the arrow's direction, in world coordinates, so
// that nudged features stay on a turned or skewed grid.
bool GridStep(const Draw2dView& view, const TqGeVec2d& arrow, TqGeVec2d& step) {
    const DrawingFeatureBase* drawing = nullptr;
    const PartDrawingLayout* layout = nullptr;
    if (!view.GetActiveGrid(drawing, layout) || drawing == nullptr) {
        return false;
    }
    const GridFeature grid(*drawing->GetGridSetting());
    // Only the directions are mapped, as vectors; without a layout they are taken as world
    // directions already.
    const auto toWorld = [&](const TqGeVec2d& local) {
        return layout != nullptr ? layout->GetLocalToWorldTransform().Transform(local) : local;
    };
    const TqGeVec2d first = toWorld(grid.GetGridDirection1());
    const TqGeVec2d second = toWorld(grid.GetGridDirection2());
    // The arrow is a unit vector, so the cosine below stays between -1 and 1 and the first usable
    // candidate beats -2. Left at -2, it means that both grid directions had no length.
    double best = -2.0;
    for (const TqGeVec2d& candidate : {first, -first, second, -second}) {
        const double length = candidate.Magnitude();
        if (length <= kPointTolerance) {
            continue;
        }
        // Divided by the length, so a long grid step gains no advantage over a short one, while
        // step keeps its full length. With directions (10, 10) and (-10, 10) and the arrow up,
        // both score 0.71 and the first one stays.
        const double along = candidate.Dot(arrow) / length;
        if (along > best) {
            best = along;
            step = candidate;
        }
    }
    return best > -2.0;
}

}  // namespace

// Holds references, so the document and the selection must outlive the tracker.
SelectionTracker::SelectionTracker(Draw2dDocument& document, const SelectionManager& selection)
    : m_document(document), m_selection(selection) {}

SelectionTracker::~SelectionTracker() = default;

// ---- handles

bool SelectionTracker::ResolveLayout(const Draw2dView& view, const FeatureLayout& selected,
                                     const DrawingFeatureBase*& drawing,
                                     const PartDrawingLayout*& layout) const {
    // The drawing is set even when the answer is false. A true answer with a null layout means the
    // feature lies directly in the drawing the view shows.
    drawing = m_document.GetParentDrawingFeature(selected.GetRecordID());
    layout = nullptr;
    if (drawing == nullptr) {
        return false;
    }
    // Without a layout the feature was picked where its drawing is the world.
    if (selected.GetLayoutID() == kNoRecord) {
        return view.GetDrawingFeature() == drawing;
    }
    layout = view.GetPartLayoutByID(selected.GetLayoutID());
    // The layout must also show the drawing the feature belongs to now, not just exist in the
    // view.
    return layout != nullptr && layout->GetDrawingID() == drawing->GetDrawingID();
}

bool SelectionTracker::IsCurrent(const Handles& handles, const Draw2dView& view) const {
    // The serials cover changes to the selection and to the document; view and drawing tell whose
    // handles these are.
    if (!handles.valid || handles.view != &view || handles.drawing != view.GetDrawingFeature() ||
        handles.serial != m_selection.GetChangeSerial() ||
        handles.documentSerial != m_document.GetUndoSerial()) {
        return false;
    }
    return std::all_of(handles.places.begin(), handles.places.end(), [&](const Place& place) {
        if (place.layoutId == kNoRecord) {
            return true;
        }
        const PartDrawingLayout* layout = view.GetPartLayoutByID(place.layoutId);
        // Compared exactly with the transform stored at the time, so moving or scaling a part
        // layout makes the handles stale, as does a layout the view no longer finds.
        return layout != nullptr && layout->GetLocalToWorldTransform() == place.localToWorld;
    });
}

// Handles that were not filled yet have no list, and callers can loop over the empty one instead.
// The list is shared, so a copy of the handles for a second view does not copy the members.
const std::vector<SelectionTracker::Member>& SelectionTracker::Handles::Members() const {
    static const std::vector<Member> none;
    return members != nullptr ? *members : none;
}

// The pointer leads into places and is good while that vector is left alone. Null means that no
// member came through the layout.
const SelectionTracker::Place* SelectionTracker::FindPlace(const std::vector<Place>& places,
                                                           RecordId layoutId) {
    const auto it = std::find_if(places.begin(), places.end(),
                                 [&](const Place& place) { return place.layoutId == layoutId; });
    return it != places.end() ? &*it : nullptr;
}

// Returns the handles for view, rebuilding them when neither cached set fits. The result is the
// member m_handles, so a later call for another view, or after a change, alters what the reference
// shows. Callers that need the state for longer, as BeginTrack does, copy what they use.
const SelectionTracker::Handles& SelectionTracker::Refresh(const Draw2dView& view) const {
    if (IsCurrent(m_handles, view)) {
        return m_handles;
    }
    // The main view and the Overview paint in turn: each keeps its handles.
    if (IsCurrent(m_otherHandles, view)) {
        std::swap(m_handles, m_otherHandles);
        return m_handles;
    }
    // Another view of the same drawing (the Overview beside the main view)
    // has the same members and world handles.
    for (const Handles* other : {&m_handles, &m_otherHandles}) {
        if (other->valid && other->view != &view && other->drawing == view.GetDrawingFeature() &&
            view.GetDrawDocument() == &m_document) {
            // A copy, because other may point at m_handles, which is moved away below. It is
            // checked afresh for the new view, whose layouts may be placed differently.
            Handles same = *other;
            same.view = &view;
            if (IsCurrent(same, view)) {
                if (m_handles.valid && m_handles.view != &view) {
                    m_otherHandles = std::move(m_handles);
                }
                m_handles = std::move(same);
                return m_handles;
            }
        }
    }
    Handles fresh;
    fresh.valid = true;
    fresh.view = &view;
    fresh.drawing = view.GetDrawingFeature();
    fresh.serial = m_selection.GetChangeSerial();
    fresh.documentSerial = m_document.GetUndoSerial();
    std::vector<Member> members;
    // Reading the map also flushes keys waiting to leave. The count serves to reserve space; fewer
    // members may remain.
    const std::size_t count = m_selection.GetSelectedFeatureMap().size();
    // Each member's box is taken as it is found: the drawing and layout
    // resolved for it are not kept. Through a layout that only scales and
    // shifts, the members' local boxes are joined first and mapped once (the
    // same box); a turned one maps each member's box.
    TqGeBndBox2d box;
    // Working data of this call, one for each entry of fresh.places. The raw pointers are not kept
    // after it.
    struct PlaceBox {
        RecordId layoutId;
        const DrawingFeatureBase* drawing;
        const PartDrawingLayout* layout;
        bool joined;
        TqGeBndBox2d local;
    };
    std::vector<PlaceBox> placeBoxes;
    PlaceBox* lastPlace = nullptr;
    std::vector<TqGePnt2d> singlePoints;
    const auto addPoints = [&](RecordId id, const DrawingFeatureBase* drawing,
                               const PartDrawingLayout* layout, auto&& add) {
        TqArrayOfGePnt2d points;
        if (m_document.GetFeaturePoints(id, points)) {
            for (const TqGePnt2d& point : points) {
                TqGePnt2d world;
                view.ConvertPointLocalToWorld(drawing, layout, point, world);
                add(world);
            }
        }
    };
    // A view of another document gets an empty but valid result, which is cached like any other.
    if (view.GetDrawDocument() == &m_document) {
        members.reserve(count);
        for (const auto& [record, selected] : m_selection.GetSelectedFeatureMap()) {
            const RecordId id = record.GetRecordID();
            // Handles are made for keys whose word is -1 and whose feature is live; other keys
            // stay selected but get no handle.
            if (id <= 0 || record.GetKeyWord() != -1 || m_document.IsDeletedFeature(id) != 0) {
                continue;
            }
            const DrawingFeatureBase* drawing = nullptr;
            const PartDrawingLayout* layout = nullptr;
            if (!ResolveLayout(view, selected, drawing, layout)) {
                continue;
            }
            const RecordId layoutId = selected.GetLayoutID();
            // Neighbours picked through the same layout skip the search through the places.
            if (lastPlace == nullptr || lastPlace->layoutId != layoutId) {
                const auto known =
                    std::find_if(placeBoxes.begin(), placeBoxes.end(),
                                 [&](const PlaceBox& place) { return place.layoutId == layoutId; });
                if (known != placeBoxes.end()) {
                    lastPlace = &*known;
                } else {
                    Place place;
                    place.layoutId = layoutId;
                    if (layout != nullptr) {
                        place.localToWorld = layout->GetLocalToWorldTransform();
                        place.worldToLocal = layout->GetWorldToLocalTransform();
                    }
                    // With both off-diagonal terms zero, a box maps exactly onto a box and joining
                    // first loses nothing. Turned by 45 degrees it would: points (0, 0) and (10,
                    // 10) land on one vertical line, while the 10 by 10 square around them becomes
                    // about 14 wide.
                    const bool joined = place.localToWorld.Value(1, 2) == 0.0 &&
                                        place.localToWorld.Value(2, 1) == 0.0;
                    fresh.places.push_back(place);
                    placeBoxes.push_back({layoutId, drawing, layout, joined, TqGeBndBox2d()});
                    // Set again after push_back, which may have moved the array and left the old
                    // pointer dangling.
                    lastPlace = &placeBoxes.back();
                }
            }
            members.push_back(Member{id, layoutId});
            // Whether more members follow is not known yet, so the points of the first are
            // gathered now and used later if it stays alone.
            if (members.size() == 1) {
                addPoints(id, drawing, layout,
                          [&](const TqGePnt2d& world) { singlePoints.push_back(world); });
            }
            TqGeBndBox2d local;
            if (m_document.GetFeatureBox(id, local) && !IsUnbounded(local)) {
                if (lastPlace->joined) {
                    lastPlace->local.Add(local);
                } else {
                    TqGeBndBox2d world;
                    view.ConvertBoxLocalToWorld(drawing, layout, local, world);
                    box.Add(world);
                }
            } else {
                // An infinite line counts by its point.
                addPoints(id, drawing, layout, [&](const TqGePnt2d& world) { box.Add(world); });
            }
        }
        members.shrink_to_fit();
        for (const PlaceBox& place : placeBoxes) {
            // A place whose members added just single points has a void box here; those points are
            // in box already.
            if (place.joined && !place.local.IsVoid()) {
                TqGeBndBox2d world;
                view.ConvertBoxLocalToWorld(place.drawing, place.layout, place.local, world);
                box.Add(world);
            }
        }
    }

    // Taken before the move below empties the vector.
    const std::size_t memberCount = members.size();
    fresh.members = std::make_shared<const std::vector<Member>>(std::move(members));
    if (memberCount == 1) {
        fresh.points = std::move(singlePoints);
    } else if (memberCount > 1) {
        // With a void box, several members leave no handles at all, though the members themselves
        // are still listed and can be hit.
        if (!box.IsVoid()) {
            const TqGePnt2d low = box.GetMinPoint();
            const TqGePnt2d high = box.GetMaxPoint();
            const TqGePnt2d centre = low.CenterPoint(high);
            fresh.box = true;
            // Counterclockwise from the lower left, the centre last. Other methods count on this:
            // even numbers below 8 are corners, odd ones sides, and four further on is the
            // opposite handle. For a box from (0, 0) to (10, 6), handle 1 is (5, 0), its opposite
            // 5 is (5, 6) and the centre is (5, 3).
            fresh.points = {low,
                            TqGePnt2d(centre.X(), low.Y()),
                            TqGePnt2d(high.X(), low.Y()),
                            TqGePnt2d(high.X(), centre.Y()),
                            high,
                            TqGePnt2d(centre.X(), high.Y()),
                            TqGePnt2d(low.X(), high.Y()),
                            TqGePnt2d(low.X(), centre.Y()),
                            centre};
        }
    }

    // Picked handles name points of what was selected when they were
    // picked: any change of the selection or of a feature drops them.
    if (!m_handles.valid || m_handles.serial != fresh.serial ||
        m_handles.documentSerial != fresh.documentSerial) {
        m_selectedHandles.clear();
    }
    // The set of the other view moves aside so that switching back can reuse it; a stale set of
    // this same view is dropped.
    if (m_handles.valid && m_handles.view != &view) {
        m_otherHandles = std::move(m_handles);
    } else {
        m_otherHandles = Handles();
    }
    m_handles = std::move(fresh);
    return m_handles;
}

int SelectionTracker::GetHandleCount(const Draw2dView& view) const {
    return static_cast<int>(Refresh(view).points.size());
}

bool SelectionTracker::IsBoxHandles(const Draw2dView& view) const {
    return Refresh(view).box;
}

bool SelectionTracker::GetHandlePoint(const Draw2dView& view, int handle, TqGePnt2d& world) const {
    // World stays untouched when the handle number is out of range, for instance after the
    // selection shrank.
    const Handles& handles = Refresh(view);
    if (handle < 0 || handle >= static_cast<int>(handles.points.size())) {
        return false;
    }
    world = handles.points[static_cast<std::size_t>(handle)];
    return true;
}

bool SelectionTracker::IsHandleSelected(const Draw2dView& view, int handle) const {
    // Refresh goes first because it may clear the picked handles after a change.
    Refresh(view);
    return IsPicked(handle);
}

bool SelectionTracker::IsPicked(int handle) const {
    return std::find(m_selectedHandles.begin(), m_selectedHandles.end(), handle) !=
           m_selectedHandles.end();
}

bool SelectionTracker::GetHandleClientRect(const Draw2dView& view, int handle, QRectF& rect) const {
    TqGePnt2d world;
    if (!GetHandlePoint(view, handle, world)) {
        return false;
    }
    rect = HandleRect(view.ConvertPointWorldToClient(world));
    return true;
}

void SelectionTracker::PaintHandles(const Draw2dView& view, QPainter& painter) const {
    const Handles& handles = Refresh(view);
    if (handles.points.empty()) {
        return;
    }
    const QRectF client(QPointF(0, 0), QSizeF(view.GetTransform().GetClientSize()));
    const QColor fill = ColorRefToQColor(view.GetSelectedFeatureColor());
    const QColor selectedFill(Qt::red);
    QPen outline(Qt::black, 1.0);
    // Cosmetic, so the outline stays one pixel wide whatever transform the painter carries.
    outline.setCosmetic(true);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < handles.points.size(); ++i) {
        const QRectF rect = HandleRect(view.ConvertPointWorldToClient(handles.points[i]));
        // Handles outside the window are not painted.
        if (!rect.intersects(client)) {
            continue;
        }
        painter.fillRect(rect, IsPicked(static_cast<int>(i)) ? selectedFill : fill);
        // Moved in by half a pixel so that the one pixel pen falls within the filled area: a
        // rectangle from 10 to 17 is outlined from 10.5 to 16.5.
        painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

// ---- hits

int SelectionTracker::HitHandle(const Draw2dView& view, const QPointF& client,
                                double tolerance) const {
    const Handles& handles = Refresh(view);
    int best = -1;
    double bestDistance = 0.0;
    const auto consider = [&](int handle) {
        const QRectF rect = HandleRect(
            view.ConvertPointWorldToClient(handles.points[static_cast<std::size_t>(handle)]));
        // Reach is measured to the edge of the handle, ranking to its centre. A negative tolerance
        // counts as 0, which still accepts points inside the rectangle.
        if (DistanceToRect(rect, client) > std::max(tolerance, 0.0)) {
            return;
        }
        const double distance = QLineF(rect.center(), client).length();
        // The comparison is strict, so on equal distances the handle considered first stays.
        if (best < 0 || distance < bestDistance) {
            best = handle;
            bestDistance = distance;
        }
    };
    // Where the handles of a small box overlap, the centre wins: moving is
    // what a small selection is mostly dragged for.
    if (handles.box) {
        consider(kBoxCenter);
    }
    for (int i = 0; i < static_cast<int>(handles.points.size()); ++i) {
        // The centre was considered above and is passed over here.
        if (!handles.box || i != kBoxCenter) {
            consider(i);
        }
    }
    return best;
}

bool SelectionTracker::IsOnSelection(const Draw2dView& view, const QPointF& client,
                                     double tolerance) const {
    const Handles& handles = Refresh(view);
    const TqGePnt2d world = view.ConvertPointClientToWorld(client);
    const double reach = view.ConvertLengthClientToWorld(std::max(tolerance, 0.0));
    // The point and reach in each place's own coordinates.
    struct LocalPick {
        RecordId layoutId;
        TqGePnt2d point;
        double reach;
    };
    std::vector<LocalPick> picks;
    picks.reserve(handles.places.size());
    for (const Place& place : handles.places) {
        const PartDrawingLayout* layout =
            place.layoutId != kNoRecord ? view.GetPartLayoutByID(place.layoutId) : nullptr;
        // Converting the pointer once for each place spares mapping the members to world
        // coordinates.
        picks.push_back({place.layoutId, place.worldToLocal.Transform(world),
                         view.ConvertLengthWorldToLocal(nullptr, layout, reach)});
    }
    const RecordTable& records = *m_document.GetFeatureRecordTable();
    // A plain line is tested on a copy, not on a value built for it.
    Line2dFeature lineCopy;
    // The box test is the cheap one and comes first; the feature itself is read when the widened
    // box contains the point. HitTest answers a negative number for a miss.
    const auto hits = [&](RecordId id, const LocalPick& pick) {
        TqGeBndBox2d box;
        if (!m_document.GetFeatureBox(id, box)) {
            return false;
        }
        box.Enlarge(pick.reach);
        if (box.IsOut(pick.point)) {
            return false;
        }
        const FeatureSlot* slot = records.FindLive(id);
        // The value may be lineCopy itself, which the next call can overwrite, so it is used at
        // once and not kept.
        const Feature2dBase* value = slot != nullptr ? records.ReadValue(*slot, lineCopy) : nullptr;
        return value != nullptr && value->HitTest(pick.point, pick.reach) >= 0.0;
    };
    // The members are in record order: the features near the point are
    // found in the drawing's index and looked up among them.
    std::vector<RecordId> near;
    for (const LocalPick& pick : picks) {
        const PartDrawingLayout* layout =
            pick.layoutId != kNoRecord ? view.GetPartLayoutByID(pick.layoutId) : nullptr;
        const DrawingFeatureBase* drawing = view.GetDrawingFeature();
        // Through a layout, the drawing that layout shows; without one, the drawing of the view.
        const RecordId drawingId = layout != nullptr    ? layout->GetDrawingID()
                                   : drawing != nullptr ? drawing->GetDrawingID()
                                                        : kNoRecord;
        const FeatureSpatialIndex* index =
            drawingId != kNoRecord ? m_document.GetSpatialIndex(drawingId) : nullptr;
        // Without an index the members are tried one by one.
        if (index == nullptr) {
            for (const Member& member : handles.Members()) {
                if (member.layoutId == pick.layoutId && hits(member.id, pick)) {
                    return true;
                }
            }
            continue;
        }
        index->Query(pick.point, pick.reach, near);
        for (const RecordId id : near) {
            // The index also returns features that are not selected. The binary search works
            // because Refresh took the members from the map in record order and kept a single key
            // word, so an id occurs once.
            const auto member = std::lower_bound(
                handles.Members().begin(), handles.Members().end(), id,
                [](const Member& held, RecordId wanted) { return held.id < wanted; });
            // The layout must match as well: the same drawing may be shown by two layouts, and the
            // feature is selected through one of them.
            if (member != handles.Members().end() && member->id == id &&
                member->layoutId == pick.layoutId && hits(id, pick)) {
                return true;
            }
        }
    }
    return false;
}

int SelectionTracker::HitTest(const Draw2dView& view, const QPointF& client, double tolerance,
                              int) {
    // Remembered even on a miss, because SetCursor tests this position again later.
    m_pointer = client;
    m_hasPointer = true;
    const int handle = HitHandle(view, client, tolerance);
    if (handle >= 0) {
        return handle;
    }
    // The number after the last handle stands for the body of a selected feature. With nine box
    // handles, 0 to 8 are handles, 9 is the body and -1 a miss.
    return IsOnSelection(view, client, tolerance) ? GetHandleCount(view) : -1;
}

int SelectionTracker::SelectHandle(Draw2dView& view, int handle) {
    const Handles& handles = Refresh(view);
    // Box handles cannot be picked; picking serves to move several points of a single feature
    // together.
    if (handles.box || handle < 0 || handle >= static_cast<int>(handles.points.size())) {
        return 0;
    }
    const auto it = std::find(m_selectedHandles.begin(), m_selectedHandles.end(), handle);
    if (it != m_selectedHandles.end()) {
        // A second call for the same handle takes the pick back. The answer is 1 either way, and a
        // handle is listed once at the most.
        m_selectedHandles.erase(it);
    } else {
        m_selectedHandles.push_back(handle);
    }
    return 1;
}

SelectionTracker::EditKind SelectionTracker::GetEditKind(const Handles& handles, int handle) {
    // The body, numbered one past the handles, and the box centre both move the selection. The
    // other box handles scale it, and the points of a single feature are edited.
    if (handle >= static_cast<int>(handles.points.size()) ||
        (handles.box && handle == kBoxCenter)) {
        return EditKind::kMove;
    }
    return handles.box ? EditKind::kScale : EditKind::kVertex;
}

int SelectionTracker::SetCursor(Draw2dView& view, double tolerance, int showHandles) {
    Draw2dViewHost* host = view.GetHWnd();
    if (host == nullptr) {
        return 0;
    }
    int handle = -1;
    EditKind kind = EditKind::kMove;
    if (IsTracking()) {
        // While tracking, the grabbed handle decides, so the cursor keeps its shape when the
        // pointer leaves it.
        handle = m_track.handle;
        kind = m_track.kind;
    } else if (m_hasPointer) {
        handle = HitTest(view, m_pointer, tolerance, showHandles);
        kind = GetEditKind(Refresh(view), handle);
    }
    if (handle < 0) {
        return 0;
    }
    // In the order of the box handles from the lower left, so an entry and the one four further on
    // have the same shape.
    static const Qt::CursorShape kBoxShapes[] = {
        Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
        Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor};
    host->SetCursorShape(kind == EditKind::kVertex  ? Qt::CrossCursor
                         : kind == EditKind::kScale ? kBoxShapes[handle % 8]
                                                    : Qt::SizeAllCursor);
    return 1;
}

// ---- tracks

bool SelectionTracker::IsTrackCurrent() const {
    // Compares with the serials copied when the track began, not with the cached handles, which
    // may have been rebuilt since.
    return m_track.serial == m_selection.GetChangeSerial() &&
           m_track.documentSerial == m_document.GetUndoSerial();
}

int SelectionTracker::BeginTrack(Draw2dView& view, const QPoint& client, int tolerance) {
    // Whatever track was left is dropped first, so a press that hits nothing leaves no track
    // running.
    m_track = Track();
    SetStateFlags(0);
    const QPointF point(client);
    const int handle = HitTest(view, point, tolerance, 1);
    if (handle < 0) {
        return 0;
    }
    const Handles& handles = Refresh(view);
    Track track;
    track.handle = handle;
    track.startClient = point;
    track.serial = handles.serial;
    track.documentSerial = handles.documentSerial;
    // Copied, because painting another view during the drag may exchange the cached handles.
    track.places = handles.places;
    for (const Member& member : handles.Members()) {
        // The box still spans the members that cannot be edited, so the others move or scale
        // relative to the whole selection.
        if (m_document.IsFeatureEditable(member.id) != 0) {
            track.members.push_back(member);
        }
    }
    if (track.members.empty()) {
        return 0;
    }
    if (handles.box) {
        // Two opposite corners are enough to rebuild the box, which stays void for the handles of
        // a single feature.
        track.box.Add(handles.points[kBoxLowerLeft]);
        track.box.Add(handles.points[kBoxUpperRight]);
    }
    track.kind = GetEditKind(handles, handle);
    if (handle == static_cast<int>(handles.points.size())) {
        // Off the handles: measured from the pixel grabbed, as the caller
        // converts the pointer.
        track.base = view.ConvertPointClientToWorld(client, 1);
    } else {
        track.base = handles.points[static_cast<std::size_t>(handle)];
    }
    if (track.kind == EditKind::kVertex) {
        // Grabbing a picked handle takes the other picked ones along; grabbing another one moves
        // it alone and leaves the picks as they are.
        track.vertices = IsPicked(handle) ? m_selectedHandles : std::vector<int>{handle};
    } else if (track.kind == EditKind::kScale) {
        // The opposite handle stays in place: 2 scales about 6, and 7 about (7 + 4) % 8 = 3.
        track.anchor = handles.points[static_cast<std::size_t>((handle + 4) % 8)];
    }
    // Stored once complete; the early returns above leave the tracker idle.
    m_track = std::move(track);
    SetStateFlags(kTracking);
    return 1;
}

// Turns the pointer position into a map in world coordinates for moves and scales. False means
// that no usable map exists there, and map must then not be used. sizeScale differs from 1 for
// corners alone.
bool SelectionTracker::GetWorldMap(const TqGePnt2d& world, TqGeGTrsf2d& map,
                                   double& sizeScale) const {
    sizeScale = 1.0;
    if (m_track.kind == EditKind::kMove) {
        map.SetTranslation(m_track.base, world);
        return true;
    }
    const TqGePnt2d& start = m_track.base;
    const TqGePnt2d& anchor = m_track.anchor;
    double sx = 1.0;
    double sy = 1.0;
    if (m_track.handle % 2 == 0) {
        // Corners scale evenly, by how far the pointer has come along the
        // diagonal, so that every kind can follow.
        const TqGeVec2d diagonal = start - anchor;
        const double length2 = diagonal.SquareMagnitude();
        if (length2 <= kPointTolerance * kPointTolerance) {
            return false;
        }
        // The pointer is projected onto the diagonal. With the anchor at (0, 0), the corner at
        // (10, 10) and the pointer at (20, 10), that is 300 / 200 = 1.5 in both directions.
        sx = sy = (world - anchor).Dot(diagonal) / length2;
        sizeScale = std::fabs(sx);
    } else if (m_track.handle == kBoxBottom || m_track.handle == kBoxTop) {
        const double height = start.Y() - anchor.Y();
        if (std::fabs(height) <= kPointTolerance) {
            return false;
        }
        // One axis alone: with the anchor at height 0 and the handle at 6, a pointer at 9 gives
        // 1.5, and sx stays 1.
        sy = (world.Y() - anchor.Y()) / height;
    } else {
        const double width = start.X() - anchor.X();
        if (std::fabs(width) <= kPointTolerance) {
            return false;
        }
        sx = (world.X() - anchor.X()) / width;
    }
    // Written as a negated comparison so that a NaN is refused too.
    if (!(std::fabs(sx) >= kMinScale) || !(std::fabs(sy) >= kMinScale) || !std::isfinite(sx) ||
        !std::isfinite(sy)) {
        return false;
    }
    map.SetScale(anchor, sx, sy);
    return true;
}

std::unique_ptr<Feature2dBase> SelectionTracker::EditMember(const Feature2dBase& value,
                                                            const Place& place,
                                                            const TqGePnt2d& world) const {
    if (m_track.kind == EditKind::kVertex) {
        // Both points are mapped and then subtracted, so the shift of the layout cancels and its
        // scale and turn remain. The result fits the local coordinates MovePoints works in.
        const TqGeVec2d offset =
            place.worldToLocal.Transform(world) - place.worldToLocal.Transform(m_track.base);
        return MovePoints(value, m_track.vertices, offset);
    }
    TqGeGTrsf2d map;
    double sizeScale = 1.0;
    if (!GetWorldMap(world, map, sizeScale)) {
        return nullptr;
    }
    return Mapped(value, ToLocal(map, place.localToWorld, place.worldToLocal), sizeScale);
}

std::vector<SelectionTracker::Edit> SelectionTracker::BuildEdits(const TqGePnt2d& world) const {
    std::vector<Edit> edits;
    for (const Member& member : m_track.members) {
        const Feature2dBase* value = m_document.GetFeature(member.id);
        const Place* place = FindPlace(m_track.places, member.layoutId);
        // A feature that is gone or a place that is not known leaves this member out; the others
        // are still edited.
        if (value == nullptr || place == nullptr) {
            continue;
        }
        std::unique_ptr<Feature2dBase> edited = EditMember(*value, *place, world);
        // Copies equal to the original are left out, so a drag that ends where it began adds
        // nothing to undo.
        if (edited != nullptr && !edited->IsEqual(*value)) {
            edits.emplace_back(member.id, std::move(edited));
        }
    }
    return edits;
}

int SelectionTracker::Tracking(Draw2dView& view, const QPointF& client, const TqGePnt2d& world,
                               ColorRef color) {
    if (!IsTracking()) {
        return 0;
    }
    m_pointer = client;
    m_hasPointer = true;
    if (!IsTrackCurrent()) {
        // The selection changed under the track; nothing it would apply is
        // still meant.
        m_track = Track();
        SetStateFlags(0);
        return 0;
    }
    // Flags are added and not taken back during a track: once past the threshold, a pointer
    // returning to its start still counts as moved.
    std::uint32_t flags = GetStateFlags();
    if (client != m_track.startClient) {
        flags |= kDragging;
    }
    if (QLineF(m_track.startClient, client).length() > kMoveThreshold) {
        flags |= kMoved;
    }
    SetStateFlags(flags);
    // Until then nothing is previewed, and EndTrack treats the press as a click without an edit.
    if (!IsMoved()) {
        return 0;
    }
    RenderStyle style;
    style.color = ColorRefToQColor(color);
    // With many members the outline of the box, mapped as a whole, stands in for the separate
    // features.
    if (static_cast<int>(m_track.members.size()) > kMaxPreviewFeatures) {
        TqGeGTrsf2d map;
        double sizeScale = 1.0;
        if (m_track.box.IsVoid() || !GetWorldMap(world, map, sizeScale)) {
            return 0;
        }
        const TqGePnt2d low = m_track.box.GetMinPoint();
        const TqGePnt2d high = m_track.box.GetMaxPoint();
        TqArrayOfGePnt2d outline;
        // The first corner is repeated to close the outline.
        for (const TqGePnt2d& corner :
             {low, TqGePnt2d(high.X(), low.Y()), high, TqGePnt2d(low.X(), high.Y()), low}) {
            outline.Add(map.Transform(corner));
        }
        Polyline2dFeature box;
        if (box.SetPointArray(outline) == 0) {
            return 0;
        }
        view.DrawTemporaryFeature(box, &style);
        return 1;
    }
    for (const Member& member : m_track.members) {
        const Feature2dBase* value = m_document.GetFeature(member.id);
        const Place* place = FindPlace(m_track.places, member.layoutId);
        const std::unique_ptr<Feature2dBase> edited =
            value != nullptr && place != nullptr ? EditMember(*value, *place, world) : nullptr;
        // A member that refuses this position is missing from the preview, just as BuildEdits
        // leaves it out on release.
        if (edited == nullptr) {
            continue;
        }
        const PartDrawingLayout* layout =
            member.layoutId != kNoRecord ? view.GetPartLayoutByID(member.layoutId) : nullptr;
        view.DrawTemporaryFeature(m_document.GetParentDrawingFeature(member.id), layout, *edited,
                                  &style);
    }
    return 1;
}

int SelectionTracker::EndTrack(Draw2dView& view, const TqGePnt2d& world) {
    if (!IsTracking()) {
        return 0;
    }
    // Built before the track is reset, since the edits are worked out from it.
    const std::vector<Edit> edits =
        IsMoved() && IsTrackCurrent() ? BuildEdits(world) : std::vector<Edit>();
    m_track = Track();
    SetStateFlags(0);
    ClearPreview(view);
    // The picks are kept when nothing is changed, for instance after a plain click.
    if (!edits.empty()) {
        m_selectedHandles.clear();
    }
    // The listeners the change reaches may delete this tracker: nothing of
    // it is used from here on.
    return ApplyEdits(m_document, edits) ? 1 : 0;
}

void SelectionTracker::CancelTrack(Draw2dView& view) {
    const bool tracking = IsTracking();
    m_track = Track();
    SetStateFlags(0);
    // The preview is cleared when a track was running; otherwise the view is left alone.
    if (tracking) {
        ClearPreview(view);
    }
}

int SelectionTracker::GetBasePoint(Draw2dView&, TqGePnt2d& base, double&) {
    // Base keeps its value when no track runs. It is the point the drag is measured from, not the
    // current pointer.
    if (!IsTracking()) {
        return 0;
    }
    base = m_track.base;
    return 1;
}

void SelectionTracker::ClearPreview(Draw2dView& view) {
    // Begun and ended with nothing drawn in between. The end is called just when the begin
    // succeeded.
    if (view.BeginDrawTemporaryFeature(nullptr)) {
        view.EndDrawTemporaryFeature();
    }
}

bool SelectionTracker::ApplyEdits(Draw2dDocument& document, const std::vector<Edit>& edits) {
    if (edits.empty()) {
        // Returns before an undo operation is opened, so no empty one is made.
        return false;
    }
    bool changed = false;
    document.BeginUndoOperation();
    for (const Edit& edit : edits) {
        // Records wait for the end of the operation, so that no listener runs
        // (and perhaps changes the selection) halfway through the edits.
        changed = document.UpdateFeature(edit.first, edit.second.get(), 0) || changed;
    }
    document.EndUndoOperation();
    return changed;
}

// ---- nudge

int SelectionTracker::Nudge(Draw2dView& view, int key, int repeat, int nudgeMode,
                            double nudgeSteps) {
    // The range test relies on the four key codes being consecutive.
    if (IsTracking() || key < kKeyLeft || key > kKeyDown) {
        return 0;
    }
    const TqGeVec2d arrow = key == kKeyLeft    ? TqGeVec2d(-1, 0)
                            : key == kKeyUp    ? TqGeVec2d(0, 1)
                            : key == kKeyRight ? TqGeVec2d(1, 0)
                                               : TqGeVec2d(0, -1);
    TqGeVec2d step;
    switch (nudgeMode) {
        case 0:
            // Negated, so that a NaN is refused along with zero and negative steps.
            if (!(nudgeSteps > 0.0)) {
                return 0;
            }
            // Steps in pixels, converted at the view's present zoom. If 3 pixels are 1.5 world
            // units, a repeat of 4 moves the selection by 6.
            step = arrow * view.ConvertLengthClientToWorld(nudgeSteps);
            break;
        case 1: {
            if (!(nudgeSteps > 0.0)) {
                return 0;
            }
            // Units of the drawing the user works on: through a part layout,
            // that part's.
            const PartDrawingLayout* active =
                view.IsPaperView() != 0 ? view.GetActiveLayout() : nullptr;
            step = arrow *
                   (active != nullptr ? active->ConvertLengthLocalToWorld(nudgeSteps) : nudgeSteps);
            break;
        }
        case 2:
            // Here nudgeSteps is not used: the step is a whole grid step.
            if (!GridStep(view, arrow, step)) {
                return 0;
            }
            break;
        default:
            return 0;
    }
    // A repeat below 1 counts as one step.
    const TqGeGTrsf2d move = Translation(step * std::max(repeat, 1));
    std::vector<Edit> edits;
    const Handles& handles = Refresh(view);
    for (const Member& member : handles.Members()) {
        if (m_document.IsFeatureEditable(member.id) == 0) {
            continue;
        }
        const Feature2dBase* value = m_document.GetFeature(member.id);
        const Place* place = FindPlace(handles.places, member.layoutId);
        if (value == nullptr || place == nullptr) {
            continue;
        }
        // The move is given in world coordinates and taken into those of the member's place, so
        // features in differently scaled layouts shift alike on the sheet.
        std::unique_ptr<Feature2dBase> moved =
            Mapped(*value, ToLocal(move, place->localToWorld, place->worldToLocal), 1.0);
        if (moved != nullptr && !moved->IsEqual(*value)) {
            edits.emplace_back(member.id, std::move(moved));
        }
    }
    // Applied after the loop, because changing the document may rebuild or delete the handles the
    // loop runs over.
    return ApplyEdits(m_document, edits) ? 1 : 0;
}
