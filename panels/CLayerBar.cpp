/*
 * Keeps a layer tree and its toolbar in step with the active document and routes the panel's
 * commands. OnActivateDocument binds the tree to a document; after that each change record reaches
 * OnDocumentChanged, which picks the smallest tree update that covers it and then refreshes the
 * buttons. Commands run the other way: OnCommand serves two of them itself and hands the rest of
 * its id range to the tree, while OnUpdateCommand decides from the document and the tree's target
 * layer what is enabled.
 */
#include "panels/CLayerBar.h"

#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/CLayerCommandTreeCtrl.h"
#include "panels/CLayerToolBar.h"
#include "platform/LoadResString.h"
#include "properties/LayerFeatureProperty.h"

namespace {

constexpr unsigned kIdsCaption = 10795;
constexpr unsigned kFirstTreeCommand = 34227;
constexpr unsigned kLastTreeCommand = 34327;
// The property bar's kind of layer properties.
constexpr int kLayerPropertyKind = 2;
// Why the current layer stayed shown, in the status bar for a while.
constexpr unsigned kIdsCurrentLayerKept = 50100;
constexpr int kStatusMilliseconds = 5000;

}  // namespace

CLayerBar::CLayerBar(QWidget* parent) : CPanelBar(NotifyKind::kLayer, parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("LayerBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    m_toolBar = new CLayerToolBar(this);
    m_tree = new CLayerCommandTreeCtrl(this);
    SetContent(m_toolBar, m_tree, kLayerPropertyKind);
    // The tree only reports that the current layer was kept; the bar shows the message, and drops
    // it when there is no command manager.
    connect(m_tree, &CLayerCommandTreeCtrl::CurrentLayerKept, this, [this] {
        if (CommandManager* manager = GetCommandManager()) {
            manager->ShowStatusInformation(LoadResString(kIdsCurrentLayerKept),
                                           kStatusMilliseconds);
        }
    });
}

CLayerBar::~CLayerBar() = default;

// A null document leaves the tree without a selection, but the buttons are still updated so that
// they reflect the missing document. Selecting comes after SetDocument because it needs the new
// document's items.
void CLayerBar::OnActivateDocument(Draw2dDocument* document) {
    m_tree->ClearTree();
    m_tree->SetDocument(document);
    if (document != nullptr) {
        m_tree->SelectLayer(document->GetCurrentLayerID());
    }
    m_toolBar->UpdateButtons();
}

// Expects a bound document, since the rebuilding cases read its current layer. The first id names
// the changed layer; the moves take their destination from the second id or, for a place after or
// before another layer, from the third.
void CLayerBar::OnDocumentChanged(const NotifyInfoBase& info) {
    const RecordId id = info.GetId1();
    switch (info.GetSubKind()) {
        case NotifySubKind::kLayerAdded:
        case NotifySubKind::kLayerTableReplaced:
            // The whole tree is rebuilt, and the selection goes to the document's current layer
            // rather than to the item selected before.
            m_tree->FillTree();
            m_tree->SelectLayer(GetDocument()->GetCurrentLayerID());
            break;
        case NotifySubKind::kLayerRemoved:
            m_tree->RemoveLayerItem(id);
            break;
        case NotifySubKind::kLayerMovedTo:
            m_tree->MoveLayerItemTo(id, info.GetId2(), info.GetIndex());
            // This and the other moves select the moved layer again, so the selection follows it
            // to its new place.
            m_tree->SelectLayer(id);
            break;
        case NotifySubKind::kLayerMovedInto:
            m_tree->MoveLayerItemInto(id, info.GetId2());
            m_tree->SelectLayer(id);
            break;
        case NotifySubKind::kLayerMovedAfter:
            m_tree->MoveLayerItemAfter(id, info.GetId3());
            m_tree->SelectLayer(id);
            break;
        case NotifySubKind::kLayerMovedBefore:
            m_tree->MoveLayerItemBefore(id, info.GetId3());
            m_tree->SelectLayer(id);
            break;
        case NotifySubKind::kLayerCurrentChanged:
            // All items are refreshed because the layer that stops being current has to change
            // along with the one that becomes it.
            m_tree->RefreshAllItems();
            break;
        case NotifySubKind::kLayerNameChanged:
        case NotifySubKind::kLayerStateChanged:
        case NotifySubKind::kLayerPrintableChanged:
        case NotifySubKind::kLayerColorChanged:
        case NotifySubKind::kLayerLineTypeChanged:
        case NotifySubKind::kLayerLineWidthChanged:
        case NotifySubKind::kLayerHideChanged:
            // A recursive change also reaches the layers below a group, so the items in the group
            // are updated as well as the layer's own.
            if ((info.GetFlag() & NotifyLayerChange::kRecursive) != 0) {
                m_tree->UpdateLayer(id, true);
                m_tree->UpdateGroupItems(id);
            } else {
                m_tree->UpdateLayer(id, false);
            }
            break;
        default:
            // Returns before the button update, as records of other kinds change nothing shown
            // here.
            return;
    }
    m_toolBar->UpdateButtons();
}

void CLayerBar::ShowSelectionProperties(bool show, bool always) {
    // Unless always is set, a panel without the focus stays silent and does not replace the
    // properties another one shows.
    if (!always && !HasFocusInside()) {
        return;
    }
    const LayerFeature* layer = m_tree->GetItemLayer(m_tree->currentItem());
    if (GetDocument() == nullptr || layer == nullptr) {
        return;
    }
    // The property lives on the stack, so the pointer in the signal is valid only while the signal
    // is being delivered; a receiver must not keep it.
    const QK2Command::LayerFeatureProperty property(GetDocument(), layer->GetLayerID());
    Q_EMIT ShowProperty(&property, show);
}

bool CLayerBar::OnCommand(platform::CommandId id) {
    // Tested before the id range, so this command and the properties command are not passed to the
    // tree. It counts as handled even without a command manager.
    if (id == CLayerCommandTreeCtrl::kIdShowLayerTable) {
        if (GetCommandManager() != nullptr) {
            GetCommandManager()->ShowLayerTable();
        }
        return true;
    }
    if (id == CLayerCommandTreeCtrl::kIdProperties) {
        ShowSelectionProperties(true, true);
        return true;
    }
    if (id >= kFirstTreeCommand && id <= kLastTreeCommand) {
        return m_tree->OnLayerCommand(id);
    }
    return false;
}

bool CLayerBar::OnUpdateCommand(platform::CommandUI& ui) {
    const LayerFeature* target = m_tree->GetTargetLayer();
    const LayerFeatureTable* table =
        GetDocument() != nullptr ? GetDocument()->GetLayerTable() : nullptr;
    // The cases with conditions of their own come first; an id that matches none of them falls
    // through to the general range rule below.
    switch (ui.GetId()) {
        case CLayerCommandTreeCtrl::kIdNewLayer:
        case CLayerCommandTreeCtrl::kIdNewGroup:
        case CLayerCommandTreeCtrl::kIdShowLayerTable:
            ui.Enable(GetDocument() != nullptr);
            return true;
        case CLayerCommandTreeCtrl::kIdDelete:
            ui.Enable(m_tree->CanDeleteTarget());
            return true;
        case CLayerCommandTreeCtrl::kIdMove:
            // Moving needs a second entry to move relative to: one layer and no group gives 1 and
            // disables it, one layer and one group gives 2 and enables it.
            ui.Enable(table != nullptr && target != nullptr &&
                      table->GetLayerCount() + table->GetLayerGroupCount() > 1);
            return true;
        case CLayerCommandTreeCtrl::kIdSetCurrent:
            // A group cannot be made the current layer.
            ui.Enable(target != nullptr && !target->IsGroup());
            return true;
        case CLayerCommandTreeCtrl::kIdProperties:
            ui.Enable(target != nullptr);
            return true;
        default:
            break;
    }
    if (ui.GetId() >= kFirstTreeCommand && ui.GetId() <= kLastTreeCommand) {
        // The tree's other commands work on any target; the menu brings their marks.
        ui.Enable(GetDocument() != nullptr && target != nullptr);
        return true;
    }
    return false;
}
