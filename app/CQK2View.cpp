#include "app/CQK2View.h"

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/DrawInputWatcher.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ViewCommand.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CSkyViewBar.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QIcon>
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

// The cursor pictures are drawn for this size; the hot spot is the centre
// of the cross (panning) or of the lens (zooming).
constexpr int kCursorSize = 32;

QCursor ViewOperationCursor(int cursorId) {
    const QPixmap picture = QIcon(QStringLiteral(":/icons/%1.svg").arg(cursorId))
                                .pixmap(QSize(kCursorSize, kCursorSize));
    const bool pan = cursorId == CommandManager::kPanCursor;
    if (picture.isNull()) {
        return QCursor(pan ? Qt::ClosedHandCursor : Qt::SizeVerCursor);
    }
    return pan ? QCursor(picture, 16, 16) : QCursor(picture, 13, 13);
}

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
    if (CMainFrame* frame = app != nullptr ? app->GetMainFrame() : nullptr;
        frame != nullptr && frame->GetSkyViewBar() != nullptr) {
        frame->GetSkyViewBar()->InitializeView(m_view->GetGraphicsMode());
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
    if (cursor().shape() != static_cast<Qt::CursorShape>(shape)) {
        setCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
    }
}

bool CQK2View::GetCursorClientPoint(QPoint& client) const {
    const QPoint global = QCursor::pos();
    client = mapFromGlobal(global);
    return rect().contains(client) && QApplication::widgetAt(global) == this;
}

bool CQK2View::OnCommand(platform::CommandId id) {
    switch (id) {
        case kIdPageSetup:
            OnPageSetup();
            return true;
        case kIdPrint:
            OnPrintDocument();
            return true;
        case kIdDirectPrint:
            OnDirectPrint();
            return true;
        case kIdPrintPreview:
            OnPrintPreview();
            return true;
        default:
            break;
    }
    if (id < kIdViewFirst || id > kIdViewLast) {
        return false;
    }
    // The command manager zooms its view and tells the overview; a view it
    // does not work in zooms on its own.
    CommandManager* manager = GetBoundManager();
    switch (id) {
        case kIdZoomAll:
            manager != nullptr ? manager->ZoomAll() : m_view->ZoomAll();
            break;
        case kIdZoomWindow:
            ToggleViewCommandMode(QK2Command::ViewCommand::kModeZoomWindow);
            break;
        case kIdRealtimeZoom:
            ToggleViewCommandMode(QK2Command::ViewCommand::kModeRealtimeZoom);
            break;
        case kIdRealtimePan:
            ToggleViewCommandMode(QK2Command::ViewCommand::kModeRealtimePan);
            break;
        case kIdZoomIn:
            manager != nullptr ? manager->ZoomIn(kZoomFactor) : m_view->ZoomIn(kZoomFactor);
            break;
        case kIdZoomOut:
            manager != nullptr ? manager->ZoomOut(kZoomFactor) : m_view->ZoomOut(kZoomFactor);
            break;
        case kIdZoomPaper:
            manager != nullptr ? manager->ZoomPaper() : m_view->ZoomPaper();
            break;
        default:
            break;
    }
    // The whole range belongs to the drawing view, handled or not.
    return true;
}

bool CQK2View::OnUpdateCommand(platform::CommandUI& ui) {
    const platform::CommandId id = ui.GetId();
    if (id == kIdPageSetup || id == kIdPrint || id == kIdDirectPrint || id == kIdPrintPreview) {
        ui.Enable(true);
        return true;
    }
    if (id == kIdZoomAll || id == kIdZoomIn || id == kIdZoomOut) {
        ui.Enable(true);
        return true;
    }
    using QK2Command::ViewCommand;
    const int mode = id == kIdZoomWindow     ? ViewCommand::kModeZoomWindow
                     : id == kIdRealtimeZoom ? ViewCommand::kModeRealtimeZoom
                     : id == kIdRealtimePan  ? ViewCommand::kModeRealtimePan
                                             : ViewCommand::kModeNone;
    if (mode != ViewCommand::kModeNone) {
        const CommandManager* manager = GetBoundManager();
        ui.Enable(true);
        ui.SetCheck(manager != nullptr && manager->GetViewCommandMode() == mode ? 1 : 0);
        return true;
    }
    if (id == kIdZoomPaper) {
        const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
        ui.Enable(drawing != nullptr && drawing->GetDrawingType() == kDrawingPaper);
        return true;
    }
    return false;
}

void CQK2View::ToggleViewCommandMode(int mode) {
    CommandManager* manager = GetBoundManager();
    if (manager == nullptr) {
        return;
    }
    if (manager->GetViewCommandMode() == mode) {
        manager->CancelViewOperation();
    } else {
        manager->SetViewCommandMode(mode);
    }
    UpdateCursor();
}

void CQK2View::UpdateCursor() {
    CommandManager* manager = GetBoundManager();
    if (manager == nullptr) {
        return;
    }
    const int viewCursor = manager->GetViewOperationCursor();
    if (viewCursor != 0) {
        if (viewCursor != m_viewCursor) {
            setCursor(ViewOperationCursor(viewCursor));
            m_viewCursor = viewCursor;
        }
        return;
    }
    m_viewCursor = 0;
    // While a command takes points the view draws its own cross-hair.
    if (!manager->IsFeaturePickState()) {
        if (cursor().shape() != Qt::BlankCursor) {
            setCursor(Qt::BlankCursor);
        }
        return;
    }
    // A menu open over the view keeps its own pointer.
    if (QApplication::activePopupWidget() != nullptr) {
        return;
    }
    // The shape of the selection handle under the pointer, else the arrow.
    manager->RefreshCursor();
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
    // The preview, the cursor marks and a zoom window's rectangle follow
    // what the picture shows now (a click that added a feature, a command
    // that ended, a view operation that ended); they are recorded, so the
    // picture below paints them.
    if (CommandManager* manager = GetBoundManager()) {
        UpdateCursor();
        manager->DrawOverlay(this, nullptr);
    }
    QPainter painter(this);
    m_view->DrawView(painter, 1);
}

bool CQK2View::IsShown() const {
    return isVisible();
}

void CQK2View::showEvent(QShowEvent* event) {
    CQK2BaseView::showEvent(event);
    m_view->HostShown();
}

void CQK2View::resizeEvent(QResizeEvent* event) {
    CQK2BaseView::resizeEvent(event);
    // A view the user has not zoomed yet keeps showing its start view: tabs
    // behind the first get their size only when first shown, and a window
    // the desktop maximises after it shows grows once more.
    const bool refit = m_zoomPending || IsStartView();
    m_view->ResizeView();
    const bool refitted = refit && !GetClientSize().isEmpty();
    if (refitted) {
        ZoomInitial();
    }
    if (const CQK2App* app = CQK2App::GetCurrent(); app != nullptr && app->GetMainFrame()) {
        app->GetMainFrame()->UpdateSkyView(0, 0);
        // The overview shows the start view whole, as it showed it at first.
        if (CSkyViewBar* overview = app->GetMainFrame()->GetSkyViewBar();
            refitted && overview != nullptr && GetBoundManager() != nullptr) {
            overview->OnCommand(CSkyViewBar::kIdFitOverview);
        }
    }
}

void CQK2View::wheelEvent(QWheelEvent* event) {
    // A wheel turned over an open menu scrolls the menu, not the drawing.
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) == nullptr) {
        const QPoint point = event->position().toPoint();
        // A running command is not disturbed: its values stay and its
        // preview follows the new scale.
        CommandManager* manager = GetBoundManager();
        if (event->angleDelta().y() > 0) {
            manager != nullptr ? manager->ZoomInAt(kZoomFactor, point)
                               : m_view->ZoomIn(point, kZoomFactor);
        } else {
            manager != nullptr ? manager->ZoomOutAt(kZoomFactor, point)
                               : m_view->ZoomOut(point, kZoomFactor);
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
    if (CommandManager* manager = GetBoundManager(); manager != nullptr && routed) {
        // Esc ends a view operation first.
        manager->OnKeyDown(key, event->isAutoRepeat() ? 2 : 1,
                           static_cast<unsigned>(event->modifiers().toInt()));
        UpdateCursor();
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

void CQK2View::mousePressEvent(QMouseEvent* event) {
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    if (CommandManager* manager = GetBoundManager()) {
        const QPoint point = event->position().toPoint();
        const unsigned flags = MouseKeyFlags(*event);
        if (event->button() == Qt::LeftButton) {
            manager->OnLButtonDown(flags, point);
        } else if (event->button() == Qt::RightButton) {
            manager->OnRButtonDown(flags, point);
        } else if (event->button() == Qt::MiddleButton) {
            manager->OnMButtonDown(flags, point);
        }
        UpdateCursor();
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
        // White on the red, so the coordinates stay readable.
        palette.setColor(QPalette::WindowText, userOrigin
                                                   ? QColor(Qt::white)
                                                   : frame->palette().color(QPalette::WindowText));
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
        manager->OnMouseMove(MouseKeyFlags(*event), event->position().toPoint());
        UpdateCursor();
        UpdateStatusPanes();
    }
    CQK2BaseView::mouseMoveEvent(event);
}

void CQK2View::mouseDoubleClickEvent(QMouseEvent* event) {
    if (CommandManager* manager = GetBoundManager();
        manager != nullptr && event->button() == Qt::LeftButton) {
        // The double click stands in for the second press, as the manager
        // expects: passing it on as a press too would start the next input
        // (a new marquee, the next point) where the input just ended.
        manager->OnLButtonDblClk(MouseKeyFlags(*event), event->position().toPoint());
        event->accept();
        return;
    }
    CQK2BaseView::mouseDoubleClickEvent(event);
}

void CQK2View::mouseReleaseEvent(QMouseEvent* event) {
    if (CommandManager* manager = GetBoundManager()) {
        const QPoint point = event->position().toPoint();
        const unsigned flags = MouseKeyFlags(*event);
        if (event->button() == Qt::LeftButton) {
            manager->OnLButtonUp(flags, point);
        } else if (event->button() == Qt::MiddleButton) {
            manager->OnMButtonUp(flags, point);
        } else if (event->button() == Qt::RightButton) {
            RequestContextMenu(event->globalPosition().toPoint());
        }
        UpdateCursor();
    }
    CQK2BaseView::mouseReleaseEvent(event);
}

void CQK2View::contextMenuEvent(QContextMenuEvent* event) {
    // The right button's release asks for the menu itself, after the press
    // and the moves of a drag (this platform may ask at the press already).
    if (event->reason() != QContextMenuEvent::Mouse) {
        RequestContextMenu(event->globalPos());
    }
    event->accept();
}

void CQK2View::RequestContextMenu(const QPoint& screen) {
    if (CommandManager* manager = GetBoundManager()) {
        // It also ends a Shift + right-button drag, which opens no menu once
        // it moved.
        manager->OnContextMenu(this, screen);
        UpdateCursor();
    }
}

void CQK2View::enterEvent(QEnterEvent* event) {
    // A view operation may have ended while the pointer was elsewhere.
    UpdateCursor();
    CQK2BaseView::enterEvent(event);
}

void CQK2View::leaveEvent(QEvent* event) {
    // What was drawn for the pointer goes with it.
    m_view->RestoreView();
    CQK2BaseView::leaveEvent(event);
}
