#include "core/vivoru/view/FeatureRenderer.h"

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/tqge/TqGeRay2d.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kScreenPixelsPerMm = 96.0 / 25.4;
// Curves are drawn as chords no longer than this many device pixels.
constexpr double kChordPixels = 2.0;
constexpr int kMaxChords = 4096;

}  // namespace

FeatureRenderer::FeatureRenderer(const Draw2dDocument& document, QPainter& painter,
                                 const QTransform& worldToDevice, double pixelsPerMm,
                                 const TqGeBndBox2d& viewBox, const Settings& settings)
    : m_document(document),
      m_painter(painter),
      m_worldToDevice(worldToDevice),
      m_pixelsPerMm(pixelsPerMm),
      m_viewBox(viewBox),
      m_settings(settings) {}

RenderStyle FeatureRenderer::ResolveStyle(const Feature2dBase& feature) const {
    RenderStyle style;
    const LayerFeatureTable* layers = m_document.GetLayerTable();
    const RecordId layerId = feature.GetLayerID();
    const bool onLayer = layers->IsExistLayerID(layerId) && !layers->IsGroup(layerId);

    std::int16_t colorNo = feature.GetColorNo();
    if (colorNo == 0 && onLayer) {
        colorNo = layers->GetLayerColorNo(layerId);
    }
    if (colorNo < 0) {
        style.color = ColorRefToQColor(feature.GetColor());
    } else if (colorNo == 0) {
        // By layer with no layer to ask (a feature outside the layer table).
        style.color = Qt::black;
    } else {
        style.color = ColorRefToQColor(m_document.GetColorFeatureTable()->GetColorRef(colorNo));
    }

    std::int16_t widthNo = feature.GetLineWidthNo();
    if (widthNo == 0 && onLayer) {
        widthNo = layers->GetLayerLineWidthNo(layerId);
    }
    if (widthNo < 0) {
        style.widthMm = feature.GetLineWidth();
    } else {
        m_document.GetLineWidthFeatureTable()->GetLineWidth(widthNo, style.widthMm);
    }

    std::int16_t lineTypeNo = feature.GetLineTypeNo();
    if (lineTypeNo == 0 && onLayer) {
        lineTypeNo = layers->GetLayerLineTypeNo(layerId);
    }
    if (const LineTypeFeature* lineType =
            m_document.GetLineTypeFeatureTable()->GetLineTypeByNo(lineTypeNo)) {
        style.dashMm = lineType->GetSegments();
    }
    return style;
}

QPen FeatureRenderer::MakePen(const RenderStyle& style) const {
    double widthPx = 1.0;
    switch (m_settings.lineWidthDisplayMode) {
        case 1:
            break;
        case 2:
            widthPx = std::max(1.0, style.widthMm * kScreenPixelsPerMm);
            break;
        default:
            widthPx = std::max(1.0, style.widthMm * m_pixelsPerMm);
            break;
    }
    QPen pen(style.color, widthPx);
    // Widths are device pixels: the world transform must not scale them.
    pen.setCosmetic(true);
    static const Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap, Qt::RoundCap};
    static const Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::MiterJoin, Qt::BevelJoin};
    pen.setCapStyle(caps[std::clamp(m_settings.lineCapMode, 0, 3)]);
    pen.setJoinStyle(joins[std::clamp(m_settings.lineJoinMode, 0, 2)]);
    if (!style.dashMm.empty() && m_settings.linePitchDisplayMode != 2) {
        const double pixelsPerMm =
            m_settings.linePitchDisplayMode == 1 ? kScreenPixelsPerMm : m_pixelsPerMm;
        QList<qreal> pattern;
        for (const double segment : style.dashMm) {
            // Qt measures dashes in pen widths; a zero dash is a dot.
            pattern.append(std::max(segment * pixelsPerMm, 1.0) / widthPx);
        }
        if (pattern.size() % 2 == 1) {
            pattern.append(pattern.back());
        }
        pen.setDashPattern(pattern);
    }
    return pen;
}

bool FeatureRenderer::BuildPath(const Feature2dBase& feature, QPainterPath& path) const {
    if (feature.GetFeatureType() == kFeatureCircle) {
        const auto& circle = static_cast<const Circle2dFeature&>(feature);
        path.addEllipse(QPointF(circle.GetCenterPoint().X(), circle.GetCenterPoint().Y()),
                        circle.GetRadius(), circle.GetRadius());
        return true;
    }
    const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&feature);
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
    if (curve == nullptr || !curve->IsDone()) {
        return false;
    }
    double first = curve->FirstParameter();
    double last = curve->LastParameter();
    const int kind = entity->GetEntityType();
    if (kind == kTqGeLine || kind == kTqGeRay) {
        // Only the part that can be seen: the view box's reach around the
        // line's point along its direction.
        double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
        if (!m_viewBox.Get(xmin, ymin, xmax, ymax)) {
            return false;
        }
        const auto& line = static_cast<const TqGeLine2d&>(*curve);
        const TqGePnt2d& origin = line.GetLocation();
        const double cx = (xmin + xmax) / 2.0;
        const double cy = (ymin + ymax) / 2.0;
        const double along = (cx - origin.X()) * line.GetDirection().X() +
                             (cy - origin.Y()) * line.GetDirection().Y();
        const double reach = std::hypot(xmax - xmin, ymax - ymin);
        first = std::max(first, along - reach);
        last = std::min(last, along + reach);
        if (first >= last) {
            return false;
        }
        const TqGePnt2d a = curve->Value(first);
        const TqGePnt2d b = curve->Value(last);
        path.moveTo(a.X(), a.Y());
        path.lineTo(b.X(), b.Y());
        return true;
    }
    if (kind == kTqGeLineSeg || kind == kTqGePolyline) {
        const TqArrayOfGePnt2d points =
            kind == kTqGeLineSeg ? TqArrayOfGePnt2d{curve->StartPoint(), curve->EndPoint()}
                                 : static_cast<const TqGePolyline2d&>(*curve).GetPoints();
        path.moveTo(points.First().X(), points.First().Y());
        for (int i = 1; i < points.Length(); ++i) {
            path.lineTo(points[i].X(), points[i].Y());
        }
        return true;
    }
    // Other curves as chords short enough on screen.
    TqGeBndBox2d box;
    feature.GetBox(box);
    const double extentPx = (box.GetWidth() + box.GetHeight()) * m_pixelsPerMm * 2.0;
    const int chords = std::clamp(static_cast<int>(extentPx / kChordPixels), 16, kMaxChords);
    const TqGePnt2d start = curve->Value(first);
    path.moveTo(start.X(), start.Y());
    for (int i = 1; i <= chords; ++i) {
        const TqGePnt2d point = curve->Value(first + (last - first) * i / chords);
        path.lineTo(point.X(), point.Y());
    }
    return true;
}

void FeatureRenderer::DrawMarker(const Feature2dBase& feature, const QPen& pen) {
    const auto& marker = static_cast<const PointMarker2dFeature&>(feature);
    const QPointF centre =
        m_worldToDevice.map(QPointF(marker.GetPoint().X(), marker.GetPoint().Y()));
    const double half = std::max(2.0, marker.GetSize() * m_pixelsPerMm / 2.0);
    m_painter.save();
    m_painter.resetTransform();
    QPen devicePen = pen;
    devicePen.setDashPattern(QList<qreal>());
    devicePen.setStyle(Qt::SolidLine);
    m_painter.setPen(devicePen);
    m_painter.translate(centre);
    m_painter.rotate(-marker.GetAngle());
    switch (marker.GetMarkerType()) {
        case 0:
            m_painter.drawPoint(QPointF(0, 0));
            break;
        case 1:  // +
            m_painter.drawLine(QPointF(-half, 0), QPointF(half, 0));
            m_painter.drawLine(QPointF(0, -half), QPointF(0, half));
            break;
        case 2:  // x
            m_painter.drawLine(QPointF(-half, -half), QPointF(half, half));
            m_painter.drawLine(QPointF(-half, half), QPointF(half, -half));
            break;
        case 3:
            m_painter.drawEllipse(QPointF(0, 0), half, half);
            break;
        default:
            m_painter.drawRect(QRectF(-half, -half, 2 * half, 2 * half));
            break;
    }
    m_painter.restore();
}

void FeatureRenderer::Draw(const Feature2dBase& feature, const RenderStyle* style) {
    const RenderStyle resolved = style != nullptr ? *style : ResolveStyle(feature);
    const QPen pen = MakePen(resolved);
    m_painter.setRenderHint(QPainter::Antialiasing, m_settings.antialias);
    if (feature.GetFeatureType() == kFeaturePointMarker) {
        DrawMarker(feature, pen);
        return;
    }
    QPainterPath path;
    if (!BuildPath(feature, path)) {
        return;
    }
    m_painter.save();
    m_painter.setTransform(m_worldToDevice);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
    m_painter.restore();
}
