#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// What a drawing view needs of the window that shows it: its client size in
// logical pixels, the device pixel ratio and a way to ask for a repaint. The
// program's view widget implements it; the core never sees the widget.
class VIVORU_API Draw2dViewHost {
public:
    virtual ~Draw2dViewHost() = default;

    virtual QSize GetClientSize() const = 0;
    virtual qreal GetDevicePixelRatio() const { return 1.0; }
    // Logical client pixels; the host repaints them soon (not at once).
    virtual void RequestRepaint(const QRect& clientRect) = 0;
    // The pointer's shape over the view (a Qt::CursorShape); trackers set
    // it for the handle under the pointer.
    virtual void SetCursorShape(int) {}
    // Where the pointer is, in logical client pixels, when it lies inside
    // the client area and no other window covers it there; false otherwise
    // (the default: a host without a pointer).
    virtual bool GetCursorClientPoint(QPoint& /*client*/) const { return false; }
    // Whether the window shows the view now (the default: always). A view
    // not shown (a tab behind another) renders nothing until its host says
    // it shows (Draw2dView::HostShown), or someone waits for its picture.
    virtual bool IsShown() const { return true; }
};
