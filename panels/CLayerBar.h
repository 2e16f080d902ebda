#pragma once

#include "platform/CommandTarget.h"
#include "platform/MenuDescription.h"

#include <QDockWidget>

#include <functional>

class CLayerCommandTreeCtrl;
class CLayerToolBar;
class CMainFrame;
class CommandManager;
class Draw2dDocument;
class NotifyInfoBase;
class QMenu;

namespace platform {
class CommandRouter;
}

namespace QK2Command {
class FeaturePropertyBase;
}

// The layer panel: a toolbar above the active document's layer tree. The
// user's changes go to the document, one undo step each, and the tree
// follows the document's layer records, which the main frame hands over.
class CLayerBar : public QDockWidget, public platform::CommandTarget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59427;
    // A document change record travelling as a notification.
    static constexpr int kNotifyDocumentChanged = 32868;

    explicit CLayerBar(QWidget* parent = nullptr);
    ~CLayerBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // The manager that shows the layer table and takes Esc; not owned.
    void SetCommandManager(CommandManager* manager) { m_commandManager = manager; }
    // A change record: document activation and layer changes.
    void OnDocumentNotify(NotifyInfoBase* info);
    // A change record as a notification: the panel's own tree's go on to the
    // main frame (DocumentChangeNotified), any other sender's are applied.
    int OnNotifyDocumentChanged(const QObject* sender, NotifyInfoBase* info);

    Draw2dDocument* GetDocument() const { return m_document; }
    CLayerCommandTreeCtrl* GetTree() const { return m_tree; }
    CLayerToolBar* GetToolBar() const { return m_toolBar; }

    // platform::CommandTarget
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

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
    // The properties of a layer for the property bar (the receiver keeps a
    // copy); show asks to bring the bar forward.
    void ShowProperty(const QK2Command::FeaturePropertyBase* property, bool show);
    // The property bar drops layer properties.
    void ClearProperty(int kind);
    // A change record for the main frame to broadcast.
    void DocumentChangeNotified(NotifyInfoBase* info);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnActivateDocument(Draw2dDocument* document);
    void OnLayerChanged(const NotifyInfoBase& info);
    void OnCurrentItemChanged(bool hadItem);
    // The selected item's properties go to the property bar, only while the
    // focus is in the panel.
    void ShowSelectionProperties(bool show, bool always);
    void ShowContextMenu(const platform::MenuDescription& menu, const QPoint& globalPos);

    CLayerToolBar* m_toolBar = nullptr;
    Draw2dDocument* m_document = nullptr;
    CLayerCommandTreeCtrl* m_tree = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_commandManager = nullptr;
    platform::CommandRouter* m_menuRouter = nullptr;
    PopupMenuHook m_popupHook;
    MenuRunner m_menuRunner;
};
