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

    // Document activation and layer changes.
    void OnDocumentNotify(NotifyInfoBase* info) override;

    Draw2dDocument* GetDocument() const { return m_document; }
    CLayerCommandTreeCtrl* GetTree() const { return m_tree; }
    CLayerToolBar* GetToolBar() const { return m_toolBar; }

    // platform::CommandTarget
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

private:
    void OnActivateDocument(Draw2dDocument* document);
    void OnLayerChanged(const NotifyInfoBase& info);
    // The selected item's properties go to the property bar, only while the
    // focus is in the panel unless always.
    void ShowSelectionProperties(bool show, bool always);

    CLayerToolBar* m_toolBar = nullptr;
    Draw2dDocument* m_document = nullptr;
    CLayerCommandTreeCtrl* m_tree = nullptr;
};
