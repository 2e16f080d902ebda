#include "app/CQK2View.h"

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/DrawInputWatcher.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/NumericTextConversion.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

#include <cfloat>

namespace {

// "%1 selected": the selection count of the status bar.
constexpr unsigned kIdsSelectedCount = 10123;

constexpr platform::CommandId kIdZoomAll = 34025;
constexpr platform::CommandId kIdZoomWindow = 34027;
constexpr platform::CommandId kIdRealtimeZoom = 34028;
constexpr platform::CommandId kIdRealtimePan = 34029;
constexpr platform::CommandId kIdZoomIn = 34030;
constexpr platform::CommandId kIdZoomOut = 34031;
constexpr platform::CommandId kIdZoomPaper = 34032;
constexpr platform::CommandId kIdViewFirst = 34025;
constexpr platform::CommandId kIdViewLast = 34125;

}  // namespace

CQK2View::CQK2View(Draw2dDocument* document, QWidget* parent)
    : CQK2BaseView(parent), m_view(std::make_unique<Draw2dView>(this)) {
    // The core view paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_view->SetDrawDocument(document);
    m_view->SetDrawInterruptCallback(&CQK2View::DrawInterruptCallback);
    BeginInterruptWatch();
}

void CQK2View::BeginInterruptWatch() {
    m_interruptCount = DrawInputWatcher::Instance().GetCount(this);
}

int CQK2View::DrawInterruptCallback(Draw2dView* view) {
    auto* host = view != nullptr ? dynamic_cast<CQK2View*>(view->GetHWnd()) : nullptr;
    if (host == nullptr) {
        return 1;
    }
    return DrawInputWatcher::Instance().GetCount(host) == host->m_interruptCount ? 1 : 0;
}

CQK2View::~CQK2View() {
    // The core view may still ask its host while it stops rendering.
    m_view.reset();
}

DrawingFeatureBase* CQK2View::GetDrawingFeature() const {
    return m_view->GetDrawingFeature();
}

PartDrawingLayout* CQK2View::GetActiveLayout() const {
    return m_view->GetActiveLayout();
}

void CQK2View::OnInitialUpdate(bool embedded) {
    m_embedded = embedded;
    CQK2App* app = CQK2App::GetCurrent();
    const SystemEnvironment* options = app != nullptr ? app->GetSystemEnvironment() : nullptr;
    if (options != nullptr) {
        // The options hold their colours as COLORREF values, as the core does.
        m_view->InitializeView(options->GetEffectiveGraphicsMode());
        m_view->SetPaperColor(options->GetPaperColor());
        m_view->SetPaperBackColor(options->GetPaperBackColor1(), options->GetPaperBackColor2());
        m_view->SetPartBackColor(options->GetPartBackColor());
        m_view->SetComponentEditerBackColor(options->GetComponentEditerBackColor());
        m_view->SetSelectedFeatureColor(options->GetSelectionColor());
        m_view->SetLineSmoothMode(options->GetLineSmoothMode());
        m_view->SetLayoutRegionVisible(options->GetLayoutRegionVisible() ? 1 : 0);
        m_view->SetGreekTextSize(options->GetGreekTextSize());
    } else {
        m_view->InitializeView(0);
    }
    m_zoomPending = true;
    if (!GetClientSize().isEmpty()) {
        ZoomInitial();
    }
}

bool CQK2View::IsStartView() const {
    return m_startView && m_view->GetScale() == m_startScale &&
           m_view->ConvertPointClientToWorld(QPointF(0, 0)) == m_startCorner;
}

void CQK2View::ZoomInitial() {
    m_zoomPending = false;
    FitStartView();
    m_startView = true;
    m_startScale = m_view->GetScale();
    m_startCorner = m_view->ConvertPointClientToWorld(QPointF(0, 0));
}

void CQK2View::FitStartView() {
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    if (drawing == nullptr) {
        return;
    }
    if (drawing->GetDrawingType() == kDrawingPaper) {
        if (!m_embedded) {
            m_view->ZoomPaper();
        }
    } else if (drawing->GetFeatureCount() <= 0 || m_view->ZoomAll() == 0) {
        m_view->ZoomLayout();
    }
}

QSize CQK2View::GetClientSize() const {
    return size();
}

qreal CQK2View::GetDevicePixelRatio() const {
    return devicePixelRatioF();
}

void CQK2View::RequestRepaint(const QRect& clientRect) {
    update(clientRect);
}

void CQK2View::SetCursorShape(int shape) {
    setCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
}

bool CQK2View::GetCursorClientPoint(QPoint& client) const {
    const QPoint global = QCursor::pos();
    client = mapFromGlobal(global);
    return rect().contains(client) && QApplication::widgetAt(global) == this;
}

bool CQK2View::OnCommand(platform::CommandId id) {
    if (id < kIdViewFirst || id > kIdViewLast) {
        return false;
    }
    switch (id) {
        case kIdZoomAll:
            m_view->ZoomAll();
            break;
        case kIdZoomWindow:
            ToggleViewMode(kViewModeZoomWindow);
            break;
        case kIdRealtimeZoom:
            ToggleViewMode(kViewModeRealtimeZoom);
            break;
        case kIdRealtimePan:
            ToggleViewMode(kViewModeRealtimePan);
            break;
        case kIdZoomIn:
            m_view->ZoomIn(kZoomFactor);
            break;
        case kIdZoomOut:
            m_view->ZoomOut(kZoomFactor);
            break;
        case kIdZoomPaper:
            m_view->ZoomPaper();
            break;
        default:
            break;
    }
    // The whole range belongs to the drawing view, handled or not.
    return true;
}

bool CQK2View::OnUpdateCommand(platform::CommandUI& ui) {
    const platform::CommandId id = ui.GetId();
    if (id == kIdZoomAll || id == kIdZoomIn || id == kIdZoomOut) {
        ui.Enable(true);
        return true;
    }
    const int mode = id == kIdZoomWindow     ? kViewModeZoomWindow
                     : id == kIdRealtimeZoom ? kViewModeRealtimeZoom
                     : id == kIdRealtimePan  ? kViewModeRealtimePan
                                             : kViewModeNone;
    if (mode != kViewModeNone) {
        ui.Enable(true);
        ui.SetCheck(m_viewMode == mode ? 1 : 0);
        return true;
    }
    if (id == kIdZoomPaper) {
        const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
        ui.Enable(drawing != nullptr && drawing->GetDrawingType() == kDrawingPaper);
        return true;
    }
    return false;
}

void CQK2View::OnDocumentUpdated(NotifyInfoBase* info) {
    if (info->GetKind() != 2) {
        return;
    }
    if (info->GetSubKind() == 0) {
        m_view->UpdateView(1, 0);
    } else if (info->GetSubKind() == 1) {
        m_view->UpdateSelection(0);
    }
}

void CQK2View::paintEvent(QPaintEvent*) {
    BeginInterruptWatch();
    // The preview and the cursor marks follow what the picture shows now
    // (a click that added a feature, a command that ended); they are
    // recorded, so the picture below paints them.
    if (CommandManager* manager = GetBoundManager();
        manager != nullptr && m_viewMode == kViewModeNone && !m_dragging) {
        manager->DrawOverlay(this, nullptr);
    }
    QPainter painter(this);
    // The picture with the overlay the command manager recorded: the
    // command's preview and the cursor marks.
    m_view->DrawView(painter, 1);
    if (m_dragging && m_viewMode == kViewModeZoomWindow && m_view->BeginDraw(&painter)) {
        m_view->DrawRectangleMarquee(m_dragStart, m_dragLast, 1);
        m_view->EndDraw();
    }
}

void CQK2View::resizeEvent(QResizeEvent* event) {
    CQK2BaseView::resizeEvent(event);
    // A view the user has not zoomed yet keeps showing its start view: tabs
    // behind the first get their size only when first shown, and a window
    // the desktop maximises after it shows grows once more.
    const bool refit = m_zoomPending || IsStartView();
    m_view->ResizeView();
    if (refit && !GetClientSize().isEmpty()) {
        ZoomInitial();
    }
}

void CQK2View::wheelEvent(QWheelEvent* event) {
    // A wheel turned over an open menu scrolls the menu, not the drawing.
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) == nullptr) {
        const QPoint point = event->position().toPoint();
        if (event->angleDelta().y() > 0) {
            m_view->ZoomIn(point, kZoomFactor);
        } else {
            m_view->ZoomOut(point, kZoomFactor);
        }
    }
    event->accept();
}

unsigned CQK2View::MouseKeyFlags(const QMouseEvent& event) {
    unsigned flags = 0;
    const Qt::MouseButtons buttons = event.buttons();
    flags |= (buttons & Qt::LeftButton) != 0 ? CommandManager::kLeftButton : 0u;
    flags |= (buttons & Qt::RightButton) != 0 ? CommandManager::kRightButton : 0u;
    flags |= (buttons & Qt::MiddleButton) != 0 ? CommandManager::kMiddleButton : 0u;
    flags |= (event.modifiers() & Qt::ShiftModifier) != 0 ? CommandManager::kShift : 0u;
    flags |= (event.modifiers() & Qt::ControlModifier) != 0 ? CommandManager::kControl : 0u;
    return flags;
}

CommandManager* CQK2View::GetBoundManager() const {
    CQK2App* app = CQK2App::GetCurrent();
    CommandManager* manager = app != nullptr ? app->GetCommandManager() : nullptr;
    return manager != nullptr && manager->GetView() == m_view.get() ? manager : nullptr;
}

void CQK2View::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool routed = key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter ||
                        key == Qt::Key_Escape || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                        key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right ||
                        key == Qt::Key_Down;
    if (key == Qt::Key_Escape && m_viewMode != kViewModeNone) {
        // Esc ends a view operation first.
        ToggleViewMode(m_viewMode);
        event->accept();
        return;
    }
    if (CommandManager* manager = GetBoundManager(); manager != nullptr && routed) {
        manager->OnKeyDown(key, event->isAutoRepeat() ? 2 : 1,
                           static_cast<unsigned>(event->modifiers().toInt()));
        event->accept();
        return;
    }
    switch (key) {
        case Qt::Key_PageUp:
            m_view->ZoomIn(kZoomFactor);
            break;
        case Qt::Key_PageDown:
            m_view->ZoomOut(kZoomFactor);
            break;
        default:
            CQK2BaseView::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CQK2View::ToggleViewMode(int mode) {
    m_viewMode = m_viewMode == mode ? kViewModeNone : mode;
    m_dragging = false;
    update();
    if (m_viewMode == kViewModeNone) {
        unsetCursor();
    } else {
        setCursor(m_viewMode == kViewModeRealtimePan ? Qt::OpenHandCursor : Qt::CrossCursor);
    }
}

void CQK2View::mousePressEvent(QMouseEvent* event) {
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    if (CommandManager* manager = GetBoundManager();
        manager != nullptr && m_viewMode == kViewModeNone) {
        const QPoint point = event->position().toPoint();
        const unsigned flags = MouseKeyFlags(*event);
        if (event->button() == Qt::LeftButton) {
            manager->OnLButtonDown(flags, point);
        } else if (event->button() == Qt::RightButton) {
            manager->OnRButtonDown(flags, point);
        } else if (event->button() == Qt::MiddleButton) {
            manager->OnMButtonDown(flags, point);
        }
    }
    if (m_viewMode != kViewModeNone && event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragStart = m_dragLast = event->position().toPoint();
        event->accept();
        return;
    }
    CQK2BaseView::mousePressEvent(event);
}

void CQK2View::UpdateStatusPanes() const {
    CQK2App* app = CQK2App::GetCurrent();
    CMainFrame* frame = app != nullptr ? app->GetMainFrame() : nullptr;
    if (frame == nullptr) {
        return;
    }
    const CommandManager* manager = app->GetCommandManager();
    QLabel* coordinates = frame->GetUserOriginPane();
    QLabel* selection = frame->GetSelectionPane();
    const bool bound = manager != nullptr && manager->GetView() == m_view.get();
    if (!bound) {
        coordinates->clear();
        selection->clear();
        return;
    }
    const TqGePnt2d point = manager->GetCursorPointFromUserOrigin();
    if (point.X() < DBL_MAX - 1e-7 || point.Y() < DBL_MAX - 1e-7) {
        QString text;
        FormatPointText(point, text, -1, -1, -1);
        const Draw2dDocument* document = m_view->GetDrawDocument();
        const DrawingFeatureBase* drawing =
            document != nullptr ? document->GetActiveDrawingFeature() : nullptr;
        const bool userOrigin = drawing != nullptr && drawing->IsUserOrigin();
        coordinates->setText(userOrigin ? QStringLiteral("* ") + text : text);
        // A user origin in force is shown in red, so nobody reads the
        // coordinates as absolute ones.
        coordinates->setAutoFillBackground(userOrigin);
        QPalette palette = coordinates->palette();
        palette.setColor(QPalette::Window, userOrigin ? QColor(0xFF, 0, 0)
                                                      : frame->palette().color(QPalette::Window));
        coordinates->setPalette(palette);
    }
    const Draw2dDocument* document = m_view->GetDrawDocument();
    const int selected = document != nullptr && document->GetSelectionManager() != nullptr
                             ? document->GetSelectionManager()->GetSelectedFeatureCount()
                             : 0;
    selection->setText(selected != 0 ? LoadResString(kIdsSelectedCount).arg(selected) : QString());
}

void CQK2View::mouseMoveEvent(QMouseEvent* event) {
    if (CommandManager* manager = GetBoundManager()) {
        // A view operation of this view owns the pointer meanwhile.
        if (m_viewMode == kViewModeNone) {
            // While a command takes points the view draws its own cross-hair.
            const bool ownCursor = !manager->IsFeaturePickState();
            if (ownCursor != (cursor().shape() == Qt::BlankCursor)) {
                setCursor(ownCursor ? Qt::BlankCursor : Qt::ArrowCursor);
            }
            manager->OnMouseMove(MouseKeyFlags(*event), event->position().toPoint());
        } else {
            manager->SetCursorPoint(event->position().toPoint(), 0);
        }
        UpdateStatusPanes();
    }
    if (!m_dragging) {
        CQK2BaseView::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // Client y grows downward, the view's moves count upward.
    const int dx = point.x() - m_dragLast.x();
    const int dy = m_dragLast.y() - point.y();
    if (m_viewMode == kViewModeRealtimePan) {
        m_view->MoveView(dx, dy);
    } else if (m_viewMode == kViewModeRealtimeZoom) {
        m_view->ZoomRealtime(dx, dy);
    } else if (m_viewMode == kViewModeZoomWindow) {
        // The rectangle is drawn with the picture.
        update();
    }
    m_dragLast = point;
    event->accept();
}

void CQK2View::mouseDoubleClickEvent(QMouseEvent* event) {
    if (CommandManager* manager = GetBoundManager();
        manager != nullptr && event->button() == Qt::LeftButton) {
        manager->OnLButtonDblClk(MouseKeyFlags(*event), event->position().toPoint());
    }
    CQK2BaseView::mouseDoubleClickEvent(event);
}

void CQK2View::mouseReleaseEvent(QMouseEvent* event) {
    if (CommandManager* manager = GetBoundManager(); manager != nullptr && !m_dragging) {
        const QPoint point = event->position().toPoint();
        const unsigned flags = MouseKeyFlags(*event);
        if (event->button() == Qt::LeftButton) {
            manager->OnLButtonUp(flags, point);
        } else if (event->button() == Qt::MiddleButton) {
            manager->OnMButtonUp(flags, point);
        }
    }
    if (!m_dragging || event->button() != Qt::LeftButton) {
        CQK2BaseView::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    if (m_viewMode == kViewModeZoomWindow) {
        const QPoint point = event->position().toPoint();
        update();
        // A click without a drag names no window to zoom to.
        if ((point - m_dragStart).manhattanLength() > 2) {
            m_view->ZoomWindow(m_dragStart, point);
        }
        // A zoom window is one shot; the drags run until toggled off.
        ToggleViewMode(kViewModeZoomWindow);
    }
    event->accept();
}

void CQK2View::leaveEvent(QEvent* event) {
    // What was drawn for the pointer goes with it.
    m_view->RestoreView();
    CQK2BaseView::leaveEvent(event);
}
