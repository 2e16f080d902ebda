#include "core/vivoru/view/FeatureRenderer.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/TextLayout.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Arcs of arrow heads as chords: a head is small on screen.
constexpr int kArcChords = 16;

void AddPolyline(QPainterPath& path, const TqArrayOfGePnt2d& points, bool closed) {
    path.moveTo(points.First().X(), points.First().Y());
    for (int i = 1; i < points.Length(); ++i) {
        path.lineTo(points[i].X(), points[i].Y());
    }
    if (closed) {
        path.closeSubpath();
    }
}

void AddArrowPaths(const Arrow2dFeature& arrow, QPainterPath& stroke, QPainterPath& fill) {
    for (const Arrow2dFeature::Outline& outline : arrow.GetOutlines()) {
        QPainterPath piece;
        switch (outline.kind) {
            case Arrow2dFeature::Outline::kPolyline:
                AddPolyline(piece, outline.points, outline.IsClosed());
                break;
            case Arrow2dFeature::Outline::kCircle:
                piece.addEllipse(QPointF(outline.center.X(), outline.center.Y()), outline.radius,
                                 outline.radius);
                break;
            case Arrow2dFeature::Outline::kArc: {
                const double sweep = TqGe::CorrectAngle(outline.endDegrees - outline.startDegrees);
                for (int i = 0; i <= kArcChords; ++i) {
                    const double radians =
                        (outline.startDegrees + sweep * i / kArcChords) * TqGe::kDegToRad;
                    const QPointF point(outline.center.X() + outline.radius * std::cos(radians),
                                        outline.center.Y() + outline.radius * std::sin(radians));
                    if (i == 0) {
                        piece.moveTo(point);
                    } else {
                        piece.lineTo(point);
                    }
                }
                break;
            }
        }
        stroke.addPath(piece);
        if (arrow.IsFilled()) {
            fill.addPath(piece);
        }
    }
}

// The text frame (the block's lower-left corner at the origin, along the
// angle) to local coordinates.
QTransform TextToLocal(const Text2dFeature& text) {
    const TqGePnt2d origin = text.GetBlockOrigin();
    QTransform map;
    map.translate(origin.X(), origin.Y());
    map.rotate(text.GetAngle());
    return map;
}

void AddBlockOutline(const Text2dFeature& text, QPainterPath& path) {
    TqArrayOfGePnt2d corners;
    text.GetCorners(corners);
    corners.Add(corners.First());
    AddPolyline(path, corners, true);
}

// The parts a lead or balloon is drawn with; false for other classes.
bool GetDrawnParts(const Feature2dBase& feature,
                   std::vector<std::unique_ptr<Feature2dBase>>& parts) {
    if (const auto* lead = dynamic_cast<const Lead2dFeature*>(&feature)) {
        parts = lead->GetParts();
    } else if (const auto* balloon = dynamic_cast<const Balloon2dFeature*>(&feature)) {
        parts = balloon->GetParts();
    } else {
        // Dimensions and tolerance frames: their lines, arrows and texts, so
        // that their outlines show in the overlay (previews) as well.
        Feature2dList resolved;
        if (FeatureResolver::GetDimensionParts(feature, resolved) == 0) {
            return false;
        }
        while (resolved.GetFeatureSize() > 0) {
            parts.push_back(resolved.DetachFeature(0));
        }
    }
    // Virtual markers are snap targets, not drawn.
    std::erase_if(parts, [](const std::unique_ptr<Feature2dBase>& part) {
        const auto* marker = dynamic_cast<const PointMarker2dFeature*>(part.get());
        return marker != nullptr && marker->IsVirtual();
    });
    return true;
}

}  // namespace

bool FeatureRenderer::IsGreekText(const Feature2dBase& feature) const {
    const auto* text = dynamic_cast<const Text2dFeature*>(&feature);
    if (m_settings.greekTextSize <= 0.0 || text == nullptr) {
        return false;
    }
    const double ratio = m_settings.devicePixelRatio > 0.0 ? m_settings.devicePixelRatio : 1.0;
    const double shown = text->GetTextSetting().GetTextHeight() * m_localPixelsPerMm / ratio;
    return shown < m_settings.greekTextSize;
}

bool FeatureRenderer::BuildTextFamilyPaths(const Feature2dBase& feature, QPainterPath& stroke,
                                           QPainterPath& fill, QPainterPath* glyphs) const {
    fill.setFillRule(Qt::WindingFill);
    // By class, not kind code: stand-ins of other classes may carry the codes.
    if (const auto* text = dynamic_cast<const Text2dFeature*>(&feature)) {
        if (IsGreekText(*text)) {
            AddBlockOutline(*text, stroke);
            return true;
        }
        QPainterPath& into = glyphs != nullptr ? *glyphs : fill;
        into.setFillRule(Qt::WindingFill);
        into.addPath(TextToLocal(*text).map(
            TextLayout(text->GetText(), text->GetTextSetting()).BuildPath()));
        return true;
    }
    if (const auto* arrow = dynamic_cast<const Arrow2dFeature*>(&feature)) {
        AddArrowPaths(*arrow, stroke, fill);
        return true;
    }
    std::vector<std::unique_ptr<Feature2dBase>> parts;
    if (!GetDrawnParts(feature, parts)) {
        return false;
    }
    for (const auto& part : parts) {
        if (!BuildTextFamilyPaths(*part, stroke, fill, glyphs)) {
            BuildPath(*part, stroke);
        }
    }
    return true;
}

void FeatureRenderer::DrawLocalPaths(const QPainterPath& stroke, const QPainterPath& fill,
                                     const RenderStyle& style, bool solid, bool fillIsText) {
    if (stroke.isEmpty() && fill.isEmpty()) {
        return;
    }
    const QRectF strokeBox = m_localToDevice.mapRect(stroke.controlPointRect());
    const bool simplify = m_settings.simplifySmallShapes;
    if (simplify && !m_partsInFull) {
        const QRectF box = strokeBox | m_localToDevice.mapRect(fill.controlPointRect());
        if (box.width() < 1.0 && box.height() < 1.0) {
            // As any feature within a device pixel: the pixel says all
            // there is to see (an arrow head of a dimension far away).
            AddPixel(box.center(), style.color);
            return;
        }
    }
    // The stroke gathered with what the pen draws next, where it need not
    // be drawn at once: one colour draws in any order.
    bool strokeGathered = false;
    if (simplify && !stroke.isEmpty()) {
        RenderStyle drawn = style;
        if (solid) {
            drawn.dashMm.clear();
        }
        UsePen(drawn);
        const QRectF box = strokeBox | m_localToDevice.mapRect(fill.controlPointRect());
        if (StrokesAsDot(box)) {
            AddDot(box);
            return;
        }
        if (m_pen.widthF() <= 1.0) {
            // A hairline strokes each subpath on its own (a text's block
            // greeked, an arrow head): stroked with the curves of the pen,
            // without a change of the painter's state for each.
            GatherDeviceCurves(m_localToDevice.map(stroke));
            strokeGathered = true;
        } else if (StrokesAsPieces(strokeBox)) {
            AddPieces(stroke, m_localToDevice);
            strokeGathered = true;
        }
    }
    // Whatever was gathered in another colour goes first, keeping the order.
    UseColor(style.color);
    if (strokeGathered && fill.isEmpty()) {
        return;
    }
    if (!strokeGathered) {
        FlushLines();
    }
    m_painter.save();
    m_painter.resetTransform();
    m_painter.setRenderHint(QPainter::Antialiasing, m_settings.antialias);
    if (!fill.isEmpty()) {
        // Glyphs are smoothed as the painter smooths any text, whether lines
        // are or not: filled without, a stem thinner than a pixel that covers
        // no pixel's centre vanishes, and a letter with it.
        m_painter.setRenderHint(
            QPainter::Antialiasing,
            m_settings.antialias ||
                (fillIsText && m_painter.testRenderHint(QPainter::TextAntialiasing)));
        QPainterPath device = m_localToDevice.map(fill);
        device.setFillRule(Qt::WindingFill);
        m_painter.fillPath(device, style.color);
        m_painter.setRenderHint(QPainter::Antialiasing, m_settings.antialias);
    }
    if (!stroke.isEmpty() && !strokeGathered) {
        QPen pen = MakePen(style);
        if (solid) {
            pen.setStyle(Qt::SolidLine);
        }
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(m_localToDevice.map(stroke));
    }
    m_painter.restore();
}

void FeatureRenderer::DrawTextFamily(const Feature2dBase& feature, const RenderStyle& style) {
    QPainterPath stroke;
    QPainterPath fill;
    if (const auto* text = dynamic_cast<const Text2dFeature*>(&feature)) {
        if (text->GetText().isEmpty()) {
            return;
        }
        TqGeBndBox2d box;
        text->GetBox(box);
        const QRectF device = m_localToDevice.mapRect(ToQRectF(box));
        if (device.width() < 1.0 && device.height() < 1.0) {
            AddPixel(device.center(), style.color);
            return;
        }
        if (m_settings.textsAsText && !IsGreekText(*text)) {
            // Whatever was gathered in another colour goes first.
            UseColor(style.color);
            FlushLines();
            TextLayout(text->GetText(), text->GetTextSetting())
                .Draw(m_painter, TextToLocal(*text) * m_localToDevice, style.color);
            return;
        }
        BuildTextFamilyPaths(feature, stroke, fill);
        // A greeked block is a one-pixel outline.
        RenderStyle thin = style;
        thin.widthMm = 0.0;
        DrawLocalPaths(stroke, fill, thin, true, true);
        return;
    }
    std::vector<std::unique_ptr<Feature2dBase>> parts;
    if (GetDrawnParts(feature, parts)) {
        // Shown in its own style, each part has its own (a lead's text may
        // have another colour than its line); in another (the selection
        // colour) all parts take that.
        const bool own = style == CachedStyle(feature);
        for (const auto& part : parts) {
            if (own) {
                Draw(*part);
            } else {
                Draw(*part, &style);
            }
        }
        return;
    }
    if (BuildTextFamilyPaths(feature, stroke, fill)) {
        DrawLocalPaths(stroke, fill, style, true);
    }
}
