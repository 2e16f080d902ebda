/*
 * Turns commands, drags, label edits, icon clicks and keys on the drawing tree into changes of the
 * document. Most handlers follow one pattern: read the target item, return early if it doesn't
 * fit, then open a ScopedUndoOperation and call the document, without touching the items
 * themselves. Adding and changing a layout instead start a command through the command manager and
 * fill in its parameters from the target. Double clicks and the Delete key don't act at once but
 * post a command id, which comes back through OnDrawingCommand.
 */
#include "panels/CDrawingCommandTreeCtrl.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/modify/Drawing2dCommand.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "panels/CDrawingSortDialog.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QContextMenuEvent>
#include <QTimer>

namespace {

constexpr unsigned kIdsLastPaper = 10132;
constexpr unsigned kIdsDeletePaperWithFeatures = 10133;
constexpr unsigned kIdsDeletePartWithFeatures = 10134;
constexpr unsigned kIdsOwnLayout = 10135;
// Items of the layout commands the tree fills in.
constexpr int kLayoutDrawingItem = 0;
constexpr int kLayoutChoiceItem = 1;
constexpr int kLayoutScaleItem = 4;
constexpr int kLayoutAngleItem = 5;
// Choices of the change-layout command above this work on the paper.
constexpr int kLastDrawingSideChoice = 2;

// True for the layout that stands for the paper itself: a layout with paper id 7 and drawing id 7
// is the own layout of paper 7, while paper 7 with drawing 9 is a placed part. DeleteTarget
// refuses to remove the former.
bool IsOwnLayout(const PartDrawingLayout* layout) {
    return layout != nullptr && layout->GetPaperID() == layout->GetDrawingID();
}

}  // namespace

CDrawingCommandTreeCtrl::CDrawingCommandTreeCtrl(QWidget* parent) : CDrawingTreeCtrl(parent) {
    setObjectName(QStringLiteral("DrawingTree"));
    SetLabelEditing(true);
    // A double click is left out of the edit triggers because OnLabelDoubleClicked uses it to
    // activate the drawing.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

CDrawingCommandTreeCtrl::~CDrawingCommandTreeCtrl() = default;

// Null gives false, so a caller that treats no item like the root, or must not go on without one,
// has to test for null itself.
bool CDrawingCommandTreeCtrl::IsRootItem(const QTreeWidgetItem* item) const {
    return item != nullptr && item == topLevelItem(0);
}

int CDrawingCommandTreeCtrl::GetPaperCount() const {
    const Draw2dDocument* document = GetDocument();
    int count = 0;
    // The document is tested in the loop condition, so without one the count is 0.
    for (int i = 0; document != nullptr && i < document->GetDrawingFeatureCount(); ++i) {
        count += document->GetDrawingFeatureByIndex(i)->IsPaperFeature() ? 1 : 0;
    }
    return count;
}

bool CDrawingCommandTreeCtrl::CanDeleteTarget() const {
    const DrawingFeatureBase* drawing = GetTargetDrawing();
    // A part drawing can go at any time, but a paper only while another one remains: with two
    // papers either may be deleted, with one neither.
    return drawing != nullptr && (!drawing->IsPaperFeature() || GetPaperCount() >= 2);
}

void CDrawingCommandTreeCtrl::Post(unsigned id) {
    // The zero timer fires from the event loop, after the current mouse or key handler has
    // returned, so the command may open a dialog or remove items freely. With this as context, a
    // tree destroyed meanwhile drops the call. The target is read when the command runs, not when
    // it is posted.
    QTimer::singleShot(0, this, [this, id] { Q_EMIT CommandPosted(id); });
}

// The result says whether the id belongs to the tree, not whether anything changed: a command that
// finds no fitting target still returns true.
bool CDrawingCommandTreeCtrl::OnDrawingCommand(unsigned id) {
    switch (id) {
        case kIdAddPaper:
            AddPaper();
            return true;
        case kIdAddDrawing:
            AddDrawing();
            return true;
        case kIdAddLayout:
            AddLayout();
            return true;
        case kIdChangeLayout:
            ChangeLayout();
            return true;
        case kIdDelete:
            DeleteTarget();
            return true;
        case kIdActivate:
            Activate();
            return true;
        case kIdRename:
            if (GetTargetItem() != nullptr && !IsRootItem(GetTargetItem())) {
                editItem(GetTargetItem(), 0);
            }
            return true;
        case kIdStateEditable:
        case kIdStateDisplayOnly:
        case kIdStateNotDisplayed:
            // The state is the distance from the first id: kIdStateEditable gives 0 and the id
            // after it 1. The three ids must therefore stay consecutive and in the order of the
            // states.
            SetState(static_cast<int>(id - kIdStateEditable));
            return true;
        case kIdPrintable:
            TogglePrintable();
            return true;
        case kIdOthersEditable:
        case kIdOthersDisplayOnly:
        case kIdOthersNotDisplayed:
            // Derived like the state above, from the distance to kIdOthersEditable, so these ids
            // must keep the same order.
            ApplyToOthers(static_cast<int>(id - kIdOthersEditable));
            return true;
        case kIdOrder:
            OpenOrderDialog();
            return true;
        case kIdOpenTab:
            OpenTab();
            return true;
        default:
            return false;
    }
}

// Relies on the tree already holding an item for the new drawing; without one nothing happens.
void CDrawingCommandTreeCtrl::SelectAndRename(const DrawingFeatureBase* drawing) {
    QTreeWidgetItem* item = FindDrawingItem(drawing);
    if (item == nullptr) {
        return;
    }
    setCurrentItem(item);
    scrollToItem(item);
    // Sent after the item became current, because the panel reads the current item for the
    // properties, and before the label editor opens.
    Q_EMIT DrawingAdded();
    editItem(item, 0);
}

void CDrawingCommandTreeCtrl::AddPaper() {
    Draw2dDocument* document = GetDocument();
    if (document != nullptr &&
        QK2Command::Drawing2dCommand::AddPaper(document, QString(), GetFrame())) {
        // The new drawing is the active one.
        SelectAndRename(document->GetActiveDrawingFeature());
    }
}

void CDrawingCommandTreeCtrl::AddDrawing() {
    Draw2dDocument* document = GetDocument();
    if (document != nullptr &&
        QK2Command::Drawing2dCommand::AddDrawing(document, QString(), GetFrame())) {
        SelectAndRename(document->GetActiveDrawingFeature());
    }
}

// Null when there is no manager, and possibly null with one, so the callers here that use the
// result directly test it first.
QK2Command::CommandNotifyTarget* CDrawingCommandTreeCtrl::GetFrame() const {
    return m_commandManager != nullptr ? m_commandManager->GetNotifyTarget() : nullptr;
}

void CDrawingCommandTreeCtrl::AddLayout() {
    // The command places part drawings; the button and the menu offer it
    // for a part drawing alone, and so does the command.
    DrawingFeatureBase* drawing = GetTargetDrawing();
    if (m_commandManager == nullptr || !CanAddLayout() || drawing == nullptr) {
        return;
    }
    // The command must be started first: the item copied below belongs to the active command.
    m_commandManager->StartCommandById(kIdAddLayout);
    if (QK2Command::CommandNotifyTarget* target = GetFrame()) {
        target->ActivateDrawingTab(drawing);
    }
    auto copy = QK2Command::CopyOfCurrentItem<QK2Command::DrawingParameterItem>(
        m_commandManager->GetActiveCommand(), kLayoutDrawingItem);
    // The copy is changed and handed to the manager, so the command's own item isn't altered
    // behind its back. No layout is passed, as the new one doesn't exist yet.
    if (copy != nullptr && copy->SetDrawing(drawing, nullptr)) {
        m_commandManager->SetDrawingParameter(kLayoutDrawingItem, *copy, true);
    }
}

namespace {

// A copy of the command's item of itemId as Item, with its parameter index.
template <typename Item>
std::unique_ptr<Item> CopyOfItemById(const QK2Command::CommandBase& command, int itemId,
                                     int& index) {
    // Written even when null is returned, so the index may be used only together with a copy.
    index = command.FindParameterIndexByItemId(itemId);
    // The cast also rejects an item that has the id but another type, which ends in the same null
    // result as a missing one.
    const auto* item = dynamic_cast<const Item*>(command.FindItemById(itemId));
    if (item == nullptr || index < 0) {
        return nullptr;
    }
    auto copy = std::make_unique<Item>();
    copy->Copy(*item);
    return copy;
}

}  // namespace

// Starts the change-layout command and fills it from the target layout: drawing, scale and angle.
// It applies only to a part drawing's layout; the paper's own layout is turned away by the
// IsPaperFeature test.
void CDrawingCommandTreeCtrl::ChangeLayout() {
    DrawingFeatureBase* drawing = GetTargetDrawing();
    const PartDrawingLayout* layout = GetItemLayout(GetTargetItem());
    if (m_commandManager == nullptr || GetTargetKind() != kKindLayout || drawing == nullptr ||
        layout == nullptr || drawing->IsPaperFeature()) {
        return;
    }
    // The ids are saved before the command starts, because the layout pointer may not survive
    // that.
    const RecordId paperId = layout->GetPaperID();
    const RecordId layoutId = layout->GetLayoutID();
    m_commandManager->StartCommandById(kIdChangeLayout);
    QK2Command::CommandBase* command = m_commandManager->GetActiveCommand();
    // Starting may have changed the document: look the layout up again.
    layout = GetDocument()->GetPartLayoutByID(layoutId);
    if (command == nullptr || layout == nullptr) {
        return;
    }
    // Stays -1 if the command has no such list, which then counts as a choice on the drawing's
    // side.
    int choice = -1;
    if (const auto* item = dynamic_cast<const QK2Command::ListParameterItem*>(
            command->FindItemById(kLayoutChoiceItem))) {
        choice = item->GetSelectedIndex();
    }
    if (QK2Command::CommandNotifyTarget* target = GetFrame()) {
        // The tab must match the side the choice works on: choice 2 opens the part drawing's tab,
        // choice 3 the paper's.
        target->ActivateDrawingTab(choice > kLastDrawingSideChoice
                                       ? GetDocument()->ChangeDrawingFeature(paperId)
                                       : drawing);
    }
    int index = -1;
    if (auto item =
            CopyOfItemById<QK2Command::DrawingParameterItem>(*command, kLayoutDrawingItem, index)) {
        // GetPartLayoutByID gives a read-only layout, while the item wants a changeable one, so it
        // is fetched again through its paper.
        DrawingFeatureBase* paper = GetDocument()->ChangeDrawingFeature(paperId);
        item->SetDrawing(drawing,
                         paper != nullptr ? paper->ChangePartLayoutByID(layoutId) : nullptr);
        m_commandManager->SetDrawingParameter(index, *item, false);
    }
    // The guarded scales: a zero denominator read from a file gives 1, not
    // an infinite scale.
    if (auto item =
            CopyOfItemById<QK2Command::ScaleParameterItem>(*command, kLayoutScaleItem, index)) {
        item->SetValue(layout->GetScaleX(), layout->GetScaleY());
        m_commandManager->SetScaleParameter(index, *item, false);
    }
    if (auto item =
            CopyOfItemById<QK2Command::AngleParameterItem>(*command, kLayoutAngleItem, index)) {
        item->SetValue(layout->GetAngle());
        m_commandManager->SetAngleParameter(index, *item, false);
    }
    const int choiceIndex = command->FindParameterIndexByItemId(kLayoutChoiceItem);
    if (choiceIndex >= 0) {
        // The choice becomes the current parameter last, once drawing, scale and angle have been
        // filled in.
        m_commandManager->SetCurrentParameter(command, choiceIndex);
    }
}

// The switch only checks and asks; a paper or part drawing that passes it reaches the deletion at
// the end. A layout is deleted within its own case, which leaves the drawing it shows in the
// document.
void CDrawingCommandTreeCtrl::DeleteTarget() {
    Draw2dDocument* document = GetDocument();
    DrawingFeatureBase* drawing = GetTargetDrawing();
    const PartDrawingLayout* layout = GetItemLayout(GetTargetItem());
    if (document == nullptr || drawing == nullptr) {
        return;
    }
    // Used with kDefButton2, so that No is the default button and a hasty Enter keeps the drawing.
    const unsigned noDefault = platform::mb::kYesNo;
    switch (GetTargetKind()) {
        case kKindPaper:
            // Tested again although the command is disabled for the last paper, because the Delete
            // key posts the id without asking for the command's state.
            if (GetPaperCount() <= 1) {
                platform::MessageBox::Warning(this, LoadResString(kIdsLastPaper));
                return;
            }
            // The question comes only if the paper holds features; an empty one is deleted without
            // asking.
            if (drawing->GetFeatureCount() > 0 &&
                platform::MessageBox::Warning(
                    this, LoadResString(kIdsDeletePaperWithFeatures).arg(drawing->GetDrawingName()),
                    noDefault, platform::mb::kDefButton2) != platform::kIdYes) {
                return;
            }
            break;
        case kKindPartDrawing:
            if (drawing->GetFeatureCount() > 0 &&
                platform::MessageBox::Warning(
                    this, LoadResString(kIdsDeletePartWithFeatures).arg(drawing->GetDrawingName()),
                    noDefault, platform::mb::kDefButton2) != platform::kIdYes) {
                return;
            }
            break;
        case kKindLayout:
            if (IsOwnLayout(layout)) {
                platform::MessageBox::Warning(this, LoadResString(kIdsOwnLayout));
                return;
            }
            {
                ScopedUndoOperation operation(*document);
                document->DeletePartLayout(layout->GetLayoutID());
            }
            return;
        default:
            return;
    }
    // Opened after the questions, so a refused deletion opens no undo operation.
    ScopedUndoOperation operation(*document);
    document->DeleteDrawingFeature(drawing->GetDrawingID());
}

void CDrawingCommandTreeCtrl::Activate() {
    Draw2dDocument* document = GetDocument();
    DrawingFeatureBase* drawing = GetTargetDrawing();
    const PartDrawingLayout* layout = GetItemLayout(GetTargetItem());
    if (document == nullptr || drawing == nullptr) {
        return;
    }
    ScopedUndoOperation operation(*document);
    if (layout != nullptr) {
        // A layout is activated through its paper: the paper's id says which drawing becomes
        // active and the layout's id which part on it.
        document->ActivateDrawingFeature(layout->GetPaperID(), layout->GetLayoutID());
    } else {
        document->ActivateDrawingFeature(drawing);
    }
}

void CDrawingCommandTreeCtrl::SetState(int state) {
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = GetTargetDrawing();
    if (document == nullptr || drawing == nullptr) {
        return;
    }
    ScopedUndoOperation operation(*document);
    document->SetDrawingState(drawing->GetDrawingID(), state);
}

void CDrawingCommandTreeCtrl::TogglePrintable() {
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = GetTargetDrawing();
    if (document == nullptr || drawing == nullptr) {
        return;
    }
    ScopedUndoOperation operation(*document);
    // Any nonzero value counts as printable and turns to 0; 0 turns to 1.
    document->SetDrawingPrintable(drawing->GetDrawingID(), drawing->IsPrintable() != 0 ? 0 : 1);
}

void CDrawingCommandTreeCtrl::ApplyToOthers(int state) {
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = GetTargetDrawing();
    if (document == nullptr || drawing == nullptr || document->GetDrawingFeatureCount() <= 1) {
        return;
    }
    // The ids are gathered before anything is changed, so the loop below doesn't walk the
    // document's list while altering it. With drawings 1, 2, 3 and 4 and target 2, the list is 1,
    // 3, 4.
    std::vector<RecordId> others;
    for (int i = 0; i < document->GetDrawingFeatureCount(); ++i) {
        const RecordId id = document->GetDrawingFeatureByIndex(i)->GetDrawingID();
        if (id != drawing->GetDrawingID()) {
            others.push_back(id);
        }
    }
    // One operation spans all the drawings and the update, so a single undo takes the whole change
    // back.
    ScopedUndoOperation operation(*document);
    for (const RecordId id : others) {
        document->SetDrawingState(id, state, 0);
    }
    document->UpdateAllFeatures(1);
}

void CDrawingCommandTreeCtrl::OpenOrderDialog() {
    Draw2dDocument* document = GetDocument();
    if (document == nullptr) {
        return;
    }
    const DrawingFeatureBase* drawing = GetTargetDrawing();
    const PartDrawingLayout* layout = GetItemLayout(GetTargetItem());
    CDrawingSortDialog dialog(this);
    dialog.SetDocument(document);
    // Also records which list is being sorted: kNoRecord means the document's drawings, another
    // value the layouts of that paper.
    RecordId paperId = kNoRecord;
    int start = 0;
    if (GetTargetKind() == kKindLayout) {
        // A layout item sits under its paper's item, so the paper comes from the parent; the
        // item's own drawing may be the part placed there.
        const DrawingFeatureBase* paper = GetItemDrawing(GetTargetItem()->parent());
        if (paper == nullptr) {
            return;
        }
        paperId = paper->GetDrawingID();
        start = paper->GetPartLayoutOrder(layout->GetLayoutID());
        dialog.SetMode(CDrawingSortDialog::kModeLayouts, paperId);
    } else if (drawing != nullptr) {
        start = document->GetDrawingIndex(drawing->GetDrawingID());
    }
    // The dialog opens on the target's place in the list, or on entry 0 without a target.
    dialog.SetStartEntry(start);
    // Cancelling leaves the document and the undo list alone, since the operation is opened only
    // afterwards.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    ScopedUndoOperation operation(*document);
    if (paperId != kNoRecord) {
        document->SetPartLayoutOrderList(paperId, dialog.GetResult());
    } else {
        document->SetDrawingOrderList(dialog.GetResult());
    }
}

void CDrawingCommandTreeCtrl::OpenTab() {
    DrawingFeatureBase* drawing = GetTargetDrawing();
    if (drawing == nullptr || drawing->IsPaperFeature() || m_commandManager == nullptr) {
        return;
    }
    if (QK2Command::CommandNotifyTarget* target = GetFrame()) {
        target->ActivateDrawingTab(drawing);
    }
}

// Loads the menu for the root or for an item, then removes what doesn't apply to the target and
// sets the check marks. No target is treated like the root. The result is empty without a document
// or if the resource has no submenu.
platform::MenuDescription CDrawingCommandTreeCtrl::BuildContextMenu() const {
    const Draw2dDocument* document = GetDocument();
    if (document == nullptr) {
        return {};
    }
    QTreeWidgetItem* item = GetTargetItem();
    const bool root = item == nullptr || IsRootItem(item);
    const platform::MenuDescription resource =
        platform::LoadMenuResource(root ? kRootMenu : kItemMenu);
    const platform::MenuDescription* first = resource.GetSubMenu(0);
    if (first == nullptr) {
        return {};
    }
    platform::MenuDescription menu = *first;
    if (document->GetDrawingFeatureCount() <= 1) {
        // Removed by position, so this must come before the removals by command, which could shift
        // the entries. With a single drawing there are no others to apply a state to.
        menu.RemoveItemAt(kOthersPosition);
    }
    const DrawingFeatureBase* drawing = GetItemDrawing(item);
    const int kind = GetItemKind(item);
    if (drawing != nullptr) {
        if (drawing->IsPaperFeature()) {
            menu.RemoveCommand(kIdAddLayout);
            menu.RemoveCommand(kIdOpenTab);
            // The same limit as in CanDeleteTarget, so the menu and the button agree.
            if (GetPaperCount() <= 1) {
                menu.RemoveCommand(kIdDelete);
            }
        }
        if (platform::MenuItem* entry = menu.FindCommand(kIdActivate)) {
            entry->checked = IsItemActive(item, false);
        }
        // The three states form a radio group: the entry whose distance from the first id equals
        // the drawing's state is checked, so state 1 checks the second.
        for (unsigned id = kIdStateEditable; id <= kIdStateNotDisplayed; ++id) {
            if (platform::MenuItem* entry = menu.FindCommand(id)) {
                entry->radio = true;
                entry->checked =
                    static_cast<int>(id - kIdStateEditable) == drawing->GetDrawingState();
            }
        }
        if (platform::MenuItem* entry = menu.FindCommand(kIdPrintable)) {
            entry->checked = drawing->IsPrintable() != 0;
        }
    }
    if (kind == kKindLayout) {
        menu.RemoveCommand(kIdAddLayout);
        if (drawing != nullptr && drawing->IsPaperFeature()) {
            menu.RemoveCommand(kIdChangeLayout);
        }
    }
    if (kind != kKindLayout || (drawing != nullptr && drawing->IsPaperFeature())) {
        menu.RemoveCommand(kIdChangeLayout);
    }
    return menu;
}

// Null means there is nothing to drop on. An item returned with DropRefused means the pointer is
// over a target that doesn't take this drop.
QTreeWidgetItem* CDrawingCommandTreeCtrl::HitTestDrop(const QPoint& point, int& zone) const {
    zone = DropRefused;
    QTreeWidgetItem* target = itemAt(point);
    QTreeWidgetItem* last = GetLastVisibleItem();
    // The empty space below the last row counts as that row, so an item can be dragged to the end
    // of the list.
    if (target == nullptr && last != nullptr && point.y() >= visualItemRect(last).bottom()) {
        target = last;
    }
    QTreeWidgetItem* dragged = GetDraggedItem();
    if (target == nullptr || dragged == nullptr || IsRootItem(target)) {
        return nullptr;
    }
    // Refuses a drop on the dragged item itself or anywhere beneath it, which would put an item
    // inside its own branch.
    for (QTreeWidgetItem* walk = target; walk != nullptr; walk = walk->parent()) {
        if (walk == dragged) {
            return target;
        }
    }
    const int draggedKind = GetItemKind(dragged);
    const int targetKind = GetItemKind(target);
    if (draggedKind == kKindNone || targetKind == kKindNone) {
        return nullptr;
    }
    const QRect rect = visualItemRect(target);
    // QRect::bottom() is the last row of pixels, hence the 1. A row with top 40 and bottom 59 is
    // 20 high, so y 49 drops before it and y 50 after it.
    const int height = rect.bottom() + 1 - rect.top();
    const int halfZone = point.y() < rect.top() + height / 2 ? DropBefore : DropAfter;
    const bool drawingTarget = targetKind == kKindPaper || targetKind == kKindPartDrawing;
    if (draggedKind == kKindPaper && drawingTarget) {
        zone = halfZone;
    } else if (draggedKind == kKindPartDrawing && targetKind == kKindPaper) {
        // Most of a paper's row takes the part drawing onto the paper. With top 40 and height 20,
        // y 40 to 44 drops before it, 45 to 59 onto it, and after it only below the row, which
        // happens under the last visible one.
        zone = point.y() < rect.top() + height / 4 ? DropBefore
               : point.y() > rect.bottom()         ? DropAfter
                                                   : DropOnto;
    } else if (draggedKind == kKindPartDrawing && targetKind == kKindPartDrawing) {
        zone = halfZone;
    } else if (draggedKind == kKindLayout && targetKind == kKindLayout &&
               dragged->parent() == target->parent()) {
        // Layouts can be reordered only among those with the same parent; on another paper the
        // zone stays refused.
        zone = halfZone;
    }
    QTreeWidgetItem* parent = target->parent();
    const int index = GetSiblingIndex(target);
    auto sibling = [&](int n) -> QTreeWidgetItem* {
        if (n < 0) {
            return nullptr;
        }
        return parent != nullptr ? parent->child(n) : topLevelItem(n);
    };
    // Refuses a drop that would leave the order as it is: item 3 dropped after item 2 already lies
    // there. DropOnto isn't tested, as placing a part on the neighbouring paper is a real change.
    if ((zone == DropAfter && sibling(index + 1) == dragged) ||
        (zone == DropBefore && sibling(index - 1) == dragged)) {
        zone = DropRefused;
    }
    return target;
}

void CDrawingCommandTreeCtrl::DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target,
                                       int zone) {
    Draw2dDocument* document = GetDocument();
    DrawingFeatureBase* draggedDrawing = GetItemDrawing(dragged);
    DrawingFeatureBase* targetDrawing = GetItemDrawing(target);
    if (document == nullptr || draggedDrawing == nullptr || targetDrawing == nullptr ||
        dragged == target) {
        return;
    }
    const int draggedKind = GetItemKind(dragged);
    const int targetKind = GetItemKind(target);
    // The new position: past the target when coming from after it, before it
    // for a drop before.
    const int c = GetSiblingIndex(target);
    const int d = GetSiblingIndex(dragged);
    // The position counts without the dragged item. For target 2, item 5 goes to 2 + 1 - 1 = 2
    // when dropped before it and to 3 after it; item 0 goes to 2 + 0 - 1 = 1 before it and to 2
    // after it.
    const int position = c + (d >= c ? 1 : 0) - (zone == DropBefore ? 1 : 0);
    if (draggedKind == kKindLayout) {
        const PartDrawingLayout* layout = GetItemLayout(dragged);
        if (targetKind != kKindLayout || layout == nullptr) {
            return;
        }
        // The id is kept because the layout is looked up afresh after the move.
        const RecordId layoutId = layout->GetLayoutID();
        int done = 0;
        {
            ScopedUndoOperation operation(*document);
            done = document->SetPartLayoutOrder(layoutId, position);
        }
        // A result of 0 means the order wasn't changed, so the selection is left alone.
        if (done != 0) {
            SelectPartLayout(document->GetPartLayoutByID(layoutId));
        }
        return;
    }
    if (zone == DropOnto) {
        // A part drawing dropped on a paper is placed on it.
        auto* paper = dynamic_cast<Paper2dFeature*>(targetDrawing);
        if (paper == nullptr || draggedKind != kKindPartDrawing) {
            return;
        }
        PartDrawingLayout layout;
        layout.SetPaperID(paper->GetDrawingID());
        layout.SetDrawingID(draggedDrawing->GetDrawingID());
        layout.SetLayoutName(paper->GetNewPartLayoutName(draggedDrawing->GetDrawingName()));
        RecordId layoutId = kNoRecord;
        {
            ScopedUndoOperation operation(*document);
            // The new layout is given the place of the paper's own layout in the order.
            layoutId = document->AddPartLayout(
                layout, paper->GetPartLayoutOrder(paper->GetSelfPartLayoutID()));
            if (layoutId != kNoRecord) {
                // Activated within the same operation, so one undo takes back both the new layout
                // and its activation.
                document->ActivateDrawingFeature(paper->GetDrawingID(), layoutId);
            }
        }
        if (layoutId != kNoRecord) {
            SelectPartLayout(document->GetPartLayoutByID(layoutId));
        }
        return;
    }
    const RecordId id = draggedDrawing->GetDrawingID();
    int done = 0;
    {
        ScopedUndoOperation operation(*document);
        done = document->SetDrawingOrder(id, position);
    }
    if (done != 0) {
        SelectDrawing(document->ChangeDrawingFeature(id));
    }
}

bool CDrawingCommandTreeCtrl::OnBeginLabelEdit(QTreeWidgetItem* item) {
    // Covers edits started by a click or the edit key, which don't pass through the rename command
    // and its own test for the root.
    return !IsRootItem(item);
}

bool CDrawingCommandTreeCtrl::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = GetItemDrawing(item);
    const PartDrawingLayout* layout = GetItemLayout(item);
    if (document == nullptr || drawing == nullptr) {
        return false;
    }
    ScopedUndoOperation operation(*document);
    // For the paper's own layout the name belongs to the paper, so that item renames the drawing;
    // only a placed part has a layout name of its own to change.
    if (layout != nullptr && !drawing->IsPaperFeature()) {
        document->SetPartLayoutName(layout->GetLayoutID(), text);
    } else {
        document->SetDrawingName(drawing->GetDrawingID(), text);
    }
    // The item shows the name the document stored, which its record brings.
    return false;
}

void CDrawingCommandTreeCtrl::OnIconClicked(QTreeWidgetItem* item) {
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = GetItemDrawing(item);
    if (document == nullptr || drawing == nullptr || IsItemActive(item, true)) {
        return;
    }
    const int state = drawing->GetDrawingState();
    ScopedUndoOperation operation(*document);
    // Each click moves on one state: 0 to 1, 1 to 2, and 2 back to 0. The active item was turned
    // away above, so its state can't be cycled here.
    document->SetDrawingState(drawing->GetDrawingID(), state == 0 ? 1 : state == 1 ? 2 : 0);
}

bool CDrawingCommandTreeCtrl::OnLabelDoubleClicked(QTreeWidgetItem* item) {
    if (GetItemDrawing(item) == nullptr) {
        return false;
    }
    // Made current first, so that the posted command finds this item as its target.
    setCurrentItem(item);
    Post(kIdActivate);
    return true;
}

bool CDrawingCommandTreeCtrl::OnDeleteKey() {
    // Posted without looking at the target, as DeleteTarget makes all the checks when it runs.
    Post(kIdDelete);
    return true;
}

void CDrawingCommandTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (GetDocument() == nullptr) {
        return;
    }
    QPoint global = event->globalPos();
    // A menu opened from the keyboard has no useful pointer position, so it goes to the middle of
    // the target's row, or of the first item's row without a target. An item with no visible row,
    // such as one under a collapsed parent, gets no menu.
    if (event->reason() != QContextMenuEvent::Mouse) {
        QTreeWidgetItem* item = GetTargetItem() != nullptr ? GetTargetItem() : topLevelItem(0);
        if (item == nullptr || visualItemRect(item).isEmpty()) {
            return;
        }
        global = viewport()->mapToGlobal(visualItemRect(item).center());
    } else if (GetTargetItem() == nullptr) {
        // Mouse menus reach the view through its viewport, in its coordinates.
        if (QTreeWidgetItem* item = itemAt(event->pos())) {
            // BuildContextMenu works on the target, so without one the item under the pointer is
            // made current first. An existing target is kept.
            setCurrentItem(item);
        }
    }
    const platform::MenuDescription menu = BuildContextMenu();
    if (!menu.IsEmpty()) {
        // The tree only describes the menu and its global position; showing it is up to the
        // receiver of the signal.
        Q_EMIT ContextMenuRequested(menu, global);
    }
}
