/*
 * Turns client points into zooming and panning of the manager's view. SetViewMode starts an
 * operation with no points, and AddPoint collects them and acts once there are two. The real-time
 * modes then keep the newest point as the next start, while zoom window ends itself after its
 * second corner. DrawZoomWindowMarquee covers the time between the two corners.
 */
#include "commands/framework/ViewCommand.h"

#include "commands/framework/CommandManager.h"
#include "core/vivoru/view/Draw2dView.h"

namespace QK2Command {

namespace {

// The casts cut towards zero, so 12.9 becomes 12.
QPoint ToClient(const TqGeXY& point) {
    return QPoint(static_cast<int>(point.X()), static_cast<int>(point.Y()));
}

}  // namespace

ViewCommand::ViewCommand(CommandManager* manager) : m_manager(manager) {}

ViewCommand::~ViewCommand() = default;

void ViewCommand::SetViewMode(int mode) {
    // Points of an earlier operation must go, or the first click in the new mode would pair with
    // an old one.
    m_points.clear();
    const bool known =
        mode == kModeRealtimeZoom || mode == kModeZoomWindow || mode == kModeRealtimePan;
    m_mode = known ? mode : kModeNone;
}

void ViewCommand::ResetViewMode() {
    m_points.clear();
    m_mode = kModeNone;
}

void ViewCommand::ClearPoints() {
    m_points.clear();
}

void ViewCommand::AddPoint(const TqGeXY& client) {
    m_points.push_back(client);
    if (m_mode == kModeNone || m_points.size() < 2) {
        return;
    }
    Draw2dView* view = m_manager != nullptr ? m_manager->GetView() : nullptr;
    const TqGeXY p0 = m_points[0];
    const TqGeXY p1 = m_points[1];
    // x grows to the right and y upward, so the drawing follows the mouse.
    const int dx = static_cast<int>(p1.X() - p0.X());
    // The operands are swapped against dx to turn the y axis round. Moving from (100, 200) to
    // (110, 180) gives dx 10 and dy 20.
    const int dy = static_cast<int>(p0.Y() - p1.Y());
    switch (m_mode) {
        case kModeRealtimeZoom:
            if (view != nullptr) {
                view->ZoomRealtime(dx, dy);
            }
            // Whether the view took it or not, the next move counts from here.
            m_points.assign(1, p1);
            break;
        case kModeZoomWindow:
            if (view != nullptr) {
                view->ZoomWindow(ToClient(p0), ToClient(p1));
            }
            // One window per use: the mode ends with its second corner.
            if (m_manager != nullptr) {
                m_manager->CancelViewOperation();
            }
            // Runs with or without a manager, so the mode ends even when there was no view to
            // zoom.
            ResetViewMode();
            break;
        case kModeRealtimePan:
            if (view != nullptr && (dx != 0 || dy != 0)) {
                view->MoveView(dx, dy);
            }
            // Moves the start on even when no pan was made, so each step is measured from the last
            // point and not from the start of the drag.
            m_points.assign(1, p1);
            break;
        default:
            m_points.assign(1, p1);
            break;
    }
}

void ViewCommand::DrawZoomWindowMarquee(unsigned, const QPoint& cursor) const {
    // Exactly one point means the first corner is set and the second is still open.
    if (m_mode != kModeZoomWindow || m_points.size() != 1 || m_manager == nullptr ||
        m_manager->GetView() == nullptr) {
        return;
    }
    m_manager->GetView()->DrawRectangleMarquee(ToClient(m_points.front()), cursor, 1);
}

}  // namespace QK2Command
