#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/selection/FeatureTrackerBase.h"

#include <QPointF>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Draw2dDocument;
class DrawingFeatureBase;
class Feature2dBase;
class PartDrawingLayout;
class SelectionManager;

// The handles of the idle selection. With one selected feature the handles
// are its characteristic points, numbered as the feature lists them
// (Draw2dDocument::GetFeaturePoints): dragging one edits that point (a line
// end, a polyline or spline vertex; an arc end reshapes the arc through its
// middle and other end, an elliptic arc's end slides along its ellipse);
// where a point edit means nothing else (a circle's centre, a marker) it
// moves the feature. With several the handles are the corners and edge
// middles of their common world box, counter-clockwise from the lower left
// (BoxHandle), and its centre: corners scale the selection evenly about the
// opposite corner, edge handles stretch it along one axis from the opposite
// edge (circles and arcs become the ellipses they map to), the centre moves
// it.
//
// Handle number GetHandleCount() stands for "on a selected feature, off
// every handle": HitTest answers it there, and dragging from it moves the
// whole selection. Features whose drawing or layer is not editable keep
// their place.
//
// The tracker follows its selection lazily: the handles are rebuilt when the
// selection, a selected feature or a layout it is seen through has changed
// since they were last built.
class VIVORU_API SelectionTracker : public FeatureTrackerBase {
public:
    enum BoxHandle : int {
        kBoxLowerLeft = 0,
        kBoxBottom = 1,
        kBoxLowerRight = 2,
        kBoxRight = 3,
        kBoxUpperRight = 4,
        kBoxTop = 5,
        kBoxUpperLeft = 6,
        kBoxLeft = 7,
        kBoxCenter = 8,
        kBoxHandleCount = 9,
    };
    // Side of a handle's square in pixels.
    static constexpr int kHandleSize = 7;
    // Above this many features the preview shows the selection's box only.
    static constexpr int kMaxPreviewFeatures = 5000;

    SelectionTracker(Draw2dDocument& document, const SelectionManager& selection);
    ~SelectionTracker() override;

    // What view shows of the selection: the number of handles (also the
    // number HitTest answers on a feature off the handles), whether they are
    // box handles, and where one is (world).
    int GetHandleCount(const Draw2dView& view) const;
    bool IsBoxHandles(const Draw2dView& view) const;
    bool GetHandlePoint(const Draw2dView& view, int handle, TqGePnt2d& world) const;
    // Vertex handles picked with SelectHandle; an edit or any change of the
    // selected features drops them.
    bool IsHandleSelected(const Draw2dView& view, int handle) const;

    // Every handle is always drawn, so showHandles does not change the answer.
    int HitTest(const Draw2dView& view, const QPointF& client, double tolerance,
                int showHandles) override;
    // Vertex handles only (one selected feature): grabbing a selected handle
    // drags all selected ones; grabbing another drags it alone. 1 when the
    // set changed.
    int SelectHandle(Draw2dView& view, int handle) override;
    int BeginTrack(Draw2dView& view, const QPoint& client, int tolerance) override;
    int Tracking(Draw2dView& view, const QPointF& client, const TqGePnt2d& world,
                 ColorRef color) override;
    int EndTrack(Draw2dView& view, const TqGePnt2d& world) override;
    void CancelTrack(Draw2dView& view) override;
    // Uses the pointer position of the last HitTest, BeginTrack or Tracking.
    int SetCursor(Draw2dView& view, double tolerance, int showHandles) override;
    // Mode 1 counts in units of the drawing the user works on (through the
    // view's active layout); mode 2 takes the step of the shown grid whose
    // direction is nearest the arrow's, and nothing without a shown grid.
    int Nudge(Draw2dView& view, int key, int repeat, int nudgeMode, double nudgeSteps) override;
    // Where the grabbed handle was when the track began, or the grabbed
    // point on a feature; the angle is left as it is.
    int GetBasePoint(Draw2dView& view, TqGePnt2d& base, double& angle) override;
    bool GetHandleClientRect(const Draw2dView& view, int handle, QRectF& rect) const override;
    void PaintHandles(const Draw2dView& view, QPainter& painter) const override;

private:
    // A selected feature as the view shows it. Its value is read when it is
    // needed: a held value of every feature of a large selection would cost
    // far more than the selection itself.
    struct Member {
        RecordId id = kNoRecord;
        RecordId layoutId = kNoRecord;
    };
    // A part layout the members are seen through (kNoRecord: none), with its
    // maps as they were when the handles were built.
    struct Place {
        RecordId layoutId = kNoRecord;
        TqGeGTrsf2d localToWorld;
        TqGeGTrsf2d worldToLocal;
    };
    // The handles of the selection for one view.
    struct Handles {
        bool valid = false;
        const Draw2dView* view = nullptr;
        const DrawingFeatureBase* drawing = nullptr;
        std::uint64_t serial = 0;
        // The document's state: any change of a feature gives a new one.
        std::uint64_t documentSerial = 0;
        // Shared by the handles of two views that show the same drawing.
        std::shared_ptr<const std::vector<Member>> members;
        std::vector<Place> places;
        std::vector<TqGePnt2d> points;
        bool box = false;
        const std::vector<Member>& Members() const;
    };
    enum class EditKind { kMove, kVertex, kScale };
    struct Track {
        int handle = -1;
        EditKind kind = EditKind::kMove;
        std::vector<int> vertices;
        QPointF startClient;
        TqGePnt2d base;
        TqGePnt2d anchor;
        std::uint64_t serial = 0;
        std::uint64_t documentSerial = 0;
        std::vector<Member> members;
        std::vector<Place> places;
        // The selection's world box, for the preview of large selections.
        TqGeBndBox2d box;
    };
    using Edit = std::pair<RecordId, std::unique_ptr<Feature2dBase>>;

    const Handles& Refresh(const Draw2dView& view) const;
    // What dragging a handle does.
    static EditKind GetEditKind(const Handles& handles, int handle);
    bool IsCurrent(const Handles& handles, const Draw2dView& view) const;
    bool ResolveLayout(const Draw2dView& view, const FeatureLayout& selected,
                       const DrawingFeatureBase*& drawing, const PartDrawingLayout*& layout) const;
    int HitHandle(const Draw2dView& view, const QPointF& client, double tolerance) const;
    bool IsOnSelection(const Draw2dView& view, const QPointF& client, double tolerance) const;
    // The map of the track in world coordinates for the pointer at world;
    // false when it changes nothing that can be drawn (a collapsed scale).
    bool GetWorldMap(const TqGePnt2d& world, TqGeGTrsf2d& map, double& sizeScale) const;
    // The place of layoutId among places; null when it is not there.
    static const Place* FindPlace(const std::vector<Place>& places, RecordId layoutId);
    std::unique_ptr<Feature2dBase> EditMember(const Feature2dBase& value, const Place& place,
                                              const TqGePnt2d& world) const;
    std::vector<Edit> BuildEdits(const TqGePnt2d& world) const;
    bool IsTrackCurrent() const;
    bool IsPicked(int handle) const;
    // Takes back what the track drew into the overlay.
    static void ClearPreview(Draw2dView& view);
    // One undo step that stores every edit; true when any feature changed.
    static bool ApplyEdits(Draw2dDocument& document, const std::vector<Edit>& edits);

    Draw2dDocument& m_document;
    const SelectionManager& m_selection;
    mutable Handles m_handles;
    // The handles last built for another view.
    mutable Handles m_otherHandles;
    mutable std::vector<int> m_selectedHandles;
    Track m_track;
    bool m_hasPointer = false;
    QPointF m_pointer;
};
