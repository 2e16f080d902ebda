/*
 * Joins the drawing tree and its toolbar to the active document and to the command system.
 * Document records arrive in OnDocumentChanged, which turns the sub-kinds it knows into tree edits
 * and then refreshes the buttons. Commands take the other way: OnCommand handles the drawing table
 * and the properties itself and passes the rest to the tree, whose posted commands come back
 * through the same method. The tree holds the selection, so command states and properties are read
 * from it at each call.
 */
#include "panels/CDrawingBar.h"

#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "panels/CDrawingCommandTreeCtrl.h"
#include "panels/CDrawingToolBar.h"
#include "platform/LoadResString.h"
#include "properties/DrawingFeatureProperty.h"

namespace {

constexpr unsigned kIdsCaption = 11547;
// The property bar's kind of drawing properties.
constexpr int kDrawingPropertyKind = 3;

}  // namespace

CDrawingBar::CDrawingBar(QWidget* parent) : CPanelBar(NotifyKind::kDrawing, parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("DrawingBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    m_toolBar = new CDrawingToolBar(this);
    m_tree = new CDrawingCommandTreeCtrl(this);
    SetContent(m_toolBar, m_tree, kDrawingPropertyKind);
    // The tree emits this once the new item is current. Passing true for always skips the focus
    // test, so the properties follow the new drawing wherever the focus is.
    connect(m_tree, &CDrawingCommandTreeCtrl::DrawingAdded, this,
            [this] { ShowSelectionProperties(false, true); });
    // Commands the tree puts off until its event handler has ended run here like those of a menu
    // or button, so both take the same checks in OnCommand.
    connect(m_tree, &CDrawingCommandTreeCtrl::CommandPosted, this,
            [this](unsigned id) { OnCommand(id); });
}

CDrawingBar::~CDrawingBar() = default;

// The old items go before the new document is set, and the selection comes last because it needs
// the new items. A null document leaves nothing to select, but the buttons are still refreshed.
void CDrawingBar::OnActivateDocument(Draw2dDocument* document) {
    m_tree->ClearTree();
    m_tree->SetDocument(document);
    if (document != nullptr) {
        m_tree->SelectDrawing(document->GetActiveDrawingFeature());
    }
    m_toolBar->UpdateButtons();
}

void CDrawingBar::OnDocumentChanged(const NotifyInfoBase& info) {
    const DrawingFeatureBase* drawing = info.GetDrawing();
    const PartDrawingLayout* layout = info.GetLayout();
    switch (info.GetSubKind()) {
        case NotifySubKind::kDrawingAdded:
            m_tree->AddDrawingItem(drawing, info.GetIndex());
            break;
        case NotifySubKind::kDrawingRemoved:
            m_tree->RemoveDrawingItem(drawing);
            break;
        case NotifySubKind::kDrawingChanged:
            m_tree->RefreshDrawingItems(drawing);
            break;
        case NotifySubKind::kDrawingActivated:
            m_tree->SetActiveDrawing(drawing, layout);
            break;
        case NotifySubKind::kDrawingMoved:
            m_tree->MoveDrawingItem(drawing, info.GetIndex());
            break;
        case NotifySubKind::kDrawingOrderReplaced:
        case NotifySubKind::kLayoutOrderReplaced: {
            // The items are made anew: keep the target by its ids.
            const DrawingFeatureBase* target = m_tree->GetTargetDrawing();
            const PartDrawingLayout* targetLayout = m_tree->GetItemLayout(m_tree->GetTargetItem());
            // Both ids are read before FillTree, since the item pointers don't outlive it. A
            // target without a layout gives kNoRecord for layoutId and is found again through its
            // drawing.
            const RecordId drawingId = target != nullptr ? target->GetDrawingID() : kNoRecord;
            const RecordId layoutId =
                targetLayout != nullptr ? targetLayout->GetLayoutID() : kNoRecord;
            m_tree->FillTree();
            if (const PartDrawingLayout* found = GetDocument()->GetPartLayoutByID(layoutId);
                found != nullptr && m_tree->FindLayoutItem(found) != nullptr) {
                // The layout is the closer match and is tried first. If it is gone from the
                // document or has no item, the selection falls back to its drawing.
                m_tree->SelectPartLayout(found);
            } else if (drawingId != kNoRecord) {
                m_tree->SelectDrawing(GetDocument()->ChangeDrawingFeature(drawingId));
            }
            break;
        }
        case NotifySubKind::kLayoutAdded:
            m_tree->AddLayoutItem(info.GetHostDrawing(), drawing, layout, info.GetIndex());
            break;
        case NotifySubKind::kLayoutRemoved:
            m_tree->RemoveLayoutItem(layout);
            break;
        case NotifySubKind::kLayoutChanged:
            m_tree->RefreshLayoutItem(layout);
            break;
        case NotifySubKind::kLayoutMoved:
            m_tree->MoveLayoutItem(layout, info.GetIndex());
            break;
        default:
            // Other sub-kinds change nothing in the tree, so the button refresh below is skipped
            // too.
            return;
    }
    m_toolBar->UpdateButtons();
}

// The tree keeps its own pointer, which it needs to start the layout commands and to reach the
// frame, so both must be given the same manager.
void CDrawingBar::SetCommandManager(CommandManager* manager) {
    CPanelBar::SetCommandManager(manager);
    m_tree->SetCommandManager(manager);
}

void CDrawingBar::SelectDrawing(const DrawingFeatureBase* drawing) {
    m_tree->SelectDrawing(drawing);
}

void CDrawingBar::SelectPartLayout(const PartDrawingLayout* layout) {
    m_tree->SelectPartLayout(layout);
}

// Without always, the properties are sent only while the focus is inside the panel, so that a
// selection changed from elsewhere doesn't replace what the property bar shows.
void CDrawingBar::ShowSelectionProperties(bool show, bool always) {
    if (!always && !HasFocusInside()) {
        return;
    }
    DrawingFeatureBase* drawing = m_tree->GetItemDrawing(m_tree->currentItem());
    if (GetDocument() == nullptr || drawing == nullptr) {
        return;
    }
    // The property lives on the stack and is gone when the signal returns. A receiver must be
    // connected directly and copy what it wants to keep.
    const QK2Command::DrawingFeatureProperty property(GetDocument(), drawing,
                                                      m_tree->GetItemLayout(m_tree->currentItem()));
    Q_EMIT ShowProperty(&property, show);
}

bool CDrawingBar::OnCommand(platform::CommandId id) {
    switch (id) {
        case CDrawingCommandTreeCtrl::kIdShowDrawingTable:
            if (GetCommandManager() != nullptr) {
                GetCommandManager()->ShowDrawingTable();
            }
            // The id counts as handled even without a manager, so it isn't offered to another
            // target.
            return true;
        case CDrawingCommandTreeCtrl::kIdProperties:
            ShowSelectionProperties(true, true);
            return true;
        default:
            return m_tree->OnDrawingCommand(id);
    }
}

// Returns true for the ids this panel knows, whether enabled or not, and false to let another
// target decide.
bool CDrawingBar::OnUpdateCommand(platform::CommandUI& ui) {
    const DrawingFeatureBase* target = m_tree->GetTargetDrawing();
    switch (ui.GetId()) {
        case CDrawingCommandTreeCtrl::kIdAddPaper:
        case CDrawingCommandTreeCtrl::kIdAddDrawing:
            ui.Enable(GetDocument() != nullptr);
            return true;
        case CDrawingCommandTreeCtrl::kIdDelete:
            ui.Enable(m_tree->CanDeleteTarget());
            return true;
        case CDrawingCommandTreeCtrl::kIdOrder:
            ui.Enable(GetDocument() != nullptr && GetDocument()->GetDrawingFeatureCount() > 1);
            return true;
        case CDrawingCommandTreeCtrl::kIdActivate:
        case CDrawingCommandTreeCtrl::kIdProperties:
            ui.Enable(target != nullptr);
            return true;
        case CDrawingCommandTreeCtrl::kIdAddLayout:
            ui.Enable(m_tree->CanAddLayout());
            return true;
        case CDrawingCommandTreeCtrl::kIdRename:
        case CDrawingCommandTreeCtrl::kIdStateEditable:
        case CDrawingCommandTreeCtrl::kIdStateDisplayOnly:
        case CDrawingCommandTreeCtrl::kIdStateNotDisplayed:
        case CDrawingCommandTreeCtrl::kIdPrintable:
        case CDrawingCommandTreeCtrl::kIdOpenTab:
        case CDrawingCommandTreeCtrl::kIdOthersEditable:
        case CDrawingCommandTreeCtrl::kIdOthersDisplayOnly:
        case CDrawingCommandTreeCtrl::kIdOthersNotDisplayed:
        case CDrawingCommandTreeCtrl::kIdChangeLayout:
        case CDrawingCommandTreeCtrl::kIdShowDrawingTable:
            // These stay enabled without a look at the target. Their handlers return early when
            // there is nothing to act on.
            ui.Enable(true);
            return true;
        default:
            return false;
    }
}
