#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <QPointF>
#include <QSize>
#include <QTransform>

class PartDrawingLayout;

// Maps a view's client pixels (logical, y down, origin top-left) to world
// millimetres (y up) and back: the world point at the client centre and the
// scale in pixels per millimetre. Local coordinates of a part drawing shown
// on a paper go through its layout; a null layout means local = world.
//
// Zoom and pan answer whether the view changed: a zoom stopped at a scale
// limit, or a move by nothing, changes nothing.
class VIVORU_API ViewTransform {
public:
    static constexpr double kMinScale = 1e-6;
    static constexpr double kMaxScale = 1e6;

    ViewTransform() = default;

    const TqGePnt2d& GetCenter() const { return m_center; }
    double GetScale() const { return m_scale; }
    const QSize& GetClientSize() const { return m_size; }
    // False (unchanged) for a scale outside the limits or not finite.
    bool SetScale(double scale);
    bool SetCenter(const TqGePnt2d& center);
    void SetClientSize(const QSize& size) { m_size = size; }

    TqGePnt2d ConvertPointClientToWorld(const QPointF& client) const;
    QPointF ConvertPointWorldToClient(const TqGePnt2d& world) const;
    double ConvertLengthClientToWorld(double pixels) const { return pixels / m_scale; }
    double ConvertLengthWorldToClient(double length) const { return length * m_scale; }
    // World to client pixels as a map, times ratio for device pixels.
    QTransform GetWorldToClient(double ratio = 1.0) const;
    static TqGePnt2d ConvertPointLocalToWorld(const PartDrawingLayout* layout, const TqGePnt2d& local);
    static TqGePnt2d ConvertPointWorldToLocal(const PartDrawingLayout* layout, const TqGePnt2d& world);

    // The world rectangle the client area shows (lower left, upper right).
    void GetWorldSpace(TqGePnt2d& lowerLeft, TqGePnt2d& upperRight) const;
    // Shows the rectangle whole and centred, as large as it fits.
    bool SetWorldSpace(const TqGePnt2d& corner1, const TqGePnt2d& corner2);

    // Scale times (1 + factor), point (client) staying where it is.
    bool ZoomIn(const QPointF& client, double factor);
    bool ZoomIn(double factor);
    // Scale divided by (1 + factor).
    bool ZoomOut(const QPointF& client, double factor);
    bool ZoomOut(double factor);
    // Scale times factor about a client point.
    bool ZoomAbout(const QPointF& client, double factor);
    // The client rectangle of the two corners fills the view.
    bool ZoomWindow(const QPointF& corner1, const QPointF& corner2);
    // The drawing moves on screen by dx to the right and dy upward.
    bool MoveView(double dx, double dy);
    // Brings box (world) into view: moved to the centre when it is not wholly
    // shown; fit 1 also zooms out when it does not fit.
    bool EnsureVisible(const TqGeBndBox2d& box, int fit);

private:
    bool Apply(const TqGePnt2d& center, double scale);

    TqGePnt2d m_center;
    double m_scale = 1.0;
    QSize m_size;
};
