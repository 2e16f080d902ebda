#include "commands/framework/CommandManager.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/MessageBox.h"

#include <QApplication>

#include <cfloat>

CommandManager::CommandManager() = default;

CommandManager::~CommandManager() = default;

void CommandManager::Terminate() {
    // No command class is cached yet; cancelling, saving the histories and
    // deleting the cache have nothing to act on until commands arrive.
    ClearMarquee();
    m_terminated = true;
}

void CommandManager::AddMarqueePoint(const TqGePnt2d& point) {
    m_marqueePoints.Add(point);
    m_marqueeActive = true;
}

void CommandManager::ClearMarquee() {
    m_marqueePoints.Clear();
    m_marqueeActive = false;
}

void CommandManager::ClearMarqueePoints() {
    if (m_marqueeActive) {
        ClearMarquee();
    }
}

void CommandManager::SetDocument(Draw2dDocument* document) {
    if (m_document != document) {
        ClearMarquee();
        m_view = nullptr;
        m_cursorKnown = false;
    }
    m_document = document;
}

void CommandManager::SetView(Draw2dView* view) {
    if (m_view != view) {
        m_cursorKnown = false;
    }
    m_view = view;
}

void CommandManager::SetCursorPoint(const QPoint& client, int keyFlags) {
    m_cursorClientPoint = client;
    m_cursorKeyFlags = keyFlags;
    if (m_view == nullptr) {
        m_cursorKnown = false;
        return;
    }
    m_cursorWorldPoint = m_view->ConvertPointClientToWorld(client, 1);
    m_view->ConvertPointWorldToLocal(m_view->GetDrawingFeature(), m_view->GetActiveLayout(),
                                     m_cursorWorldPoint, m_cursorLocalPoint);
    m_cursorKnown = true;
}

TqGePnt2d CommandManager::GetCursorPointFromUserOrigin() const {
    if (!m_cursorKnown) {
        return TqGePnt2d(DBL_MAX, DBL_MAX);
    }
    const DrawingFeatureBase* drawing =
        m_document != nullptr ? m_document->GetActiveDrawingFeature() : nullptr;
    if (drawing != nullptr && drawing->IsUserOrigin()) {
        const TqGePnt2d& origin = drawing->GetUserOrigin();
        return TqGePnt2d(m_cursorLocalPoint.X() - origin.X(), m_cursorLocalPoint.Y() - origin.Y());
    }
    return m_cursorLocalPoint;
}

void CommandManager::OnDocumentNotify(NotifyInfoBase*) {
    // No command runs yet that would follow the change.
}

bool CommandManager::StartCommandById(unsigned) {
    // The command classes arrive with the command registry; until then the
    // user learns that the command does not run yet.
    platform::MessageBox::NotAvailable(QApplication::activeWindow());
    return false;
}

bool CommandManager::StartNestedCommandById(unsigned commandId) {
    return StartCommandById(commandId);
}

void CommandManager::OnLButtonDown(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnLButtonUp(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnLButtonDblClk(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnRButtonDown(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
    ClearMarquee();
}

void CommandManager::OnMButtonDown(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnMButtonUp(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnMouseMove(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

int CommandManager::OnKeyDown(int key, int, unsigned) {
    constexpr double kKeyZoomFactor = 0.2;
    constexpr int kKeyPanPixels = 30;
    switch (key) {
        case Qt::Key_Backspace:
            OnBackspace();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnEnterKey();
            break;
        case Qt::Key_Escape:
            OnEscape();
            break;
        case Qt::Key_PageUp:
            ZoomIn(kKeyZoomFactor);
            break;
        case Qt::Key_PageDown:
            ZoomOut(kKeyZoomFactor);
            break;
        case Qt::Key_Left:
            PanView(kKeyPanPixels, 0);
            break;
        case Qt::Key_Up:
            PanView(0, -kKeyPanPixels);
            break;
        case Qt::Key_Right:
            PanView(-kKeyPanPixels, 0);
            break;
        case Qt::Key_Down:
            PanView(0, kKeyPanPixels);
            break;
        default:
            break;
    }
    return 1;
}

int CommandManager::OnEnterKey() {
    // Without a running command there is nothing to confirm.
    return 0;
}

void CommandManager::OnEscape() {
    ClearMarqueePoints();
}

void CommandManager::OnBackspace() {}

int CommandManager::ZoomIn(double factor) {
    return m_view != nullptr ? m_view->ZoomIn(factor) : 0;
}

int CommandManager::ZoomOut(double factor) {
    return m_view != nullptr ? m_view->ZoomOut(factor) : 0;
}

int CommandManager::ZoomInAt(double factor, const QPoint& client) {
    return m_view != nullptr ? m_view->ZoomIn(client, factor) : 0;
}

int CommandManager::ZoomOutAt(double factor, const QPoint& client) {
    return m_view != nullptr ? m_view->ZoomOut(client, factor) : 0;
}

int CommandManager::PanView(int dx, int dy) {
    return m_view != nullptr ? m_view->MoveView(dx, dy) : 0;
}
