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

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

constexpr int kTileSize = 256;
// A render that finds the document inside an operation (a dialog opened
// mid-change runs the event loop) tries again after this many milliseconds.
constexpr int kRetryMs = 15;
// ZoomAll and friends leave this share of the view around what they show.
constexpr double kFitMargin = 0.05;

// Where the workers' tiles go: the view's receiver while it lives. The view
// empties it under the lock before the receiver dies, so a worker never posts
// to a dead object.
struct Mailbox {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

bool SameView(const ViewTransform& a, const ViewTransform& b) {
    return a.GetCenter().X() == b.GetCenter().X() && a.GetCenter().Y() == b.GetCenter().Y() &&
           a.GetScale() == b.GetScale() && a.GetClientSize() == b.GetClientSize();
}

// The map of the client pixels of a picture made for `from` onto the client
// pixels of the view `to`.
QTransform ClientToClient(const ViewTransform& from, const ViewTransform& to) {
    const double k = to.GetScale() / from.GetScale();
    const double dx = -from.GetClientSize().width() / 2.0 * k +
                      (from.GetCenter().X() - to.GetCenter().X()) * to.GetScale() +
                      to.GetClientSize().width() / 2.0;
    const double dy = -from.GetClientSize().height() / 2.0 * k -
                      (from.GetCenter().Y() - to.GetCenter().Y()) * to.GetScale() +
                      to.GetClientSize().height() / 2.0;
    return QTransform(k, 0, 0, k, dx, dy);
}

}  // namespace

// ---- render state

struct Draw2dView::RenderState {
    struct Picture {
        QImage image;
        ViewTransform transform;
        qreal ratio = 1.0;
        bool valid = false;
    };
    struct LayerState {
        Picture front;  // the last complete picture
        Picture back;   // the picture being made for another view
        bool backActive = false;
        int columns = 0;
        int rows = 0;
        QSize size;  // device pixels of the target
        // Per tile, the part of it still to render (empty: done). A small
        // change renders just its own rectangle.
        std::vector<QRect> pending;
        bool needsStart = false;
        quint64 serial = 0;
        int running = 0;  // tiles of the running job not yet back
        std::weak_ptr<RenderGate::Job> job;

        Picture& Target() { return backActive ? back : front; }
        QRect TileRect(int tile) const {
            return QRect((tile % columns) * kTileSize, (tile / columns) * kTileSize, kTileSize,
                         kTileSize)
                .intersected(QRect(QPoint(0, 0), size));
        }
        void Reset(const QSize& device) {
            size = device;
            columns = (device.width() + kTileSize - 1) / kTileSize;
            rows = (device.height() + kTileSize - 1) / kTileSize;
            pending.assign(static_cast<std::size_t>(columns * rows), QRect());
        }
        void Mark(const QRect* area) {
            for (int i = 0; i < static_cast<int>(pending.size()); ++i) {
                const QRect part = area != nullptr ? TileRect(i) & *area : TileRect(i);
                if (!part.isEmpty()) {
                    pending[static_cast<std::size_t>(i)] |= part;
                }
            }
        }
        void ClearPending() { std::fill(pending.begin(), pending.end(), QRect()); }
        bool HasPending() const {
            return std::any_of(pending.begin(), pending.end(),
                               [](const QRect& part) { return !part.isEmpty(); });
        }
    };

    RenderState() : mailbox(std::make_shared<Mailbox>()) { mailbox->receiver = &receiver; }
    ~RenderState() {
        std::lock_guard lock(mailbox->mutex);
        mailbox->receiver = nullptr;
    }

    QObject receiver;
    std::shared_ptr<Mailbox> mailbox;
    LayerState layers[2];
    quint64 nextSerial = 1;
    bool startScheduled = false;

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

namespace {

class TileTask : public QRunnable {
public:
    using Deliver = std::function<void(bool ok, QImage tile)>;

    TileTask(std::shared_ptr<const RenderJob> job, std::shared_ptr<RenderGate::Job> gate,
             QRect rect, std::shared_ptr<Mailbox> mailbox, Deliver deliver)
        : m_job(std::move(job)),
          m_gate(std::move(gate)),
          m_rect(rect),
          m_mailbox(std::move(mailbox)),
          m_deliver(std::move(deliver)) {}

    void run() override {
        QImage tile(m_rect.size(), QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        bool ok = !m_gate->IsCancelled();
        if (ok) {
            QPainter painter(&tile);
            ok = m_job->Render(painter, m_rect, [this] { return !m_gate->IsCancelled(); });
        }
        // Let go of the document before the UI thread hears of it.
        m_job.reset();
        m_gate.reset();
        std::lock_guard lock(m_mailbox->mutex);
        if (m_mailbox->receiver != nullptr) {
            QMetaObject::invokeMethod(
                m_mailbox->receiver,
                [deliver = std::move(m_deliver), ok, tile = std::move(tile)]() mutable {
                    deliver(ok, std::move(tile));
                },
                Qt::QueuedConnection);
        }
    }

private:
    std::shared_ptr<const RenderJob> m_job;
    std::shared_ptr<RenderGate::Job> m_gate;
    QRect m_rect;
    std::shared_ptr<Mailbox> m_mailbox;
    Deliver m_deliver;
};

}  // namespace

// ---- set-up

Draw2dView::Draw2dView(Draw2dViewHost* host)
    : m_host(host), m_render(std::make_unique<RenderState>()) {
    m_transform.SetClientSize(GetHostSize());
}

Draw2dView::~Draw2dView() {
    for (RenderState::LayerState& layer : m_render->layers) {
        if (const auto job = layer.job.lock()) {
            job->Cancel();
        }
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
    m_layout = layout;
    ViewChanged();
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
    ViewChanged();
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
    ViewChanged();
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
        const PartDrawingLayout* layout = m_layout;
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
        if (PartDrawingLayout* layout = m_drawing->ChangePartLayoutByID(layoutId)) {
            m_layout = layout;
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
    if (m_drawing->IsPaperFeature() && m_layout != nullptr && !m_layout->IsSelfPartLayout() &&
        m_document != nullptr) {
        if (const DrawingFeatureBase* part =
                m_document->ChangeDrawingFeature(m_layout->GetDrawingID())) {
            drawing = part;
            layout = m_layout;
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

void Draw2dView::UpdateView(int features, int moved) {
    RenderState& state = *m_render;
    const qreal ratio = GetDevicePixelRatio();
    const QSize device = GetDeviceSize();

    // The device rectangle to render again in both layers, when partial.
    bool partial = false;
    QRect dirty;
    if (features != 0 && moved == 0 && m_document != nullptr) {
        RecordId drawingId = kNoRecord;
        TqGeBndBox2d box;
        m_document->GetLastRedrawArea(drawingId, box);
        if (drawingId != kNoRecord && !box.IsVoid()) {
            const RenderState::Picture& target = state.layers[0].Target();
            if (target.valid && SameView(target.transform, m_transform) && target.ratio == ratio) {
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
                                 .toAlignedRect();
                }
                if (!shown) {
                    InvalidateView();
                    return;
                }
            }
        }
    }
    if (features == 0 && state.layers[0].Target().valid &&
        SameView(state.layers[0].Target().transform, m_transform) &&
        state.layers[0].Target().ratio == ratio) {
        InvalidateView();
        return;
    }

    for (RenderState::LayerState& layer : state.layers) {
        RenderState::Picture& target = layer.Target();
        const bool sameView =
            target.valid && SameView(target.transform, m_transform) && target.ratio == ratio;
        if (!sameView) {
            // A new picture for the new view; the last complete one is shown
            // moved and scaled until it is done.
            layer.back.image = QImage();
            if (!device.isEmpty()) {
                layer.back.image = QImage(device, QImage::Format_ARGB32_Premultiplied);
                layer.back.image.fill(Qt::transparent);
            }
            layer.back.transform = m_transform;
            layer.back.ratio = ratio;
            layer.back.valid = !device.isEmpty();
            layer.backActive = true;
            layer.Reset(device);
            layer.Mark(nullptr);
        } else {
            layer.Mark(partial ? &dirty : nullptr);
        }
        if (!layer.HasPending()) {
            continue;
        }
        // The running job would draw the old state: give it up.
        if (const auto job = layer.job.lock()) {
            job->Cancel();
        }
        layer.job.reset();
        layer.serial = state.nextSerial++;
        layer.running = 0;
        layer.needsStart = true;
    }
    if (!m_async) {
        InvalidateView();
        return;
    }
    if (!state.startScheduled) {
        state.startScheduled = true;
        QMetaObject::invokeMethod(
            &state.receiver, [this] { StartRenders(); }, Qt::QueuedConnection);
    }
}

void Draw2dView::UpdateSelection(int all) {
    if (all != 0) {
        UpdateView(1, 1);
        return;
    }
    RenderState::LayerState& layer = m_render->layers[RenderJob::kSelectionLayer];
    if (!layer.Target().valid || !SameView(layer.Target().transform, m_transform)) {
        UpdateView(1, 1);
        return;
    }
    layer.Mark(nullptr);
    if (const auto job = layer.job.lock()) {
        job->Cancel();
    }
    layer.job.reset();
    layer.serial = m_render->nextSerial++;
    layer.running = 0;
    layer.needsStart = layer.HasPending();
    if (!m_async) {
        InvalidateView();
    } else if (layer.needsStart && !m_render->startScheduled) {
        m_render->startScheduled = true;
        QMetaObject::invokeMethod(
            &m_render->receiver, [this] { StartRenders(); }, Qt::QueuedConnection);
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
    if (m_document != nullptr && m_document->IsInUndoOperation()) {
        state.startScheduled = true;
        QTimer::singleShot(kRetryMs, &state.receiver, [this] { StartRenders(); });
        return;
    }
    for (int index = 0; index < 2; ++index) {
        RenderState::LayerState& layer = state.layers[index];
        if (!layer.needsStart) {
            continue;
        }
        layer.needsStart = false;
        const std::shared_ptr<const RenderJob> job =
            RenderJob::Create(*this, static_cast<RenderJob::Layer>(index));
        if (job == nullptr) {
            // Nothing to show: the ground only.
            layer.ClearPending();
            layer.front = RenderState::Picture();
            layer.backActive = false;
            InvalidateView();
            continue;
        }
        std::shared_ptr<RenderGate::Job> gate = m_document->GetRenderGate()->BeginJob();
        layer.job = gate;
        const quint64 serial = layer.serial;
        // Tiles nearest the middle of the view first.
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(layer.pending.size()); ++i) {
            if (!layer.pending[static_cast<std::size_t>(i)].isEmpty()) {
                order.push_back(i);
            }
        }
        const double middleX = layer.columns / 2.0;
        const double middleY = layer.rows / 2.0;
        const int columns = layer.columns;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const auto distance = [&](int tile) {
                const double x = tile % columns + 0.5 - middleX;
                const double y = tile / columns + 0.5 - middleY;
                return x * x + y * y;
            };
            return distance(a) < distance(b);
        });
        layer.running = static_cast<int>(order.size());
        QThreadPool& pool = GraphicManager::GetInstance().GetThreadPool();
        for (const int tile : order) {
            const QRect rect = layer.pending[static_cast<std::size_t>(tile)];
            auto deliver = [this, index, serial, tile, rect](bool ok, QImage image) {
                TileArrived(index, serial, tile, rect, ok, std::move(image));
            };
            pool.start(new TileTask(job, gate, rect, state.mailbox, std::move(deliver)));
        }
    }
}

void Draw2dView::TileArrived(int index, quint64 serial, int tile, const QRect& rect, bool ok,
                             QImage image) {
    RenderState::LayerState& layer = m_render->layers[index];
    if (serial != layer.serial) {
        return;
    }
    --layer.running;
    RenderState::Picture& target = layer.Target();
    if (ok && tile < static_cast<int>(layer.pending.size())) {
        {
            QPainter painter(&target.image);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(rect.topLeft(), image);
        }
        layer.pending[static_cast<std::size_t>(tile)] = QRect();
        const qreal ratio = target.ratio;
        RequestRepaint(
            QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio).toAlignedRect());
    } else if (!ok) {
        // Given up from outside (the document began a change): render the
        // rest once the change is over.
        layer.needsStart = true;
    }
    if (layer.running > 0) {
        return;
    }
    layer.job.reset();
    if (layer.HasPending()) {
        layer.needsStart = true;
        if (!m_render->startScheduled) {
            m_render->startScheduled = true;
            QMetaObject::invokeMethod(
                &m_render->receiver, [this] { StartRenders(); }, Qt::QueuedConnection);
        }
        return;
    }
    if (layer.backActive) {
        layer.front = std::move(layer.back);
        layer.back = RenderState::Picture();
        layer.backActive = false;
        InvalidateView();
    }
}

int Draw2dView::RenderNow() {
    RenderState& state = *m_render;
    for (int index = 0; index < 2; ++index) {
        RenderState::LayerState& layer = state.layers[index];
        if (!layer.HasPending()) {
            continue;
        }
        const std::shared_ptr<const RenderJob> job =
            RenderJob::Create(*this, static_cast<RenderJob::Layer>(index));
        if (job == nullptr) {
            layer.ClearPending();
            layer.front = RenderState::Picture();
            layer.backActive = false;
            continue;
        }
        // A running asynchronous job would render the same tiles again.
        if (const auto running = layer.job.lock()) {
            running->Cancel();
        }
        layer.job.reset();
        layer.serial = state.nextSerial++;
        layer.running = 0;
        layer.needsStart = false;
        QRect area;
        for (const QRect& part : layer.pending) {
            area |= part;
        }
        RenderState::Picture& target = layer.Target();
        bool ok = true;
        {
            QPainter painter(&target.image);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(area, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.translate(area.topLeft());
            painter.setClipRect(QRect(QPoint(0, 0), area.size()));
            ok = job->Render(painter, area,
                             [this] { return m_breakProc == nullptr || m_breakProc(this) != 0; });
        }
        if (!ok) {
            return 0;
        }
        layer.ClearPending();
        if (layer.backActive) {
            layer.front = std::move(layer.back);
            layer.back = RenderState::Picture();
            layer.backActive = false;
        }
    }
    return 1;
}

bool Draw2dView::IsRendering() const {
    for (const RenderState::LayerState& layer : m_render->layers) {
        if (layer.HasPending() || layer.running > 0) {
            return true;
        }
    }
    return false;
}

bool Draw2dView::WaitForRender(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (IsRendering()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (IsRendering()) {
            QThread::usleep(100);
        }
    }
    return true;
}

int Draw2dView::DrawView(QPainter& painter, int withOverlay) {
    if (!m_async && RenderNow() == 0) {
        return 0;
    }
    const QSize size = m_transform.GetClientSize();
    const QRectF client(QPointF(0, 0), QSizeF(size));
    painter.save();
    // The ground wherever no picture reaches yet.
    const ColorRef ground = m_drawing == nullptr                 ? m_paperBackColor1
                            : m_drawing->IsPartFeature()         ? m_partBackColor
                            : m_drawing->IsDrawComponentDefine() ? m_componentBackColor
                                                                 : m_paperBackColor1;
    painter.fillRect(client, ColorRefToQColor(ground));
    for (RenderState::LayerState& layer : m_render->layers) {
        const RenderState::Picture& front = layer.front;
        if (front.valid && !front.image.isNull()) {
            painter.save();
            if (!SameView(front.transform, m_transform)) {
                painter.setTransform(ClientToClient(front.transform, m_transform), true);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            }
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(front.transform.GetClientSize())),
                              front.image);
            painter.restore();
        }
        if (layer.backActive && layer.back.valid) {
            const qreal ratio = layer.back.ratio;
            for (int i = 0; i < static_cast<int>(layer.pending.size()); ++i) {
                if (!layer.pending[static_cast<std::size_t>(i)].isEmpty()) {
                    continue;
                }
                const QRect source = layer.TileRect(i);
                painter.drawImage(
                    QRectF(QPointF(source.topLeft()) / ratio, QSizeF(source.size()) / ratio),
                    layer.back.image, source);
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
                                bool antialias) {
    RenderState& state = *m_render;
    if (state.sessionPart < 0 || path.isEmpty()) {
        return;
    }
    if (state.sessionPainter != nullptr) {
        QPainter& painter = *state.sessionPainter;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, antialias);
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawPath(path);
        painter.restore();
        return;
    }
    state.session.AddPath(path, pen, brush, antialias);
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
    FeatureRenderer renderer(
        m_render->SessionTables(*m_document), idle, worldToClient, m_transform.GetScale(),
        TqGeBndBox2d(lowerLeft.X(), lowerLeft.Y(), upperRight.X(), upperRight.Y()),
        RenderJob::GetRenderSettings(*this));
    if (layout != nullptr && layout->IsTransformIdentity() == 0) {
        renderer.SetLocalTransform(ToQTransform(layout->GetLocalToWorldTransform()),
                                   layout->GetSizeScale());
    }
    QPainterPath path;
    if (!renderer.BuildDevicePath(local, path)) {
        return;
    }
    QPen pen = renderer.MakePen(style != nullptr ? *style : renderer.ResolveStyle(local));
    if (local.GetFeatureType() == kFeaturePointMarker) {
        pen.setStyle(Qt::SolidLine);
    }
    AddOverlayPath(path, pen, Qt::NoBrush, IsAntialiased());
}
