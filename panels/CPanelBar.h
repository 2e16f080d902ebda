#pragma once

#include "platform/CommandTarget.h"
#include "platform/MenuDescription.h"

#include <QDockWidget>

#include <functional>

class CMainFrame;
class CommandManager;
class CPanelToolBar;
class Draw2dDocument;
class NotifyInfoBase;
class QMenu;
class CQK2TreeCtrl;

namespace platform {
class CommandRouter;
}

namespace QK2Command {
class FeaturePropertyBase;
}

// The base of the panels built of a toolbar above a tree: the layout, the
// focus going into the tree, Esc, context menus whose commands come back to
// the panel, and what the panel asks of the main frame (property display, a
// change record to broadcast), which the frame connects.
class CPanelBar : public QDockWidget, public platform::CommandTarget {
    Q_OBJECT

public:
    // A document change record travelling as a notification.
    static constexpr int kNotifyDocumentChanged = 32868;

    ~CPanelBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // The manager that shows the tables and takes Esc; not owned.
    virtual void SetCommandManager(CommandManager* manager) { m_commandManager = manager; }
    CommandManager* GetCommandManager() const { return m_commandManager; }

    // A change record of a document: a document activation binds the panel
    // to the new document; records of the panel's kind reach it only from
    // that document.
    void OnDocumentNotify(NotifyInfoBase* info);
    Draw2dDocument* GetDocument() const { return m_document; }
    // A change record as a notification: the panel's own tree's go on to the
    // main frame (DocumentChangeNotified), any other sender's are applied.
    int OnNotifyDocumentChanged(const QObject* sender, NotifyInfoBase* info);

    // The context menu as a window whose commands come back to the panel.
    QMenu* CreateContextMenu(const platform::MenuDescription& menu);
    // What every context menu passes before it shows (the main frame's popup
    // hook); false keeps the menu from showing.
    using PopupMenuHook = std::function<bool(QMenu*)>;
    void SetPopupMenuHook(PopupMenuHook hook) { m_popupHook = std::move(hook); }
    // Tests look at the menu instead of running it.
    using MenuRunner = std::function<void(QMenu*, const QPoint&)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

Q_SIGNALS:
    // Properties for the property bar (the receiver keeps a copy); show asks
    // to bring the bar forward.
    void ShowProperty(const QK2Command::FeaturePropertyBase* property, bool show);
    // The property bar drops the properties of kind.
    void ClearProperty(int kind);
    // A change record for the main frame to broadcast.
    void DocumentChangeNotified(NotifyInfoBase* info);

protected:
    // notifyKind: the kind of change records the panel follows.
    explicit CPanelBar(int notifyKind, QWidget* parent);

    // The toolbar above the tree; the tree takes the focus for the panel and
    // the toolbar's buttons come to the panel, and so do its context menus.
    // The tree's selection and the tree taking the focus show the selection's
    // properties, an empty selection clears the property bar's propertyKind,
    // and both refresh the toolbar.
    void SetContent(CPanelToolBar* toolBar, CQK2TreeCtrl* tree, int propertyKind);
    virtual void OnActivateDocument(Draw2dDocument* document) = 0;
    virtual void OnDocumentChanged(const NotifyInfoBase& info) = 0;
    // The selected item's properties go to the property bar, only while the
    // focus is in the panel unless always.
    virtual void ShowSelectionProperties(bool show, bool always) = 0;
    void ShowContextMenu(const platform::MenuDescription& menu, const QPoint& globalPos);
    // The keyboard focus lies in the panel.
    bool HasFocusInside() const;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const int m_notifyKind;
    Draw2dDocument* m_document = nullptr;
    QWidget* m_tree = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_commandManager = nullptr;
    platform::CommandRouter* m_menuRouter = nullptr;
    PopupMenuHook m_popupHook;
    MenuRunner m_menuRunner;
};
