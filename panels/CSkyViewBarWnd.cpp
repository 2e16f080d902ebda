#include "panels/CSkyViewBarWnd.h"

#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/RenderStyle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace {

// The program's hand cursor, also the drawing view's pan cursor.
constexpr int kSkyHandCursor = 432;
constexpr int kSkyHandCursorSize = 32;
// A frame closer than this to the window's edge still shows.
constexpr int kSkyFrameSlack = 5;
// Pixels a frame drag or a zoom rectangle must move before it acts.
constexpr int kSkyDragThreshold = 4;
// The narrowest main view a corner drag leaves, in world units.
constexpr double kSkyMinimumWidth = 10.0;
// The arrow keys move the overview by this many pixels.
constexpr int kSkyKeyStep = 30;
constexpr int kSkyFrameWidth = 2;

// A handle's rectangle around a frame corner, Win32-style (right and bottom
// exclusive), enlarged by grow pixels on every side.
QRect SkyHandleRect(int x, int y, bool top, int grow) {
    const int top1 = top ? y - 2 : y - 4;
    const int bottom1 = top ? y + 4 : y + 2;
    return QRect(QPoint(x - 3 - grow, top1 - grow), QPoint(x + 3 + grow - 1, bottom1 + grow - 1));
}

QRect SkyHandle(const QRect& frame, int mode, int grow) {
    const int right = frame.left() + frame.width();
    const int bottom = frame.top() + frame.height();
    switch (mode) {
        case CSkyViewBarWnd::kDragTopLeft:
            return SkyHandleRect(frame.left(), frame.top(), true, grow);
        case CSkyViewBarWnd::kDragTopRight:
            return SkyHandleRect(right, frame.top(), true, grow);
        case CSkyViewBarWnd::kDragBottomLeft:
            return SkyHandleRect(frame.left(), bottom, false, grow);
        default:
            return SkyHandleRect(right, bottom, false, grow);
    }
}

QCursor SkyHandCursor() {
    const QPixmap picture = QIcon(QStringLiteral(":/icons/%1.svg").arg(kSkyHandCursor))
                                .pixmap(QSize(kSkyHandCursorSize, kSkyHandCursorSize));
    if (picture.isNull()) {
        return QCursor(Qt::ClosedHandCursor);
    }
    return QCursor(picture, kSkyHandCursorSize / 2, kSkyHandCursorSize / 2);
}

}  // namespace

CSkyViewBarWnd::CSkyViewBarWnd(QWidget* parent)
    : QWidget(parent), m_view(std::make_unique<Draw2dView>(this)) {
    // Every paint covers the whole client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_view->SetGridVisible(0);
}

CSkyViewBarWnd::~CSkyViewBarWnd() {
    // The core view may still ask its host while it stops rendering.
    m_view.reset();
}

Draw2dView* CSkyViewBarWnd::GetMainView() const {
    return m_manager != nullptr ? m_manager->GetView() : nullptr;
}

QSize CSkyViewBarWnd::GetClientSize() const {
    return size();
}

qreal CSkyViewBarWnd::GetDevicePixelRatio() const {
    return devicePixelRatioF();
}

void CSkyViewBarWnd::RequestRepaint(const QRect& clientRect) {
    update(clientRect);
}

QSize CSkyViewBarWnd::sizeHint() const {
    return QSize(200, 240);
}

void CSkyViewBarWnd::UpdateView(int features, int moved) {
    m_view->UpdateView(features, moved);
    update();
}

int CSkyViewBarWnd::SetGraphicsMode(int mode) {
    return m_view->SetGraphicsMode(mode);
}

void CSkyViewBarWnd::InitializeView(int graphicsMode) {
    m_view->InitializeView(graphicsMode);
    FitToMainView();
}

void CSkyViewBarWnd::FitToMainView() {
    const Draw2dView* main = GetMainView();
    // A view not bound yet: the first paint with one fits.
    m_fitPending = main == nullptr;
    if (main == nullptr) {
        return;
    }
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    main->GetWorldSpace(lowerLeft, upperRight);
    const double cx = (lowerLeft.X() + upperRight.X()) * 0.5;
    const double cy = (lowerLeft.Y() + upperRight.Y()) * 0.5;
    const double halfWidth = (upperRight.X() - lowerLeft.X()) * kFitMargin * 0.5;
    const double halfHeight = (upperRight.Y() - lowerLeft.Y()) * kFitMargin * 0.5;
    m_view->SetWorldSpace(TqGePnt2d(cx - halfWidth, cy - halfHeight),
                          TqGePnt2d(cx + halfWidth, cy + halfHeight));
    UpdateView(0, 0);
}

void CSkyViewBarWnd::ShowWholeDrawing() {
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    if (drawing == nullptr) {
        return;
    }
    if (drawing->IsPaperFeature() ? m_view->ZoomPaper() == 0
                                  : m_view->ZoomAll() == 0 && m_view->ZoomLayout() == 0) {
        return;
    }
    m_fitPending = false;
    UpdateView(0, 0);
}

void CSkyViewBarWnd::SetDocument(Draw2dDocument* document) {
    m_view->SetDrawDocument(document);
    if (document == nullptr) {
        m_view->SetDrawingFeature(nullptr);
        m_view->SetActiveLayout(nullptr);
        update();
        return;
    }
    // A layout on a paper shows the paper around it, as the drawing view does.
    DrawingFeatureBase* drawing = nullptr;
    PartDrawingLayout* layout = nullptr;
    if (Paper2dFeature* paper = document->GetPartLayoutPaper(document->GetActiveLayoutID())) {
        drawing = paper;
        layout = paper->ChangePartLayoutByID(document->GetActiveLayoutID());
    } else {
        drawing = document->GetActiveDrawingFeature();
    }
    if (drawing == nullptr) {
        return;
    }
    m_view->SetDrawingFeature(drawing);
    m_view->SetActiveLayout(layout);
    update();
}

std::optional<QRect> CSkyViewBarWnd::GetFrameRect() const {
    const Draw2dView* main = GetMainView();
    if (main == nullptr) {
        return std::nullopt;
    }
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    main->GetWorldSpace(lowerLeft, upperRight);
    const QPointF a = m_view->ConvertPointWorldToClient(lowerLeft);
    const QPointF b = m_view->ConvertPointWorldToClient(upperRight);
    const int left = static_cast<int>(std::lround(std::min(a.x(), b.x())));
    const int right = static_cast<int>(std::lround(std::max(a.x(), b.x())));
    const int top = static_cast<int>(std::lround(std::min(a.y(), b.y())));
    const int bottom = static_cast<int>(std::lround(std::max(a.y(), b.y())));
    // Right and bottom exclusive: the width is right - left.
    return QRect(left, top, right - left, bottom - top);
}

void CSkyViewBarWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    const DisplayOptions options = m_displayOptions ? m_displayOptions() : DisplayOptions();
    if (m_view->GetDrawDocument() == nullptr || drawing == nullptr) {
        painter.fillRect(rect(), ColorRefToQColor(options.paperColor));
        return;
    }
    m_view->SetPaperColor(options.paperColor);
    m_view->SetPartBackColor(options.partBackColor);
    m_view->SetPaperBackColor(options.paperBackColor1, options.paperBackColor2);
    m_view->SetComponentEditerBackColor(options.componentBackColor);
    m_view->SetSelectedFeatureColor(options.selectionColor);
    m_view->SetLayoutRegionVisible(options.layoutRegionVisible ? 1 : 0);
    m_view->SetGreekTextSize(options.greekTextSize);
    if (m_fitPending && GetMainView() != nullptr) {
        FitToMainView();
    }
    m_view->DrawView(painter, 1);
    DrawFrame(painter);
}

void CSkyViewBarWnd::DrawFrame(QPainter& painter) const {
    const std::optional<QRect> frame = GetFrameRect();
    if (!frame) {
        return;
    }
    const QRect bounds =
        rect().adjusted(-kSkyFrameSlack, -kSkyFrameSlack, kSkyFrameSlack, kSkyFrameSlack);
    // Both corners included: an empty area still shows as a mark.
    const QRect closed(frame->topLeft(), QSize(frame->width() + 1, frame->height() + 1));
    const QRect clipped = closed.intersected(bounds);
    if (clipped.isEmpty()) {
        return;
    }
    const QColor red(255, 0, 0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(red, kSkyFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(clipped).adjusted(0.5, 0.5, -0.5, -0.5));
    for (const int mode : {kDragBottomLeft, kDragTopLeft, kDragTopRight, kDragBottomRight}) {
        const QRect handle = SkyHandle(*frame, mode, 0).intersected(bounds);
        if (!handle.isEmpty()) {
            painter.fillRect(handle, red);
        }
    }
    painter.restore();
}

void CSkyViewBarWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_view->ResizeView();
}

QPointF CSkyViewBarWnd::ToMainClient(const QPoint& client) const {
    const Draw2dView* main = GetMainView();
    return main->ConvertPointWorldToClient(m_view->ConvertPointClientToWorld(client, 1));
}

void CSkyViewBarWnd::SetShapeCursor(int shape) {
    if (m_cursorShape == shape) {
        return;
    }
    m_cursorShape = shape;
    if (shape < 0) {
        setCursor(SkyHandCursor());
    } else {
        setCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
    }
}

void CSkyViewBarWnd::BeginFrameDrag(const QPoint& point, int mode) {
    m_dragActive = true;
    m_dragPoint = point;
    m_dragMode = mode;
    if (mode == kDragMove) {
        SetShapeCursor(-1);
    } else if (mode == kDragTopLeft || mode == kDragBottomRight) {
        SetShapeCursor(Qt::SizeFDiagCursor);
    } else {
        SetShapeCursor(Qt::SizeBDiagCursor);
    }
    grabMouse();
}

void CSkyViewBarWnd::EndFrameDrag() {
    m_dragActive = false;
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
    m_cursorShape.reset();
    unsetCursor();
}

void CSkyViewBarWnd::BeginPan(const QPoint& point) {
    if (GetMainView() == nullptr) {
        return;
    }
    m_panActive = true;
    m_panPoint = point;
    SetShapeCursor(-1);
    grabMouse();
}

void CSkyViewBarWnd::EndPan() {
    m_panActive = false;
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
    m_cursorShape.reset();
    unsetCursor();
}

void CSkyViewBarWnd::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton ||
        (event->button() == Qt::RightButton && (event->modifiers() & Qt::ShiftModifier) != 0)) {
        BeginPan(point);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const std::optional<QRect> frame = GetFrameRect();
    if (GetMainView() == nullptr || !frame) {
        return;
    }
    if (m_dragActive) {
        EndFrameDrag();
        return;
    }
    for (const int mode : {kDragTopLeft, kDragTopRight, kDragBottomLeft, kDragBottomRight}) {
        if (SkyHandle(*frame, mode, 2).contains(point)) {
            BeginFrameDrag(point, mode);
            return;
        }
    }
    if (frame->contains(point)) {
        BeginFrameDrag(point, kDragMove);
        return;
    }
    m_pressOutside = true;
    m_zoomAnchor = point;
}

void CSkyViewBarWnd::mouseMoveEvent(QMouseEvent* event) {
    if (GetMainView() == nullptr) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    if (m_zoomRectActive) {
        StepZoomRectangle(point);
    } else {
        StepPan(point);
        StepFrameDrag(point);
    }
    const std::optional<QRect> frame = GetFrameRect();
    if (!frame) {
        return;
    }
    if (!m_dragActive && !m_panActive && !m_zoomRectActive) {
        if (SkyHandle(*frame, kDragTopLeft, 1).contains(point) ||
            SkyHandle(*frame, kDragBottomRight, 1).contains(point)) {
            SetShapeCursor(Qt::SizeFDiagCursor);
        } else if (SkyHandle(*frame, kDragTopRight, 1).contains(point) ||
                   SkyHandle(*frame, kDragBottomLeft, 1).contains(point)) {
            SetShapeCursor(Qt::SizeBDiagCursor);
        } else if (m_cursorShape) {
            m_cursorShape.reset();
            unsetCursor();
        }
        if (m_pressOutside) {
            // The rectangle starts where the pointer first moved.
            m_zoomRectActive = true;
            m_zoomAnchor = point;
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CSkyViewBarWnd::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) {
        if (m_panActive) {
            EndPan();
            return;
        }
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton || GetMainView() == nullptr) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_pressOutside && !m_zoomRectActive) {
        CentreMainViewAt(point);
    }
    m_zoomRectActive = false;
    m_pressOutside = false;
    // A frame drag goes on after the release, until the next press.
}

void CSkyViewBarWnd::contextMenuEvent(QContextMenuEvent* event) {
    // A Shift+right pan opens no menu.
    event->accept();
}

void CSkyViewBarWnd::CentreMainViewAt(const QPoint& point) {
    const std::optional<QRect> frame = GetFrameRect();
    if (!frame) {
        return;
    }
    const QPoint centre(frame->left() + frame->width() / 2, frame->top() + frame->height() / 2);
    const QPointF from = ToMainClient(centre);
    const QPointF to = ToMainClient(point);
    const int dx = static_cast<int>(std::lround(from.x() - to.x()));
    const int dy = static_cast<int>(std::lround(to.y() - from.y()));
    if (GetMainView()->MoveView(dx, dy) != 0) {
        MainViewChanged();
    }
}

void CSkyViewBarWnd::StepPan(const QPoint& point) {
    if (!m_panActive) {
        return;
    }
    const int dx = point.x() - m_panPoint.x();
    const int dy = m_panPoint.y() - point.y();
    if (std::abs(dx) < 2 && std::abs(dy) < 2) {
        return;
    }
    if (m_view->MoveView(dx, dy) != 0) {
        m_panPoint = point;
        update();
    }
}

void CSkyViewBarWnd::StepFrameDrag(const QPoint& point) {
    if (!m_dragActive) {
        return;
    }
    Draw2dView* main = GetMainView();
    const QPointF current = ToMainClient(point);
    const QPointF last = ToMainClient(m_dragPoint);
    const int dx = static_cast<int>(std::lround(last.x() - current.x()));
    const int dy = static_cast<int>(std::lround(current.y() - last.y()));
    if (std::abs(dx) < kSkyDragThreshold && std::abs(dy) < kSkyDragThreshold) {
        return;
    }
    main->GetWorldSpace(m_mainLowerLeft, m_mainUpperRight);
    int changed = 0;
    if (m_dragMode == kDragMove) {
        changed = main->MoveView(dx, dy);
    } else {
        TqGePnt2d lowerLeft;
        TqGePnt2d upperRight;
        ResizeMainArea(point, lowerLeft, upperRight);
        main->SetWorldSpace(lowerLeft, upperRight);
        changed = 1;
    }
    if (changed != 0) {
        m_dragPoint = point;
        MainViewChanged();
    }
}

void CSkyViewBarWnd::ResizeMainArea(const QPoint& point, TqGePnt2d& lowerLeft,
                                    TqGePnt2d& upperRight) const {
    const double x1 = m_mainLowerLeft.X();
    const double y1 = m_mainLowerLeft.Y();
    const double x2 = m_mainUpperRight.X();
    const double y2 = m_mainUpperRight.Y();
    const double width = x2 - x1;
    const double height = y2 - y1;
    TqGePnt2d cursor = m_view->ConvertPointClientToWorld(point, 1);
    const bool leftHandle = m_dragMode == kDragTopLeft || m_dragMode == kDragBottomLeft;
    const bool topHandle = m_dragMode == kDragTopLeft || m_dragMode == kDragTopRight;
    double qx = cursor.X();
    qx = leftHandle ? std::min(qx, x2 - kSkyMinimumWidth) : std::max(qx, x1 + kSkyMinimumWidth);
    const double fx = leftHandle ? x2 : x1;
    const double fy = topHandle ? y1 : y2;
    // The frame grows until it reaches the cursor on both axes.
    double t = 1.0;
    if (width != 0.0 && height != 0.0) {
        const double widthRatio = std::abs(qx - fx) / width;
        const double heightRatio = (topHandle ? cursor.Y() - fy : fy - cursor.Y()) / height;
        t = std::max(widthRatio, heightRatio);
    }
    const double newWidth = t * width;
    const double newHeight = t * height;
    const double left = leftHandle ? fx - newWidth : fx;
    const double bottom = topHandle ? fy : fy - newHeight;
    lowerLeft = TqGePnt2d(left, bottom);
    upperRight = TqGePnt2d(left + newWidth, bottom + newHeight);
}

void CSkyViewBarWnd::StepZoomRectangle(const QPoint& point) {
    if (std::abs(point.x() - m_zoomAnchor.x()) < kSkyDragThreshold &&
        std::abs(m_zoomAnchor.y() - point.y()) < kSkyDragThreshold) {
        return;
    }
    Draw2dView* main = GetMainView();
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    main->GetWorldSpace(lowerLeft, upperRight);
    const double width = upperRight.X() - lowerLeft.X();
    const double height = upperRight.Y() - lowerLeft.Y();
    if (width <= 0.0 || height <= 0.0) {
        return;
    }
    const TqGePnt2d a = m_view->ConvertPointClientToWorld(m_zoomAnchor, 1);
    const TqGePnt2d b = m_view->ConvertPointClientToWorld(point, 1);
    const double dxw = a.X() - b.X();
    const double dyw = a.Y() - b.Y();
    const double r0 = height / width;
    const double r1 = dxw != 0.0 && dyw != 0.0 ? std::abs(dyw / dxw) : 0.0;
    double boxWidth = 0.0;
    double boxHeight = 0.0;
    if (r1 < r0) {
        boxWidth = std::abs(dxw);
        boxHeight = boxWidth * height / width;
    } else {
        boxHeight = std::abs(dyw);
        boxWidth = boxHeight * width / height;
    }
    // The anchor is the corner the cursor points away from.
    const bool right = point.x() > m_zoomAnchor.x();
    const bool below = point.y() > m_zoomAnchor.y();
    const double left = right ? a.X() : a.X() - boxWidth;
    const double bottom = below ? a.Y() - boxHeight : a.Y();
    if (boxWidth <= 0.0 || boxHeight <= 0.0) {
        // Straight along one axis: no area to show.
        return;
    }
    if (main->SetWorldSpace(TqGePnt2d(left, bottom),
                            TqGePnt2d(left + boxWidth, bottom + boxHeight)) != 0) {
        MainViewChanged();
    }
}

void CSkyViewBarWnd::MainViewChanged() {
    // The main view re-renders itself; the overview's picture stays and
    // only its frame moves.
    update();
}

void CSkyViewBarWnd::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (GetMainView() == nullptr || qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        return;
    }
    if (m_zoomRectActive) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (event->angleDelta().y() > 0) {
        m_view->ZoomIn(point, kZoomFactor);
    } else {
        m_view->ZoomOut(point, kZoomFactor);
    }
    update();
}

void CSkyViewBarWnd::keyPressEvent(QKeyEvent* event) {
    if (GetMainView() == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_PageUp:
            m_view->ZoomIn(kZoomFactor);
            break;
        case Qt::Key_PageDown:
            m_view->ZoomOut(kZoomFactor);
            break;
        case Qt::Key_Left:
            m_view->MoveView(kSkyKeyStep, 0);
            break;
        case Qt::Key_Up:
            m_view->MoveView(0, -kSkyKeyStep);
            break;
        case Qt::Key_Right:
            m_view->MoveView(-kSkyKeyStep, 0);
            break;
        case Qt::Key_Down:
            m_view->MoveView(0, kSkyKeyStep);
            break;
        case Qt::Key_Escape:
            if (m_panActive) {
                EndPan();
            }
            QWidget::keyPressEvent(event);
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
    update();
}
