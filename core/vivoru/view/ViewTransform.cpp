/*
 * Keeps a 2D view's world centre, scale (client pixels per world unit) and client size, and
 * converts points between world and client coordinates. World y grows upward and client y
 * downward, so each conversion between the two flips y about the window's middle. Zooming, panning
 * and fitting work out a new centre and scale and hand them to Apply, which clamps the scale and
 * reports whether anything changed. The direct setters bypass it and reject bad values instead.
 */
#include "core/vivoru/view/ViewTransform.h"

#include "core/vivoru/model/PartDrawingLayout.h"

#include <algorithm>
#include <cmath>

bool ViewTransform::Apply(const TqGePnt2d& center, double scale) {
    // Must come before the clamp, which would let a NaN scale through.
    if (!center.IsFinite() || !std::isfinite(scale)) {
        return false;
    }
    scale = std::clamp(scale, kMinScale, kMaxScale);
    if (center == m_center && scale == m_scale) {
        return false;
    }
    m_center = center;
    m_scale = scale;
    return true;
}

bool ViewTransform::SetScale(double scale) {
    // Written as a negated range test so that NaN is refused too. Unlike Apply, an out-of-range
    // scale is rejected, not clamped, and setting the current value still returns true.
    if (!(scale >= kMinScale && scale <= kMaxScale)) {
        return false;
    }
    m_scale = scale;
    return true;
}

bool ViewTransform::SetCenter(const TqGePnt2d& center) {
    if (!center.IsFinite()) {
        return false;
    }
    m_center = center;
    return true;
}

QTransform ViewTransform::GetWorldToClient(double ratio) const {
    const double scale = m_scale * ratio;
    // With an 800 x 600 view, centre (10, 20), scale 2 and ratio 1 the offsets are 380 and 340, so
    // the centre maps to (400, 300).
    return QTransform(scale, 0, 0, -scale, m_size.width() * ratio / 2.0 - m_center.X() * scale,
                      m_size.height() * ratio / 2.0 + m_center.Y() * scale);
}

TqGePnt2d ViewTransform::ConvertPointClientToWorld(const QPointF& client) const {
    return TqGePnt2d(m_center.X() + (client.x() - m_size.width() / 2.0) / m_scale,
                     m_center.Y() - (client.y() - m_size.height() / 2.0) / m_scale);
}

QPointF ViewTransform::ConvertPointWorldToClient(const TqGePnt2d& world) const {
    return QPointF(m_size.width() / 2.0 + (world.X() - m_center.X()) * m_scale,
                   m_size.height() / 2.0 - (world.Y() - m_center.Y()) * m_scale);
}

TqGePnt2d ViewTransform::ConvertPointLocalToWorld(const PartDrawingLayout* layout, const TqGePnt2d& local) {
    // Without a layout, local coordinates are world coordinates.
    if (layout == nullptr) {
        return local;
    }
    TqGePnt2d world;
    layout->ConvertPointLocalToWorld(local, world);
    return world;
}

TqGePnt2d ViewTransform::ConvertPointWorldToLocal(const PartDrawingLayout* layout, const TqGePnt2d& world) {
    if (layout == nullptr) {
        return world;
    }
    TqGePnt2d local;
    layout->ConvertPointWorldToLocal(world, local);
    return local;
}

void ViewTransform::GetWorldSpace(TqGePnt2d& lowerLeft, TqGePnt2d& upperRight) const {
    lowerLeft = ConvertPointClientToWorld(QPointF(0.0, m_size.height()));
    upperRight = ConvertPointClientToWorld(QPointF(m_size.width(), 0.0));
}

bool ViewTransform::SetWorldSpace(const TqGePnt2d& corner1, const TqGePnt2d& corner2) {
    const double width = std::abs(corner2.X() - corner1.X());
    const double height = std::abs(corner2.Y() - corner1.Y());
    const TqGePnt2d center((corner1.X() + corner2.X()) / 2.0, (corner1.Y() + corner2.Y()) / 2.0);
    if (m_size.isEmpty()) {
        return Apply(center, m_scale);
    }
    double scale = m_scale;
    if (width > 0.0 || height > 0.0) {
        // A side without extent gets the largest scale, so the other side decides. The smaller
        // scale shows the whole rectangle: 100 x 100 units in 800 x 600 pixels give 8 and 6, so 6.
        const double sx = width > 0.0 ? m_size.width() / width : kMaxScale;
        const double sy = height > 0.0 ? m_size.height() / height : kMaxScale;
        scale = std::min(sx, sy);
    }
    return Apply(center, scale);
}

bool ViewTransform::ZoomAbout(const QPointF& client, double factor) {
    if (!(factor > 0.0) || !std::isfinite(factor)) {
        return false;
    }
    const TqGePnt2d fixed = ConvertPointClientToWorld(client);
    // Clamped here already, because the centre below must be computed with the scale Apply will
    // store; otherwise the fixed point would drift at the limits.
    const double scale = std::clamp(m_scale * factor, kMinScale, kMaxScale);
    // Keep the world point under the client point.
    const TqGePnt2d center(fixed.X() - (client.x() - m_size.width() / 2.0) / scale,
                           fixed.Y() + (client.y() - m_size.height() / 2.0) / scale);
    return Apply(center, scale);
}

bool ViewTransform::ZoomIn(const QPointF& client, double factor) { return ZoomAbout(client, 1.0 + factor); }

bool ViewTransform::ZoomIn(double factor) {
    return ZoomIn(QPointF(m_size.width() / 2.0, m_size.height() / 2.0), factor);
}

bool ViewTransform::ZoomOut(const QPointF& client, double factor) {
    // The test keeps the divisor positive. A factor of 0.25 zooms in by 1.25 and out by 0.8, so
    // the two cancel unless the scale hits a limit.
    return factor > -1.0 && ZoomAbout(client, 1.0 / (1.0 + factor));
}

bool ViewTransform::ZoomOut(double factor) {
    return ZoomOut(QPointF(m_size.width() / 2.0, m_size.height() / 2.0), factor);
}

bool ViewTransform::ZoomWindow(const QPointF& corner1, const QPointF& corner2) {
    if (corner1 == corner2) {
        return false;
    }
    return SetWorldSpace(ConvertPointClientToWorld(corner1), ConvertPointClientToWorld(corner2));
}

bool ViewTransform::MoveView(double dx, double dy) {
    // Offsets are in client pixels; positive dx moves the drawing right, positive dy up.
    return Apply(TqGePnt2d(m_center.X() - dx / m_scale, m_center.Y() - dy / m_scale), m_scale);
}

bool ViewTransform::EnsureVisible(const TqGeBndBox2d& box, int fit) {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    if (!box.Get(xmin, ymin, xmax, ymax)) {
        return false;
    }
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    GetWorldSpace(lowerLeft, upperRight);
    if (xmin >= lowerLeft.X() && xmax <= upperRight.X() && ymin >= lowerLeft.Y() && ymax <= upperRight.Y()) {
        return false;
    }
    double scale = m_scale;
    if (fit != 0 && !m_size.isEmpty()) {
        const double width = xmax - xmin;
        const double height = ymax - ymin;
        const double needed = std::min(width > 0.0 ? m_size.width() / width : kMaxScale,
                                       height > 0.0 ? m_size.height() / height : kMaxScale);
        // Fitting only ever zooms out, so a small box is centred at the current scale.
        scale = std::min(scale, needed);
    }
    return Apply(TqGePnt2d((xmin + xmax) / 2.0, (ymin + ymax) / 2.0), scale);
}
