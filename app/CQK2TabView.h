#pragma once

#include "platform/CommandTarget.h"

#include "core/vivoru/model/ViVoruTypes.h"

#include <QTabWidget>

class QMenu;
class QContextMenuEvent;

#include <initializer_list>
#include <vector>

class CQK2BaseView;
class CommandManager;
class CQK2View;
class DrawViewInfo;
class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class NotifyInfoBase;
class PartDrawingLayout;
namespace platform {
class Document;
}

// A document's view: one tab per opened paper, part drawing and component
// define, and on demand the layer table. The active tab decides the
// document's active drawing.
class CQK2TabView : public QTabWidget, public platform::CommandTarget {
    Q_OBJECT

public:
    explicit CQK2TabView(platform::Document& document, QWidget* parent = nullptr);
    ~CQK2TabView() override;

    platform::Document* GetDocument() const { return m_document; }
    Draw2dDocument* GetDraw2dDocument() const;

    // Builds the tabs: from the document's saved tab list, or as a copy of
    // another window's tabs on the same document. Once only.
    void OnInitialUpdate();
    bool IsInitialised() const { return m_initialised; }

    // -1 outside the tabs.
    int GetTabViewType(int index) const;
    int GetActiveViewType() const;
    bool IsDrawingViewActive() const;
    CQK2View* GetActiveDrawingView() const;
    // Binds the command manager to the active tab's drawing view when the
    // manager works on this document.
    void BindCommandManager() const;
    // The command manager while it works on this view's document, else null.
    CommandManager* GetBoundManager() const;
    CQK2View* GetDrawingView(int index) const;
    int FindDrawingTab(const DrawingFeatureBase* drawing) const;
    CQK2View* FindDrawingView(const DrawingFeatureBase* drawing) const;
    int FindLayerTableTab() const;
    // The drawing the layer table tab shows; -1 none.
    long long GetLayerTableDrawingId(int index) const;

    // Adding never changes the active tab.
    bool AddPaperTab(DrawingFeatureBase* drawing);
    bool AddPartDrawingTab(DrawingFeatureBase* drawing);
    bool AddComponentEditorTab(DrawingFeatureBase* define);
    bool AddDrawingTab(DrawingFeatureBase* drawing);
    bool AddLayerTableTab(long long drawingId);
    // The drawing table is never saved with the tabs nor copied to a further
    // window.
    bool AddDrawingTableTab();
    int FindDrawingTableTab() const;

    bool ActivateDrawingTab(DrawingFeatureBase* drawing);
    bool ActivateDrawingLayout(DrawingFeatureBase* drawing, PartDrawingLayout* layout);
    bool ActivateTab(int index);
    void ShowLayerTableTab();
    void ShowDrawingTableTab();
    void UpdateDrawingTabLabel(const DrawingFeatureBase* drawing);
    int ResetActiveLayout(const PartDrawingLayout* layout);

    // Papers cannot be closed.
    bool CloseTab(int index);
    bool CloseDrawingTab(DrawingFeatureBase* drawing);
    bool RemoveDrawingTab(const DrawingFeatureBase* drawing);
    void CloseLayerTableTab();

    // The document's active drawing follows the active tab.
    void SyncActiveDrawing();
    // Rewrites the saved tab list; the active tab index.
    int SaveViewInfo(DrawViewInfo& info) const;
    // order: the old tab indexes, first to last.
    void ReorderTabs(const std::vector<int>& order);
    void ZoomDrawingViews();

    // The user's display options, each for the tab types it concerns
    // (COLORREF colours). SetGraphicsMode stops at the first view that
    // refuses the mode (false).
    bool SetGraphicsMode(int mode);
    void SetPaperColor(ColorRef color);
    void SetPaperBackColor(ColorRef color1, ColorRef color2);
    void SetPartBackColor(ColorRef color);
    void SetComponentEditerBackColor(ColorRef color);
    void SetSelectedFeatureColor(ColorRef color);
    void SetLineSmoothMode(int mode);
    void SetLayoutRegionVisible(int visible);
    void SetGreekTextSize(int pixels);

    // A change record of the document's model.
    void OnDocumentNotify(NotifyInfoBase* info);

    // platform::CommandTarget: close tab and the drawing view's commands.
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

    // Asks for a new tab order and applies it.
    void OnSortTabs();
    // The tab menu: close tab, sort tabs. Its commands act on this view.
    QMenu* CreateTabContextMenu(QWidget* parent);

Q_SIGNALS:
    // After a record was handled: its kind and sub-kind.
    void DocumentNotified(int kind, int subKind);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool AddDrawingView(DrawingFeatureBase* drawing, int viewType);
    // The colour and icon of the tab's kind.
    void DecorateTab(int index, int viewType);
    CQK2BaseView* GetBaseView(int index) const;
    // The tab that takes over when the tab at index goes.
    int ChooseSuccessor(int index, bool componentDefine) const;
    void RemoveTabAt(int index);
    DrawingFeatureBase* GetFirstPaper() const;
    void OnCurrentChanged(int index);
    // The core views of the drawing tabs of the given types.
    std::vector<Draw2dView*> GetCoreViews(std::initializer_list<int> viewTypes) const;

    platform::Document* m_document;
    bool m_initialised = false;
    // Tab changes made by this view itself do not re-sync on every step.
    int m_updating = 0;
};
