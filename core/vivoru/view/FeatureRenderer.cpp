#include "core/vivoru/view/FeatureRenderer.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/tqge/TqGeRay2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ImageTool.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Curves are drawn as chords no longer than this many device pixels.
constexpr double kChordPixels = 2.0;
constexpr int kMinChords = 16;
constexpr int kMaxChords = 4096;
// Gathered lines and pixels are drawn in runs of at most this many.
constexpr std::size_t kLineBatch = 1 << 18;
// Lines of a pen wider than a pixel are stroked into outlines that Qt holds
// for the whole run at once (some hundred bytes a line with round caps):
// shorter runs.
constexpr std::size_t kStrokedLineBatch = 1 << 11;
// Pens narrower than this many device pixels draw round caps square.
constexpr double kRoundCapPixels = 2.0;
// A path whose device box is no larger than kSmallShapePixels, stroked with
// a solid pen narrower than kRoundCapPixels, is drawn as its straight
// pieces, each a line on its own: their square ends cover its joins to
// within a fraction of a pixel, and Qt draws such lines directly where it
// outlines the whole path with round joins first (most of the time of a
// drawing of small arcs, circles and dimensions shown on a paper).
// The fewest chords of a curve are still a few dozen joins for the stroker:
// a path no wider than its pen draws as the dot the pen lays along it, its
// box grown by half the pen, where the pen is at most this many pixels wide
// (a round dot and the square one drawn differ by about a pixel then).
constexpr double kDotPenPixels = 3.0;
// On a picture larger than this many pixels a run is drawn from top to
// bottom (its order is free: it is all one colour), so that the pixels it
// writes stay at hand in the processor's cache instead of all over the
// picture. A tile fits in the cache anyway.
constexpr qint64 kSortedPicturePixels = 512 * 512;
constexpr std::size_t kSortedRun = 1024;
// Curves of a hairline pen are gathered into one path of at most this many
// elements and stroked together.
constexpr int kCurveBatchElements = 1 << 14;

// The order of items drawn top to bottom by their device rows (a counting
// sort: rows are few).
template <typename Row>
void OrderByRows(std::size_t count, int rows, Row row, std::vector<std::uint32_t>& order,
                 std::vector<std::uint32_t>& starts) {
    starts.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        ++starts[static_cast<std::size_t>(std::clamp(row(i), 0, rows - 1)) + 1];
    }
    for (int r = 0; r < rows; ++r) {
        starts[static_cast<std::size_t>(r) + 1] += starts[static_cast<std::size_t>(r)];
    }
    order.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[starts[static_cast<std::size_t>(std::clamp(row(i), 0, rows - 1))]++] =
            static_cast<std::uint32_t>(i);
    }
}

bool IsFinite(const QPointF& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// No number outside the model enters a document, so a feature with a NaN
// in its box is a fault of the geometry that made it.
[[maybe_unused]] bool HasNoNaNBox(const Feature2dBase& feature) {
    TqGeBndBox2d box;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    if (!feature.GetBox(box) || !box.Get(xmin, ymin, xmax, ymax)) {
        return true;
    }
    return !std::isnan(xmin) && !std::isnan(ymin) && !std::isnan(xmax) && !std::isnan(ymax);
}

// An affine map's image of a point, inline: lines are drawn by the million.
QPointF MapAffine(const QTransform& map, const TqGePnt2d& point) {
    return QPointF(map.m11() * point.X() + map.m21() * point.Y() + map.dx(),
                   map.m12() * point.X() + map.m22() * point.Y() + map.dy());
}

}  // namespace

QTransform ToQTransform(const TqGeGTrsf2d& transform) {
    return QTransform(transform.Value(1, 1), transform.Value(2, 1), transform.Value(1, 2),
                      transform.Value(2, 2), transform.Value(1, 3), transform.Value(2, 3));
}

QRectF ToQRectF(const TqGeBndBox2d& box) {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    if (!box.Get(xmin, ymin, xmax, ymax)) {
        return QRectF();
    }
    return QRectF(xmin, ymin, xmax - xmin, ymax - ymin);
}

double GetMeanScale(const QTransform& map) {
    const double scale = std::sqrt(std::abs(map.determinant()));
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

TqGeBndBox2d ToBndBox(const QRectF& rect) {
    TqGeBndBox2d box;
    box.Set(rect.left(), rect.top(), rect.right(), rect.bottom());
    return box;
}

// ---- style tables

FeatureRenderer::StyleTables::StyleTables(const Draw2dDocument& document)
    : StyleTables(*document.GetColorFeatureTable(), *document.GetLineTypeFeatureTable(),
                  *document.GetLineWidthFeatureTable(), *document.GetLayerTable()) {
    m_hatchPatterns = document.GetHatchPatternTable();
    m_currentLayerId = document.GetCurrentLayerID();
}

FeatureRenderer::StyleTables::StyleTables(const ColorFeatureTable& colors,
                                          const LineTypeFeatureTable& lineTypes,
                                          const LineWidthFeatureTable& lineWidths,
                                          const LayerFeatureTable& layers)
    : m_colors(&colors), m_lineTypes(&lineTypes), m_lineWidths(&lineWidths) {
    // Plain layers only: groups carry no style of their own.
    const int count = layers.GetLayerCount();
    m_layers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const RecordId id = layers.GetLayerID(i);
        m_layers.emplace(id, LayerStyle{layers.GetLayerColorNo(id), layers.GetLayerLineTypeNo(id),
                                        layers.GetLayerLineWidthNo(id), layers.IsDisplayLayer(id)});
    }
}

bool FeatureRenderer::StyleTables::IsLayerShown(RecordId layerId) const {
    if (layerId == 0 || layerId == m_currentLayerId) {
        return true;
    }
    const auto layer = m_layers.find(layerId);
    return layer != m_layers.end() && layer->second.shown;
}

RenderStyle FeatureRenderer::StyleTables::Resolve(const Feature2dBase& feature) const {
    RenderStyle style;
    const auto layer = m_layers.find(feature.GetLayerID());
    const LayerStyle* byLayer = layer != m_layers.end() ? &layer->second : nullptr;

    std::int16_t colorNo = feature.GetColorNo();
    if (colorNo == 0 && byLayer != nullptr) {
        colorNo = byLayer->colorNo;
    }
    if (colorNo < 0) {
        style.color = ColorRefToQColor(feature.GetColor());
    } else if (colorNo == 0) {
        // By layer with no layer to ask (a feature outside the layer table).
        style.color = Qt::black;
    } else {
        style.color = ColorRefToQColor(m_colors->GetColorRef(colorNo));
    }

    std::int16_t widthNo = feature.GetLineWidthNo();
    if (widthNo == 0 && byLayer != nullptr) {
        widthNo = byLayer->lineWidthNo;
    }
    if (widthNo < 0) {
        style.widthMm = feature.GetLineWidth();
    } else {
        m_lineWidths->GetLineWidth(widthNo, style.widthMm);
    }

    std::int16_t lineTypeNo = feature.GetLineTypeNo();
    if (lineTypeNo == 0 && byLayer != nullptr) {
        lineTypeNo = byLayer->lineTypeNo;
    }
    if (const LineTypeFeature* lineType = m_lineTypes->GetLineTypeByNo(lineTypeNo)) {
        style.dashMm = lineType->GetSegments();
    }
    return style;
}

// ---- style cache

FeatureRenderer::StyleKey::StyleKey(const Feature2dBase& feature)
    : layerId(feature.GetLayerID()),
      colorNo(feature.GetColorNo()),
      color(feature.GetColor()),
      lineWidthNo(feature.GetLineWidthNo()),
      lineWidth(feature.GetLineWidth()),
      lineTypeNo(feature.GetLineTypeNo()) {}

std::size_t FeatureRenderer::StyleCache::KeyHash::operator()(const StyleKey& key) const {
    std::size_t hash = std::hash<RecordId>()(key.layerId);
    const auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    };
    mix(static_cast<std::size_t>(key.colorNo));
    mix(key.color);
    mix(static_cast<std::size_t>(key.lineWidthNo));
    mix(std::hash<double>()(key.lineWidth));
    mix(static_cast<std::size_t>(key.lineTypeNo));
    return hash;
}

// Copies of the document's tables, so the cache outlives their replacement.
struct FeatureRenderer::StyleCache::Tables {
    explicit Tables(const Draw2dDocument& document)
        : colors(*document.GetColorFeatureTable()),
          lineTypes(*document.GetLineTypeFeatureTable()),
          lineWidths(*document.GetLineWidthFeatureTable()),
          layers(*document.GetLayerTable()),
          hatchPatterns(*document.GetHatchPatternTable()),
          currentLayerId(document.GetCurrentLayerID()),
          tables(colors, lineTypes, lineWidths, layers) {
        tables.SetHatchPatternTable(&hatchPatterns);
        tables.SetCurrentLayerID(currentLayerId);
    }

    ColorFeatureTable colors;
    LineTypeFeatureTable lineTypes;
    LineWidthFeatureTable lineWidths;
    LayerFeatureTable layers;
    HatchPatternTable hatchPatterns;
    RecordId currentLayerId;
    StyleTables tables;
};

FeatureRenderer::StyleCache::StyleCache(const Draw2dDocument& document, const QColor& background,
                                        const QColor& selection)
    : m_tables(std::make_unique<Tables>(document)),
      m_background(background),
      m_selection(selection) {}

FeatureRenderer::StyleCache::~StyleCache() = default;

bool FeatureRenderer::StyleCache::IsFor(const Draw2dDocument& document, const QColor& background,
                                        const QColor& selection) const {
    return background == m_background && selection == m_selection &&
           *document.GetColorFeatureTable() == m_tables->colors &&
           *document.GetLineTypeFeatureTable() == m_tables->lineTypes &&
           *document.GetLineWidthFeatureTable() == m_tables->lineWidths &&
           *document.GetLayerTable() == m_tables->layers &&
           *document.GetHatchPatternTable() == m_tables->hatchPatterns &&
           document.GetCurrentLayerID() == m_tables->currentLayerId;
}

const FeatureRenderer::StyleTables& FeatureRenderer::StyleCache::GetTables() const {
    return m_tables->tables;
}

const FeatureRenderer::StyleCache::Entry& FeatureRenderer::StyleCache::Get(
    const StyleKey& key) const {
    std::lock_guard lock(m_mutex);
    std::unique_ptr<Entry>& entry = m_entries[key];
    if (entry == nullptr) {
        // The tables resolve from a feature's numbers alone.
        Line2dFeature numbers;
        numbers.SetLayerID(key.layerId);
        numbers.SetColorNo(key.colorNo);
        numbers.SetColor(key.color);
        numbers.SetLineWidthNo(key.lineWidthNo);
        numbers.SetLineWidth(key.lineWidth);
        numbers.SetLineTypeNo(key.lineTypeNo);
        const RenderStyle resolved = m_tables->tables.Resolve(numbers);
        entry = std::make_unique<Entry>(Entry{ShowOn(resolved, m_background), resolved});
        entry->selected.color = m_selection;
    }
    return *entry;
}

// ---- renderer

FeatureRenderer::FeatureRenderer(const StyleTables& tables, QPainter& painter,
                                 const QTransform& worldToDevice, double pixelsPerMm,
                                 const TqGeBndBox2d& viewBox, const Settings& settings)
    : FeatureRenderer(&tables, nullptr, painter, worldToDevice, pixelsPerMm, viewBox, settings) {}

FeatureRenderer::FeatureRenderer(const Draw2dDocument& document, QPainter& painter,
                                 const QTransform& worldToDevice, double pixelsPerMm,
                                 const TqGeBndBox2d& viewBox, const Settings& settings)
    : FeatureRenderer(nullptr, std::make_unique<StyleTables>(document), painter, worldToDevice,
                      pixelsPerMm, viewBox, settings) {}

FeatureRenderer::FeatureRenderer(const StyleTables* tables, std::unique_ptr<StyleTables> own,
                                 QPainter& painter, const QTransform& worldToDevice,
                                 double pixelsPerMm, const TqGeBndBox2d& viewBox,
                                 const Settings& settings)
    : m_tables(tables != nullptr ? tables : own.get()),
      m_ownTables(std::move(own)),
      m_painter(painter),
      m_image(dynamic_cast<QImage*>(painter.device())),
      m_worldToDevice(worldToDevice),
      m_localToDevice(worldToDevice),
      m_pixelsPerMm(pixelsPerMm),
      m_localPixelsPerMm(pixelsPerMm),
      m_viewBox(viewBox),
      m_localViewBox(viewBox),
      m_settings(settings),
      m_affine(worldToDevice.isAffine()) {
    // Pixels are written straight into images of these formats whose pixels
    // are the painter's own.
    if (m_image != nullptr && ((m_image->format() != QImage::Format_ARGB32_Premultiplied &&
                                m_image->format() != QImage::Format_RGB32) ||
                               m_image->devicePixelRatio() != 1.0)) {
        m_image = nullptr;
    }
}

FeatureRenderer::~FeatureRenderer() {
    Flush();
}

void FeatureRenderer::SetLocalTransform(const QTransform& localToWorld, double sizeScale) {
    Flush();
    m_localToDevice = localToWorld * m_worldToDevice;
    m_affine = m_localToDevice.isAffine();
    m_sizeScale = sizeScale;
    m_localPixelsPerMm = m_pixelsPerMm * GetMeanScale(localToWorld);
    m_localViewBox = m_viewBox;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    bool invertible = false;
    const QTransform worldToLocal = localToWorld.inverted(&invertible);
    if (invertible && m_viewBox.Get(xmin, ymin, xmax, ymax)) {
        const QRectF local = worldToLocal.mapRect(QRectF(xmin, ymin, xmax - xmin, ymax - ymin));
        m_localViewBox.SetVoid();
        m_localViewBox.Set(local.left(), local.top(), local.right(), local.bottom());
    }
}

RenderStyle FeatureRenderer::ResolveStyle(const Feature2dBase& feature) const {
    RenderStyle style = ShowOn(m_tables->Resolve(feature), m_settings.background);
    if (m_settings.monochrome) {
        // Black keeps the colour's transparency (hatch fills).
        style.color.setRgb(0, 0, 0, style.color.alpha());
    }
    return style;
}

double FeatureRenderer::FixedPixelsPerMm() const {
    return m_settings.fixedPixelsPerMm > 0.0 ? m_settings.fixedPixelsPerMm : kScreenPixelsPerMm;
}

RenderStyle FeatureRenderer::ShowOn(RenderStyle style, const QColor& background) {
    if (background.isValid() && style.color.rgb() == background.rgb()) {
        style.color.setRgb(style.color.rgb() ^ 0xFFFFFFu);
    }
    return style;
}

double FeatureRenderer::GetPenWidthPixels(const RenderStyle& style, const Settings& settings,
                                          double pixelsPerMm) {
    switch (settings.lineWidthDisplayMode) {
        case 1:
            return 1.0;
        case 2:
            return std::max(
                1.0, style.widthMm * (settings.fixedPixelsPerMm > 0.0 ? settings.fixedPixelsPerMm
                                                                      : kScreenPixelsPerMm));
        default:
            return std::max(1.0, style.widthMm * pixelsPerMm);
    }
}

double FeatureRenderer::PenWidthPixels(const RenderStyle& style) const {
    return GetPenWidthPixels(style, m_settings, m_pixelsPerMm);
}

QPen FeatureRenderer::MakePen(const RenderStyle& style) const {
    const double widthPx = PenWidthPixels(style);
    QPen pen(style.color, widthPx);
    // Widths are device pixels: the world transform must not scale them.
    pen.setCosmetic(true);
    static const Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap, Qt::RoundCap};
    static const Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::MiterJoin, Qt::BevelJoin};
    Qt::PenCapStyle cap = caps[std::clamp(m_settings.lineCapMode, 0, 3)];
    if (cap == Qt::RoundCap && widthPx < kRoundCapPixels) {
        // A cap less than a pixel round shows as a square one, and Qt draws
        // square-capped lines directly where it outlines round caps first.
        cap = Qt::SquareCap;
    }
    pen.setCapStyle(cap);
    pen.setJoinStyle(joins[std::clamp(m_settings.lineJoinMode, 0, 2)]);
    if (!style.dashMm.empty() && m_settings.linePitchDisplayMode != 2) {
        const double pixelsPerMm =
            m_settings.linePitchDisplayMode == 1 ? FixedPixelsPerMm() : m_pixelsPerMm;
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
    return BuildLocalPath(feature, path, m_localViewBox, m_localPixelsPerMm);
}

bool FeatureRenderer::BuildLocalPath(const Feature2dBase& feature, QPainterPath& path,
                                     const TqGeBndBox2d& viewBox, double pixelsPerMm) {
    if (feature.GetFeatureType() == kFeatureCircle) {
        const auto& circle = static_cast<const Circle2dFeature&>(feature);
        path.addEllipse(QPointF(circle.GetCenterPoint().X(), circle.GetCenterPoint().Y()),
                        circle.GetRadius(), circle.GetRadius());
        return true;
    }
    if (feature.GetFeatureType() == kFeatureOleObject) {
        return BuildLocalPath(static_cast<const OleObject2dFeature&>(feature).GetPictureFeature(),
                              path, viewBox, pixelsPerMm);
    }
    if (feature.GetFeatureType() == kFeatureImage) {
        // Its frame.
        const auto corners = static_cast<const Image2dFeature&>(feature).GetCorners();
        path.moveTo(corners[0].X(), corners[0].Y());
        for (int i = 1; i < 4; ++i) {
            path.lineTo(corners[i].X(), corners[i].Y());
        }
        path.closeSubpath();
        return true;
    }
    if (feature.GetFeatureType() == kFeatureArc) {
        // The commonest curve, made here rather than on the heap.
        const auto& arc = static_cast<const Arc2dFeature&>(feature);
        const TqGeArc2d curve(arc.GetCenterPoint(), arc.GetRadius(),
                              arc.GetStartAngle() * TqGe::kDegToRad,
                              arc.GetEndAngle() * TqGe::kDegToRad,
                              arc.GetDirection() == kArcCounterClockwise ? 1 : 0);
        if (!curve.IsDone()) {
            return false;
        }
        // Its box spans at most four radii: a small arc takes the fewest
        // chords without measuring it.
        const bool fewest = 4.0 * arc.GetRadius() * pixelsPerMm * 2.0 / kChordPixels < kMinChords;
        AddChords(feature, curve, fewest, pixelsPerMm, path);
        return true;
    }
    if (feature.GetFeatureType() == kFeaturePolyline) {
        // Its vertices as a curve keeps them: those that do not repeat the
        // one before, two at least.
        const std::vector<TqGePnt2d>& points =
            static_cast<const Polyline2dFeature&>(feature).GetPointArray().Points();
        if (points.empty()) {
            return false;
        }
        const TqGePnt2d* kept = &points.front();
        std::size_t next = 1;
        while (next < points.size() && points[next].IsEqual(*kept, TqGe::kPointTol)) {
            ++next;
        }
        if (next == points.size()) {
            return false;
        }
        path.moveTo(kept->X(), kept->Y());
        for (std::size_t i = next; i < points.size(); ++i) {
            if (i == next || !points[i].IsEqual(*kept, TqGe::kPointTol)) {
                kept = &points[i];
                path.lineTo(kept->X(), kept->Y());
            }
        }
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
        if (!viewBox.Get(xmin, ymin, xmax, ymax)) {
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
    AddChords(feature, *curve, false, pixelsPerMm, path);
    return true;
}

void FeatureRenderer::AddChords(const Feature2dBase& feature, const TqGeCurveEnt2d& curve,
                                bool fewest, double pixelsPerMm, QPainterPath& path) {
    // Chords short enough on screen.
    int chords = kMinChords;
    if (!fewest) {
        TqGeBndBox2d box;
        feature.GetBox(box);
        const double extentPx = (box.GetWidth() + box.GetHeight()) * pixelsPerMm * 2.0;
        chords = std::clamp(static_cast<int>(extentPx / kChordPixels), kMinChords, kMaxChords);
    }
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    const TqGePnt2d start = curve.Value(first);
    path.moveTo(start.X(), start.Y());
    if (curve.GetEntityType() == kTqGeArc) {
        // Each point of an arc is the one before turned about the centre by
        // one step: a sine and a cosine for the arc, not for every point of
        // it (small arcs, the commonest curves of a drawing, take
        // kMinChords each). Its end is its own, so that what meets it
        // meets it exactly.
        const auto& arc = static_cast<const TqGeArc2d&>(curve);
        const TqGePnt2d& centre = arc.GetCenter();
        const double step = (last - first) / chords * (arc.GetSense() != 0 ? 1.0 : -1.0);
        const double cosStep = std::cos(step);
        const double sinStep = std::sin(step);
        double x = start.X() - centre.X();
        double y = start.Y() - centre.Y();
        for (int i = 1; i < chords; ++i) {
            const double turned = x * cosStep - y * sinStep;
            y = x * sinStep + y * cosStep;
            x = turned;
            path.lineTo(centre.X() + x, centre.Y() + y);
        }
        const TqGePnt2d end = curve.Value(last);
        path.lineTo(end.X(), end.Y());
        return;
    }
    for (int i = 1; i <= chords; ++i) {
        const TqGePnt2d point = curve.Value(first + (last - first) * i / chords);
        path.lineTo(point.X(), point.Y());
    }
}

QPainterPath FeatureRenderer::BuildLayoutRegionPath(const PartDrawingLayout& layout,
                                                    double pixelsPerMm) {
    const Region2dFeature* region = layout.GetRegion();
    if (region == nullptr) {
        return QPainterPath();
    }
    const QTransform localToWorld = ToQTransform(layout.GetLocalToWorldTransform());
    const double localPixelsPerMm = pixelsPerMm * GetMeanScale(localToWorld);
    TqGeBndBox2d box;
    region->GetBox(box);
    QPainterPath outline;
    for (int i = 0; i < region->GetFeatureCount(); ++i) {
        QPainterPath piece;
        if (BuildLocalPath(*region->GetFeature(i), piece, box, localPixelsPerMm)) {
            if (outline.isEmpty()) {
                outline = piece;
            } else {
                outline.connectPath(piece);
            }
        }
    }
    outline.closeSubpath();
    outline.setFillRule(Qt::WindingFill);
    return localToWorld.map(outline);
}

void FeatureRenderer::AddMarkerPath(const Feature2dBase& feature, QPainterPath& path) const {
    const auto& marker = static_cast<const PointMarker2dFeature&>(feature);
    const QPointF local(marker.GetPoint().X(), marker.GetPoint().Y());
    const QPointF centre = m_localToDevice.map(local);
    const double half = std::max(2.0, marker.GetSize() * m_sizeScale * m_pixelsPerMm / 2.0);
    // The marker turns with its own angle and the layout's rotation; y is
    // down on the device.
    const double radians = marker.GetAngle() * 0.017453292519943295;
    const QPointF tip = m_localToDevice.map(local + QPointF(std::cos(radians), std::sin(radians)));
    const double deviceAngle = std::atan2(tip.y() - centre.y(), tip.x() - centre.x());
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotateRadians(deviceAngle);
    QPainterPath shape;
    const double third = half / 3.0;
    switch (marker.GetMarkerType()) {
        case 0:  // x
            shape.moveTo(-half, -half);
            shape.lineTo(half, half);
            shape.moveTo(-half, half);
            shape.lineTo(half, -half);
            break;
        case 1:  // +
            shape.moveTo(-half, 0);
            shape.lineTo(half, 0);
            shape.moveTo(0, -half);
            shape.lineTo(0, half);
            break;
        case 2:  // a dot: one pixel whatever the size
            shape.addRect(QRectF(-0.5, -0.5, 1.0, 1.0));
            break;
        case 3:
        case 7:
            shape.addEllipse(QPointF(0, 0), half, half);
            break;
        case 5:
        case 9:
            // Pointing up, centred on its centroid; y is down on the device.
            shape.moveTo(0, -4 * third);
            shape.lineTo(half, 2 * third);
            shape.lineTo(-half, 2 * third);
            shape.closeSubpath();
            break;
        case 6:
            shape.moveTo(0, -half);
            shape.lineTo(half, 0);
            shape.lineTo(0, half);
            shape.lineTo(-half, 0);
            shape.closeSubpath();
            break;
        default:  // 4 and 8
            shape.addRect(QRectF(-half, -half, 2 * half, 2 * half));
            break;
    }
    path.addPath(turn.map(shape));
}

bool FeatureRenderer::BuildDevicePath(const Feature2dBase& feature, QPainterPath& path) const {
    if (feature.GetFeatureType() == kFeatureComponent ||
        feature.GetFeatureType() == kFeatureGroup) {
        return BuildComponentPaths(feature, path, path);
    }
    if (feature.GetFeatureType() == kFeaturePointMarker) {
        AddMarkerPath(feature, path);
        return true;
    }
    QPainterPath localStroke;
    QPainterPath localFill;
    if (BuildTextFamilyPaths(feature, localStroke, localFill)) {
        localStroke.addPath(localFill);
        path.addPath(m_localToDevice.map(localStroke));
        return !localStroke.isEmpty();
    }
    QPainterPath local;
    if (!BuildPath(feature, local)) {
        return false;
    }
    path.addPath(m_localToDevice.map(local));
    return true;
}

bool FeatureRenderer::BuildDevicePaths(const Feature2dBase& feature, QPainterPath& stroke,
                                       QPainterPath& fill, QPainterPath* glyphs) const {
    if (feature.GetFeatureType() == kFeatureComponent ||
        feature.GetFeatureType() == kFeatureGroup) {
        return BuildComponentPaths(feature, stroke, fill, glyphs);
    }
    QPainterPath localStroke;
    QPainterPath localFill;
    QPainterPath localGlyphs;
    if (BuildTextFamilyPaths(feature, localStroke, localFill,
                             glyphs != nullptr ? &localGlyphs : nullptr)) {
        stroke.addPath(m_localToDevice.map(localStroke));
        fill.addPath(m_localToDevice.map(localFill));
        fill.setFillRule(Qt::WindingFill);
        if (glyphs != nullptr) {
            glyphs->addPath(m_localToDevice.map(localGlyphs));
            glyphs->setFillRule(Qt::WindingFill);
        }
        return !localStroke.isEmpty() || !localFill.isEmpty() || !localGlyphs.isEmpty();
    }
    return BuildDevicePath(feature, stroke);
}

void FeatureRenderer::AddPixel(const QPointF& device, const QColor& color) {
    UseColor(color);
    m_pixels.emplace_back(static_cast<int>(std::floor(device.x())),
                          static_cast<int>(std::floor(device.y())));
    if (m_pixels.size() >= kLineBatch) {
        FlushPixels();
    }
}

void FeatureRenderer::DrawPixel(const QPoint& device, const QColor& color) {
    UseColor(color);
    m_pixels.push_back(device);
    if (m_pixels.size() >= kLineBatch) {
        FlushPixels();
    }
}

void FeatureRenderer::DrawPixelRgb(const QPoint& device, QRgb color) {
    if (!m_haveGatheredColor || color != m_gatheredColor) {
        UseColor(QColor::fromRgba(color));
    }
    m_pixels.push_back(device);
    if (m_pixels.size() >= kLineBatch) {
        FlushPixels();
    }
}

void FeatureRenderer::UseColor(const QColor& color) {
    // Whatever is drawn in one colour may be drawn in any order: the
    // gathered lines and pixels wait only for a feature of another colour.
    if (m_haveGatheredColor && color == m_gatheredQColor) {
        return;
    }
    const QRgb rgba = color.rgba();
    if (!m_haveGatheredColor || rgba != m_gatheredColor) {
        Flush();
        m_gatheredColor = rgba;
    }
    m_gatheredQColor = color;
    m_haveGatheredColor = true;
}

void FeatureRenderer::UsePen(const RenderStyle& style) {
    UseColor(style.color);
    if (m_havePen && style == m_penStyle) {
        return;
    }
    FlushLines();
    m_penStyle = style;
    m_pen = MakePen(style);
    m_havePen = true;
    m_lineBatch = m_pen.widthF() > 1.0 ? kStrokedLineBatch : kLineBatch;
}

void FeatureRenderer::Flush() {
    FlushLines();
    FlushPixels();
}

void FeatureRenderer::StrokeLocalPath(const QPainterPath& path, const QTransform& localToDevice) {
    m_painter.save();
    m_painter.setTransform(localToDevice);
    m_painter.setRenderHint(QPainter::Antialiasing, m_settings.antialias);
    m_painter.setPen(m_pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
    m_painter.restore();
}

bool FeatureRenderer::StrokesAsPieces(const QRectF& deviceBox) const {
    const double width = m_pen.widthF();
    return m_settings.simplifySmallShapes && !m_partsInFull && width > 1.0 &&
           width < kRoundCapPixels && m_pen.style() == Qt::SolidLine &&
           m_pen.capStyle() != Qt::RoundCap && deviceBox.width() <= kSmallShapePixels &&
           deviceBox.height() <= kSmallShapePixels;
}

bool FeatureRenderer::StrokesAsDot(const QRectF& deviceBox) const {
    const double width = m_pen.widthF();
    return m_settings.simplifySmallShapes && !m_partsInFull && width > 1.0 &&
           width <= kDotPenPixels && m_pen.style() == Qt::SolidLine && deviceBox.width() <= width &&
           deviceBox.height() <= width;
}

void FeatureRenderer::AddDot(const QRectF& deviceBox) {
    // Two square-capped strokes of the pen across the box, one each way,
    // lay that dot less its corners; Qt draws them directly.
    const QPointF middle = deviceBox.center();
    m_dotLines.emplace_back(deviceBox.left(), middle.y(), deviceBox.right(), middle.y());
    m_dotLines.emplace_back(middle.x(), deviceBox.top(), middle.x(), deviceBox.bottom());
    if (m_dotLines.size() >= kStrokedLineBatch) {
        FlushDots();
    }
}

void FeatureRenderer::FlushDots() {
    if (m_dotLines.empty()) {
        return;
    }
    QPen pen = m_pen;
    pen.setCapStyle(Qt::SquareCap);
    DrawDeviceLines(m_dotLines, pen);
}

void FeatureRenderer::DrawDeviceLines(std::vector<QLineF>& lines, const QPen& pen) {
    m_painter.save();
    m_painter.resetTransform();
    m_painter.setRenderHint(QPainter::Antialiasing, m_settings.antialias);
    m_painter.setPen(pen);
    m_painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    m_painter.restore();
    lines.clear();
}

bool FeatureRenderer::DrawsAsItsBox(const Feature2dBase& feature, const RenderStyle& style) {
    if (!m_settings.simplifySmallShapes) {
        return false;
    }
    TqGeBndBox2d box;
    if (!feature.GetBox(box) || box.IsVoid()) {
        return false;
    }
    const QRectF device = m_localToDevice.mapRect(ToQRectF(box));
    if (device.width() > kSmallShapePixels || device.height() > kSmallShapePixels) {
        return false;
    }
    RenderStyle solid = style;
    solid.dashMm.clear();
    UsePen(solid);
    if (StrokesAsDot(device)) {
        AddDot(device);
        return true;
    }
    // The box stands in for the shape, so the ends of a round pen of a few
    // pixels are drawn square with the dots: its corners then differ by
    // about a pixel, and Qt draws such lines directly where it outlines
    // round ends first (a third of the time of a paper's picture of many
    // small dimensions).
    const bool squared = m_pen.capStyle() == Qt::RoundCap && m_pen.widthF() <= kDotPenPixels;
    std::vector<QLineF>& lines = squared ? m_dotLines : m_lines;
    lines.emplace_back(device.topLeft(), device.topRight());
    lines.emplace_back(device.topRight(), device.bottomRight());
    lines.emplace_back(device.bottomRight(), device.bottomLeft());
    lines.emplace_back(device.bottomLeft(), device.topLeft());
    if (squared ? m_dotLines.size() >= kStrokedLineBatch : m_lines.size() >= m_lineBatch) {
        FlushLines();
    }
    return true;
}

void FeatureRenderer::AddPieces(const QPainterPath& path, const QTransform& localToDevice) {
    for (const QPolygonF& polygon : path.toSubpathPolygons(localToDevice)) {
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            m_lines.emplace_back(polygon[i - 1], polygon[i]);
        }
    }
    if (m_lines.size() >= m_lineBatch) {
        FlushLines();
    }
}

void FeatureRenderer::GatherDeviceCurves(const QPainterPath& devicePath) {
    if (!m_curves.isEmpty() && m_curvesToDevice.type() != QTransform::TxNone) {
        FlushCurves();
    }
    m_curvesToDevice.reset();
    m_curves.addPath(devicePath);
    if (m_curves.elementCount() >= kCurveBatchElements) {
        FlushCurves();
    }
}

void FeatureRenderer::FlushCurves() {
    if (m_curves.isEmpty()) {
        return;
    }
    StrokeLocalPath(m_curves, m_curvesToDevice);
    m_curves.clear();
}

void FeatureRenderer::FlushLines() {
    // The curves were gathered before the lines gathered with them were
    // drawn: they go first, as they did when each curve drew at once.
    FlushCurves();
    FlushDots();
    if (m_lines.empty()) {
        return;
    }
    const int rows = SortedRows();
    if (rows > 0 && m_lines.size() >= kSortedRun) {
        OrderByRows(
            m_lines.size(), rows,
            [this](std::size_t i) {
                return static_cast<int>(std::min(m_lines[i].y1(), m_lines[i].y2()));
            },
            m_order, m_rowStarts);
        m_sortedLines.resize(m_lines.size());
        for (std::size_t i = 0; i < m_order.size(); ++i) {
            m_sortedLines[i] = m_lines[m_order[i]];
        }
        m_lines.swap(m_sortedLines);
    }
    DrawDeviceLines(m_lines, m_pen);
}

int FeatureRenderer::SortedRows() const {
    const QPaintDevice* device = m_painter.device();
    if (device == nullptr ||
        static_cast<qint64>(device->width()) * device->height() <= kSortedPicturePixels) {
        return 0;
    }
    return device->height();
}

void FeatureRenderer::FlushPixels() {
    if (m_pixels.empty()) {
        return;
    }
    // Each pixel says all there is to see of its feature: written straight
    // into the image when nothing clips it.
    if (m_image != nullptr && !m_painter.hasClipping() && qAlpha(m_gatheredColor) == 255 &&
        m_painter.opacity() == 1.0 &&
        m_painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        const int width = m_image->width();
        const int height = m_image->height();
        // The rows once: asking the image for each row checks its sharing.
        uchar* const bits = m_image->bits();
        const qsizetype stride = m_image->bytesPerLine();
        for (const QPoint& pixel : m_pixels) {
            if (pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < width && pixel.y() < height) {
                reinterpret_cast<QRgb*>(bits + stride * pixel.y())[pixel.x()] = m_gatheredColor;
            }
        }
    } else {
        m_painter.save();
        m_painter.resetTransform();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setPen(QPen(QColor::fromRgba(m_gatheredColor), 1.0));
        m_painter.drawPoints(m_pixels.data(), static_cast<int>(m_pixels.size()));
        m_painter.restore();
    }
    m_pixels.clear();
}

void FeatureRenderer::DrawImage(const Image2dFeature& image, const RenderStyle& style,
                                bool override) {
    TqGePnt2d origin;
    TqGeVec2d right;
    TqGeVec2d down;
    const QImage& picture = image.GetImage();
    // In another style (selection, previews) only the frame: the picture
    // drawn again over the view would hide what lies on it.
    if (!override && !picture.isNull() && image.GetPixelFrame(origin, right, down)) {
        const QTransform pixelToLocal(right.X(), right.Y(), down.X(), down.Y(), origin.X(),
                                      origin.Y());
        const QTransform pixelToDevice = pixelToLocal * m_localToDevice;
        const QRectF device = pixelToDevice.mapRect(QRectF(picture.rect()));
        if (device.width() < 1.0 && device.height() < 1.0) {
            AddPixel(device.center(), style.color);
            return;
        }
        // What was gathered lies under the picture.
        FlushLines();
        FlushPixels();
        DrawPicturePieces(image, pixelToDevice);
        return;
    }
    // The frame, crossed when there is no picture to show.
    QPainterPath frame;
    BuildLocalPath(image, frame, m_localViewBox, m_localPixelsPerMm);
    if (picture.isNull()) {
        const auto corners = image.GetCorners();
        frame.moveTo(corners[0].X(), corners[0].Y());
        frame.lineTo(corners[2].X(), corners[2].Y());
        frame.moveTo(corners[1].X(), corners[1].Y());
        frame.lineTo(corners[3].X(), corners[3].Y());
    }
    DrawLocalPaths(frame, QPainterPath(), style, false);
}

void FeatureRenderer::DrawOleObject(const OleObject2dFeature& object, const RenderStyle& style,
                                    bool override) {
    const Image2dFeature& picture = object.GetPictureFeature();
    if (!override && object.GetBackgroundMode() == 1 && object.GetBackColorNo() >= 1 &&
        object.GetBackColorNo() <= 256) {
        // The colour number resolved as a feature's own colour would be.
        Image2dFeature colored(picture);
        colored.SetColorNo(object.GetBackColorNo());
        QPainterPath frame;
        BuildLocalPath(picture, frame, m_localViewBox, m_localPixelsPerMm);
        FlushLines();
        FlushPixels();
        m_painter.fillPath(m_localToDevice.map(frame), ResolveStyle(colored).color);
    }
    DrawImage(picture, style, override);
}

void FeatureRenderer::DrawPicturePieces(const Image2dFeature& image,
                                        const QTransform& pixelToDevice) {
    // Device pixels one picture pixel covers, along its rows and columns.
    const double scale = std::sqrt(std::fabs(pixelToDevice.determinant()));
    // Far out, a halved copy whose pixels still cover a device pixel each:
    // drawing ten thousand pixels into a hundred would read them all.
    int level = 0;
    while (scale * double(1 << (level + 1)) <= 1.0 && level < 30) {
        ++level;
    }
    const QImage source = image.GetReducedImage(level);
    if (source.isNull()) {
        return;
    }
    const QSize full = image.GetImage().size();
    const QTransform sourceToDevice =
        QTransform::fromScale(double(full.width()) / source.width(),
                              double(full.height()) / source.height()) *
        pixelToDevice;
    bool invertible = false;
    const QTransform deviceToSource = sourceToDevice.inverted(&invertible);
    QPaintDevice* target = m_painter.device();
    if (!invertible || target == nullptr) {
        return;
    }
    QRectF shown(0.0, 0.0, target->width(), target->height());
    if (m_painter.hasClipping()) {
        shown = shown.intersected(m_painter.clipBoundingRect());
    }
    // Only the part in sight, a pixel more around for smoothing, in bands
    // of rows: zoomed in, or printed large, no copy nears the picture's size.
    const QRect needed = deviceToSource.mapRect(shown)
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1)
                             .intersected(source.rect());
    if (needed.isEmpty()) {
        return;
    }
    const int contrast = static_cast<int>(std::lround(image.GetContrast() * 100.0f));
    const int brightness = static_cast<int>(std::lround(image.GetBrightness() * 100.0f));
    const bool adjusted =
        contrast != ImageTool::kNeutralContrast || brightness != ImageTool::kNeutralBrightness;
    constexpr int kBandRows = 512;
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_settings.antialias);
    for (int top = needed.top(); top <= needed.bottom(); top += kBandRows) {
        const int rows = std::min(kBandRows, needed.bottom() + 1 - top);
        // One row of overlap each way keeps smoothing from showing seams.
        const QRect copied =
            QRect(needed.left(), top - 1, needed.width(), rows + 2).intersected(source.rect());
        QImage band = source.copy(copied);
        if (adjusted) {
            ImageTool::AdjustImageColor(band, brightness, contrast);
        }
        m_painter.setTransform(QTransform::fromTranslate(copied.left(), copied.top()) *
                               sourceToDevice);
        const QRectF bandRows(0.0, top - copied.top(), copied.width(), rows);
        m_painter.drawImage(bandRows, band, bandRows);
    }
    m_painter.restore();
}

const RenderStyle& FeatureRenderer::CachedStyle(const Feature2dBase& feature) {
    // Neighbouring features mostly share their numbers: resolve once a run.
    const StyleKey key(feature);
    if (!m_haveCachedStyle || !(key == m_styleKey)) {
        m_styleKey = key;
        m_cachedStyle = ResolveStyle(feature);
        m_haveCachedStyle = true;
    }
    return m_cachedStyle;
}

const RenderStyle& FeatureRenderer::CachedStyle(const StyleKey& key) {
    if (!m_haveCachedStyle || !(key == m_styleKey)) {
        // The tables resolve from a feature's numbers alone.
        Line2dFeature numbers;
        numbers.SetLayerID(key.layerId);
        numbers.SetColorNo(key.colorNo);
        numbers.SetColor(key.color);
        numbers.SetLineWidthNo(key.lineWidthNo);
        numbers.SetLineWidth(key.lineWidth);
        numbers.SetLineTypeNo(key.lineTypeNo);
        m_styleKey = key;
        m_cachedStyle = ResolveStyle(numbers);
        m_haveCachedStyle = true;
    }
    return m_cachedStyle;
}

void FeatureRenderer::Draw(const Feature2dBase& feature, const RenderStyle* style) {
    Draw(feature, style, false);
}

void FeatureRenderer::DrawLine(const TqGePnt2d& start, const TqGePnt2d& end,
                               const Feature2dBase& styleOf) {
    DrawLine(start, end, CachedStyle(styleOf));
}

void FeatureRenderer::DrawLine(const TqGePnt2d& start, const TqGePnt2d& end,
                               const RenderStyle& style) {
    const QPointF a = m_affine ? MapAffine(m_localToDevice, start)
                               : m_localToDevice.map(QPointF(start.X(), start.Y()));
    const QPointF b =
        m_affine ? MapAffine(m_localToDevice, end) : m_localToDevice.map(QPointF(end.X(), end.Y()));
    if (!IsFinite(a) || !IsFinite(b)) {
        return;
    }
    if (std::abs(a.x() - b.x()) < 1.0 && std::abs(a.y() - b.y()) < 1.0 &&
        std::floor(a.x()) == std::floor(b.x()) && std::floor(a.y()) == std::floor(b.y())) {
        // Within one device pixel: the pixel says all there is to see.
        AddPixel(a, style.color);
        return;
    }
    UsePen(style);
    if (m_pen.capStyle() == Qt::RoundCap) {
        // Square caps are drawn directly anyway.
        const QRectF box = QRectF(a, b).normalized();
        if (StrokesAsDot(box)) {
            AddDot(box);
            return;
        }
    }
    m_lines.emplace_back(a, b);
    if (m_lines.size() >= m_lineBatch) {
        FlushLines();
    }
}

void FeatureRenderer::Draw(const Feature2dBase& feature, const RenderStyle* style,
                           bool spansPixel) {
    assert(HasNoNaNBox(feature));
    const RenderStyle& resolved = style != nullptr ? *style : CachedStyle(feature);
    const int kind = feature.GetFeatureType();
    if (kind == kFeatureLine) {
        const auto& line = static_cast<const Line2dFeature&>(feature);
        DrawLine(line.GetStartPoint(), line.GetEndPoint(), resolved);
        return;
    }
    switch (kind) {
        case kFeatureText:
        case kFeatureArrow:
        case kFeatureLead:
        case kFeatureBalloon:
            DrawTextFamily(feature, resolved);
            return;
        case kFeatureLinearDimension:
        case kFeatureRadiusDimension:
        case kFeatureDiameterDimension:
        case kFeatureAngularDimension:
        case kFeatureArcDimension:
        case kFeatureParallelDimension:
        case kFeatureTolerance:
            DrawDimensionFamily(feature, resolved);
            return;
        case kFeatureHatch:
            // Handed its own style (the views' tiles do) a hatch keeps its
            // fill and pattern colours; another style (selection, previews)
            // overrides them.
            DrawHatchFamily(feature, resolved,
                            style != nullptr && !(*style == CachedStyle(feature)));
            return;
        case kFeatureImage:
            DrawImage(static_cast<const Image2dFeature&>(feature), resolved,
                      style != nullptr && !(*style == CachedStyle(feature)));
            return;
        case kFeatureOleObject:
            DrawOleObject(static_cast<const OleObject2dFeature&>(feature), resolved,
                          style != nullptr && !(*style == CachedStyle(feature)));
            return;
        case kFeatureComponent:
        case kFeatureGroup:
            // As hatches: the members' own styles unless another is given.
            DrawComponentFamily(feature, resolved,
                                style != nullptr && !(*style == CachedStyle(feature)));
            return;
        default:
            break;
    }
    if (kind != kFeaturePointMarker && !spansPixel) {
        TqGeBndBox2d box;
        if (feature.GetBox(box) && !box.IsVoid()) {
            const QRectF device = m_localToDevice.mapRect(QRectF(
                box.GetMinPoint().X(), box.GetMinPoint().Y(), box.GetWidth(), box.GetHeight()));
            if (device.width() < 1.0 && device.height() < 1.0) {
                AddPixel(device.center(), resolved.color);
                return;
            }
        }
    }
    UsePen(resolved);
    if (kind != kFeaturePointMarker && m_pen.widthF() <= 1.0) {
        // A hairline strokes each subpath of a path on its own, caps, dashes
        // and all, so the curves of one pen draw as they would one by one.
        // The members of components move the local map without a flush.
        if (!m_curves.isEmpty() && !(m_curvesToDevice == m_localToDevice)) {
            FlushCurves();
        }
        m_curvesToDevice = m_localToDevice;
        if (BuildPath(feature, m_curves) && m_curves.elementCount() >= kCurveBatchElements) {
            FlushCurves();
        }
        return;
    }
    QPainterPath path;
    if (kind == kFeaturePointMarker) {
        QPen solid = m_pen;
        solid.setStyle(Qt::SolidLine);
        AddMarkerPath(feature, path);
        m_painter.save();
        m_painter.resetTransform();
        m_painter.setRenderHint(QPainter::Antialiasing, m_settings.antialias);
        m_painter.setPen(solid);
        // Types 7 to 9 are the filled circle, square and triangle.
        const int markerType = static_cast<const PointMarker2dFeature&>(feature).GetMarkerType();
        m_painter.setBrush(markerType >= 7 ? QBrush(solid.color()) : QBrush(Qt::NoBrush));
        m_painter.drawPath(path);
        m_painter.restore();
        return;
    }
    if (BuildPath(feature, path)) {
        const QRectF box = m_localToDevice.mapRect(path.controlPointRect());
        if (StrokesAsDot(box)) {
            AddDot(box);
            return;
        }
        if (StrokesAsPieces(box)) {
            AddPieces(path, m_localToDevice);
            return;
        }
        StrokeLocalPath(path, m_localToDevice);
    }
}
