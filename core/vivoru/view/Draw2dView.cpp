#include "core/vivoru/view/Draw2dView.h"

#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/vivoru/edit/FeaturePool.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/RenderGate.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/FeatureTrackerBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/GridFeature.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"
#include "core/vivoru/tools/NumericCharConverter.h"
#include "core/vivoru/tools/TqLanguage.h"
#include "core/vivoru/view/Draw2dViewHost.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/GraphicManager.h"
#include "core/vivoru/view/OverlayList.h"
#include "core/vivoru/view/RenderJob.h"
#include "core/vivoru/view/ThreadHandOff.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace {

constexpr int kTileSize = 256;
// Tiles rendered around the view, so that a pan finds its picture ready.
constexpr int kMarginTiles = 1;
// Rendered tiles are kept this far around the view, so that a pan back
// finds them too.
constexpr int kKeepTiles = 3;
// A view's place in its tile grid counts as whole device pixels this close.
constexpr double kWholePixel = 1e-3;
// Worker priorities: collecting a batch's records first, then the tiles the
// user sees, then the margin.
constexpr int kCollectPriority = 3;
constexpr int kViewTilePriority = 2;
constexpr int kMarginTilePriority = 1;
// A render that finds the document inside an operation (a dialog opened
// mid-change runs the event loop) tries again after this many milliseconds.
constexpr int kRetryMs = 15;
// A zoom's renders start after the next paint, or after this many
// milliseconds without one.
constexpr int kStartAfterPaintMs = 10;
// ZoomAll and friends leave this share of the view around what they show.
constexpr double kFitMargin = 0.05;
// Pictures of earlier scales kept to stand in while a zoom's tiles render:
// the last complete one and those of steps a later step interrupted.
constexpr std::size_t kMaxStandIns = 3;
// Of those, the complete pictures kept once the view is complete again.
constexpr std::size_t kKeptCompletePictures = 1;
// Scales this close (relative) count as one: a zoom in and back out by the
// same factor lands on the picture it left.
constexpr double kSameScale = 1e-9;

// Where the workers' tiles go: the view's receiver while it lives. The view
// empties it under the lock before the receiver dies, so a worker never posts
// to a dead object.
struct Mailbox {
    std::mutex mutex;
    QObject* receiver = nullptr;

    void Post(std::function<void()> call) {
        std::lock_guard lock(mutex);
        if (receiver != nullptr) {
            QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
        }
    }
};

// The view's end of a mailbox. Qt's event queue orders a post before its
// delivery through locks inside Qt that ThreadSanitizer does not see; under
// it, taking the mailbox's lock, which the post is made under, shows it the
// order. Other builds need no lock here.
struct MailboxReceiver : QObject {
    std::mutex* posting = nullptr;

    bool event(QEvent* event) override {
#if defined(KESTRAD_THREAD_SANITIZER)
        { const std::lock_guard lock(*posting); }
#endif
        return QObject::event(event);
    }
};

bool SameScale(double a, double b) {
    return std::abs(a - b) <= kSameScale * std::max(std::abs(a), std::abs(b));
}

bool SameView(const ViewTransform& a, const ViewTransform& b) {
    return a.GetCenter().X() == b.GetCenter().X() && a.GetCenter().Y() == b.GetCenter().Y() &&
           a.GetScale() == b.GetScale() && a.GetClientSize() == b.GetClientSize();
}

qint64 TileKey(int column, int row) {
    return (static_cast<qint64>(column) << 32) | static_cast<quint32>(row);
}

QRect TileRectOf(qint64 key) {
    const auto column = static_cast<int>(key >> 32);
    const auto row = static_cast<qint32>(static_cast<quint32>(key & 0xFFFFFFFF));
    return QRect(column * kTileSize, row * kTileSize, kTileSize, kTileSize);
}

int FloorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Device pixels of the grid (fixed to the drawing at one scale) on which a
// view's tiles lie: grid pixel (0, 0) is world point origin.
struct Grid {
    bool valid = false;
    double scale = 0.0;  // client pixels per millimetre
    qreal ratio = 1.0;
    double originX = 0.0;
    double originY = 0.0;

    double DevicePerMm() const { return scale * ratio; }
    QPointF ToGrid(const TqGePnt2d& world) const {
        return QPointF((world.X() - originX) * DevicePerMm(),
                       (originY - world.Y()) * DevicePerMm());
    }
    // The map of grid pixels onto the client pixels of view.
    QTransform ToClient(const ViewTransform& view) const {
        const TqGePnt2d corner = view.ConvertPointClientToWorld(QPointF(0, 0));
        const double k = view.GetScale() / DevicePerMm();
        return QTransform(k, 0, 0, k, (originX - corner.X()) * view.GetScale(),
                          (corner.Y() - originY) * view.GetScale());
    }
};

// Where the view's device pixel (0, 0) lies in grid: false unless on a
// whole grid pixel at the grid's scale.
bool OffsetInGrid(const Grid& grid, const ViewTransform& view, qreal ratio, QPoint& offset) {
    if (!grid.valid || !SameScale(grid.scale, view.GetScale()) || grid.ratio != ratio) {
        return false;
    }
    const QPointF corner = grid.ToGrid(view.ConvertPointClientToWorld(QPointF(0, 0)));
    const double x = std::round(corner.x());
    const double y = std::round(corner.y());
    if (std::abs(corner.x() - x) >= kWholePixel || std::abs(corner.y() - y) >= kWholePixel ||
        std::abs(x) > 1e9 || std::abs(y) > 1e9) {
        return false;
    }
    offset = QPoint(static_cast<int>(x), static_cast<int>(y));
    return true;
}

}  // namespace

// ---- render state

// A rendered tile and copies of it at half and a quarter of its size: a
// picture shown shrunk as a stand-in is drawn from the copy nearest its
// size without smoothing, several times cheaper than smoothing the whole
// one, and thin lines stay (as grey) where skipping pixels would drop them.
struct Draw2dView::TilePictures {
    QImage full;
    QImage half;
    QImage quarter;

    static TilePictures Reduced(QImage image) {
        TilePictures pictures;
        if (!image.isNull() && image.format() == QImage::Format_ARGB32_Premultiplied &&
            image.width() >= 4 && image.height() >= 4) {
            pictures.half = Halved(image);
            pictures.quarter = Halved(pictures.half);
        }
        pictures.full = std::move(image);
        return pictures;
    }

    // Each pixel the mean of the four it replaces (premultiplied channels
    // average as they are): many times cheaper than a smooth scaling.
    static QImage Halved(const QImage& image) {
        const int width = image.width() / 2;
        const int height = image.height() / 2;
        QImage half(width, height, QImage::Format_ARGB32_Premultiplied);
        const auto mean = [](quint32 a, quint32 b) {
            return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1);
        };
        for (int y = 0; y < height; ++y) {
            const auto* upper = reinterpret_cast<const quint32*>(image.constScanLine(2 * y));
            const auto* lower = reinterpret_cast<const quint32*>(image.constScanLine(2 * y + 1));
            auto* out = reinterpret_cast<quint32*>(half.scanLine(y));
            for (int x = 0; x < width; ++x) {
                out[x] = mean(mean(upper[2 * x], upper[2 * x + 1]),
                              mean(lower[2 * x], lower[2 * x + 1]));
            }
        }
        return half;
    }
};

// A set of tiles rendered together from one snapshot of the view: their
// records collected once, in parts on the workers, then each tile drawn.
// Shared by the workers and the view.
struct Draw2dView::RenderBatch {
    std::shared_ptr<const RenderJob> job;
    std::shared_ptr<RenderJob::Collection> collection;
    std::unique_ptr<std::atomic<bool>[]> wanted;  // per tile: dropped ones are skipped
    std::vector<char> inView;
    std::atomic<int> partsLeft{0};
    // The next tile a worker takes: the tiles go in their order (those in
    // view nearest its middle first) whatever order the pool runs the tasks
    // in (it may queue the first of them behind the others).
    std::atomic<int> nextTile{0};
    std::atomic<bool> failed{false};
    std::shared_ptr<Mailbox> mailbox;
    std::function<void(int index, bool ok, TilePictures pictures, bool empty)> deliver;
    std::function<void()> abandoned;

    // Set before the workers start, then only read.
    std::vector<qint64> keys;
    std::vector<QRect> gridRects;
    // The view's side only.
    quint64 id = 0;
    int layer = 0;
    quint64 gridId = 0;
    int tilesLeft = 0;
    std::weak_ptr<RenderGate::Job> gate;
};

struct Draw2dView::RenderState {
    struct Tile {
        QImage image;  // null: transparent
        // Reduced copies (see TilePictures); null when not made.
        QImage half;
        QImage quarter;
        bool drawn = false;
        // Grid pixels still to render (empty: up to date); what is drawn
        // shows until then.
        QRect pending;
        quint64 queued = 0;  // the batch rendering it
    };
    struct LayerState {
        std::unordered_map<qint64, Tile> tiles;
        std::vector<std::shared_ptr<RenderBatch>> running;

        void CancelRunning() {
            for (const std::shared_ptr<RenderBatch>& batch : running) {
                if (const auto gate = batch->gate.lock()) {
                    gate->Cancel();
                }
            }
            for (auto& [key, tile] : tiles) {
                tile.queued = 0;
            }
        }
    };

    RenderState() : mailbox(std::make_shared<Mailbox>()) {
        receiver.posting = &mailbox->mutex;
        mailbox->receiver = &receiver;
    }
    ~RenderState() {
        std::lock_guard lock(mailbox->mutex);
        mailbox->receiver = nullptr;
    }

    // A picture at another grid, shown scaled where the tiles of this one
    // are not drawn yet: its drawn tiles (a null image drew nothing).
    struct StandIn {
        Grid grid;
        bool complete = false;
        // Content changed since it was drawn: it stands in, but is not
        // taken back as the view's own tiles.
        bool stale = false;
        std::unordered_map<qint64, Tile> tiles[2];
    };

    MailboxReceiver receiver;
    std::shared_ptr<Mailbox> mailbox;
    LayerState layers[2];
    // Newest first; the newer shows over the older.
    std::vector<StandIn> standIns;
    Grid grid;
    quint64 gridId = 0;
    QPoint offset;     // grid pixel of the view's device pixel (0, 0)
    QSize deviceSize;  // of the view the tiles were laid out for
    quint64 nextSerial = 1;
    bool startScheduled = false;
    // A wait for the picture renders it even while the host hides the view.
    bool renderHidden = false;
    // A zoom's renders wait for the paint that shows the last picture scaled.
    bool startAfterPaint = false;
    mutable std::shared_ptr<const FeatureRenderer::StyleCache> styles;
    // The last base picture's job: the layout frames and print range are
    // painted from it over the tiles.
    std::shared_ptr<const RenderJob> frames;

    OverlayList overlay[2];
    OverlayList session;
    // The style tables of the session's temporary features, made once a
    // session: a drag draws thousands of features on every mouse move.
    std::unique_ptr<FeatureRenderer::StyleTables> sessionTables;

    const FeatureRenderer::StyleTables& SessionTables(const Draw2dDocument& document) {
        if (sessionTables == nullptr) {
            sessionTables = std::make_unique<FeatureRenderer::StyleTables>(document);
        }
        return *sessionTables;
    }
    int sessionPart = -1;
    QPainter* sessionPainter = nullptr;
};

class Draw2dView::TileTask : public QRunnable {
public:
    TileTask(std::shared_ptr<RenderBatch> batch, std::shared_ptr<RenderGate::Job> gate)
        : m_batch(std::move(batch)), m_gate(std::move(gate)) {}

    void run() override {
        TakenFromPool(this);
        RenderBatch& batch = *m_batch;
        m_index = batch.nextTile.fetch_add(1);
        bool ok = false;
        bool empty = false;
        TilePictures pictures;
        if (batch.wanted[static_cast<std::size_t>(m_index)].load() && !m_gate->IsCancelled()) {
            RenderJob::Collection& collection = *batch.collection;
            if (batch.job->IsEmpty(collection, m_index)) {
                ok = true;
                empty = true;
            } else {
                const QSize size = batch.gridRects[static_cast<std::size_t>(m_index)].size();
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                {
                    QPainter painter(&image);
                    ok = batch.job->Render(painter, collection, m_index,
                                           [this] { return !m_gate->IsCancelled(); });
                }
                if (ok) {
                    pictures = TilePictures::Reduced(std::move(image));
                }
            }
        }
        // Let go of the document before the UI thread hears of it.
        m_gate.reset();
        batch.mailbox->Post([batch = m_batch, index = m_index, ok, empty,
                             pictures = std::move(pictures)]() mutable {
            batch->deliver(index, ok, std::move(pictures), empty);
        });
    }

private:
    std::shared_ptr<RenderBatch> m_batch;
    std::shared_ptr<RenderGate::Job> m_gate;
    int m_index = 0;
};

class Draw2dView::CollectTask : public QRunnable {
public:
    CollectTask(std::shared_ptr<RenderBatch> batch, std::shared_ptr<RenderGate::Job> gate, int part)
        : m_batch(std::move(batch)), m_gate(std::move(gate)), m_part(part) {}

    void run() override {
        TakenFromPool(this);
        RenderBatch& batch = *m_batch;
        const bool ok = !m_gate->IsCancelled() &&
                        batch.job->CollectPart(*batch.collection, m_part,
                                               [this] { return !m_gate->IsCancelled(); });
        if (!ok) {
            batch.failed = true;
        }
        if (batch.partsLeft.fetch_sub(1) != 1) {
            return;
        }
        // The last part collected: the tiles go, those in view first.
        if (batch.failed.load() || m_gate->IsCancelled()) {
            m_gate.reset();
            batch.mailbox->Post([batch = m_batch] { batch->abandoned(); });
            return;
        }
        StartTiles(m_batch, std::move(m_gate));
    }

    static void StartTiles(const std::shared_ptr<RenderBatch>& batch,
                           std::shared_ptr<RenderGate::Job> gate) {
        QThreadPool& pool = GraphicManager::GetInstance().GetThreadPool();
        const int count = static_cast<int>(batch->inView.size());
        for (int i = 0; i < count; ++i) {
            pool.start(HandedToPool(new TileTask(batch, gate)),
                       batch->inView[static_cast<std::size_t>(i)] != 0 ? kViewTilePriority
                                                                       : kMarginTilePriority);
        }
    }

private:
    std::shared_ptr<RenderBatch> m_batch;
    std::shared_ptr<RenderGate::Job> m_gate;
    int m_part;
};

// ---- set-up

Draw2dView::Draw2dView(Draw2dViewHost* host)
    : m_host(host), m_render(std::make_unique<RenderState>()) {
    m_transform.SetClientSize(GetHostSize());
}

Draw2dView::~Draw2dView() {
    for (RenderState::LayerState& layer : m_render->layers) {
        layer.CancelRunning();
    }
}

void Draw2dView::SetHost(Draw2dViewHost* host) {
    m_host = host;
    ResizeView();
}

GraphicManager* Draw2dView::GetGraphicManager() const {
    return &GraphicManager::GetInstance();
}

qreal Draw2dView::GetDevicePixelRatio() const {
    return m_host != nullptr ? std::max<qreal>(0.1, m_host->GetDevicePixelRatio()) : 1.0;
}

QSize Draw2dView::GetDeviceSize() const {
    const qreal ratio = GetDevicePixelRatio();
    return QSize(static_cast<int>(std::ceil(m_transform.GetClientSize().width() * ratio)),
                 static_cast<int>(std::ceil(m_transform.GetClientSize().height() * ratio)));
}

QSize Draw2dView::GetHostSize() const {
    return m_host != nullptr ? m_host->GetClientSize() : m_transform.GetClientSize();
}

void Draw2dView::RequestRepaint(const QRect& clientRect) {
    if (m_host != nullptr && !clientRect.isEmpty()) {
        m_host->RequestRepaint(clientRect);
    }
}

void Draw2dView::SetDrawDocument(Draw2dDocument* document) {
    m_document = document;
    ViewChanged();
}

void Draw2dView::SetDrawingFeature(DrawingFeatureBase* drawing) {
    m_drawing = drawing;
    ViewChanged();
}

void Draw2dView::SetActiveLayout(PartDrawingLayout* layout) {
    m_layoutId = layout != nullptr ? layout->GetLayoutID() : kNoRecord;
    ViewChanged();
}

PartDrawingLayout* Draw2dView::GetActiveLayout() const {
    return m_drawing != nullptr && m_layoutId != kNoRecord
               ? m_drawing->ChangePartLayoutByID(m_layoutId)
               : nullptr;
}

DrawingFeatureBase* Draw2dView::GetActiveDrawingFeature() const {
    return m_document != nullptr ? m_document->GetActiveDrawingFeature() : nullptr;
}

int Draw2dView::IsPaperView() const {
    return m_drawing != nullptr && m_drawing->IsPaperFeature() ? 1 : 0;
}

int Draw2dView::IsPartView() const {
    return m_drawing != nullptr && m_drawing->IsPartFeature() ? 1 : 0;
}

int Draw2dView::IsDrawComponentView() const {
    return m_drawing != nullptr && m_drawing->IsDrawComponentDefine() ? 1 : 0;
}

int Draw2dView::InitializeView(int graphicsMode) {
    SetGraphicsMode(graphicsMode);
    m_transform.SetClientSize(GetHostSize());
    ViewChanged();
    return 1;
}

int Draw2dView::SetGraphicsMode(int mode) {
    if (mode < 0 || mode > 2) {
        return 0;
    }
    if (mode != m_graphicsMode) {
        m_graphicsMode = mode;
        ViewChanged();
    }
    return 1;
}

bool Draw2dView::IsAntialiased() const {
    return m_graphicsMode != 2 && m_lineSmoothMode != 0;
}

int Draw2dView::ResizeView() {
    const QSize size = GetHostSize();
    if (size == m_transform.GetClientSize()) {
        return 0;
    }
    m_transform.SetClientSize(size);
    // What is drawn stays valid: only the tiles the new size uncovers render.
    TransformChanged();
    return 1;
}

namespace {

// Stores value; true when it differs from what was there.
template <typename T>
bool Assign(T& member, const T& value) {
    if (member == value) {
        return false;
    }
    member = value;
    return true;
}

}  // namespace

void Draw2dView::SetPaperColor(ColorRef color) {
    if (Assign(m_paperColor, color)) {
        ViewChanged();
    }
}

void Draw2dView::SetPaperBackColor(ColorRef color1, ColorRef color2) {
    const bool first = Assign(m_paperBackColor1, color1);
    if (Assign(m_paperBackColor2, color2) || first) {
        ViewChanged();
    }
}

void Draw2dView::SetPartBackColor(ColorRef color) {
    if (Assign(m_partBackColor, color)) {
        ViewChanged();
    }
}

void Draw2dView::SetComponentEditerBackColor(ColorRef color) {
    if (Assign(m_componentBackColor, color)) {
        ViewChanged();
    }
}

void Draw2dView::SetSelectedFeatureColor(ColorRef color) {
    if (Assign(m_selectedColor, color)) {
        UpdateSelection(0);
    }
}

void Draw2dView::SetLineSmoothMode(int mode) {
    if (Assign(m_lineSmoothMode, mode)) {
        ViewChanged();
    }
}

void Draw2dView::SetLayoutRegionVisible(int visible) {
    if (Assign(m_layoutRegionVisible, visible != 0)) {
        ViewChanged();
    }
}

void Draw2dView::SetGreekTextSize(int pixels) {
    if (Assign(m_greekTextSize, pixels)) {
        ViewChanged();
    }
}

void Draw2dView::SetPrintRangeVisible(int visible) {
    if (Assign(m_printRangeVisible, visible != 0)) {
        ViewChanged();
    }
}

void Draw2dView::SetGridVisible(int visible) {
    if (Assign(m_gridVisible, visible != 0)) {
        ViewChanged();
    }
}

void Draw2dView::SetDisplayModeOverride(int lineWidthMode, int linePitchMode) {
    const bool width = Assign(m_lineWidthModeOverride, lineWidthMode);
    if (Assign(m_linePitchModeOverride, linePitchMode) || width) {
        ViewChanged();
    }
}

void Draw2dView::SetSmallShapesSimplified(bool simplified) {
    if (Assign(m_smallShapesSimplified, simplified)) {
        ViewChanged();
    }
}

void Draw2dView::SetAsyncRendering(bool async) {
    m_async = async;
}

// ---- coordinates

TqGePnt2d Draw2dView::ConvertPointClientToWorld(const QPoint& client, int centre) const {
    const double offset = centre != 0 ? 0.5 : 0.0;
    return m_transform.ConvertPointClientToWorld(QPointF(client.x() + offset, client.y() + offset));
}

void Draw2dView::ConvertPointLocalToWorld(const DrawingFeatureBase*,
                                          const PartDrawingLayout* layout, const TqGePnt2d& local,
                                          TqGePnt2d& world) const {
    world = ViewTransform::ConvertPointLocalToWorld(layout, local);
}

void Draw2dView::ConvertPointWorldToLocal(const DrawingFeatureBase*,
                                          const PartDrawingLayout* layout, const TqGePnt2d& world,
                                          TqGePnt2d& local) const {
    local = ViewTransform::ConvertPointWorldToLocal(layout, world);
}

double Draw2dView::ConvertLengthLocalToWorld(const DrawingFeatureBase*,
                                             const PartDrawingLayout* layout, double length) const {
    return layout != nullptr ? layout->ConvertLengthLocalToWorld(length) : length;
}

double Draw2dView::ConvertLengthWorldToLocal(const DrawingFeatureBase*,
                                             const PartDrawingLayout* layout, double length) const {
    return layout != nullptr ? layout->ConvertLengthWorldToLocal(length) : length;
}

void Draw2dView::ConvertBoxLocalToWorld(const DrawingFeatureBase*, const PartDrawingLayout* layout,
                                        const TqGeBndBox2d& local, TqGeBndBox2d& world) const {
    if (layout != nullptr) {
        layout->ConvertBoxLocalToWorld(local, world);
    } else {
        world = local;
    }
}

namespace {

std::unique_ptr<Feature2dBase> Mapped(const PartDrawingLayout* layout, const Feature2dBase& feature,
                                      int sizes, bool toWorld) {
    if (layout == nullptr || layout->IsTransformIdentity() != 0) {
        return feature.Clone();
    }
    const TqGeGTrsf2d& map =
        toWorld ? layout->GetLocalToWorldTransform() : layout->GetWorldToLocalTransform();
    // A circle through a layout with a separate y scale is an ellipse there.
    std::unique_ptr<Feature2dBase> copy = FeaturePool::CreateWorkingCopy(feature, map);
    double sizeScale = 1.0;
    if (sizes != 0) {
        sizeScale = toWorld ? layout->GetSizeScale() : 1.0 / layout->GetSizeScale();
    }
    return copy->Transform(map, sizeScale) ? std::move(copy) : nullptr;
}

}  // namespace

std::unique_ptr<Feature2dBase> Draw2dView::ConvertFeatureLocalToWorld(
    const DrawingFeatureBase*, const PartDrawingLayout* layout, const Feature2dBase& feature,
    int sizes) const {
    return Mapped(layout, feature, sizes, true);
}

std::unique_ptr<Feature2dBase> Draw2dView::ConvertFeatureWorldToLocal(
    const DrawingFeatureBase*, const PartDrawingLayout* layout, const Feature2dBase& feature,
    int sizes) const {
    return Mapped(layout, feature, sizes, false);
}

// ---- zoom and pan

bool Draw2dView::ApplyTransform(const ViewTransform& before) {
    if (SameView(before, m_transform)) {
        return false;
    }
    TransformChanged();
    return true;
}

void Draw2dView::GetWorldSpace(TqGePnt2d& lowerLeft, TqGePnt2d& upperRight) const {
    m_transform.GetWorldSpace(lowerLeft, upperRight);
}

int Draw2dView::SetWorldSpace(const TqGePnt2d& corner1, const TqGePnt2d& corner2) {
    const ViewTransform before = m_transform;
    m_transform.SetWorldSpace(corner1, corner2);
    return ApplyTransform(before) ? 1 : 0;
}

int Draw2dView::ZoomIn(const QPoint& client, double factor) {
    const ViewTransform before = m_transform;
    m_transform.ZoomIn(QPointF(client), factor);
    return ApplyTransform(before) ? 1 : 0;
}

int Draw2dView::ZoomIn(double factor) {
    const ViewTransform before = m_transform;
    m_transform.ZoomIn(factor);
    return ApplyTransform(before) ? 1 : 0;
}

int Draw2dView::ZoomOut(const QPoint& client, double factor) {
    const ViewTransform before = m_transform;
    m_transform.ZoomOut(QPointF(client), factor);
    return ApplyTransform(before) ? 1 : 0;
}

int Draw2dView::ZoomOut(double factor) {
    const ViewTransform before = m_transform;
    m_transform.ZoomOut(factor);
    return ApplyTransform(before) ? 1 : 0;
}

namespace {

// Shows box whole with a margin around it; false only for a box that cannot
// be shown. A view that already showed it so has been fitted all the same.
bool FitBox(ViewTransform& transform, TqGeBndBox2d box) {
    if (box.IsVoid()) {
        return false;
    }
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    box.Get(xmin, ymin, xmax, ymax);
    // A point or a line along an axis still gets an area to show.
    const double extent = std::max({xmax - xmin, ymax - ymin, 1.0});
    const double dx = std::max(xmax - xmin, extent * 1e-3) * kFitMargin +
                      (xmax - xmin < extent * 1e-3 ? extent / 2 : 0.0);
    const double dy = std::max(ymax - ymin, extent * 1e-3) * kFitMargin +
                      (ymax - ymin < extent * 1e-3 ? extent / 2 : 0.0);
    const TqGePnt2d lowerLeft(xmin - dx, ymin - dy);
    const TqGePnt2d upperRight(xmax + dx, ymax + dy);
    if (!lowerLeft.IsFinite() || !upperRight.IsFinite()) {
        return false;
    }
    transform.SetWorldSpace(lowerLeft, upperRight);
    return true;
}

}  // namespace

int Draw2dView::ZoomAll() {
    if (m_document == nullptr || m_drawing == nullptr) {
        return 0;
    }
    TqGeBndBox2d all;
    for (const ShownDrawing& shown : GetShownDrawings()) {
        const FeatureSpatialIndex* index =
            m_document->GetSpatialIndex(shown.drawing->GetDrawingID());
        const TqGeBndBox2d extent = index->GetExtent();
        if (extent.IsVoid()) {
            continue;
        }
        TqGeBndBox2d world;
        ConvertBoxLocalToWorld(shown.drawing, shown.layout, extent, world);
        all.Add(world);
    }
    const ViewTransform before = m_transform;
    if (!FitBox(m_transform, all)) {
        return 0;
    }
    ApplyTransform(before);
    return 1;
}

int Draw2dView::ZoomPaper() {
    if (m_drawing == nullptr || !m_drawing->IsPaperFeature()) {
        return 0;
    }
    const auto& paper = static_cast<const Paper2dFeature&>(*m_drawing);
    const ViewTransform before = m_transform;
    FitBox(m_transform, TqGeBndBox2d(0.0, 0.0, paper.GetPaperWidth(), paper.GetPaperHeight()));
    ApplyTransform(before);
    return 1;
}

int Draw2dView::ZoomLayout() {
    if (m_drawing == nullptr) {
        return 0;
    }
    TqGeBndBox2d area;
    if (m_drawing->IsPaperFeature()) {
        const PartDrawingLayout* layout = GetActiveLayout();
        if (layout != nullptr && !layout->IsSelfPartLayout() && layout->GetRegion() != nullptr) {
            TqGeBndBox2d local;
            layout->GetRegion()->GetBox(local);
            layout->ConvertBoxLocalToWorld(local, area);
        } else {
            return ZoomPaper();
        }
    } else if (m_document != nullptr) {
        // The region a paper gives this drawing, in the drawing's own space.
        for (const RecordId paperId : m_document->GetDrawingOrderList()) {
            const DrawingFeatureBase* paper = m_document->ChangeDrawingFeature(paperId);
            const PartDrawingLayout* layout =
                paper != nullptr ? paper->FindPartLayoutByDrawingID(m_drawing->GetDrawingID())
                                 : nullptr;
            if (layout != nullptr && layout->GetRegion() != nullptr) {
                layout->GetRegion()->GetBox(area);
                break;
            }
        }
    }
    if (area.IsVoid()) {
        area.Set(0.0, 0.0, 420.0, 297.0);
    }
    const ViewTransform before = m_transform;
    FitBox(m_transform, area);
    ApplyTransform(before);
    return 1;
}

int Draw2dView::ZoomRealtime(int, int dy) {
    if (dy == 0) {
        return 0;
    }
    const ViewTransform before = m_transform;
    const QSize size = m_transform.GetClientSize();
    m_transform.ZoomAbout(QPointF(size.width() / 2.0, size.height() / 2.0), std::exp2(dy / 200.0));
    return ApplyTransform(before) ? 1 : 0;
}

int Draw2dView::ZoomWindow(const QPoint& corner1, const QPoint& corner2) {
    const ViewTransform before = m_transform;
    m_transform.ZoomWindow(QPointF(corner1), QPointF(corner2));
    return ApplyTransform(before) ? 1 : 0;
}

int Draw2dView::MoveView(int dx, int dy) {
    const ViewTransform before = m_transform;
    m_transform.MoveView(dx, dy);
    return ApplyTransform(before) ? 1 : 0;
}

int Draw2dView::EnsureVisible(const TqGeBndBox2d& box, int fit) {
    const ViewTransform before = m_transform;
    m_transform.EnsureVisible(box, fit);
    return ApplyTransform(before) ? 1 : 0;
}

int Draw2dView::SetViewControlSetting(const TqGePnt2d& center, double scale, RecordId drawingId,
                                      RecordId layoutId) {
    if (m_drawing == nullptr || drawingId != m_drawing->GetDrawingID()) {
        return 0;
    }
    ViewTransform changed = m_transform;
    if (!changed.SetScale(scale) && scale != m_transform.GetScale()) {
        return 0;
    }
    changed.SetCenter(center);
    m_transform = changed;
    if (layoutId != kNoRecord) {
        if (m_drawing->ChangePartLayoutByID(layoutId) != nullptr) {
            m_layoutId = layoutId;
        }
    }
    ViewChanged();
    return 1;
}

// ---- what the view shows

const PartDrawingLayout* Draw2dView::GetPartLayoutByID(RecordId layoutId) const {
    if (m_drawing == nullptr || !m_drawing->IsPaperFeature()) {
        return nullptr;
    }
    return m_drawing->GetPartLayoutByID(layoutId);
}

std::vector<Draw2dView::ShownDrawing> Draw2dView::GetShownDrawings() const {
    std::vector<ShownDrawing> shown;
    if (m_drawing == nullptr) {
        return shown;
    }
    if (!m_drawing->IsPaperFeature()) {
        shown.push_back({m_drawing, nullptr, kNoRecord});
        return shown;
    }
    const RecordId self = m_drawing->GetSelfPartLayoutID();
    for (const RecordId layoutId : m_drawing->GetPartLayoutOrderList()) {
        const PartDrawingLayout* layout = m_drawing->GetPartLayoutByID(layoutId);
        if (layout == nullptr || layoutId == self) {
            continue;
        }
        const DrawingFeatureBase* part =
            m_document != nullptr ? m_document->ChangeDrawingFeature(layout->GetDrawingID())
                                  : nullptr;
        if (part != nullptr) {
            shown.push_back({part, layout, layoutId});
        }
    }
    shown.push_back({m_drawing, m_drawing->GetPartLayoutByID(self), self});
    return shown;
}

RecordId Draw2dView::GetNextSelectableFeatureRecordID(RecordId& layoutId, RecordId previousId,
                                                      int displayState) const {
    layoutId = kNoRecord;
    if (previousId == kNoRecord) {
        m_selectable.clear();
        m_selectableNext = 0;
        if (m_document != nullptr) {
            FeatureSelector selector(m_document);
            selector.SetDisplayStateSelectable(displayState);
            selector.PickAll(*this);
            m_selectable = selector.GetAllSelectedObjects();
        }
    } else if (m_selectableNext == 0 || m_selectableNext > m_selectable.size() ||
               m_selectable[m_selectableNext - 1].GetRecordID() != previousId) {
        // Not the record this walk returned last: find it.
        const auto it = std::find_if(
            m_selectable.begin(), m_selectable.end(),
            [previousId](const FeatureLayout& entry) { return entry.GetRecordID() == previousId; });
        if (it == m_selectable.end()) {
            return kNoRecord;
        }
        m_selectableNext = static_cast<std::size_t>(it - m_selectable.begin()) + 1;
    }
    if (m_selectableNext >= m_selectable.size()) {
        return kNoRecord;
    }
    const FeatureLayout& next = m_selectable[m_selectableNext++];
    layoutId = next.GetLayoutID();
    return next.GetRecordID();
}

bool Draw2dView::GetActiveGrid(const DrawingFeatureBase*& drawing,
                               const PartDrawingLayout*& layout) const {
    drawing = m_drawing;
    layout = nullptr;
    if (m_drawing == nullptr || !m_gridVisible) {
        return false;
    }
    // Through a part layout the user works on that part drawing's grid.
    const PartDrawingLayout* active = GetActiveLayout();
    if (m_drawing->IsPaperFeature() && active != nullptr && !active->IsSelfPartLayout() &&
        m_document != nullptr) {
        if (const DrawingFeatureBase* part =
                m_document->ChangeDrawingFeature(active->GetDrawingID())) {
            drawing = part;
            layout = active;
        }
    }
    return drawing->GetGridSetting()->IsShowGrid() != 0;
}

int Draw2dView::HitGrid(const TqGePnt2d& world, TqGePnt2d& out, double aperture,
                        int gridMode) const {
    const DrawingFeatureBase* drawing = nullptr;
    const PartDrawingLayout* layout = nullptr;
    if (gridMode == 0 || !(aperture >= 0.0) || !GetActiveGrid(drawing, layout)) {
        return 0;
    }
    const GridFeature grid(*drawing->GetGridSetting());
    TqGePnt2d nearest;
    if (!grid.GetNearestGridPoint(ViewTransform::ConvertPointWorldToLocal(layout, world),
                                  nearest)) {
        return 0;
    }
    const TqGePnt2d point = ViewTransform::ConvertPointLocalToWorld(layout, nearest);
    if (point.Distance(world) > aperture) {
        return 0;
    }
    out = point;
    return 1;
}

// ---- picture

void Draw2dView::ViewChanged() {
    UpdateView(1, 1);
}

std::shared_ptr<const FeatureRenderer::StyleCache> Draw2dView::AcquireStyleCache(
    const QColor& background, const QColor& selection) const {
    RenderState& state = *m_render;
    if (state.styles == nullptr || !state.styles->IsFor(*m_document, background, selection)) {
        state.styles =
            std::make_shared<const FeatureRenderer::StyleCache>(*m_document, background, selection);
    }
    return state.styles;
}

bool Draw2dView::GridFitsView() const {
    const RenderState& state = *m_render;
    QPoint offset;
    return OffsetInGrid(state.grid, m_transform, GetDevicePixelRatio(), offset) &&
           offset == state.offset && state.deviceSize == GetDeviceSize();
}

QRect Draw2dView::GetWantedTiles(bool margin) const {
    const RenderState& state = *m_render;
    if (state.deviceSize.isEmpty()) {
        return QRect();
    }
    const QRect view(state.offset, state.deviceSize);
    const int extra = margin ? kMarginTiles : 0;
    return QRect(
        QPoint(FloorDiv(view.left(), kTileSize) - extra, FloorDiv(view.top(), kTileSize) - extra),
        QPoint(FloorDiv(view.right(), kTileSize) + extra,
               FloorDiv(view.bottom(), kTileSize) + extra));
}

void Draw2dView::EnsureTiles() {
    RenderState& state = *m_render;
    const QRect wanted = GetWantedTiles(m_async);
    const QRect view = GetWantedTiles(false);
    const QRect keep = view.adjusted(-kKeepTiles, -kKeepTiles, kKeepTiles, kKeepTiles);
    for (RenderState::LayerState& layer : state.layers) {
        for (auto it = layer.tiles.begin(); it != layer.tiles.end();) {
            const QRect rect = TileRectOf(it->first);
            if (keep.contains(rect.left() / kTileSize, rect.top() / kTileSize)) {
                ++it;
                continue;
            }
            // Out of reach: a batch still rendering it skips it.
            if (it->second.queued != 0) {
                for (const std::shared_ptr<RenderBatch>& batch : layer.running) {
                    if (batch->id != it->second.queued) {
                        continue;
                    }
                    for (std::size_t i = 0; i < batch->keys.size(); ++i) {
                        if (batch->keys[i] == it->first) {
                            batch->wanted[i] = false;
                        }
                    }
                }
            }
            it = layer.tiles.erase(it);
        }
        if (wanted.isEmpty()) {
            continue;
        }
        for (int row = wanted.top(); row <= wanted.bottom(); ++row) {
            for (int column = wanted.left(); column <= wanted.right(); ++column) {
                const qint64 key = TileKey(column, row);
                if (layer.tiles.find(key) == layer.tiles.end()) {
                    layer.tiles[key].pending = TileRectOf(key);
                }
            }
        }
    }
}

bool Draw2dView::IsViewComplete() const {
    const RenderState& state = *m_render;
    const QRect view = GetWantedTiles(false);
    for (const RenderState::LayerState& layer : state.layers) {
        for (int row = view.top(); row <= view.bottom(); ++row) {
            for (int column = view.left(); column <= view.right(); ++column) {
                const auto it = layer.tiles.find(TileKey(column, row));
                if (it == layer.tiles.end() || !it->second.drawn || !it->second.pending.isEmpty()) {
                    return false;
                }
            }
        }
    }
    return true;
}

void Draw2dView::TransformChanged() {
    RenderState& state = *m_render;
    const qreal ratio = GetDevicePixelRatio();
    const TqGePnt2d corner = m_transform.ConvertPointClientToWorld(QPointF(0, 0));
    QPoint offset;
    const bool newGrid = !OffsetInGrid(state.grid, m_transform, ratio, offset);
    if (!newGrid) {
        state.offset = offset;
    } else {
        // A new scale (or a move by part of a pixel): new tiles. What the
        // old grid has drawn, complete or not, shows scaled meanwhile, over
        // the pictures of the grids before it; an earlier grid that fits
        // the view again is taken back as it is.
        for (RenderState::LayerState& layer : state.layers) {
            layer.CancelRunning();
        }
        if (m_async && state.grid.valid) {
            KeepAsStandIn();
        } else if (!m_async) {
            state.standIns.clear();
        }
        for (RenderState::LayerState& layer : state.layers) {
            layer.tiles.clear();
        }
        if (!TakeBackStandIn()) {
            state.grid.valid = true;
            state.grid.scale = m_transform.GetScale();
            state.grid.ratio = ratio;
            state.grid.originX = corner.X();
            state.grid.originY = corner.Y();
            state.gridId = state.nextSerial++;
            state.offset = QPoint(0, 0);
        }
    }
    state.deviceSize = GetDeviceSize();
    EnsureTiles();
    if (newGrid && m_async && m_host != nullptr && !state.startScheduled) {
        // The last picture scaled is painted first, before the workers take
        // the processors: the renders start after that paint, or soon
        // without one (a window not shown).
        state.startAfterPaint = true;
        QTimer::singleShot(kStartAfterPaintMs, &state.receiver, [this] {
            if (m_render->startAfterPaint) {
                m_render->startAfterPaint = false;
                ScheduleStart();
            }
        });
    } else {
        ScheduleStart();
    }
    // At once: the picture moved, or the last one scaled.
    InvalidateView();
}

void Draw2dView::KeepAsStandIn() {
    RenderState& state = *m_render;
    RenderState::StandIn picture;
    picture.grid = state.grid;
    picture.complete = IsViewComplete();
    bool any = false;
    for (int index = 0; index < 2; ++index) {
        for (auto& [key, tile] : state.layers[index].tiles) {
            if (!tile.drawn) {
                continue;
            }
            picture.stale = picture.stale || !tile.pending.isEmpty();
            tile.queued = 0;
            picture.tiles[index].emplace(key, std::move(tile));
            any = true;
        }
    }
    if (any) {
        state.standIns.insert(state.standIns.begin(), std::move(picture));
    }
    // Only what may still show, or show again soon, is kept: the tiles
    // within the view's size around it.
    const QRect client(QPoint(0, 0), m_transform.GetClientSize());
    const QRectF reach =
        QRectF(client.adjusted(-client.width(), -client.height(), client.width(), client.height()));
    for (RenderState::StandIn& standIn : state.standIns) {
        const QTransform toClient = standIn.grid.ToClient(m_transform);
        for (auto& tiles : standIn.tiles) {
            std::erase_if(tiles, [&](const auto& entry) {
                return !toClient.mapRect(QRectF(TileRectOf(entry.first))).intersects(reach);
            });
        }
    }
    std::erase_if(state.standIns, [](const RenderState::StandIn& standIn) {
        return standIn.tiles[0].empty() && standIn.tiles[1].empty();
    });
    while (state.standIns.size() > kMaxStandIns) {
        // The oldest picture of an interrupted step goes first.
        auto oldest =
            std::find_if(state.standIns.rbegin(), state.standIns.rend(),
                         [](const RenderState::StandIn& standIn) { return !standIn.complete; });
        if (oldest == state.standIns.rend()) {
            oldest = state.standIns.rbegin();
        }
        state.standIns.erase(std::next(oldest).base());
    }
}

bool Draw2dView::TakeBackStandIn() {
    RenderState& state = *m_render;
    const qreal ratio = GetDevicePixelRatio();
    for (auto it = state.standIns.begin(); it != state.standIns.end(); ++it) {
        QPoint offset;
        if (it->stale || !OffsetInGrid(it->grid, m_transform, ratio, offset)) {
            continue;
        }
        state.grid = it->grid;
        state.gridId = state.nextSerial++;
        state.offset = offset;
        for (int index = 0; index < 2; ++index) {
            state.layers[index].tiles = std::move(it->tiles[index]);
        }
        state.standIns.erase(it);
        return true;
    }
    return false;
}

void Draw2dView::DropStandInsOnceComplete() {
    RenderState& state = *m_render;
    if (state.standIns.empty() || !IsViewComplete()) {
        return;
    }
    // Nothing of them shows any more; the newest complete picture of
    // another scale is kept to be taken back when the view returns to it (a
    // step in and back out), the others let go of their memory.
    std::erase_if(state.standIns, [](const RenderState::StandIn& standIn) {
        return standIn.stale || !standIn.complete;
    });
    if (state.standIns.size() > kKeptCompletePictures) {
        state.standIns.resize(kKeptCompletePictures);
    }
}

void Draw2dView::MarkContent(int index, const QRect* area) {
    for (RenderState::StandIn& standIn : m_render->standIns) {
        standIn.stale = true;
    }
    RenderState::LayerState& layer = m_render->layers[index];
    // The running batches would draw the old state: give them up.
    layer.CancelRunning();
    for (auto& [key, tile] : layer.tiles) {
        const QRect rect = TileRectOf(key);
        const QRect part = area != nullptr ? rect & *area : rect;
        if (!part.isEmpty()) {
            tile.pending |= part;
        }
    }
}

void Draw2dView::ScheduleStart() {
    RenderState& state = *m_render;
    if (!m_async || state.startScheduled || state.startAfterPaint) {
        return;
    }
    state.startScheduled = true;
    QMetaObject::invokeMethod(
        &state.receiver, [this] { StartRenders(); }, Qt::QueuedConnection);
}

void Draw2dView::UpdateView(int features, int moved) {
    RenderState& state = *m_render;
    if (features == 0) {
        if (GridFitsView()) {
            InvalidateView();
        } else {
            TransformChanged();
        }
        return;
    }

    // The device rectangle (grid pixels) to render again in both layers,
    // when partial.
    bool partial = false;
    QRect dirty;
    if (moved == 0 && m_document != nullptr && GridFitsView()) {
        RecordId drawingId = kNoRecord;
        TqGeBndBox2d box;
        m_document->GetLastRedrawArea(drawingId, box);
        if (drawingId != kNoRecord && !box.IsVoid()) {
            const qreal ratio = GetDevicePixelRatio();
            partial = true;
            bool shown = false;
            const double reach = 8.0;
            for (const ShownDrawing& entry : GetShownDrawings()) {
                if (entry.drawing->GetDrawingID() != drawingId) {
                    continue;
                }
                shown = true;
                TqGeBndBox2d world;
                ConvertBoxLocalToWorld(entry.drawing, entry.layout, box, world);
                const QPointF a = m_transform.ConvertPointWorldToClient(world.GetMinPoint());
                const QPointF b = m_transform.ConvertPointWorldToClient(world.GetMaxPoint());
                const QRectF client =
                    QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach);
                dirty |= QRectF(client.topLeft() * ratio, client.bottomRight() * ratio)
                             .toAlignedRect()
                             .translated(state.offset);
            }
            if (!shown) {
                InvalidateView();
                return;
            }
        }
    }
    if (!GridFitsView()) {
        TransformChanged();
    }
    for (int index = 0; index < 2; ++index) {
        MarkContent(index, partial ? &dirty : nullptr);
    }
    ScheduleStart();
    if (!m_async) {
        InvalidateView();
    }
}

void Draw2dView::UpdateSelection(int all) {
    if (all != 0 || !GridFitsView()) {
        UpdateView(1, 1);
        return;
    }
    MarkContent(RenderJob::kSelectionLayer, nullptr);
    ScheduleStart();
    if (!m_async) {
        InvalidateView();
    }
}

void Draw2dView::InvalidateView() {
    RequestRepaint(QRect(QPoint(0, 0), m_transform.GetClientSize()));
}

void Draw2dView::StartRenders() {
    RenderState& state = *m_render;
    state.startScheduled = false;
    if (!m_async) {
        return;
    }
    if (m_host != nullptr && !m_host->IsShown() && !state.renderHidden) {
        // Its tiles stay pending until it shows: a hidden tab of a million
        // records would collect them all beside the views that show.
        return;
    }
    if (m_document != nullptr && m_document->IsInUndoOperation()) {
        state.startScheduled = true;
        QTimer::singleShot(kRetryMs, &state.receiver, [this] { StartRenders(); });
        return;
    }
    EnsureTiles();
    const QRect wanted = GetWantedTiles(true);
    const QRect view(state.offset, state.deviceSize);
    const QPointF middle = QRectF(view).center();
    QThreadPool& pool = GraphicManager::GetInstance().GetThreadPool();
    for (int index = 0; index < 2; ++index) {
        RenderState::LayerState& layer = state.layers[index];
        std::vector<qint64> keys;
        for (const auto& [key, tile] : layer.tiles) {
            const QRect rect = TileRectOf(key);
            if (!tile.pending.isEmpty() && tile.queued == 0 &&
                wanted.contains(FloorDiv(rect.left(), kTileSize),
                                FloorDiv(rect.top(), kTileSize))) {
                keys.push_back(key);
            }
        }
        if (keys.empty()) {
            continue;
        }
        const std::shared_ptr<const RenderJob> job = RenderJob::Create(
            *this, static_cast<RenderJob::Layer>(index), RenderJob::kWithoutGround);
        if (index == RenderJob::kBaseLayer) {
            state.frames = job;
        }
        if (job == nullptr) {
            // Nothing to show (no selection, say): repainted only when the
            // layer showed something.
            bool showed = false;
            for (const auto& [key, tile] : layer.tiles) {
                showed = showed || !tile.image.isNull();
            }
            layer.tiles.clear();
            for (RenderState::StandIn& standIn : state.standIns) {
                showed = showed || !standIn.tiles[index].empty();
                standIn.tiles[index].clear();
            }
            if (showed) {
                InvalidateView();
            }
            continue;
        }
        // The tiles in view nearest its middle first, then the margin.
        const auto rank = [&](qint64 key) {
            const QRect rect = TileRectOf(key);
            const QPointF d = QRectF(rect).center() - middle;
            return std::make_pair(rect.intersects(view) ? 0 : 1, d.x() * d.x() + d.y() * d.y());
        };
        std::sort(keys.begin(), keys.end(), [&](qint64 a, qint64 b) { return rank(a) < rank(b); });

        auto batch = std::make_shared<RenderBatch>();
        batch->job = job;
        batch->mailbox = state.mailbox;
        batch->id = state.nextSerial++;
        batch->layer = index;
        batch->gridId = state.gridId;
        batch->keys = keys;
        batch->wanted = std::make_unique<std::atomic<bool>[]>(keys.size());
        std::vector<QRect> rects;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            RenderState::Tile& tile = layer.tiles[keys[i]];
            tile.queued = batch->id;
            batch->gridRects.push_back(tile.pending);
            batch->inView.push_back(tile.pending.intersects(view) ? 1 : 0);
            batch->wanted[i] = true;
            // The job draws in the view's device pixels of now.
            rects.push_back(tile.pending.translated(-state.offset));
        }
        batch->tilesLeft = static_cast<int>(keys.size());
        batch->collection = job->BeginCollection(std::move(rects), pool.maxThreadCount());
        std::weak_ptr<RenderBatch> weak = batch;
        batch->deliver = [this, weak](int tileIndex, bool ok, TilePictures pictures, bool empty) {
            if (const std::shared_ptr<RenderBatch> held = weak.lock()) {
                TileArrived(held, tileIndex, ok, std::move(pictures), empty);
            }
        };
        batch->abandoned = [this, weak] {
            if (const std::shared_ptr<RenderBatch> held = weak.lock()) {
                BatchEnded(held);
            }
        };
        std::shared_ptr<RenderGate::Job> gate = m_document->GetRenderGate()->BeginJob();
        batch->gate = gate;
        layer.running.push_back(batch);
        const int parts = RenderJob::GetPartCount(*batch->collection);
        batch->partsLeft = parts;
        if (parts == 0) {
            CollectTask::StartTiles(batch, std::move(gate));
            continue;
        }
        for (int part = 0; part < parts; ++part) {
            pool.start(HandedToPool(new CollectTask(batch, gate, part)), kCollectPriority);
        }
    }
}

void Draw2dView::StoreTile(int index, qint64 key, const QRect& gridRect, TilePictures pictures,
                           bool empty) {
    RenderState& state = *m_render;
    RenderState::Tile& tile = state.layers[index].tiles[key];
    const QRect whole = TileRectOf(key);
    const QImage& image = pictures.full;
    if (gridRect == whole) {
        tile.image = empty ? QImage() : std::move(pictures.full);
        tile.half = empty ? QImage() : std::move(pictures.half);
        tile.quarter = empty ? QImage() : std::move(pictures.quarter);
    } else if (!empty || !tile.image.isNull()) {
        // The reduced copies no longer match: a shrunk stand-in smooths
        // this one.
        tile.half = QImage();
        tile.quarter = QImage();
        if (tile.image.isNull()) {
            tile.image = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
            tile.image.fill(Qt::transparent);
        }
        QPainter painter(&tile.image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (empty) {
            painter.fillRect(gridRect.translated(-whole.topLeft()), Qt::transparent);
        } else {
            painter.drawImage(gridRect.topLeft() - whole.topLeft(), image);
        }
    }
    tile.drawn = true;
    tile.pending = QRect();
    tile.queued = 0;
}

void Draw2dView::BatchEnded(const std::shared_ptr<RenderBatch>& batch) {
    RenderState& state = *m_render;
    RenderState::LayerState& layer = state.layers[batch->layer];
    std::erase(layer.running, batch);
    // Tiles it still held were given up from outside (the document began a
    // change): render them once the change is over.
    bool again = false;
    if (batch->gridId == state.gridId) {
        for (const qint64 key : batch->keys) {
            const auto it = layer.tiles.find(key);
            if (it != layer.tiles.end() && it->second.queued == batch->id) {
                it->second.queued = 0;
                again = true;
            }
        }
    }
    if (again) {
        ScheduleStart();
    }
}

void Draw2dView::TileArrived(const std::shared_ptr<RenderBatch>& batch, int index, bool ok,
                             TilePictures pictures, bool empty) {
    RenderState& state = *m_render;
    RenderState::LayerState& layer = state.layers[batch->layer];
    const qint64 key = batch->keys[static_cast<std::size_t>(index)];
    if (--batch->tilesLeft == 0) {
        std::erase(layer.running, batch);
    }
    const auto it = layer.tiles.find(key);
    if (batch->gridId != state.gridId || it == layer.tiles.end() ||
        it->second.queued != batch->id) {
        return;
    }
    if (!ok) {
        it->second.queued = 0;
        ScheduleStart();
        return;
    }
    const QRect gridRect = batch->gridRects[static_cast<std::size_t>(index)];
    StoreTile(batch->layer, key, gridRect, std::move(pictures), empty);
    const qreal ratio = state.grid.ratio;
    const QRectF client(QPointF(gridRect.topLeft() - state.offset) / ratio,
                        QSizeF(gridRect.size()) / ratio);
    RequestRepaint(client.toAlignedRect() & QRect(QPoint(0, 0), m_transform.GetClientSize()));
    DropStandInsOnceComplete();
}

int Draw2dView::RenderNow() {
    RenderState& state = *m_render;
    if (!GridFitsView()) {
        TransformChanged();
    }
    const QRect view = GetWantedTiles(false);
    for (int index = 0; index < 2; ++index) {
        RenderState::LayerState& layer = state.layers[index];
        std::vector<qint64> keys;
        for (const auto& [key, tile] : layer.tiles) {
            const QRect rect = TileRectOf(key);
            if (!tile.pending.isEmpty() &&
                view.contains(FloorDiv(rect.left(), kTileSize), FloorDiv(rect.top(), kTileSize))) {
                keys.push_back(key);
            }
        }
        if (keys.empty()) {
            continue;
        }
        const std::shared_ptr<const RenderJob> job = RenderJob::Create(
            *this, static_cast<RenderJob::Layer>(index), RenderJob::kWithoutGround);
        if (index == RenderJob::kBaseLayer) {
            state.frames = job;
        }
        if (job == nullptr) {
            layer.tiles.clear();
            for (RenderState::StandIn& standIn : state.standIns) {
                standIn.tiles[index].clear();
            }
            continue;
        }
        // A running batch would render the same tiles again.
        layer.CancelRunning();
        std::vector<QRect> rects;
        for (const qint64 key : keys) {
            rects.push_back(layer.tiles[key].pending.translated(-state.offset));
        }
        const auto keepGoing = [this] { return m_breakProc == nullptr || m_breakProc(this) != 0; };
        const std::shared_ptr<RenderJob::Collection> collection = job->BeginCollection(rects, 1);
        for (int part = 0; part < RenderJob::GetPartCount(*collection); ++part) {
            if (!job->CollectPart(*collection, part, keepGoing)) {
                return 0;
            }
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const QRect gridRect = rects[i].translated(state.offset);
            if (job->IsEmpty(*collection, static_cast<int>(i))) {
                StoreTile(index, keys[i], gridRect, TilePictures(), true);
                continue;
            }
            QImage image(gridRect.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            bool ok = false;
            {
                QPainter painter(&image);
                ok = job->Render(painter, *collection, static_cast<int>(i), keepGoing);
            }
            if (!ok) {
                return 0;
            }
            StoreTile(index, keys[i], gridRect, TilePictures{std::move(image), {}, {}}, false);
        }
    }
    DropStandInsOnceComplete();
    return 1;
}

bool Draw2dView::IsRendering() const {
    const RenderState& state = *m_render;
    const QRect wanted = GetWantedTiles(m_async);
    for (const RenderState::LayerState& layer : state.layers) {
        if (!layer.running.empty()) {
            return true;
        }
        for (const auto& [key, tile] : layer.tiles) {
            const QRect rect = TileRectOf(key);
            if (!tile.pending.isEmpty() && wanted.contains(FloorDiv(rect.left(), kTileSize),
                                                           FloorDiv(rect.top(), kTileSize))) {
                return true;
            }
        }
    }
    return false;
}

bool Draw2dView::WaitForRender(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    RenderState& state = *m_render;
    const bool renderHidden = state.renderHidden;
    state.renderHidden = true;
    ScheduleStart();
    bool done = true;
    while (IsRendering()) {
        if (deadline.hasExpired()) {
            done = false;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (IsRendering()) {
            QThread::usleep(100);
        }
    }
    state.renderHidden = renderHidden;
    return done;
}

void Draw2dView::HostShown() {
    ScheduleStart();
}

namespace {

// The pixels whose centre lies inside rect.
QRect PixelsFilledBy(const QRectF& rect) {
    return QRect(
        QPoint(static_cast<int>(std::round(rect.left())), static_cast<int>(std::round(rect.top()))),
        QPoint(static_cast<int>(std::round(rect.right())) - 1,
               static_cast<int>(std::round(rect.bottom())) - 1));
}

}  // namespace

void Draw2dView::PaintStandIns(QPainter& painter, int index) const {
    const RenderState& state = *m_render;
    const QRect client(QPoint(0, 0), m_transform.GetClientSize());
    const qreal ratio = state.grid.ratio;
    // Where the view's own tiles have nothing yet.
    QRegion open(client);
    for (const auto& [key, tile] : state.layers[index].tiles) {
        if (tile.drawn) {
            const QRect rect = TileRectOf(key);
            open -=
                QRectF(QPointF(rect.topLeft() - state.offset) / ratio, QSizeF(rect.size()) / ratio)
                    .toAlignedRect();
        }
    }
    for (const RenderState::StandIn& standIn : state.standIns) {
        if (open.isEmpty()) {
            return;
        }
        const auto& tiles = standIn.tiles[index];
        if (tiles.empty()) {
            continue;
        }
        const QTransform toClient = standIn.grid.ToClient(m_transform);
        const double shown = toClient.m11();  // client pixels per tile pixel
        QRegion filled;
        painter.save();
        painter.setClipRegion(open, Qt::IntersectClip);
        for (const auto& [key, tile] : tiles) {
            // On whole pixels: neighbours then share their edges exactly,
            // where each drawn on its own fractional rectangle may leave a
            // column between them.
            const QRect target = PixelsFilledBy(toClient.mapRect(QRectF(TileRectOf(key))));
            if (!target.intersects(client)) {
                continue;
            }
            filled += target;
            if (tile.image.isNull()) {
                continue;
            }
            // Enlarged, the pixels may show for the moment until the new
            // tiles come; shrunk, the reduced copy nearest the size is
            // enlarged instead, and only a picture smaller still is
            // smoothed.
            const QImage* picture = &tile.image;
            if (shown < 1.0 && shown < 0.5 && !tile.quarter.isNull()) {
                picture = &tile.quarter;
            } else if (shown < 1.0 && !tile.half.isNull()) {
                picture = &tile.half;
            }
            const double scale = shown * tile.image.width() / picture->width();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
            painter.drawImage(QRectF(target), *picture);
        }
        painter.restore();
        // A newer picture covers an older one also where it is transparent.
        open -= filled;
    }
}

int Draw2dView::DrawView(QPainter& painter, int withOverlay) {
    if (!m_async && RenderNow() == 0) {
        return 0;
    }
    RenderState& state = *m_render;
    const QSize size = m_transform.GetClientSize();
    const QRect client(QPoint(0, 0), size);
    painter.save();
    // The ground, fixed to the window; the pictures leave it out.
    if (m_drawing != nullptr && m_drawing->IsPaperFeature()) {
        QLinearGradient ground(0.0, 0.0, 0.0, size.height());
        ground.setColorAt(0.0, ColorRefToQColor(m_paperBackColor1));
        ground.setColorAt(1.0, ColorRefToQColor(m_paperBackColor2));
        painter.fillRect(client, ground);
    } else {
        const ColorRef ground = m_drawing == nullptr                 ? m_paperBackColor1
                                : m_drawing->IsPartFeature()         ? m_partBackColor
                                : m_drawing->IsDrawComponentDefine() ? m_componentBackColor
                                                                     : m_paperBackColor1;
        painter.fillRect(client, ColorRefToQColor(ground));
    }
    const qreal ratio = state.grid.ratio;
    const auto clientRectOf = [&](qint64 key) {
        const QRect rect = TileRectOf(key);
        return QRectF(QPointF(rect.topLeft() - state.offset) / ratio, QSizeF(rect.size()) / ratio);
    };
    for (int index = 0; index < 2; ++index) {
        RenderState::LayerState& layer = state.layers[index];
        if (index == RenderJob::kSelectionLayer && state.frames != nullptr) {
            state.frames->PaintFrames(painter, m_transform.GetWorldToClient(1.0));
        }
        if (!state.standIns.empty()) {
            PaintStandIns(painter, index);
        }
        for (const auto& [key, tile] : layer.tiles) {
            if (!tile.drawn || tile.image.isNull()) {
                continue;
            }
            const QRectF target = clientRectOf(key);
            if (target.intersects(QRectF(client))) {
                painter.drawImage(target, tile.image);
            }
        }
    }
    if (m_document != nullptr) {
        if (const FeatureTrackerBase* tracker =
                m_document->GetSelectionManager()->GetFeatureTracker()) {
            tracker->PaintHandles(*this, painter);
        }
    }
    if (withOverlay != 0) {
        m_render->overlay[kOverlayTemporary].Paint(painter);
        m_render->overlay[kOverlayMarks].Paint(painter);
    }
    painter.restore();
    if (state.startAfterPaint) {
        state.startAfterPaint = false;
        ScheduleStart();
    }
    return 1;
}

// ---- overlay

bool Draw2dView::BeginOverlay(OverlayPart part, QPainter* painter) {
    RenderState& state = *m_render;
    if (painter == nullptr && m_host == nullptr) {
        return false;
    }
    if (state.sessionPart >= 0) {
        EndOverlay(static_cast<OverlayPart>(state.sessionPart));
    }
    state.sessionPart = part;
    state.sessionPainter = painter;
    state.session.Clear();
    state.sessionTables.reset();
    return true;
}

void Draw2dView::EndOverlay(OverlayPart part) {
    RenderState& state = *m_render;
    if (state.sessionPart != part) {
        return;
    }
    state.sessionPart = -1;
    if (state.sessionPainter != nullptr) {
        state.sessionPainter = nullptr;
        state.session.Clear();
        return;
    }
    OverlayList& shown = state.overlay[part];
    if (shown == state.session) {
        state.session.Clear();
        return;
    }
    const QRect changed = shown.GetBounds() | state.session.GetBounds();
    std::swap(shown, state.session);
    state.session.Clear();
    RequestRepaint(changed);
}

bool Draw2dView::BeginDraw(QPainter* painter) {
    return BeginOverlay(kOverlayMarks, painter);
}

void Draw2dView::EndDraw() {
    EndOverlay(kOverlayMarks);
}

bool Draw2dView::BeginDrawTemporaryFeature(QPainter* painter) {
    return BeginOverlay(kOverlayTemporary, painter);
}

void Draw2dView::EndDrawTemporaryFeature() {
    EndOverlay(kOverlayTemporary);
}

RenderStyle Draw2dView::ResolveTemporaryStyle(const Feature2dBase& feature) const {
    if (m_document == nullptr) {
        return RenderStyle();
    }
    const QColor background = RenderJob::GetRenderSettings(*this).background;
    if (m_render->sessionPart >= 0) {
        return FeatureRenderer::ShowOn(m_render->SessionTables(*m_document).Resolve(feature),
                                       background);
    }
    return FeatureRenderer::ShowOn(FeatureRenderer::StyleTables(*m_document).Resolve(feature),
                                   background);
}

bool Draw2dView::IsOverlaySessionOpen() const {
    return m_render->sessionPart >= 0;
}

void Draw2dView::RestoreView() {
    RenderState& state = *m_render;
    QRect changed;
    for (OverlayList& part : state.overlay) {
        changed |= part.GetBounds();
        part.Clear();
    }
    RequestRepaint(changed);
}

const OverlayList& Draw2dView::GetOverlay(int temporaryFeatures) const {
    return m_render->overlay[temporaryFeatures != 0 ? kOverlayTemporary : kOverlayMarks];
}

void Draw2dView::AddOverlayPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                                bool antialias, bool smoothAsText) {
    RenderState& state = *m_render;
    if (state.sessionPart < 0 || path.isEmpty()) {
        return;
    }
    if (state.sessionPainter != nullptr) {
        OverlayList one;
        one.AddPath(path, pen, brush, antialias, smoothAsText);
        one.Paint(*state.sessionPainter);
        return;
    }
    state.session.AddPath(path, pen, brush, antialias, smoothAsText);
}

void Draw2dView::DrawTemporaryPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                                   bool antialias) {
    AddOverlayPath(path, pen, brush, antialias);
}

namespace {

QPen MarqueePen(ColorRef color, int partMode) {
    QPen pen(ColorRefToQColor(color), 1.0, partMode == 2 ? Qt::DashLine : Qt::SolidLine);
    pen.setCosmetic(true);
    return pen;
}

QPainterPath Chain(const std::vector<QPoint>& points, bool closed) {
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    path.moveTo(QPointF(points.front()) + QPointF(0.5, 0.5));
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(QPointF(points[i]) + QPointF(0.5, 0.5));
    }
    if (closed) {
        path.closeSubpath();
    }
    return path;
}

}  // namespace

void Draw2dView::DrawRectangleMarquee(const QPoint& corner1, const QPoint& corner2, int partMode) {
    const QRect rect = QRect(corner1, corner2).normalized();
    DrawPolygonMarquee({rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()},
                       partMode);
}

void Draw2dView::DrawPolygonMarquee(const std::vector<QPoint>& points, int partMode) {
    AddOverlayPath(Chain(points, true), MarqueePen(m_selectedColor, partMode), Qt::NoBrush, false);
}

void Draw2dView::DrawLineMarquee(const QPoint& start, const QPoint& end) {
    DrawPolylineMarquee({start, end});
}

void Draw2dView::DrawPolylineMarquee(const std::vector<QPoint>& points) {
    AddOverlayPath(Chain(points, false), MarqueePen(m_selectedColor, 2), Qt::NoBrush, false);
}

void Draw2dView::DrawMouseCursor(const QPoint& point, int box, int boxSize, int cross,
                                 ColorRef color, int) {
    QPen pen(ColorRefToQColor(color), 1.0);
    pen.setCosmetic(true);
    const QPointF centre = QPointF(point) + QPointF(0.5, 0.5);
    const QSize size = m_transform.GetClientSize();
    QPainterPath path;
    if (cross != 0) {
        path.moveTo(0, centre.y());
        path.lineTo(size.width(), centre.y());
        path.moveTo(centre.x(), 0);
        path.lineTo(centre.x(), size.height());
    }
    if (box != 0 && boxSize > 0) {
        path.addRect(
            QRectF(centre - QPointF(boxSize, boxSize), QSizeF(2.0 * boxSize, 2.0 * boxSize)));
    }
    AddOverlayPath(path, pen, Qt::NoBrush, false);
}

void Draw2dView::DrawSnapMark(const TqGePnt2d& world, int size, ColorRef color, int snapKind) {
    const QPointF c = m_transform.ConvertPointWorldToClient(world);
    const double s = std::max(2, size);
    QPainterPath path;
    // One shape per kind, as drafters know them.
    switch (snapKind & -snapKind) {
        case 0x01:  // nearest: an hourglass
            path.moveTo(c + QPointF(-s, -s));
            path.lineTo(c + QPointF(s, -s));
            path.lineTo(c + QPointF(-s, s));
            path.lineTo(c + QPointF(s, s));
            path.closeSubpath();
            break;
        case 0x02:  // end point: a square
            path.addRect(QRectF(c - QPointF(s, s), QSizeF(2 * s, 2 * s)));
            break;
        case 0x04:  // mid point: a triangle
            path.moveTo(c + QPointF(0, -s));
            path.lineTo(c + QPointF(s, s));
            path.lineTo(c + QPointF(-s, s));
            path.closeSubpath();
            break;
        case 0x08:  // centre: a circle
            path.addEllipse(c, s, s);
            break;
        case 0x20:  // quadrant: a diamond
            path.moveTo(c + QPointF(0, -s));
            path.lineTo(c + QPointF(s, 0));
            path.lineTo(c + QPointF(0, s));
            path.lineTo(c + QPointF(-s, 0));
            path.closeSubpath();
            break;
        case 0x40:  // characteristic point: a square with a cross
            path.addRect(QRectF(c - QPointF(s, s), QSizeF(2 * s, 2 * s)));
            path.moveTo(c + QPointF(-s, 0));
            path.lineTo(c + QPointF(s, 0));
            path.moveTo(c + QPointF(0, -s));
            path.lineTo(c + QPointF(0, s));
            break;
        case 0x80:  // division point: a circle with a cross
            path.addEllipse(c, s, s);
            path.moveTo(c + QPointF(-s, -s) * 0.7);
            path.lineTo(c + QPointF(s, s) * 0.7);
            path.moveTo(c + QPointF(-s, s) * 0.7);
            path.lineTo(c + QPointF(s, -s) * 0.7);
            break;
        case 0x100:  // perpendicular foot: a right angle
            path.moveTo(c + QPointF(-s, -s));
            path.lineTo(c + QPointF(-s, s));
            path.lineTo(c + QPointF(s, s));
            path.moveTo(c + QPointF(-s, 0));
            path.lineTo(c);
            path.lineTo(c + QPointF(0, s));
            break;
        case 0x200:  // tangent point: a circle under a line
            path.addEllipse(c, s * 0.7, s * 0.7);
            path.moveTo(c + QPointF(-s, -s * 0.7));
            path.lineTo(c + QPointF(s, -s * 0.7));
            break;
        default:  // intersections and tracking lines: a cross
            path.moveTo(c + QPointF(-s, -s));
            path.lineTo(c + QPointF(s, s));
            path.moveTo(c + QPointF(-s, s));
            path.lineTo(c + QPointF(s, -s));
            break;
    }
    QPen pen(ColorRefToQColor(color), 2.0);
    pen.setCosmetic(true);
    AddOverlayPath(path, pen, Qt::NoBrush, true);
}

void Draw2dView::DrawAngularSnapLine(const TqGePnt2d& base, double angle, double layoutAngle,
                                     ColorRef color) {
    const double radians = (angle + layoutAngle) * 0.017453292519943295;
    const QPointF c = m_transform.ConvertPointWorldToClient(base);
    const QSize size = m_transform.GetClientSize();
    // Long enough to cross the view from any point in it.
    const double reach = 2.0 * std::hypot(size.width(), size.height()) + std::hypot(c.x(), c.y());
    const QPointF along(std::cos(radians) * reach, -std::sin(radians) * reach);
    QPainterPath path;
    path.moveTo(c - along);
    path.lineTo(c + along);
    QPen pen(ColorRefToQColor(color), 1.0, Qt::DotLine);
    pen.setCosmetic(true);
    AddOverlayPath(path, pen, Qt::NoBrush, false);
}

void Draw2dView::DrawVirtualSnapCurve(const TqArrayOfGeEntity2d& curves, ColorRef color) {
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    m_transform.GetWorldSpace(lowerLeft, upperRight);
    const TqGeBndBox2d view(lowerLeft.X(), lowerLeft.Y(), upperRight.X(), upperRight.Y());
    const QTransform worldToClient = m_transform.GetWorldToClient();
    QPainterPath path;
    for (int i = 0; i < curves.Length(); ++i) {
        const std::unique_ptr<Feature2dBase> feature = ConvertGeom2dToFeature::Convert(*curves[i]);
        QPainterPath piece;
        if (feature != nullptr &&
            FeatureRenderer::BuildLocalPath(*feature, piece, view, m_transform.GetScale())) {
            path.addPath(worldToClient.map(piece));
        }
    }
    QPen pen(ColorRefToQColor(color), 1.0, Qt::DotLine);
    pen.setCosmetic(true);
    AddOverlayPath(path, pen, Qt::NoBrush, false);
}

void Draw2dView::DrawSnapText(const QPoint& point, int boxSize, int snapKind, int angularFlag,
                              double angle, int angleFormat, int anglePrecision) {
    QString text = TqLanguage::GetSnapKindName(snapKind);
    if (angularFlag != 0) {
        QString formatted;
        if (!NumericCharConverter::AngleToString(angle, formatted, angleFormat, anglePrecision,
                                                 QString(QChar(0x00B0)), false)) {
            formatted = QString::number(angle, 'f', 2) + QChar(0x00B0);
        }
        text = text.isEmpty() ? TqLanguage::GetString(TqLanguage::kAngularSnapName) +
                                    QLatin1Char(' ') + formatted
                              : text + QLatin1Char(' ') + formatted;
    }
    RenderState& state = *m_render;
    if (text.isEmpty() || state.sessionPart < 0) {
        return;
    }
    const QPointF topLeft = QPointF(point) + QPointF(boxSize + 6, boxSize + 6);
    QFont font;
    font.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.9));
    const QColor ink(0, 0, 0);
    const QColor tip(255, 255, 225);
    if (state.sessionPainter != nullptr) {
        OverlayList one;
        one.AddText(topLeft, text, font, ink, tip);
        one.Paint(*state.sessionPainter);
        return;
    }
    state.session.AddText(topLeft, text, font, ink, tip);
}

void Draw2dView::DrawFeatureTrackerHitMark(int handle, ColorRef color) {
    if (m_document == nullptr) {
        return;
    }
    const FeatureTrackerBase* tracker = m_document->GetSelectionManager()->GetFeatureTracker();
    QRectF rect;
    if (tracker == nullptr || !tracker->GetHandleClientRect(*this, handle, rect)) {
        return;
    }
    QPainterPath path;
    path.addRect(rect.adjusted(-2, -2, 2, 2));
    QPen pen(ColorRefToQColor(color), 2.0);
    pen.setCosmetic(true);
    AddOverlayPath(path, pen, QBrush(ColorRefToQColor(color)), false);
}

void Draw2dView::DrawTemporaryFeature(const Feature2dBase& world, const RenderStyle* style) {
    DrawTemporaryFeature(nullptr, nullptr, world, style);
}

void Draw2dView::DrawTemporaryFeature(const DrawingFeatureBase*, const PartDrawingLayout* layout,
                                      const Feature2dBase& local, const RenderStyle* style) {
    if (m_render->sessionPart < 0 || m_document == nullptr) {
        return;
    }
    const QTransform worldToClient = m_transform.GetWorldToClient();
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    m_transform.GetWorldSpace(lowerLeft, upperRight);
    // A painter that paints nothing: the renderer only builds the outline.
    QPainter idle;
    FeatureRenderer::Settings settings = RenderJob::GetRenderSettings(*this);
    // The overlay is drawn in logical pixels.
    settings.devicePixelRatio = 1.0;
    FeatureRenderer renderer(
        m_render->SessionTables(*m_document), idle, worldToClient, m_transform.GetScale(),
        TqGeBndBox2d(lowerLeft.X(), lowerLeft.Y(), upperRight.X(), upperRight.Y()), settings);
    if (layout != nullptr && layout->IsTransformIdentity() == 0) {
        renderer.SetLocalTransform(ToQTransform(layout->GetLocalToWorldTransform()),
                                   layout->GetSizeScale());
    }
    QPainterPath path;
    QPainterPath fill;
    QPainterPath glyphs;
    if (!renderer.BuildDevicePaths(local, path, fill, &glyphs)) {
        return;
    }
    const RenderStyle resolved = style != nullptr ? *style : renderer.ResolveStyle(local);
    QPen pen = renderer.MakePen(resolved);
    const int kind = local.GetFeatureType();
    // Markers and annotation outlines are drawn solid, as in the picture.
    if (kind == kFeaturePointMarker || !fill.isEmpty() || !glyphs.isEmpty() ||
        kind == kFeatureArrow || kind == kFeatureText) {
        pen.setStyle(Qt::SolidLine);
    }
    if (!fill.isEmpty()) {
        AddOverlayPath(fill, QPen(Qt::NoPen), QBrush(resolved.color), IsAntialiased());
    }
    // Glyphs smoothed as in the picture: filled crisp, a stem thinner than a
    // pixel would vanish from a text being moved.
    AddOverlayPath(glyphs, QPen(Qt::NoPen), QBrush(resolved.color), IsAntialiased(), true);
    AddOverlayPath(path, pen, Qt::NoBrush, IsAntialiased());
}
