#pragma once

#include "core/tqge/TqGeXY.h"

#include <QPoint>

#include <vector>

class CommandManager;

namespace QK2Command {

// The transparent view operation of the command manager: real-time zoom,
// zoom window and real-time pan. It takes the view's clicks and drags before
// the running command does and never touches that command, so the command
// goes on where it was once the operation ends.
class ViewCommand {
public:
    enum Mode : int {
        kModeNone = 0,
        kModeRealtimeZoom = 1,
        kModeZoomWindow = 2,
        kModeRealtimePan = 9,
    };

    // Not owned; the manager owns this.
    explicit ViewCommand(CommandManager* manager);
    virtual ~ViewCommand();

    ViewCommand(const ViewCommand&) = delete;
    ViewCommand& operator=(const ViewCommand&) = delete;

    // A mode other than the four above counts as none: an unknown mode
    // would take every click and do nothing with it.
    void SetViewMode(int mode);
    void ResetViewMode();
    // The mode stays, so the next press starts a new drag.
    void ClearPoints();
    // A client point of a click (or of a move with the button held in the
    // real-time modes); from the second point on it moves the manager's
    // view, and at most one point stays between mouse messages.
    void AddPoint(const TqGeXY& client);
    // Zoom window with its first corner: the rectangle to the cursor (client
    // pixels), drawn into the view's open overlay session. keyFlags are not
    // read.
    void DrawZoomWindowMarquee(unsigned keyFlags, const QPoint& cursor) const;

    int GetViewMode() const { return m_mode; }
    const std::vector<TqGeXY>& GetPoints() const { return m_points; }

private:
    CommandManager* m_manager;
    int m_mode = kModeNone;
    // Client points since the mode was set or the button released.
    std::vector<TqGeXY> m_points;
};

}  // namespace QK2Command
