#pragma once

#include "panels/CPanelBar.h"

class CDrawingCommandTreeCtrl;
class CDrawingToolBar;
class Draw2dDocument;
class DrawingFeatureBase;
class PartDrawingLayout;

// The drawing panel: a toolbar above the active document's drawing tree.
// The user's changes go to the document, one undo step each, and the tree
// follows the document's drawing records, which the main frame hands over.
class CDrawingBar : public CPanelBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 59426;

    explicit CDrawingBar(QWidget* parent = nullptr);
    ~CDrawingBar() override;

    // Selects a drawing's or a layout's item (after a command added it).
    void SelectDrawing(const DrawingFeatureBase* drawing);
    void SelectPartLayout(const PartDrawingLayout* layout);

    CDrawingCommandTreeCtrl* GetTree() const { return m_tree; }
    CDrawingToolBar* GetToolBar() const { return m_toolBar; }

    void SetCommandManager(CommandManager* manager) override;

    // platform::CommandTarget
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

private:
    void OnActivateDocument(Draw2dDocument* document) override;
    void OnDocumentChanged(const NotifyInfoBase& info) override;
    void ShowSelectionProperties(bool show, bool always) override;

    CDrawingToolBar* m_toolBar = nullptr;
    CDrawingCommandTreeCtrl* m_tree = nullptr;
};
