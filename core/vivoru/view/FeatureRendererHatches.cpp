#include "core/vivoru/view/FeatureRenderer.h"

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "core/vivoru/view/GraphicManager.h"
#include "core/vivoru/view/HatchGeometry.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Standard patterns are 8 x 8 pixels on a 96 dpi screen.
constexpr double kScreenDpi = 96.0;
// Beyond this many lines or tiles in one draw, or closer than this on the
// device, a pattern shows as a half-transparent fill of its colour.
constexpr std::size_t kMaxPatternParts = 20000;
constexpr double kMinPatternStepPixels = 2.0;
// Region outlines as chords within a quarter pixel.
constexpr double kAreaChordPixels = 0.25;

QColor WithTransparency(QColor color, float transparency) {
    color.setAlphaF(color.alphaF() * (1.0f - transparency));
    return color;
}

QColor HalfAlpha(QColor color) {
    color.setAlphaF(color.alphaF() * 0.5);
    return color;
}

bool IsPrinterLike(const QPaintDevice* device) {
    // Printers and PDF writers (paged devices).
    return device != nullptr && device->devType() == QInternal::Printer;
}

}  // namespace

RenderStyle FeatureRenderer::ResolveNumbers(std::int16_t colorNo, std::int16_t lineTypeNo,
                                            std::int16_t lineWidthNo, RecordId layerId) const {
    PointMarker2dFeature carrier;
    carrier.SetColorNo(colorNo);
    carrier.SetLineTypeNo(lineTypeNo);
    carrier.SetLineWidthNo(lineWidthNo);
    carrier.SetLayerID(layerId);
    return ResolveStyle(carrier);
}

void FeatureRenderer::FillDevicePath(const QPainterPath& path, const QBrush& brush,
                                     QPainter::CompositionMode mode) {
    m_painter.save();
    m_painter.resetTransform();
    m_painter.setRenderHint(QPainter::Antialiasing, m_settings.antialias);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(brush);
    m_painter.setCompositionMode(mode);
    m_painter.drawPath(path);
    m_painter.restore();
}

void FeatureRenderer::DrawPatternContent(const HatchPatternBase& pattern,
                                         const TqGeGTrsf2d& patternToLocal,
                                         const TqGeBndBox2d& area, RecordId layerId,
                                         const QPainterPath& devicePath,
                                         const RenderStyle* override) {
    const auto fillDense = [&](const RenderStyle& style) {
        Flush();
        FillDevicePath(devicePath, QBrush(HalfAlpha(style.color)),
                       QPainter::CompositionMode_SourceOver);
    };
    if (pattern.IsShapeHatchPattern()) {
        const auto& shape = static_cast<const ShapeHatchPattern&>(pattern);
        if (shape.GetFeatureCount() == 0) {
            return;
        }
        const RenderStyle first = override != nullptr ? *override : [&] {
            Line2dFeature carrier;
            carrier.CopyBase(&shape.GetFeature(0));
            carrier.SetLayerID(layerId);
            return ResolveStyle(carrier);
        }();
        std::vector<TqGeGTrsf2d> tiles;
        const std::size_t cap =
            kMaxPatternParts / static_cast<std::size_t>(shape.GetFeatureCount());
        if (HatchGeometry::GetSmallestTileStep(shape, patternToLocal) * m_localPixelsPerMm <
                kMinPatternStepPixels ||
            !HatchGeometry::GetPatternTiles(shape, patternToLocal, area,
                                            std::max<std::size_t>(cap, 1), tiles)) {
            fillDense(first);
            return;
        }
        const double markerScale =
            std::hypot(patternToLocal.Value(1, 1), patternToLocal.Value(2, 1));
        const double sizeScale = m_sizeScale;
        m_sizeScale = sizeScale * markerScale;
        for (const TqGeGTrsf2d& tile : tiles) {
            for (int i = 0; i < shape.GetFeatureCount(); ++i) {
                std::unique_ptr<Feature2dBase> placed = shape.GetFeature(i).Clone();
                if (placed->Transform(tile, markerScale)) {
                    placed->SetLayerID(layerId);
                    Draw(*placed, override);
                }
            }
        }
        Flush();
        m_sizeScale = sizeScale;
        return;
    }
    const auto& lines = static_cast<const LineHatchPattern&>(pattern);
    if (lines.GetLineItemCount() == 0) {
        return;
    }
    std::vector<RenderStyle> styles;
    for (int i = 0; i < lines.GetLineItemCount(); ++i) {
        const LineHatchPatternLineItem& item = lines.GetLineItem(i);
        styles.push_back(override != nullptr
                             ? *override
                             : ResolveNumbers(item.GetColorNo(), item.GetLineTypeNo(),
                                              item.GetLineWidthNo(), layerId));
    }
    const double smallest = HatchGeometry::GetSmallestLineSpace(lines, patternToLocal);
    std::vector<HatchGeometry::PatternLine> parts;
    if ((smallest > 0.0 && smallest * m_localPixelsPerMm < kMinPatternStepPixels) ||
        !HatchGeometry::GetPatternLines(lines, patternToLocal, area, kMaxPatternParts, parts)) {
        fillDense(styles.front());
        return;
    }
    Line2dFeature line;
    for (const HatchGeometry::PatternLine& part : parts) {
        if (line.SetPoint(part.start, part.end) != 0) {
            Draw(line, &styles[static_cast<std::size_t>(part.item)]);
        }
    }
    Flush();
}

void FeatureRenderer::DrawHatchPattern(const HatchPatternBase& pattern,
                                       const TqGeGTrsf2d& patternToLocal, const TqGeBndBox2d& area,
                                       RecordId layerId) {
    Flush();
    QPainterPath devicePath;
    devicePath.addRect(m_localToDevice.mapRect(ToQRectF(area)));
    DrawPatternContent(pattern, patternToLocal, area, layerId, devicePath, nullptr);
}

void FeatureRenderer::DrawHatchFamily(const Feature2dBase& feature, const RenderStyle& style,
                                      bool override) {
    const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
    const Region2dFeature* outer = hatch.GetOuterRegion();
    TqGeBndBox2d box;
    if (outer == nullptr || !hatch.GetBox(box)) {
        return;
    }
    const QRectF deviceBox = m_localToDevice.mapRect(ToQRectF(box));
    if (deviceBox.width() < 1.0 && deviceBox.height() < 1.0) {
        AddPixel(deviceBox.center(), style.color);
        return;
    }
    // What is gathered lies under the hatch.
    Flush();
    if (m_settings.simplifySmallShapes && !m_partsInFull && !override &&
        hatch.GetHatchType() == Hatch2dFeature::kHatchTypeSolid &&
        hatch.GetSolidColorInvertMode() != 1 && hatch.GetRegionDisplayMode() != 1 &&
        deviceBox.width() <= kSmallShapePixels && deviceBox.height() <= kSmallShapePixels) {
        // A solid fill of a few pixels: its box, without its regions built.
        m_painter.save();
        m_painter.resetTransform();
        m_painter.setRenderHint(QPainter::Antialiasing, m_settings.antialias);
        m_painter.fillRect(
            deviceBox, WithTransparency(
                           ResolveNumbers(hatch.GetSolidColorNo(), 1, 0, hatch.GetLayerID()).color,
                           hatch.GetTransparency()));
        m_painter.restore();
        return;
    }

    // Every region one closed subpath; even-odd, so islands punch holes
    // whichever way each region runs.
    const double chord = kAreaChordPixels / std::max(m_localPixelsPerMm, 1e-300);
    QPainterPath localPath;
    localPath.setFillRule(Qt::OddEvenFill);
    const auto addRegion = [&](const Region2dFeature& region) {
        TqArrayOfGePnt2d polygon;
        if (!region.GetPolygon(polygon, chord) || polygon.Length() < 3) {
            return;
        }
        QPolygonF points;
        points.reserve(polygon.Length() + 1);
        for (const TqGePnt2d& point : polygon) {
            points.append(QPointF(point.X(), point.Y()));
        }
        localPath.addPolygon(points);
        localPath.closeSubpath();
    };
    addRegion(*outer);
    // Islands wholly outside the view change nothing in it; leaving them out
    // keeps the clip small when a tile shows a corner of a large hatch.
    for (int i = 0; i < hatch.GetInnerRegionCount(); ++i) {
        const Region2dFeature& island = *hatch.GetInnerRegion(i);
        TqGeBndBox2d islandBox;
        if (!m_localViewBox.IsVoid() && island.GetBox(islandBox) &&
            m_localViewBox.IsOut(islandBox)) {
            continue;
        }
        addRegion(island);
    }
    const QPainterPath devicePath = m_localToDevice.map(localPath);
    const RecordId layerId = hatch.GetLayerID();

    switch (hatch.GetHatchType()) {
        case Hatch2dFeature::kHatchTypeSolid: {
            if (override) {
                FillDevicePath(devicePath, QBrush(HalfAlpha(style.color)),
                               QPainter::CompositionMode_SourceOver);
                break;
            }
            const QColor color =
                WithTransparency(ResolveNumbers(hatch.GetSolidColorNo(), 1, 0, layerId).color,
                                 hatch.GetTransparency());
            // Inverting shows what lies under; raster operations exist only on
            // pictures, so other devices get the plain colour.
            const bool invert = hatch.GetSolidColorInvertMode() == 1 && m_image != nullptr;
            FillDevicePath(devicePath, QBrush(color),
                           invert ? QPainter::RasterOp_SourceXorDestination
                                  : QPainter::CompositionMode_SourceOver);
            break;
        }
        case Hatch2dFeature::kHatchTypeStandard: {
            QColor fore;
            QColor back;
            if (override) {
                fore = style.color;
                back = HalfAlpha(style.color);
                back.setAlphaF(0.0);
            } else {
                fore =
                    WithTransparency(ResolveNumbers(hatch.GetPatternColorNo(), 1, 0, layerId).color,
                                     hatch.GetTransparency());
                back =
                    WithTransparency(ResolveNumbers(hatch.GetSolidColorNo(), 1, 0, layerId).color,
                                     hatch.GetTransparency());
                // Both numbers default to the layer's colour: a ground of
                // the pattern's own colour would hide the pattern in a block.
                if (back.rgb() == fore.rgb()) {
                    back.setAlphaF(0.0);
                }
            }
            QBrush brush =
                GraphicManager::ConvertToGdiPlusHatchStyle(hatch.GetPatternType(), fore, back);
            // Fixed to the drawing: the pattern starts where the world origin
            // lands, so panning carries it along and tiles meet without seams.
            const QPointF origin = m_worldToDevice.map(QPointF(0.0, 0.0));
            QTransform placement =
                QTransform::fromTranslate(std::fmod(origin.x(), 8.0), std::fmod(origin.y(), 8.0));
            if (IsPrinterLike(m_painter.device())) {
                const double factor = m_painter.device()->logicalDpiX() / kScreenDpi;
                placement = QTransform::fromScale(factor, factor) * placement;
            }
            brush.setTransform(placement);
            FillDevicePath(devicePath, brush, QPainter::CompositionMode_SourceOver);
            break;
        }
        case Hatch2dFeature::kHatchTypeUser: {
            const HatchPatternTable* table = m_tables->GetHatchPatternTable();
            const HatchPatternBase* pattern =
                table != nullptr ? table->GetHatchPattern(hatch.GetPatternID()) : nullptr;
            if (pattern == nullptr) {
                break;
            }
            m_painter.save();
            m_painter.setClipPath(m_painter.transform().inverted().map(devicePath),
                                  Qt::IntersectClip);
            DrawPatternContent(*pattern, HatchGeometry::GetPatternToLocal(hatch), box, layerId,
                               devicePath, override ? &style : nullptr);
            m_painter.restore();
            break;
        }
        default:
            break;
    }

    // The boundary in its own look; a selected hatch always shows it.
    if (hatch.GetRegionDisplayMode() == 1 || override) {
        const RenderStyle boundary =
            override ? style
                     : ResolveNumbers(hatch.GetRegionColorNo(), hatch.GetRegionLineTypeNo(),
                                      hatch.GetRegionLineWidthNo(), layerId);
        const auto drawRegion = [&](const Region2dFeature& region) {
            for (int i = 0; i < region.GetFeatureCount(); ++i) {
                Draw(*region.GetFeature(i), &boundary);
            }
        };
        drawRegion(*outer);
        for (int i = 0; i < hatch.GetInnerRegionCount(); ++i) {
            drawRegion(*hatch.GetInnerRegion(i));
        }
        Flush();
    }
}
