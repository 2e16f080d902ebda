/*
 * Turns preview calls into temporary drawing on a view's overlay and remembers whether the overlay
 * session is its own to close. The view pointer works as the switch: BeginDraw sets it, EndDraw
 * clears it, and in between the drawing calls go straight to the view. Without a view they return
 * 0 and draw nothing, so BeginDraw has to succeed first.
 */
#include "core/vivoru/tools/Rubberband.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/RenderStyle.h"

#include <QPainterPath>
#include <QPen>

#include <algorithm>

Rubberband::~Rubberband() {
    EndDraw();
}

bool Rubberband::BeginDraw(Draw2dView* view, Draw2dDocument* document) {
    // An earlier session is closed before the arguments are checked, so a refused call leaves the
    // object idle.
    EndDraw();
    if (view == nullptr || document == nullptr) {
        return false;
    }
    if (!view->IsOverlaySessionOpen()) {
        if (!view->BeginDrawTemporaryFeature(nullptr)) {
            return false;
        }
        m_ownSession = true;
    }
    m_view = view;
    m_document = document;
    return true;
}

int Rubberband::DrawFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                            const Feature2dBase& feature, double width) {
    if (m_view == nullptr) {
        return 0;
    }
    if (width > 0.0) {
        // The width is in pixels: as a true width at this view's scale.
        RenderStyle style = m_view->ResolveTemporaryStyle(feature);
        // At scale 2, 3 pixels become 1.5; the floor of 1e-12 keeps a zero scale out of the
        // division.
        style.widthMm = width / std::max(1e-12, m_view->GetScale());
        m_view->DrawTemporaryFeature(drawing, layout, feature, &style);
    } else {
        m_view->DrawTemporaryFeature(drawing, layout, feature);
    }
    return 1;
}

int Rubberband::DrawLine(const TqGePnt2d& from, const TqGePnt2d& to, ColorRef color) {
    return DrawPolyline(TqArrayOfGePnt2d{from, to}, color);
}

int Rubberband::DrawPolyline(const TqArrayOfGePnt2d& points, ColorRef color) {
    if (m_view == nullptr || points.Length() < 2) {
        return 0;
    }
    QPainterPath path(m_view->ConvertPointWorldToClient(points.First()));
    for (int i = 1; i < points.Length(); ++i) {
        path.lineTo(m_view->ConvertPointWorldToClient(points[i]));
    }
    QPen pen(ColorRefToQColor(color), 1.0);
    pen.setCosmetic(true);
    m_view->DrawTemporaryPath(path, pen, Qt::NoBrush, m_view->IsAntialiased());
    return 1;
}

void Rubberband::EndDraw() {
    // A session that was open before BeginDraw stays open for its opener to close.
    if (m_ownSession && m_view != nullptr) {
        m_view->EndDrawTemporaryFeature();
    }
    m_ownSession = false;
    m_view = nullptr;
    m_document = nullptr;
}
