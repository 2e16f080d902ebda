#include "core/vivoru/view/RenderJob.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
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
// A part of a collection reads at least about this many records.
constexpr std::size_t kRecordsPerPart = 16384;
// Binning cells of a collection, device pixels.
constexpr int kCellSize = 256;
// How many items ahead of the one drawn the next features are fetched.
constexpr std::size_t kPrefetchAhead = 8;
// How many records ahead of the one collected the next values are fetched.
constexpr std::size_t kCollectPrefetchAhead = 16;

// Asks for the first two cache lines of what is about to be read (a
// feature, a record).
inline void Prefetch(const void* value) {
#if defined(__GNUC__) || defined(__clang__)
    const auto* bytes = static_cast<const char*>(value);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
#else
    (void)value;
#endif
}

// The live record of an id with its value, or null: the one place the
// renderer looks records up.
const FeatureSlot* LiveRecord(const RecordTable& records, RecordId id) {
    const FeatureSlot* record = records.FindLive(id);
    // A value held in a store always exists; asking for it would build a
    // plain line's full value for every record passed over.
    return record != nullptr && (record->IsInline() || records.GetValue(*record) != nullptr)
               ? record
               : nullptr;
}

// A point through a map that only scales and moves (scaleOnly, as a view's
// own map does) without a call; another map as Qt maps it.
inline QPointF MapLocalPointToDevice(const QTransform& map, bool scaleOnly,
                                     const TqGePnt2d& point) {
    if (scaleOnly) {
        return QPointF(map.m11() * point.X() + map.dx(), map.m22() * point.Y() + map.dy());
    }
    return map.map(QPointF(point.X(), point.Y()));
}

}  // namespace

// A record to draw: its feature and where it comes in the drawing order
// (layer order, shown drawing, position), packed so items compare as one
// number. The style is resolved when it is drawn, from the feature then at
// hand. A plain line keeps no value: its feature is a line of its style, and
// it is drawn from the ends its record holds.
struct RenderJob::Item {
    static constexpr std::int32_t kNoPixel = INT32_MIN;

    Item(const Feature2dBase* featureToDraw, std::uint64_t drawingOrder)
        : feature(featureToDraw), order(drawingOrder) {}

    const Feature2dBase* feature;
    std::uint64_t order;
    union {
        // The device pixel (x, y) the record's box lies in when it is
        // smaller than one (view device pixels); kNoPixel else.
        std::int32_t pixel[2] = {kNoPixel, kNoPixel};
        // With plainLine, the line's record, which holds its ends.
        const FeatureSlot* lineSlot;
    };
    // With pixelShown, the record is drawn as that pixel in this colour,
    // resolved while it was collected: the feature is not read again.
    QRgb pixelColor = 0;
    bool pixelShown = false;
    // A line's other end lies in the pixel this far from the first.
    std::int8_t otherEndX = 0;
    std::int8_t otherEndY = 0;
    bool plainLine = false;

    static std::uint64_t Order(int layerOrder, int source, std::int32_t position) {
        const auto layer = static_cast<std::uint64_t>(std::clamp(layerOrder, 0, 0xFFFF));
        const auto shown = static_cast<std::uint64_t>(std::clamp(source, 0, 0xFFFF));
        const auto place =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(position) ^ 0x80000000u);
        return layer << 48 | shown << 32 | place;
    }
    int GetSource() const { return static_cast<int>((order >> 32) & 0xFFFF); }
    bool operator<(const Item& other) const { return order < other.order; }
};

class RenderJob::Collection {
public:
    // A rectangle's items of one part, in blocks that are never moved: a
    // bin holds about its items whichever share of the records falls into
    // it, and copies none of them as it grows.
    class Bin {
    public:
        void push_back(const Item& item) {
            if (m_blocks.empty() || m_blocks.back().size() == m_blocks.back().capacity()) {
                m_blocks.emplace_back();
                // Small at first, for the many rectangles few records meet.
                m_blocks.back().reserve(kFirstBlock
                                        << std::min<std::size_t>(m_blocks.size() / 2, kGrowths));
            }
            m_blocks.back().push_back(item);
            ++m_count;
        }
        bool empty() const { return m_count == 0; }
        std::size_t size() const { return m_count; }
        // Moves the items to the end of items and lets go of the blocks.
        void MoveTo(std::vector<Item>& items) {
            for (std::vector<Item>& block : m_blocks) {
                items.insert(items.end(), block.begin(), block.end());
                std::vector<Item>().swap(block);
            }
            std::vector<std::vector<Item>>().swap(m_blocks);
            m_count = 0;
        }

    private:
        // Blocks of 64 items, twice as many every second block, up to 8192.
        static constexpr std::size_t kFirstBlock = 64;
        static constexpr std::size_t kGrowths = 7;
        std::vector<std::vector<Item>> m_blocks;
        std::size_t m_count = 0;
    };

    struct Part {
        int source = -1;
        // Query the source's index over bounds; else read the records
        // [begin, end) of the source's list (or of the selection).
        bool query = false;
        std::size_t begin = 0;
        std::size_t end = 0;
        QRect bounds;
        // The rectangles this part fills (a query part fills those of its
        // rows only); empty: all.
        std::vector<char> fills;
        std::vector<Bin> bins;  // per rectangle
    };

    std::vector<QRect> rects;
    QRect bounds;
    int cellColumns = 0;
    int cellRows = 0;
    std::vector<std::vector<int>> cells;  // rectangle indices per cell
    std::vector<Part> parts;
    std::vector<char> drawn;  // per rectangle: anything to draw

    // The rectangle holding a device pixel, -1 for none.
    int RectOfPixel(std::int32_t x, std::int32_t y) const {
        if (x < bounds.left() || y < bounds.top() || x > bounds.right() || y > bounds.bottom()) {
            return -1;
        }
        const int cell =
            (y - bounds.top()) / kCellSize * cellColumns + (x - bounds.left()) / kCellSize;
        for (const int i : cells[static_cast<std::size_t>(cell)]) {
            const QRect& rect = rects[static_cast<std::size_t>(i)];
            if (x >= rect.left() && x <= rect.right() && y >= rect.top() && y <= rect.bottom()) {
                return i;
            }
        }
        return -1;
    }

    // Adds a pixel item to the bins of the rectangles its pixels lie in: it
    // draws nothing elsewhere, whatever its stroke's reach.
    void BinPixel(Part& part, const Item& item) const {
        const int first = RectOfPixel(item.pixel[0], item.pixel[1]);
        const int second =
            item.otherEndX == 0 && item.otherEndY == 0
                ? first
                : RectOfPixel(item.pixel[0] + item.otherEndX, item.pixel[1] + item.otherEndY);
        for (const int index : {first, second}) {
            if (index >= 0 &&
                (part.fills.empty() || part.fills[static_cast<std::size_t>(index)] != 0)) {
                part.bins[static_cast<std::size_t>(index)].push_back(item);
            }
            if (second == first) {
                break;
            }
        }
    }

    // Adds item to the bins of the rectangles everywhere.
    void BinEverywhere(Part& part, const Item& item) const {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (part.fills.empty() || part.fills[i] != 0) {
                part.bins[i].push_back(item);
            }
        }
    }

    // Adds item to the bins of the rectangles its device box meets.
    void Bin(Part& part, double x0, double y0, double x1, double y1, const Item& item) const {
        if (!(x0 <= x1 && y0 <= y1) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) {
            // Unbounded (an infinite line's box) or broken: everywhere.
            BinEverywhere(part, item);
            return;
        }
        const double left = bounds.left();
        const double top = bounds.top();
        const double right = left + bounds.width();
        const double bottom = top + bounds.height();
        if (x1 < left || y1 < top || x0 >= right || y0 >= bottom) {
            return;
        }
        if (rects.size() == 1) {
            part.bins.front().push_back(item);
            return;
        }
        x0 = std::max(x0, left);
        y0 = std::max(y0, top);
        x1 = std::min(x1, right - 0.5);
        y1 = std::min(y1, bottom - 0.5);
        const auto cellOf = [](double v, double origin) {
            return static_cast<int>((v - origin) / kCellSize);
        };
        const int c0 = cellOf(x0, left);
        const int c1 = cellOf(x1, left);
        const int r0 = cellOf(y0, top);
        const int r1 = cellOf(y1, top);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                for (const int i : cells[static_cast<std::size_t>(r * cellColumns + c)]) {
                    if (!part.fills.empty() && part.fills[static_cast<std::size_t>(i)] == 0) {
                        continue;
                    }
                    const QRect& rect = rects[static_cast<std::size_t>(i)];
                    const double rx1 = rect.left() + rect.width();
                    const double ry1 = rect.top() + rect.height();
                    if (x1 < rect.left() || y1 < rect.top() || x0 >= rx1 || y0 >= ry1) {
                        continue;
                    }
                    // Once per rectangle: in the cell holding the corner of
                    // the overlap.
                    const double ox = std::max<double>(x0, rect.left());
                    const double oy = std::max<double>(y0, rect.top());
                    if (cellOf(ox, left) == c && cellOf(oy, top) == r) {
                        part.bins[static_cast<std::size_t>(i)].push_back(item);
                    }
                }
            }
        }
    }
};

struct RenderJob::Data {
    explicit Data(const Draw2dDocument& document) : document(&document) {}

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
    bool withoutGround = false;
    std::shared_ptr<const FeatureRenderer::StyleCache> styles;
    FeatureRenderer::Settings settings;
    QSize deviceSize;
    QTransform worldToDevice;
    QTransform deviceToWorld;
    double pixelsPerMm = 1.0;
    double widthReachMm = 0.0;
    double plainLineReachMm = 0.0;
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
    settings.greekTextSize = view.GetGreekTextSize();
    settings.devicePixelRatio = view.GetDevicePixelRatio();
    settings.simplifySmallShapes = view.AreSmallShapesSimplified();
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

std::shared_ptr<const RenderJob> RenderJob::Create(const Draw2dView& view, Layer layer,
                                                   int options) {
    const Draw2dDocument* document = view.GetDrawDocument();
    const DrawingFeatureBase* shownDrawing = view.GetDrawingFeature();
    const QSize clientSize = view.GetTransform().GetClientSize();
    if (document == nullptr || shownDrawing == nullptr || clientSize.isEmpty()) {
        return nullptr;
    }
    auto data = std::make_unique<Data>(*document);
    Data& d = *data;
    d.layer = layer;
    d.withoutGround = (options & kWithoutGround) != 0;
    d.records = document->GetFeatureRecordTable();

    const qreal ratio = view.GetDevicePixelRatio();
    d.deviceSize = view.GetDeviceSize();
    const double scale = view.GetTransform().GetScale() * ratio;
    d.pixelsPerMm = scale;
    d.worldToDevice = view.GetTransform().GetWorldToClient(ratio);
    d.deviceToWorld = d.worldToDevice.inverted();

    d.settings = GetRenderSettings(view);
    d.styles = view.AcquireStyleCache(d.settings.background,
                                      ColorRefToQColor(view.GetSelectedFeatureColor()));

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
    // A plain line draws with a pen of the table's widths, and nothing of it
    // lies further from its ends than a square cap's corner.
    d.plainLineReachMm = d.widthReachMm / 2.0 * std::sqrt(2.0) + 3.0 / scale;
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
            if (!d.withoutGround) {
                painter.fillRect(area, d.partBack);
            }
            return;
        case kDrawingComponentDefine:
            if (!d.withoutGround) {
                painter.fillRect(area, d.componentBack);
            }
            return;
        default:
            break;
    }
    if (!d.withoutGround) {
        // The ground shades from top to bottom over the whole view, not per
        // tile.
        QLinearGradient ground(0.0, 0.0, 0.0, d.deviceSize.height());
        ground.setColorAt(0.0, d.paperBack1);
        ground.setColorAt(1.0, d.paperBack2);
        painter.fillRect(area, ground);
    }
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

void RenderJob::PaintFrames(QPainter& painter, const QTransform& worldToPainter) const {
    const Data& d = *m_data;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [frame, active] : d.frames) {
        QPen pen(active ? QColor(0, 120, 215) : QColor(128, 128, 128), 0, Qt::DashLine);
        painter.setPen(pen);
        painter.drawPath(worldToPainter.map(frame));
    }
    if (!d.printRange.isEmpty()) {
        painter.setPen(QPen(QColor(220, 0, 120), 0, Qt::DashDotLine));
        painter.drawPath(worldToPainter.map(d.printRange));
    }
    painter.restore();
}

std::shared_ptr<RenderJob::Collection> RenderJob::BeginCollection(std::vector<QRect> rects,
                                                                  int maxParts) const {
    const Data& d = *m_data;
    auto collection = std::make_shared<Collection>();
    Collection& c = *collection;
    c.rects = std::move(rects);
    for (const QRect& rect : c.rects) {
        c.bounds |= rect;
    }
    c.drawn.assign(c.rects.size(), 0);
    if (c.bounds.isEmpty()) {
        return collection;
    }
    c.cellColumns = (c.bounds.width() + kCellSize - 1) / kCellSize;
    c.cellRows = (c.bounds.height() + kCellSize - 1) / kCellSize;
    c.cells.resize(static_cast<std::size_t>(c.cellColumns * c.cellRows));
    for (int i = 0; i < static_cast<int>(c.rects.size()); ++i) {
        const QRect& rect = c.rects[static_cast<std::size_t>(i)];
        if (rect.isEmpty()) {
            continue;
        }
        for (int r = (rect.top() - c.bounds.top()) / kCellSize;
             r <= (rect.bottom() - c.bounds.top()) / kCellSize; ++r) {
            for (int col = (rect.left() - c.bounds.left()) / kCellSize;
                 col <= (rect.right() - c.bounds.left()) / kCellSize; ++col) {
                c.cells[static_cast<std::size_t>(r * c.cellColumns + col)].push_back(i);
            }
        }
    }
    maxParts = std::max(1, maxParts);
    const auto addRanges = [&](int source, std::size_t count) {
        const std::size_t parts =
            std::clamp<std::size_t>(count / kRecordsPerPart, 1, static_cast<std::size_t>(maxParts));
        for (std::size_t k = 0; k < parts; ++k) {
            Collection::Part part;
            part.source = source;
            part.begin = count * k / parts;
            part.end = count * (k + 1) / parts;
            part.bounds = c.bounds;
            c.parts.push_back(std::move(part));
        }
    };
    if (d.layer == kSelectionLayer) {
        addRanges(-1, d.selected.size());
    } else {
        const QRectF worldRect = d.deviceToWorld.mapRect(QRectF(c.bounds));
        for (int s = 0; s < static_cast<int>(d.sources.size()); ++s) {
            const Data::Source& source = d.sources[static_cast<std::size_t>(s)];
            TqGeBndBox2d local = ToBndBox(source.worldToLocal.mapRect(worldRect));
            local.Enlarge(d.widthReachMm * source.localPerWorld);
            const QRectF localRect = ToQRectF(local);
            const QRectF extent = ToQRectF(source.extent);
            const QRectF seen = localRect.intersected(extent);
            const double seenShare = extent.isEmpty() ? 0.0
                                                      : seen.width() * seen.height() /
                                                            (extent.width() * extent.height());
            if (!extent.isEmpty() && seenShare > 0.25) {
                // Most of the drawing is in view: its record list is in
                // position order already and the boxes are at hand.
                addRanges(s, source.records->size());
                continue;
            }
            // Few records: a query, by rows of rectangles when there are
            // many of them.
            const auto expected = static_cast<std::size_t>(
                std::max(0.0, seenShare) * static_cast<double>(source.records->size()));
            const int groups = static_cast<int>(std::clamp<std::size_t>(
                expected / kRecordsPerPart, 1,
                std::min<std::size_t>(static_cast<std::size_t>(maxParts), c.rects.size())));
            std::vector<int> order(c.rects.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                order[i] = static_cast<int>(i);
            }
            std::sort(order.begin(), order.end(), [&](int a, int b) {
                const QRect& ra = c.rects[static_cast<std::size_t>(a)];
                const QRect& rb = c.rects[static_cast<std::size_t>(b)];
                return std::make_pair(ra.top(), ra.left()) < std::make_pair(rb.top(), rb.left());
            });
            for (int g = 0; g < groups; ++g) {
                Collection::Part part;
                part.source = s;
                part.query = true;
                if (groups > 1) {
                    part.fills.assign(c.rects.size(), 0);
                }
                const std::size_t from = order.size() * g / groups;
                const std::size_t to = order.size() * (g + 1) / groups;
                for (std::size_t k = from; k < to; ++k) {
                    const int i = order[k];
                    part.bounds |= c.rects[static_cast<std::size_t>(i)];
                    if (groups > 1) {
                        part.fills[static_cast<std::size_t>(i)] = 1;
                    }
                }
                c.parts.push_back(std::move(part));
            }
        }
    }
    for (Collection::Part& part : c.parts) {
        part.bins.resize(c.rects.size());
    }
    return collection;
}

int RenderJob::GetPartCount(const Collection& collection) {
    return static_cast<int>(collection.parts.size());
}

bool RenderJob::CollectPart(Collection& collection, int part,
                            const ContinueCheck& continueCheck) const {
    bool ok = true;
    if (part >= 0 && part < GetPartCount(collection)) {
        CollectRange(collection, part, continueCheck, ok);
    }
    return ok;
}

void RenderJob::CollectRange(Collection& c, int partIndex, const ContinueCheck& continueCheck,
                             bool& ok) const {
    // Every record in view has one, often in two bins at once.
    static_assert(sizeof(Item) <= 32);
    const Data& d = *m_data;
    Collection::Part& part = c.parts[static_cast<std::size_t>(partIndex)];
    int checked = 0;
    const auto keepGoing = [&]() {
        return !continueCheck || (++checked % kCheckEvery) != 0 || continueCheck();
    };
    // Neighbouring records mostly share their layer.
    RecordId lastLayer = kNoRecord;
    int lastOrder = -1;
    bool lastShown = false;

    const int sourceCount = static_cast<int>(d.sources.size());
    std::vector<QTransform> localToDevice(static_cast<std::size_t>(sourceCount));
    std::vector<TqGeBndBox2d> localBounds(static_cast<std::size_t>(sourceCount));
    // Whether a source's map only scales and moves, asked once: a record
    // is mapped in a few multiplications then.
    std::vector<char> scalesOnly(static_cast<std::size_t>(sourceCount));
    const QRectF worldRect = d.deviceToWorld.mapRect(QRectF(part.bounds));
    for (int s = 0; s < sourceCount; ++s) {
        const Data::Source& source = d.sources[static_cast<std::size_t>(s)];
        localToDevice[static_cast<std::size_t>(s)] = source.localToWorld * d.worldToDevice;
        scalesOnly[static_cast<std::size_t>(s)] =
            localToDevice[static_cast<std::size_t>(s)].type() <= QTransform::TxScale ? 1 : 0;
        TqGeBndBox2d local = ToBndBox(source.worldToLocal.mapRect(worldRect));
        local.Enlarge(d.widthReachMm * source.localPerWorld);
        localBounds[static_cast<std::size_t>(s)] = local;
    }
    // How far a stroke or marker reaches beyond a box, device pixels.
    const double reach = d.widthReachMm * d.pixelsPerMm;
    // Binned by their own reach, most plain lines fill the bins of one
    // rectangle only.
    const double plainLineReach = d.plainLineReachMm * d.pixelsPerMm;
    // The base picture draws a feature smaller than a device pixel as the
    // pixel its middle lies in and such a line as the pixels of its two ends
    // (as much ink as the stroke would lay, within what it touches),
    // coloured here: the records are read in the order they lie in memory,
    // the tiles' shares are not. A line whose pen is wider than a pixel
    // draws as it is: its dot is larger than the pixels.
    const bool pixelsAtCollect = d.layer == kBaseLayer;
    FeatureRenderer::StyleKey lastPixelKey;
    const FeatureRenderer::StyleCache::Entry* lastPixelStyle = nullptr;
    bool lastPixelHairline = false;
    QRgb lastPixelColor = 0;
    const auto resolvePixel = [&](const FeatureSlot& record, Item& item, const QTransform& map,
                                  bool scaleOnly) {
        // Markers draw at a size of their own; the members of components and
        // groups have colours of their own.
        if (record.kind == kFeaturePointMarker || record.kind == kFeatureComponent ||
            record.kind == kFeatureGroup) {
            return;
        }
        const FeatureRenderer::StyleKey key(*item.feature);
        if (lastPixelStyle == nullptr || !(key == lastPixelKey)) {
            lastPixelKey = key;
            lastPixelStyle = &d.styles->Get(key);
            lastPixelHairline = FeatureRenderer::GetPenWidthPixels(
                                    lastPixelStyle->shown, d.settings, d.pixelsPerMm) <= 1.0;
            lastPixelColor = lastPixelStyle->shown.color.rgba();
        }
        if (record.kind == kFeatureLine) {
            if (!lastPixelHairline) {
                return;
            }
            const bool compact = record.IsCompact();
            const auto& line = static_cast<const Line2dFeature&>(*item.feature);
            const QPointF a = MapLocalPointToDevice(
                map, scaleOnly, compact ? d.records->GetLineStart(record) : line.GetStartPoint());
            const QPointF b = MapLocalPointToDevice(
                map, scaleOnly, compact ? d.records->GetLineEnd(record) : line.GetEndPoint());
            const double ax = std::floor(a.x());
            const double ay = std::floor(a.y());
            const double dx = std::floor(b.x()) - ax;
            const double dy = std::floor(b.y()) - ay;
            if (!(std::abs(ax) < 1e9 && std::abs(ay) < 1e9 && std::abs(dx) <= 1.0 &&
                  std::abs(dy) <= 1.0)) {
                return;
            }
            item.pixel[0] = static_cast<std::int32_t>(ax);
            item.pixel[1] = static_cast<std::int32_t>(ay);
            item.otherEndX = static_cast<std::int8_t>(dx);
            item.otherEndY = static_cast<std::int8_t>(dy);
        }
        item.pixelColor = lastPixelColor;
        item.pixelShown = true;
    };

    // Reads only the record information: the feature itself is read when
    // it is drawn, unless it draws as its pixel.
    const auto addExtents = [&](int s, const FeatureSlot& record, bool isVoid, double xmin,
                                double ymin, double xmax, double ymax) {
        const RecordId layerId = d.records->LayerOf(record);
        if (layerId != lastLayer || lastOrder < 0) {
            const auto layer = d.layerOrder.find(layerId);
            lastLayer = layerId;
            lastShown = layer != d.layerOrder.end() || layerId == 0;
            lastOrder = layer != d.layerOrder.end() ? layer->second : INT_MAX;
        }
        if (!lastShown) {
            return;
        }
        // A plain line stands by its style until it proves to draw as more
        // than its pixel: its full value is built only then.
        const bool compact = record.IsCompact();
        Item item{compact ? &d.records->GetLineStyle(record) : d.records->GetValue(record),
                  Item::Order(lastOrder, s, record.position)};
        if (isVoid) {
            if (compact) {
                item.feature = d.records->GetValue(record);
            }
            c.BinEverywhere(part, item);
            return;
        }
        const QTransform& map = localToDevice[static_cast<std::size_t>(s)];
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        const bool scaleOnly = scalesOnly[static_cast<std::size_t>(s)] != 0;
        if (scaleOnly) {
            x0 = map.m11() * xmin + map.dx();
            x1 = map.m11() * xmax + map.dx();
            y0 = map.m22() * ymin + map.dy();
            y1 = map.m22() * ymax + map.dy();
            if (x0 > x1) {
                std::swap(x0, x1);
            }
            if (y0 > y1) {
                std::swap(y0, y1);
            }
        } else {
            const QRectF device = map.mapRect(QRectF(xmin, ymin, xmax - xmin, ymax - ymin));
            x0 = device.left();
            y0 = device.top();
            x1 = device.right();
            y1 = device.bottom();
        }
        if (x1 - x0 < 1.0 && y1 - y0 < 1.0) {
            // The renderer would measure the feature's box to find out.
            const double px = std::floor((x0 + x1) * 0.5);
            const double py = std::floor((y0 + y1) * 0.5);
            if (std::abs(px) < 1e9 && std::abs(py) < 1e9) {
                item.pixel[0] = static_cast<std::int32_t>(px);
                item.pixel[1] = static_cast<std::int32_t>(py);
                if (pixelsAtCollect) {
                    resolvePixel(record, item, map, scaleOnly);
                }
            }
        }
        if (item.pixelShown) {
            c.BinPixel(part, item);
            return;
        }
        if (compact) {
            item.lineSlot = &record;
            item.plainLine = true;
            c.Bin(part, x0 - plainLineReach, y0 - plainLineReach, x1 + plainLineReach,
                  y1 + plainLineReach, item);
            return;
        }
        c.Bin(part, x0 - reach, y0 - reach, x1 + reach, y1 + reach, item);
    };
    const auto add = [&](int s, const FeatureSlot& record, const TqGeBndBox2d& box) {
        double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
        const bool isVoid = !box.Get(xmin, ymin, xmax, ymax);
        addExtents(s, record, isVoid, xmin, ymin, xmax, ymax);
    };

    if (d.layer == kSelectionLayer) {
        for (std::size_t k = part.begin; k < part.end; ++k) {
            if (!keepGoing()) {
                ok = false;
                return;
            }
            const auto& [source, id] = d.selected[k];
            if (const FeatureSlot* record = LiveRecord(*d.records, id)) {
                add(source, *record, d.records->GetBox(*record));
            }
        }
        return;
    }
    const Data::Source& source = d.sources[static_cast<std::size_t>(part.source)];
    const TqGeBndBox2d& local = localBounds[static_cast<std::size_t>(part.source)];
    if (!part.query) {
        const std::vector<RecordId>& list = *source.records;
        double lx0 = 0.0, ly0 = 0.0, lx1 = 0.0, ly1 = 0.0;
        const bool anywhere = local.Get(lx0, ly0, lx1, ly1);
        for (std::size_t k = part.begin; k < part.end; ++k) {
            if (!keepGoing()) {
                ok = false;
                return;
            }
            // The values lie apart from their records: ask for those a few
            // records on while this one is read. A compact line has no value
            // until one is built, and asking would build its whole chunk.
            if (k + kCollectPrefetchAhead < part.end) {
                const FeatureSlot* ahead = d.records->FindLive(list[k + kCollectPrefetchAhead]);
                if (ahead != nullptr && !ahead->IsCompact()) {
                    if (const Feature2dBase* value = d.records->GetValue(*ahead)) {
                        Prefetch(value);
                    }
                }
            }
            const FeatureSlot* record = LiveRecord(*d.records, list[k]);
            if (record == nullptr) {
                continue;
            }
            if (record->IsInline() && record->kind == kFeatureLine) {
                // A plain line's box is its two ends, read where they are
                // held rather than built: most of a large drawing is lines.
                const bool compact = record->IsCompact();
                const auto* line =
                    compact ? nullptr
                            : static_cast<const Line2dFeature*>(d.records->GetValue(*record));
                const TqGePnt2d& a =
                    compact ? d.records->GetLineStart(*record) : line->GetStartPoint();
                const TqGePnt2d& b = compact ? d.records->GetLineEnd(*record) : line->GetEndPoint();
                const double xmin = std::min(a.X(), b.X());
                const double xmax = std::max(a.X(), b.X());
                const double ymin = std::min(a.Y(), b.Y());
                const double ymax = std::max(a.Y(), b.Y());
                if (anywhere && xmax >= lx0 && xmin <= lx1 && ymax >= ly0 && ymin <= ly1) {
                    addExtents(part.source, *record, false, xmin, ymin, xmax, ymax);
                }
                continue;
            }
            double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
            if (!d.records->GetBox(*record).Get(xmin, ymin, xmax, ymax)) {
                addExtents(part.source, *record, true, xmin, ymin, xmax, ymax);
            } else if (anywhere && xmax >= lx0 && xmin <= lx1 && ymax >= ly0 && ymin <= ly1) {
                addExtents(part.source, *record, false, xmin, ymin, xmax, ymax);
            }
        }
        return;
    }
    std::vector<RecordId> ids;
    source.index->Query(local, ids);
    for (const RecordId id : ids) {
        if (!keepGoing()) {
            ok = false;
            return;
        }
        if (const FeatureSlot* record = LiveRecord(*d.records, id)) {
            add(part.source, *record, d.records->GetBox(*record));
        }
    }
}

bool RenderJob::IsEmpty(const Collection& collection, int index) const {
    const Data& d = *m_data;
    for (const Collection::Part& part : collection.parts) {
        if (!part.bins[static_cast<std::size_t>(index)].empty()) {
            return false;
        }
    }
    if (collection.drawn[static_cast<std::size_t>(index)] != 0) {
        return false;
    }
    if (d.layer == kSelectionLayer) {
        return true;
    }
    if (!d.withoutGround || d.gridShown) {
        return false;
    }
    const QRectF rect(collection.rects[static_cast<std::size_t>(index)]);
    // The sheet, its shadow and outline.
    return d.paper.isNull() ||
           !d.worldToDevice.mapRect(d.paper).adjusted(-2, -2, 6, 6).intersects(rect);
}

bool RenderJob::Render(QPainter& painter, const QRect& deviceRect,
                       const ContinueCheck& continueCheck) const {
    const std::shared_ptr<Collection> collection = BeginCollection({deviceRect}, 1);
    for (int part = 0; part < GetPartCount(*collection); ++part) {
        if (!CollectPart(*collection, part, continueCheck)) {
            return false;
        }
    }
    return Render(painter, *collection, 0, continueCheck);
}

bool RenderJob::Render(QPainter& painter, Collection& collection, int index,
                       const ContinueCheck& continueCheck) const {
    const Data& d = *m_data;
    const QRect deviceRect = collection.rects[static_cast<std::size_t>(index)];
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

    // This rectangle's share, in drawing order: the parts read the records
    // in list order, so a sort is needed only across layers and queries.
    std::vector<Item> items;
    std::size_t itemCount = 0;
    for (const Collection::Part& part : collection.parts) {
        itemCount += part.bins[static_cast<std::size_t>(index)].size();
    }
    items.reserve(itemCount);
    for (Collection::Part& part : collection.parts) {
        part.bins[static_cast<std::size_t>(index)].MoveTo(items);
    }
    if (!std::is_sorted(items.begin(), items.end())) {
        std::sort(items.begin(), items.end());
    }
    collection.drawn[static_cast<std::size_t>(index)] = items.empty() ? 0 : 1;

    QTransform worldToTile = d.worldToDevice;
    worldToTile *= QTransform::fromTranslate(-deviceRect.x(), -deviceRect.y());
    const QRectF tileRect(0, 0, deviceRect.width(), deviceRect.height());
    // Infinite lines are cut to the tile and a little beyond.
    const QRectF viewWorld = worldToTile.inverted().mapRect(tileRect.adjusted(-4, -4, 4, 4));
    bool ok = true;
    {
        FeatureRenderer renderer(d.styles->GetTables(), painter, worldToTile, d.pixelsPerMm,
                                 ToBndBox(viewWorld), d.settings);
        int source = -1;
        int drawn = 0;
        const bool selection = d.layer == kSelectionLayer;
        // Styles as the cache resolved them; neighbours mostly share theirs.
        FeatureRenderer::StyleKey lastKey;
        const FeatureRenderer::StyleCache::Entry* style = nullptr;
        const std::size_t count = items.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Item& item = items[i];
            if (continueCheck && (++drawn % kCheckEvery) == 0 && !continueCheck()) {
                ok = false;
                break;
            }
            // The features lie scattered in memory: ask for the ones a few
            // places on while this one draws.
            if (i + kPrefetchAhead < count && !items[i + kPrefetchAhead].pixelShown &&
                !items[i + kPrefetchAhead].plainLine) {
                Prefetch(items[i + kPrefetchAhead].feature);
            }
            // A plain line's record twice as far on, its ends once the
            // record is at hand.
            if (i + 2 * kPrefetchAhead < count && items[i + 2 * kPrefetchAhead].plainLine) {
                Prefetch(items[i + 2 * kPrefetchAhead].lineSlot);
            }
            if (i + kPrefetchAhead < count && items[i + kPrefetchAhead].plainLine) {
                const FeatureSlot& ahead = *items[i + kPrefetchAhead].lineSlot;
                Prefetch(&d.records->GetLineStart(ahead));
                Prefetch(&d.records->GetLineEnd(ahead));
            }
            if (item.GetSource() != source) {
                renderer.Flush();
                source = item.GetSource();
                const Data::Source& shown = d.sources[static_cast<std::size_t>(source)];
                renderer.SetLocalTransform(shown.localToWorld, shown.sizeScale);
                if (shown.clip.isEmpty()) {
                    painter.setClipping(false);
                } else {
                    painter.setClipPath(worldToTile.map(shown.clip));
                }
            }
            if (item.pixelShown) {
                const QPoint pixel(item.pixel[0] - deviceRect.x(), item.pixel[1] - deviceRect.y());
                renderer.DrawPixelRgb(pixel, item.pixelColor);
                if (item.otherEndX != 0 || item.otherEndY != 0) {
                    renderer.DrawPixelRgb(pixel + QPoint(item.otherEndX, item.otherEndY),
                                          item.pixelColor);
                }
                continue;
            }
            const FeatureRenderer::StyleKey key(*item.feature);
            if (style == nullptr || !(key == lastKey)) {
                lastKey = key;
                style = &d.styles->Get(key);
            }
            const RenderStyle& drawn = selection ? style->selected : style->shown;
            // Before the pixel: a plain line's item holds its record there.
            if (item.plainLine) {
                renderer.DrawLine(d.records->GetLineStart(*item.lineSlot),
                                  d.records->GetLineEnd(*item.lineSlot), drawn);
                continue;
            }
            if (item.pixel[0] != Item::kNoPixel) {
                const int kind = item.feature->GetFeatureType();
                // The members of components and groups have colours of their own.
                if (kind != kFeatureLine && kind != kFeaturePointMarker &&
                    kind != kFeatureComponent && kind != kFeatureGroup) {
                    renderer.DrawPixel(
                        QPoint(item.pixel[0] - deviceRect.x(), item.pixel[1] - deviceRect.y()),
                        drawn.color);
                    continue;
                }
            }
            // The collection measured its box: it spans a pixel unless it
            // was given one.
            renderer.Draw(*item.feature, &drawn, item.pixel[0] == Item::kNoPixel);
        }
        renderer.Flush();
        painter.setClipping(false);
    }
    if (ok && d.layer == kBaseLayer && !d.withoutGround) {
        painter.save();
        painter.translate(-deviceRect.topLeft());
        PaintFrames(painter, d.worldToDevice);
        painter.restore();
    }
    return ok;
}
