#pragma once

#include "panels/CPanelBar.h"

class CLayerCommandTreeCtrl;
class CLayerToolBar;
class Draw2dDocument;

// The layer panel: a toolbar above the active document's layer tree. The
// user's changes go to the document, one undo step each, and the tree
// follows the document's layer records, which the main frame hands over.
class CLayerBar : public CPanelBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 59427;

    explicit CLayerBar(QWidget* parent = nullptr);
    ~CLayerBar() override;

    CLayerCommandTreeCtrl* GetTree() const { return m_tree; }
    CLayerToolBar* GetToolBar() const { return m_toolBar; }

    // platform::CommandTarget
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

private:
    void OnActivateDocument(Draw2dDocument* document) override;
    void OnDocumentChanged(const NotifyInfoBase& info) override;
    void ShowSelectionProperties(bool show, bool always) override;

    CLayerToolBar* m_toolBar = nullptr;
    CLayerCommandTreeCtrl* m_tree = nullptr;
};
