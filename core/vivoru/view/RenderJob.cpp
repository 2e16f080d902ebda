#include "core/vivoru/view/RenderJob.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/GridFeature.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/FeatureRenderer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <unordered_map>

namespace {

constexpr int kCheckEvery = 256;
// Grid lines or dots closer than this many device pixels are left out.
constexpr double kMinGridPixels = 5.0;
constexpr long long kMaxGridDots = 400000;
// Point markers are drawn around their point: features are looked for this
// far (millimetres) outside a region, so a marker across a tile edge is
// drawn whole in both tiles.
constexpr double kMarkerReachMm = 5.0;
constexpr double kScreenPixelsPerMm = 96.0 / 25.4;

}  // namespace

struct RenderJob::Item {
    int layerOrder;
    int source;
    std::int32_t position;
    const Feature2dBase* feature;
};

struct RenderJob::Data {
    explicit Data(const Draw2dDocument& document) : document(&document), tables(document) {}

    struct Source {
        RecordId drawingId = kNoRecord;
        RecordId layoutId = kNoRecord;
        const std::vector<RecordId>* records = nullptr;
        const FeatureSpatialIndex* index = nullptr;
        TqGeBndBox2d extent;
        QTransform localToWorld;
        QTransform worldToLocal;
        double sizeScale = 1.0;
        double localPerWorld = 1.0;
        QPainterPath clip;       // world; empty for none
        bool selfShown = false;  // the drawing shown as itself, not on a paper
    };

    const Draw2dDocument* document;
    const RecordTable* records = nullptr;
    Layer layer = kBaseLayer;
    FeatureRenderer::StyleTables tables;
    FeatureRenderer::Settings settings;
    QSize deviceSize;
    QTransform worldToDevice;
    QTransform deviceToWorld;
    double pixelsPerMm = 1.0;
    double widthReachMm = 0.0;
    std::vector<Source> sources;
    // Display order of the shown layers; a layer missing here is hidden.
    std::unordered_map<RecordId, int> layerOrder;

    // Selection picture: the selected records by source.
    std::vector<std::pair<int, RecordId>> selected;
    QColor selectionColor;

    // Base picture: the ground, the grid, frames and print range.
    int viewKind = kDrawingPaper;
    QColor paperColor;
    QColor paperBack1;
    QColor paperBack2;
    QColor partBack;
    QColor componentBack;
    QRectF paper;  // world
    bool gridShown = false;
    GridFeature grid;
    QTransform gridLocalToWorld;
    std::vector<std::pair<QPainterPath, bool>> frames;  // world, active
    QPainterPath printRange;                            // world
};

RenderJob::RenderJob(std::unique_ptr<Data> data) : m_data(std::move(data)) {}

RenderJob::~RenderJob() = default;

RenderJob::Layer RenderJob::GetLayer() const {
    return m_data->layer;
}

QSize RenderJob::GetDeviceSize() const {
    return m_data->deviceSize;
}

FeatureRenderer::Settings RenderJob::GetRenderSettings(const Draw2dView& view) {
    FeatureRenderer::Settings settings;
    settings.antialias = view.IsAntialiased();
    const Draw2dDocument* document = view.GetDrawDocument();
    if (document == nullptr) {
        return settings;
    }
    const bool paper = view.IsPaperView() != 0;
    settings.lineWidthDisplayMode =
        paper ? document->GetPaperLineWidthDisplayMode() : document->GetPartLineWidthDisplayMode();
    settings.linePitchDisplayMode =
        paper ? document->GetPaperLinePitchDisplayMode() : document->GetPartLinePitchDisplayMode();
    settings.lineCapMode = document->GetLineCapMode();
    settings.lineJoinMode = document->GetLineJoinMode();
    if (const DrawingFeatureBase* shown = view.GetDrawingFeature()) {
        settings.background =
            ColorRefToQColor(shown->IsPartFeature()           ? view.GetPartBackColor()
                             : shown->IsDrawComponentDefine() ? view.GetComponentEditerBackColor()
                                                              : view.GetPaperColor());
    }
    if (view.GetLineWidthModeOverride() >= 0) {
        settings.lineWidthDisplayMode = view.GetLineWidthModeOverride();
    }
    if (view.GetLinePitchModeOverride() >= 0) {
        settings.linePitchDisplayMode = view.GetLinePitchModeOverride();
    }
    return settings;
}

std::shared_ptr<const RenderJob> RenderJob::Create(const Draw2dView& view, Layer layer) {
    const Draw2dDocument* document = view.GetDrawDocument();
    const DrawingFeatureBase* shownDrawing = view.GetDrawingFeature();
    const QSize clientSize = view.GetTransform().GetClientSize();
    if (document == nullptr || shownDrawing == nullptr || clientSize.isEmpty()) {
        return nullptr;
    }
    auto data = std::make_unique<Data>(*document);
    Data& d = *data;
    d.layer = layer;
    d.records = document->GetFeatureRecordTable();

    const qreal ratio = view.GetDevicePixelRatio();
    d.deviceSize = view.GetDeviceSize();
    const double scale = view.GetTransform().GetScale() * ratio;
    d.pixelsPerMm = scale;
    d.worldToDevice = view.GetTransform().GetWorldToClient(ratio);
    d.deviceToWorld = d.worldToDevice.inverted();

    d.settings = GetRenderSettings(view);

    // How far a stroke reaches beyond a feature's box, in world millimetres.
    double widest = 0.0;
    const LineWidthFeatureTable* widths = document->GetLineWidthFeatureTable();
    for (int i = 0; i < widths->GetLineWidthSize(); ++i) {
        widest = std::max(widest, widths->GetLineWidth(i));
    }
    switch (d.settings.lineWidthDisplayMode) {
        case 1:
            d.widthReachMm = 1.0 / scale;
            break;
        case 2:
            d.widthReachMm = widest * kScreenPixelsPerMm / scale;
            break;
        default:
            d.widthReachMm = widest;
            break;
    }
    d.widthReachMm = std::max(d.widthReachMm / 2.0, kMarkerReachMm) + 3.0 / scale;

    const LayerFeatureTable* layers = document->GetLayerTable();
    const std::vector<RecordId> order = layers->GetDisplayOrderList();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!layers->IsGroup(order[i]) && document->IsDisplayLayerID(order[i]) != 0) {
            d.layerOrder.emplace(order[i], static_cast<int>(i));
        }
    }
    // Layer 0, and the current layer when the table does not hold it (a
    // document without layers), draw after the others, as they are picked.
    d.layerOrder.emplace(0, INT_MAX);
    d.layerOrder.emplace(document->GetCurrentLayerID(), INT_MAX);

    for (const Draw2dView::ShownDrawing& shown : view.GetShownDrawings()) {
        if (document->IsDisplayDrawingFeature(shown.drawing) == 0) {
            continue;
        }
        Data::Source source;
        source.drawingId = shown.drawing->GetDrawingID();
        source.layoutId = shown.layoutId;
        source.selfShown = shown.layout == nullptr || shown.layout->IsSelfPartLayout();
        source.records = &shown.drawing->GetFeatureRecordIDList();
        // Brings the index up to date here, so workers only read it.
        source.index = document->GetSpatialIndex(source.drawingId);
        source.extent = source.index->GetExtent();
        if (shown.layout != nullptr && shown.layout->IsTransformIdentity() == 0) {
            source.localToWorld = ToQTransform(shown.layout->GetLocalToWorldTransform());
            source.worldToLocal = ToQTransform(shown.layout->GetWorldToLocalTransform());
            source.sizeScale = shown.layout->GetSizeScale();
            source.localPerWorld = 1.0 / GetMeanScale(source.localToWorld);
        }
        if (shown.layout != nullptr && !shown.layout->IsSelfPartLayout()) {
            source.clip = FeatureRenderer::BuildLayoutRegionPath(*shown.layout, d.pixelsPerMm);
        }
        d.sources.push_back(std::move(source));
    }

    if (layer == kSelectionLayer) {
        d.selectionColor = ColorRefToQColor(view.GetSelectedFeatureColor());
        for (const auto& [record, placed] :
             document->GetSelectionManager()->GetSelectedFeatureMap()) {
            const RecordId drawingId = document->GetFeatureDrawingID(record.GetRecordID());
            int found = -1;
            for (std::size_t i = 0; i < d.sources.size() && found < 0; ++i) {
                if (d.sources[i].drawingId == drawingId &&
                    d.sources[i].layoutId == placed.GetLayoutID()) {
                    found = static_cast<int>(i);
                }
            }
            // Selected without a layout: the drawing as it shows itself.
            for (std::size_t i = 0;
                 i < d.sources.size() && found < 0 && placed.GetLayoutID() == kNoRecord; ++i) {
                if (d.sources[i].drawingId == drawingId && d.sources[i].selfShown) {
                    found = static_cast<int>(i);
                }
            }
            if (found >= 0) {
                d.selected.emplace_back(found, record.GetRecordID());
            }
        }
        return std::shared_ptr<const RenderJob>(new RenderJob(std::move(data)));
    }

    d.viewKind = shownDrawing->GetDrawingType();
    d.paperColor = ColorRefToQColor(view.GetPaperColor());
    d.paperBack1 = ColorRefToQColor(view.GetPaperBackColor1());
    d.paperBack2 = ColorRefToQColor(view.GetPaperBackColor2());
    d.partBack = ColorRefToQColor(view.GetPartBackColor());
    d.componentBack = ColorRefToQColor(view.GetComponentEditerBackColor());
    if (shownDrawing->IsPaperFeature()) {
        const auto& paper = static_cast<const Paper2dFeature&>(*shownDrawing);
        d.paper = QRectF(0.0, 0.0, paper.GetPaperWidth(), paper.GetPaperHeight());
    }

    const DrawingFeatureBase* gridDrawing = nullptr;
    const PartDrawingLayout* gridLayout = nullptr;
    if (view.GetActiveGrid(gridDrawing, gridLayout)) {
        d.gridShown = true;
        d.grid = GridFeature(*gridDrawing->GetGridSetting());
        if (gridLayout != nullptr) {
            d.gridLocalToWorld = ToQTransform(gridLayout->GetLocalToWorldTransform());
        }
    }

    if (shownDrawing->IsPaperFeature() && view.IsLayoutRegionVisible() != 0) {
        for (int i = 0; i < shownDrawing->GetPartLayoutCount(); ++i) {
            const PartDrawingLayout* layout = shownDrawing->GetPartLayout(i);
            if (layout->IsSelfPartLayout() || layout->GetRegion() == nullptr) {
                continue;
            }
            d.frames.emplace_back(FeatureRenderer::BuildLayoutRegionPath(*layout, d.pixelsPerMm),
                                  layout == view.GetActiveLayout());
        }
    }
    if (view.IsPrintRangeVisible() != 0) {
        // The drawing the user works on prints through its layout.
        const DrawingFeatureBase* printed = shownDrawing;
        QTransform map;
        const PartDrawingLayout* active = view.GetActiveLayout();
        if (active != nullptr && !active->IsSelfPartLayout()) {
            if (const DrawingFeatureBase* part =
                    document->ChangeDrawingFeature(active->GetDrawingID())) {
                printed = part;
                map = ToQTransform(active->GetLocalToWorldTransform());
            }
        }
        QRectF range = ToQRectF(printed->GetPrintRange());
        if (range.isNull() && printed->IsPaperFeature()) {
            range = d.paper;
        }
        if (!range.isNull()) {
            QPainterPath path;
            path.addRect(range);
            d.printRange = map.map(path);
        }
    }
    return std::shared_ptr<const RenderJob>(new RenderJob(std::move(data)));
}

// ---- painting

void RenderJob::PaintBackground(QPainter& painter, const QRect& deviceRect) const {
    const Data& d = *m_data;
    const QRectF area(deviceRect);
    switch (d.viewKind) {
        case kDrawingPart:
            painter.fillRect(area, d.partBack);
            return;
        case kDrawingComponentDefine:
            painter.fillRect(area, d.componentBack);
            return;
        default:
            break;
    }
    // The ground shades from top to bottom over the whole view, not per tile.
    QLinearGradient ground(0.0, 0.0, 0.0, d.deviceSize.height());
    ground.setColorAt(0.0, d.paperBack1);
    ground.setColorAt(1.0, d.paperBack2);
    painter.fillRect(area, ground);
    if (d.paper.isNull()) {
        return;
    }
    const QRectF sheet = d.worldToDevice.mapRect(d.paper);
    const double shadow = std::clamp(sheet.width() / 200.0, 1.0, 4.0);
    painter.fillRect(sheet.translated(shadow, shadow), QColor(0, 0, 0, 60));
    painter.fillRect(sheet, d.paperColor);
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sheet);
}

void RenderJob::PaintGrid(QPainter& painter, const QRect& deviceRect) const {
    const Data& d = *m_data;
    if (!d.gridShown) {
        return;
    }
    bool invertible = false;
    const QTransform localToDevice = d.gridLocalToWorld * d.worldToDevice;
    const QTransform deviceToLocal = localToDevice.inverted(&invertible);
    if (!invertible) {
        return;
    }
    const GridFeature& grid = d.grid;
    const TqGeBndBox2d localBox = ToBndBox(deviceToLocal.mapRect(QRectF(deviceRect)));
    long long iMin = 0, iMax = 0, jMin = 0, jMax = 0;
    if (!grid.GetGridIndexRange(localBox, iMin, iMax, jMin, jMax)) {
        return;
    }
    const auto stepPixels = [&](const TqGeVec2d& step) {
        const QPointF a = localToDevice.map(QPointF(0, 0));
        const QPointF b = localToDevice.map(QPointF(step.X(), step.Y()));
        return std::hypot(b.x() - a.x(), b.y() - a.y());
    };
    const double step1 = stepPixels(grid.GetGridDirection1());
    const double step2 = stepPixels(grid.GetGridDirection2());
    const int count = std::max(1, grid.GetNGridCount());
    // Too dense for every line: only the major ones; too dense for those: none.
    long long stride = 1;
    if (std::min(step1, step2) < kMinGridPixels) {
        if (std::min(step1, step2) * count < kMinGridPixels) {
            return;
        }
        stride = count;
    }
    const auto first = [stride](long long index) {
        return stride == 1
                   ? index
                   : static_cast<long long>(std::ceil(static_cast<double>(index) / stride)) *
                         stride;
    };
    const QColor major = ColorRefToQColor(grid.GetColorRef1());
    const QColor minor = ColorRefToQColor(grid.GetColorRef2());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto devicePoint = [&](double i, double j) {
        const TqGePnt2d point = grid.GetGridPoint(i, j);
        return localToDevice.map(QPointF(point.X(), point.Y()));
    };
    if (grid.GetType() == kGridDrawLine) {
        const auto drawFamily = [&](bool alongJ) {
            const long long from = first(alongJ ? iMin : jMin);
            const long long to = alongJ ? iMax : jMax;
            for (long long n = from; n <= to; n += stride) {
                painter.setPen(QPen(grid.IsMajorLine(n) ? major : minor, 0));
                // One step past the last grid points, so lines run to the edges.
                const QPointF a = alongJ ? devicePoint(n, jMin - 1) : devicePoint(iMin - 1, n);
                const QPointF b = alongJ ? devicePoint(n, jMax + 1) : devicePoint(iMax + 1, n);
                painter.drawLine(a, b);
            }
        };
        drawFamily(true);
        drawFamily(false);
    } else {
        const long long columns = (iMax - first(iMin)) / stride + 1;
        const long long rows = (jMax - first(jMin)) / stride + 1;
        if (columns * rows <= kMaxGridDots) {
            for (long long i = first(iMin); i <= iMax; i += stride) {
                for (long long j = first(jMin); j <= jMax; j += stride) {
                    const bool isMajor = grid.IsMajorLine(i) && grid.IsMajorLine(j);
                    painter.setPen(QPen(isMajor ? major : minor, 0));
                    painter.drawPoint(devicePoint(static_cast<double>(i), static_cast<double>(j)));
                }
            }
        }
    }
    painter.restore();
}

void RenderJob::PaintFrames(QPainter& painter, const QRect&) const {
    const Data& d = *m_data;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [frame, active] : d.frames) {
        QPen pen(active ? QColor(0, 120, 215) : QColor(128, 128, 128), 0, Qt::DashLine);
        painter.setPen(pen);
        painter.drawPath(d.worldToDevice.map(frame));
    }
    if (!d.printRange.isEmpty()) {
        painter.setPen(QPen(QColor(220, 0, 120), 0, Qt::DashDotLine));
        painter.drawPath(d.worldToDevice.map(d.printRange));
    }
    painter.restore();
}

bool RenderJob::CollectItems(const QRect& deviceRect, std::vector<Item>& items,
                             const ContinueCheck& continueCheck) const {
    const Data& d = *m_data;
    int checked = 0;
    const auto keepGoing = [&]() {
        return !continueCheck || (++checked % kCheckEvery) != 0 || continueCheck();
    };
    const auto add = [&](int source, const FeatureSlot& record) {
        const auto layer = d.layerOrder.find(record.layerId);
        if (layer == d.layerOrder.end() && record.layerId != 0) {
            return;
        }
        items.push_back({layer != d.layerOrder.end() ? layer->second : INT_MAX, source,
                         record.position, d.records->GetValue(record)});
    };

    if (d.layer == kSelectionLayer) {
        for (const auto& [source, id] : d.selected) {
            const FeatureSlot* record = d.records->FindLive(id);
            if (record != nullptr) {
                add(source, *record);
            }
        }
    } else {
        const QRectF worldRect = d.deviceToWorld.mapRect(QRectF(deviceRect));
        std::vector<RecordId> ids;
        for (int s = 0; s < static_cast<int>(d.sources.size()); ++s) {
            const Data::Source& source = d.sources[static_cast<std::size_t>(s)];
            TqGeBndBox2d local = ToBndBox(source.worldToLocal.mapRect(worldRect));
            local.Enlarge(d.widthReachMm * source.localPerWorld);
            const QRectF localRect = ToQRectF(local);
            const QRectF extent = ToQRectF(source.extent);
            const bool scan = !extent.isEmpty() && localRect.intersected(extent).width() *
                                                           localRect.intersected(extent).height() >
                                                       extent.width() * extent.height() / 4.0;
            if (scan) {
                // Most of the drawing is in view: its record list is in
                // position order already and the boxes are at hand.
                for (const RecordId id : *source.records) {
                    if (!keepGoing()) {
                        return false;
                    }
                    const FeatureSlot* record = d.records->FindLive(id);
                    if (record == nullptr) {
                        continue;
                    }
                    const TqGeBndBox2d box = d.records->GetBox(*record);
                    if (!box.IsVoid() && local.IsOut(box)) {
                        continue;
                    }
                    add(s, *record);
                }
                continue;
            }
            source.index->Query(local, ids);
            for (const RecordId id : ids) {
                if (!keepGoing()) {
                    return false;
                }
                const FeatureSlot* record = d.records->FindLive(id);
                if (record != nullptr) {
                    add(s, *record);
                }
            }
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layerOrder, a.source, a.position) <
               std::tie(b.layerOrder, b.source, b.position);
    });
    return true;
}

bool RenderJob::Render(QPainter& painter, const QRect& deviceRect,
                       const ContinueCheck& continueCheck) const {
    const Data& d = *m_data;
    painter.save();
    painter.resetTransform();
    painter.translate(-deviceRect.topLeft());
    painter.setClipRect(deviceRect);
    if (d.layer == kBaseLayer) {
        PaintBackground(painter, deviceRect);
        PaintGrid(painter, deviceRect);
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF(deviceRect), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setClipping(false);
    painter.restore();

    std::vector<Item> items;
    if (!CollectItems(deviceRect, items, continueCheck)) {
        return false;
    }
    QTransform worldToTile = d.worldToDevice;
    worldToTile *= QTransform::fromTranslate(-deviceRect.x(), -deviceRect.y());
    const QRectF tileRect(0, 0, deviceRect.width(), deviceRect.height());
    // Infinite lines are cut to the tile and a little beyond.
    const QRectF viewWorld = worldToTile.inverted().mapRect(tileRect.adjusted(-4, -4, 4, 4));
    bool ok = true;
    {
        FeatureRenderer renderer(d.tables, painter, worldToTile, d.pixelsPerMm, ToBndBox(viewWorld),
                                 d.settings);
        int source = -1;
        int drawn = 0;
        RenderStyle selectionStyle;
        for (const Item& item : items) {
            if (continueCheck && (++drawn % kCheckEvery) == 0 && !continueCheck()) {
                ok = false;
                break;
            }
            if (item.source != source) {
                renderer.Flush();
                source = item.source;
                const Data::Source& shown = d.sources[static_cast<std::size_t>(source)];
                renderer.SetLocalTransform(shown.localToWorld, shown.sizeScale);
                if (shown.clip.isEmpty()) {
                    painter.setClipping(false);
                } else {
                    painter.setClipPath(worldToTile.map(shown.clip));
                }
            }
            if (d.layer == kSelectionLayer) {
                selectionStyle = renderer.ResolveStyle(*item.feature);
                selectionStyle.color = d.selectionColor;
                renderer.Draw(*item.feature, &selectionStyle);
            } else {
                renderer.Draw(*item.feature);
            }
        }
        renderer.Flush();
        painter.setClipping(false);
    }
    if (ok && d.layer == kBaseLayer) {
        painter.save();
        painter.translate(-deviceRect.topLeft());
        PaintFrames(painter, deviceRect);
        painter.restore();
    }
    return ok;
}
