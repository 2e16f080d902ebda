#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

class Draw2dView;
class QPainter;

// Handles on selected features that the user grabs with the mouse: a handle
// is hit, tracked while the pointer moves (the preview is drawn in the
// view's overlay) and the edit is applied when the track ends, as one undo
// step. The state flags are public: tracking (a handle or the selection is
// being tracked), dragging (the pointer moved since BeginTrack) and moved
// (it moved more than kMoveThreshold pixels).
class VIVORU_API FeatureTrackerBase {
public:
    enum StateFlag : std::uint32_t {
        kTracking = 1,
        kDragging = 2,
        kMoved = 4,
    };
    static constexpr double kMoveThreshold = 2.0;

    FeatureTrackerBase() = default;
    virtual ~FeatureTrackerBase();
    FeatureTrackerBase(const FeatureTrackerBase&) = delete;
    FeatureTrackerBase& operator=(const FeatureTrackerBase&) = delete;

    std::uint32_t GetStateFlags() const { return m_state; }
    bool IsTracking() const { return (m_state & kTracking) != 0; }
    bool IsDragging() const { return (m_state & kDragging) != 0; }
    bool IsMoved() const { return (m_state & kMoved) != 0; }

    // The handle under client within tolerance pixels, or -1. showHandles 0
    // asks about the handles whether or not they are drawn.
    virtual int HitTest(const Draw2dView& view, const QPointF& client, double tolerance,
                        int showHandles) = 0;
    // Adds the handle to (or takes it from) the handles that move together.
    virtual int SelectHandle(Draw2dView& view, int handle) = 0;
    virtual int BeginTrack(Draw2dView& view, const QPoint& client, int tolerance) = 0;
    // The pointer moved: draws the preview into the view's overlay.
    virtual int Tracking(Draw2dView& view, const QPointF& client, const TqGePnt2d& world,
                         ColorRef color) = 0;
    // Applies the edit in one undo operation; nonzero when anything changed.
    virtual int EndTrack(Draw2dView& view, const TqGePnt2d& world) = 0;
    // After an EndTrack that changed something; the caller does not read the
    // list back.
    virtual int OnTrackCompleted(std::vector<std::uint32_t>& list);
    virtual void CancelTrack(Draw2dView& view);
    // Shows the cursor of what lies under the pointer; nonzero when it set one.
    virtual int SetCursor(Draw2dView& view, double tolerance, int showHandles);
    // Arrow keys move the selection by steps: nudgeMode 0 nudgeSteps pixels,
    // 1 nudgeSteps drawing units, 2 one grid step. Nonzero when it moved.
    virtual int Nudge(Draw2dView& view, int key, int repeat, int nudgeMode, double nudgeSteps);
    // The point a track measures from, in world coordinates, and the angle
    // snapping works from (degrees; may be changed). 0 when there is none.
    virtual int GetBasePoint(Draw2dView& view, TqGePnt2d& base, double& angle);

    // Where a handle is drawn, in client pixels; false for no such handle.
    virtual bool GetHandleClientRect(const Draw2dView& view, int handle, QRectF& rect) const;
    // Paints the handles over the picture (the view calls it from DrawView).
    virtual void PaintHandles(const Draw2dView& view, QPainter& painter) const;

protected:
    void SetStateFlags(std::uint32_t flags) { m_state = flags; }

private:
    std::uint32_t m_state = 0;
};
