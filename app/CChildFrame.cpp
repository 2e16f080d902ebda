#include "app/CChildFrame.h"

#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "commands/framework/CommandManager.h"
#include "platform/Document.h"

#include <QCloseEvent>
#include <QMdiArea>

CChildFrame::CChildFrame(platform::Document& document, QWidget* parent)
    : QMdiSubWindow(parent), m_document(&document) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabView = new CQK2TabView(document, this);
    setWidget(m_tabView);
    UpdateTitle();
    connect(&document, &platform::Document::TitleChanged, this, &CChildFrame::UpdateTitle);
    connect(&document, &platform::Document::ModifiedChanged, this, &CChildFrame::UpdateTitle);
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
}

QString CChildFrame::MakeTitle(const platform::Document& document) {
    const QString title = document.GetTitle();
    if (!document.IsModified()) {
        return title;
    }
    const auto* doc = qobject_cast<const CQK2Doc*>(&document);
    const QString name = doc != nullptr ? doc->GetBaseTitle() : title;
    return name + QLatin1Char('*') + title.mid(name.size());
}

void CChildFrame::UpdateTitle() {
    setWindowTitle(MakeTitle(*m_document));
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
