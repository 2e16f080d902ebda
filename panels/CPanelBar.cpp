/*
 * Lays out a toolbar above a tree in a dock panel and passes messages between them and the
 * outside: selection and focus changes in the tree become property signals, and menu descriptions
 * become popups whose commands run through a router back to the panel. Change records pass a
 * filter on kind and document. The bound document is set by an activation record alone, so change
 * records that come before the first activation are dropped.
 */
#include "panels/CPanelBar.h"

#include "commands/framework/CommandManager.h"
#include "controls/CQK2TreeCtrl.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "panels/CPanelToolBar.h"
#include "platform/CommandRouter.h"
#include "platform/MenuBuilder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

CPanelBar::CPanelBar(int notifyKind, QWidget* parent)
    : QDockWidget(parent), m_notifyKind(notifyKind) {
    m_menuRouter = new platform::CommandRouter(this);
    m_menuRouter->SetChainProvider([this] { return std::vector<platform::CommandTarget*>{this}; });
}

CPanelBar::~CPanelBar() = default;

// Both widgets are reparented to the body, so Qt deletes them with the panel and the toolBar
// pointer held by the lambda lives as long as the connection matters.
void CPanelBar::SetContent(CPanelToolBar* toolBar, CQK2TreeCtrl* tree, int propertyKind) {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar->setParent(body);
    tree->setParent(body);
    layout->addWidget(toolBar);
    layout->addWidget(tree, 1);
    setWidget(body);
    m_tree = tree;
    // A click on the panel, or the panel taking the focus, puts it into the tree.
    body->setFocusProxy(tree);
    setFocusProxy(tree);
    toolBar->SetFocusTarget(this);
    toolBar->SetOwner(this);
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this, toolBar, propertyKind](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                // Going from an item to none clears the property bar; a change from none to none
                // leaves it alone.
                if (current != nullptr) {
                    ShowSelectionProperties(false, false);
                } else if (previous != nullptr) {
                    Q_EMIT ClearProperty(propertyKind);
                }
                toolBar->UpdateButtons();
            });
    connect(tree, &CQK2TreeCtrl::FocusEntered, this,
            [this] { ShowSelectionProperties(false, false); });
    connect(tree, &CQK2TreeCtrl::ContextMenuRequested, this, &CPanelBar::ShowContextMenu);
}

void CPanelBar::OnDocumentNotify(NotifyInfoBase* info) {
    if (info == nullptr) {
        return;
    }
    // m_document is switched before the virtual call, so an override calling GetDocument already
    // sees the new one. Activation with a null document blocks later change records.
    if (info->IsKind(NotifyKind::kDocumentActivated, NotifySubKind::kDocumentActivated)) {
        m_document = info->GetDocument();
        OnActivateDocument(m_document);
    } else if (info->GetKind() == m_notifyKind && m_document != nullptr &&
               info->GetDocument() == m_document) {
        // Another open document's records never reach this panel.
        OnDocumentChanged(*info);
    }
}

int CPanelBar::OnNotifyDocumentChanged(const QObject* sender, NotifyInfoBase* info) {
    // The own tree's record is only sent on here, not applied.
    if (sender != nullptr && sender == m_tree) {
        Q_EMIT DocumentChangeNotified(info);
    } else {
        OnDocumentNotify(info);
    }
    return 1;
}

bool CPanelBar::HasFocusInside() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == this || isAncestorOf(focus));
}

QMenu* CPanelBar::CreateContextMenu(const platform::MenuDescription& menu) {
    return platform::BuildMenu(menu, m_menuRouter, this);
}

void CPanelBar::ShowContextMenu(const platform::MenuDescription& description,
                                const QPoint& globalPos) {
    QMenu* menu = CreateContextMenu(description);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A refused menu never shows and so never closes, which means WA_DeleteOnClose would not free
    // it.
    if (m_popupHook && !m_popupHook(menu)) {
        delete menu;
        return;
    }
    if (m_menuRunner) {
        m_menuRunner(menu, globalPos);
        return;
    }
    menu->popup(globalPos);
}

void CPanelBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (m_commandManager != nullptr) {
            m_commandManager->OnEscape();
        }
        // Esc is taken even without a manager, so it does not travel on to the parent.
        event->accept();
        return;
    }
    QDockWidget::keyPressEvent(event);
}
