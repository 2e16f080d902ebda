#include "app/CChildFrame.h"

#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "commands/framework/CommandManager.h"
#include "platform/Document.h"

#include <QCloseEvent>
#include <QMdiArea>

#include <algorithm>

CChildFrame::CChildFrame(platform::Document& document, QWidget* parent)
    : QMdiSubWindow(parent), m_document(&document) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabView = new CQK2TabView(document, this);
    setWidget(m_tabView);
    UpdateTitle();
    m_documentConnections = {
        connect(&document, &platform::Document::TitleChanged, this, &CChildFrame::UpdateTitle),
        connect(&document, &platform::Document::ModifiedChanged, this, &CChildFrame::UpdateTitle),
        connect(&document, &platform::Document::FramesChanged, this, &CChildFrame::UpdateTitle)};
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates after) {
                const bool wasActive = before.testFlag(Qt::WindowActive);
                const bool isActive = after.testFlag(Qt::WindowActive);
                if (wasActive != isActive) {
                    OnMDIActivate(isActive);
                }
            });
}

CChildFrame::~CChildFrame() {
    // The base class still reports state changes while it is torn down.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    // The document tells of this window's own end while the window is half
    // gone: it must not hear of it.
    for (const QMetaObject::Connection& connection : m_documentConnections) {
        disconnect(connection);
    }
}

QString CChildFrame::MakeTitle(const platform::Document& document, int windowNumber) {
    const QString title = document.GetTitle();
    const auto* doc = qobject_cast<const CQK2Doc*>(&document);
    QString name = doc != nullptr ? doc->GetBaseTitle() : title;
    if (!title.startsWith(name)) {
        name = title;
    }
    // "Drawing1:2" for the second window of a document shown in several.
    const QString number =
        windowNumber > 0 ? QLatin1Char(':') + QString::number(windowNumber) : QString();
    return name + number + (document.IsModified() ? QStringLiteral("*") : QString()) +
           title.mid(name.size());
}

int CChildFrame::GetWindowNumber() const {
    const QList<QWidget*> frames = m_document->GetFrames();
    if (frames.size() < 2) {
        return 0;
    }
    const auto at = std::find(frames.begin(), frames.end(), static_cast<const QWidget*>(this));
    return at != frames.end() ? static_cast<int>(at - frames.begin()) + 1 : 0;
}

void CChildFrame::UpdateTitle() {
    setWindowTitle(MakeTitle(*m_document, GetWindowNumber()));
}

void CChildFrame::OnMDIActivate(bool activate) {
    // Deactivation leaves the document binding to whichever frame comes next.
    if (!activate) {
        return;
    }
    CQK2App* app = CQK2App::GetCurrent();
    auto* doc = qobject_cast<CQK2Doc*>(m_document);
    if (app == nullptr || app->GetCommandManager() == nullptr || doc == nullptr) {
        return;
    }
    app->GetCommandManager()->SetDocument(doc->GetDraw2dDocument());
    if (m_tabView != nullptr) {
        m_tabView->BindCommandManager();
    }
}

void CChildFrame::showEvent(QShowEvent* event) {
    const QMdiArea* area = mdiArea();
    if (area != nullptr && area->viewMode() == QMdiArea::TabbedView && !isMaximized()) {
        // Maximising a shown window shows it once more, now at the area's
        // size: that show builds the tabs.
        showMaximized();
        if (isMaximized()) {
            return;
        }
    }
    m_tabView->OnInitialUpdate();
    QMdiSubWindow::showEvent(event);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // The last window of a modified document puts the save question.
    if (m_document != nullptr && !m_document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
