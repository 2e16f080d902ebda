#include "commands/framework/CommandManager.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QApplication>

#include <cfloat>

namespace {

constexpr unsigned kIdsNotAvailable = 49003;

}  // namespace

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
    platform::MessageBox::Information(QApplication::activeWindow(),
                                      LoadResString(kIdsNotAvailable));
    return false;
}

bool CommandManager::StartNestedCommandById(unsigned commandId) {
    return StartCommandById(commandId);
}
