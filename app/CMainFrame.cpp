#include "app/CMainFrame.h"

#include "app/CChildFrame.h"
#include "app/CQK2App.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/LoadResString.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace {

constexpr unsigned kIdsMainFrameTitle = 110;

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(LoadResString(kIdsMainFrameTitle));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    m_mdiArea->setTabsClosable(true);
    m_mdiArea->setTabsMovable(true);
    m_mdiArea->setDocumentMode(true);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateFrameTitle);
    resize(1024, 720);
}

void CMainFrame::AddChildFrame(QMdiSubWindow* frame) {
    // Tabs carry the title and the close button; the window needs no frame of its own.
    m_mdiArea->addSubWindow(frame, Qt::FramelessWindowHint);
    connect(frame, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateFrameTitle);
}

void CMainFrame::UpdateFrameTitle() {
    // The active document's title comes first, as in other desktop programs.
    const QString title = LoadResString(kIdsMainFrameTitle);
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    if (active == nullptr || active->windowTitle().isEmpty()) {
        setWindowTitle(title);
        return;
    }
    setWindowTitle(active->windowTitle() + QStringLiteral(" - ") + title);
}

CMainFrame::~CMainFrame() = default;

quint32 CMainFrame::OnCopyData(quint32 code, const QString& path) {
    if (code != 0 && code != 1) {
        return 0;
    }
    // The sender names the file as its user typed it; only an existing file
    // has a full form to compare with the documents' paths.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        return 0;
    }
    const QString fullPath = info.absoluteFilePath();
    platform::Document* open = nullptr;
    if (auto* app = CQK2App::GetCurrent()) {
        for (const platform::MultiDocTemplate* docTemplate : app->GetDocTemplates()) {
            for (platform::Document* document : docTemplate->GetDocuments()) {
                if (document->IsPathName(fullPath)) {
                    open = document;
                    break;
                }
            }
            if (open != nullptr) {
                break;
            }
        }
    }
    if (code == 0) {
        return open != nullptr ? 1 : 0;
    }
    if (open != nullptr) {
        const QList<QWidget*> frames = open->GetFrames();
        if (!frames.isEmpty()) {
            platform::MultiDocTemplate::ActivateFrame(*frames.first());
            if (frames.first()->isMinimized()) {
                frames.first()->showNormal();
            }
        }
    } else {
        m_queuedPaths.append(fullPath);
        QMetaObject::invokeMethod(this, &CMainFrame::OnOpenQueuedPaths, Qt::QueuedConnection);
    }
    // The sender cannot raise another program's window; the receiver does.
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
    return 1;
}

void CMainFrame::OnOpenQueuedPaths() {
    const QStringList paths = std::exchange(m_queuedPaths, {});
    auto* app = CQK2App::GetCurrent();
    for (const QString& path : paths) {
        if (app != nullptr) {
            app->OpenDocumentFile(path);
        }
    }
}

void CMainFrame::SetVisualStyle(int style) {
    CQK2App::SelectVisualManager(style);
}

CQK2TabView* CMainFrame::GetActiveTabView() const {
    auto* child = qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow());
    if (child == nullptr) {
        // Before the main window is active the MDI area names no active window.
        child = qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
    }
    return child != nullptr ? child->GetTabView() : nullptr;
}

void CMainFrame::NotifyDocumentChanged(NotifyInfoBase* info) {
    // The panels and pickers that follow the records arrive with the panels.
    Q_EMIT DocumentChanged(info->GetKind(), info->GetSubKind());
}

void CMainFrame::SetStatusInformation(const QString& text, int milliseconds) {
    statusBar()->showMessage(text, milliseconds);
}
