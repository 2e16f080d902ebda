/*
 * Carries out layer commands on the target item of a layer tree and turns clicks, drops, label
 * edits and the Delete key into changes of the drawing document. Commands enter through
 * OnLayerCommand, which picks a private method by id. Such a method reads the target's record,
 * returns early when the command does not apply, and makes its change inside a
 * ScopedUndoOperation. Changes to the state, hiding or printing of the target pass through
 * ChangeKeepingCurrentLayer, so that changing a group leaves the current layer on display.
 */
#include "panels/CLayerCommandTreeCtrl.h"

#include "core/vivoru/model/CurrentLayerKeeper.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/CLayerMoveDialog.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// This text takes two arguments, the layer's name and the list of component names; the other two
// take the name alone.
constexpr unsigned kIdsUsedByComponents = 10231;
constexpr unsigned kIdsUsedByGroups = 10232;
constexpr unsigned kIdsDeleteWithFeatures = 10233;
// The list of component names in the refusal is cut to this many characters.
constexpr int kMaxComponentListLength = 40;

}  // namespace

// Label editing starts from a click on a selected item or from the edit key. A double click is
// left out of the triggers because OnLabelDoubleClicked uses it to make a layer current.
CLayerCommandTreeCtrl::CLayerCommandTreeCtrl(QWidget* parent) : CLayerTreeCtrl(parent) {
    setObjectName(QStringLiteral("LayerTree"));
    SetLabelEditing(true);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

CLayerCommandTreeCtrl::~CLayerCommandTreeCtrl() = default;

// A null item gives false, so a caller that goes on to use the item has to check for null itself,
// as Rename does.
bool CLayerCommandTreeCtrl::IsRootItem(const QTreeWidgetItem* item) const {
    return item != nullptr && item == topLevelItem(0);
}

// The result tells whether the id is known, not whether anything changed: a delete that the user
// declines still returns true. kIdProperties and kIdShowLayerTable have no case here and return
// false, which leaves them to the caller.
bool CLayerCommandTreeCtrl::OnLayerCommand(unsigned id) {
    switch (id) {
        case kIdNewLayer:
            NewEntry(false);
            return true;
        case kIdNewGroup:
            NewEntry(true);
            return true;
        case kIdDelete:
            DeleteTarget();
            return true;
        case kIdSetCurrent:
            SetCurrent();
            return true;
        case kIdStateEditable:
        case kIdStateDisplayOnly:
        case kIdStateNotDisplayed:
            // Relies on the three state ids being consecutive and in the order of the state
            // values: 34235 - 34234 gives state 1.
            SetState(static_cast<int>(id - kIdStateEditable));
            return true;
        case kIdHide:
        case kIdPrintable:
            ToggleFlag(id == kIdHide);
            return true;
        case kIdRename:
            Rename();
            return true;
        case kIdMove:
            Move();
            return true;
        case kIdOthersEditable:
        case kIdOthersDisplayOnly:
        case kIdOthersNotDisplayed:
        case kIdOthersHide:
        case kIdOthersShow:
            ApplyToOthers(id);
            return true;
        default:
            return false;
    }
}

// Adds the entry with an empty name and then opens its label for editing, so the name the user
// types arrives later through OnEndLabelEdit, in an operation of its own.
void CLayerCommandTreeCtrl::NewEntry(bool group) {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* target = GetTargetLayer();
    if (document == nullptr || target == nullptr) {
        return;
    }
    // A target group receives the new entry inside it; a target layer gets it as a sibling, under
    // the same parent.
    const RecordId parentId = target->IsGroup() ? target->GetLayerID() : target->GetParentID();
    RecordId id = kNoRecord;
    {
        // Adding the layer and making it current share one undo step. The block closes that step
        // before FindLayerItem runs, because the tree learns of the new entry from the document's
        // records.
        ScopedUndoOperation operation(*document);
        id = group ? document->AddLayerGroup(QString(), parentId)
                   : document->AddLayer(QString(), parentId);
        // A new layer becomes current at once; a new group does not, as SetCurrent refuses groups
        // too.
        if (id != kNoRecord && !group) {
            document->SetCurrentLayerID(id);
        }
    }
    if (id == kNoRecord) {
        return;
    }
    // The layer record has put the new entry into the tree; the user names it.
    if (QTreeWidgetItem* item = FindLayerItem(id)) {
        setCurrentItem(item);
        scrollToItem(item);
        editItem(item, 0);
    }
}

// DeleteTarget relies on this check for more than the rule itself: a true result also proves that
// both the document and the target's record exist.
bool CLayerCommandTreeCtrl::CanDeleteTarget() const {
    const Draw2dDocument* document = GetDocument();
    const LayerFeature* target = GetTargetLayer();
    if (document == nullptr || target == nullptr || IsRootItem(GetTargetItem())) {
        return false;
    }
    const RecordId current = document->GetCurrentLayerID();
    if (target->GetLayerID() == current) {
        return false;
    }
    // A plain layer has passed all checks by now. For a group the table is asked whether the
    // current layer lies below it, since deleting the group would take that layer along.
    return !target->IsGroup() ||
           !document->GetLayerTable()->IsChildLayerFeature(target->GetLayerID(), current, 1);
}

// Definitions named A and B give 'A', 'B' in the order of the ids; an empty vector gives an empty
// string. The list is returned uncut, as the length limit belongs to the message in DeleteTarget.
QString CLayerCommandTreeCtrl::QuoteComponentNames(const Draw2dDocument& document,
                                                   const std::vector<RecordId>& defines) {
    QStringList names;
    for (const RecordId define : defines) {
        names.append(QLatin1Char('\'') +
                     document.GetComponentDefineTable()->GetComponentDefineName(define) +
                     QLatin1Char('\''));
    }
    return names.join(QStringLiteral(", "));
}

// Checks run from refusal to question: use by a component definition or by a draw group ends the
// command with a warning, and only after both does the user get asked about features on the layer.
// Nothing is changed before the last check has passed.
void CLayerCommandTreeCtrl::DeleteTarget() {
    Draw2dDocument* document = GetDocument();
    // The Delete key reaches here without the button's enable rule: the
    // current layer, and a group holding it, are never deleted.
    if (!CanDeleteTarget()) {
        return;
    }
    // The id and name are taken before a message box opens. A box runs its own event loop, so the
    // steps after it work from these copies and not from the record pointer.
    const RecordId id = GetTargetLayer()->GetLayerID();
    const QString name = document->GetLayerTable()->GetLayerName(id);
    std::vector<RecordId> defines;
    if (document->FindComponentDefineIDUsingLayer(id, defines) > 0) {
        QString list = QuoteComponentNames(*document, defines);
        // A list of 52 characters is shown as its first 40 and three dots, which may cut a name in
        // the middle. A list of exactly 40 stays whole.
        if (list.size() > kMaxComponentListLength) {
            list = list.left(kMaxComponentListLength) + QStringLiteral("...");
        }
        // Both values go into one arg call, which fills the places in a single pass; with chained
        // calls, a %1 or %2 inside a layer name would be taken for a place to fill.
        platform::MessageBox::Warning(this, LoadResString(kIdsUsedByComponents).arg(name, list));
        return;
    }
    if (document->IsUsedDrawGroupLayerID(id) != 0) {
        platform::MessageBox::Warning(this, LoadResString(kIdsUsedByGroups).arg(name));
        return;
    }
    // The question appears only when the layer holds features; an empty one is deleted without
    // asking. An answer other than Yes, closing the box included, keeps the layer.
    if (document->IsExistFeatureInLayer(id) != 0 &&
        platform::MessageBox::Question(this, LoadResString(kIdsDeleteWithFeatures).arg(name)) !=
            platform::kIdYes) {
        return;
    }
    // Opened after the last question, so a refused or cancelled delete starts no undo operation.
    ScopedUndoOperation operation(*document);
    document->DeleteLayer(id);
}

// The root and groups are turned away here, since only a layer can be current. The menu command
// and a double click on a layer's name both end in this method.
void CLayerCommandTreeCtrl::SetCurrent() {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* target = GetTargetLayer();
    if (document == nullptr || target == nullptr || IsRootItem(GetTargetItem()) ||
        target->IsGroup()) {
        return;
    }
    ScopedUndoOperation operation(*document);
    document->SetCurrentLayerID(target->GetLayerID());
}

// State 2, not displayed, is refused outright when the target is the current layer itself. The
// other states go through for it as for any layer.
void CLayerCommandTreeCtrl::SetState(int state) {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* target = GetTargetLayer();
    if (document == nullptr || target == nullptr) {
        return;
    }
    // The current layer is never taken off the display, as it is never
    // hidden; a group holding it changes around it.
    if (state == LayerFeature::kStateNotDisplayedValue &&
        target->GetLayerID() == document->GetCurrentLayerID()) {
        Q_EMIT CurrentLayerKept();
        return;
    }
    // The lambda captures the locals by reference. That holds because ChangeKeepingCurrentLayer
    // runs it before returning and does not store it.
    const RecordId id = target->GetLayerID();
    ChangeKeepingCurrentLayer(*document, [&] { document->SetLayerState(id, state); });
}

// Takes the change as a function so that the same steps can surround different setters. When a
// group holding the current layer is hidden, the change hides the group's layers, Restore brings
// the current one back and returns true, and the signal follows.
void CLayerCommandTreeCtrl::ChangeKeepingCurrentLayer(Draw2dDocument& document,
                                                      const std::function<void()>& change) {
    bool kept = false;
    {
        ScopedUndoOperation operation(document);
        // The keeper has to exist before the change, and Restore has to run while the operation is
        // open; undoing the step then takes back the change and the correction together. Being
        // declared after the operation, the keeper is also destroyed before it.
        CurrentLayerKeeper keeper(document);
        change();
        kept = keeper.Restore();
    }
    // Told once the step is closed and the tree shows it.
    if (kept) {
        Q_EMIT CurrentLayerKept();
    }
}

void CLayerCommandTreeCtrl::ToggleFlag(bool hide) {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* target = GetTargetLayer();
    if (document == nullptr || target == nullptr) {
        return;
    }
    // The current layer is never hidden; its printing may change.
    if (hide && target->GetLayerID() == document->GetCurrentLayerID()) {
        Q_EMIT CurrentLayerKept();
        return;
    }
    // Points at the record whose flags decide the new value: the layer's own, or the group's
    // summary. The summary is held outside the if block so that this pointer stays valid until the
    // flags have been read.
    const LayerFeature* record = target;
    // A group counts as set when every layer below it is.
    std::unique_ptr<LayerFeature> summary;
    if (target->IsGroup()) {
        summary = SummarizeGroup(GetTargetItem());
        // A group without layers has no summary and so no flag to reverse.
        if (summary == nullptr) {
            return;
        }
        record = summary.get();
    }
    // Taken from the target and not from the summary, whose id is not relied on to be the group's;
    // GetWorkingRecord sets it explicitly for the same reason.
    const RecordId id = target->GetLayerID();
    // With two of three layers in a group hidden, IsHide is false and set becomes 1, which hides
    // the group. Once all three are hidden, set becomes 0 and the next command shows them.
    const int set = (hide ? record->IsHide() : record->IsPrintable()) ? 0 : 1;
    ChangeKeepingCurrentLayer(*document, [&] {
        if (hide) {
            document->SetLayerHide(id, set);
        } else {
            document->SetLayerPrintable(id, set);
        }
    });
}

// Only opens the editor; the document is changed in OnEndLabelEdit when the edit ends. The root is
// refused here as it is in OnBeginLabelEdit.
void CLayerCommandTreeCtrl::Rename() {
    QTreeWidgetItem* item = GetTargetItem();
    if (item == nullptr || IsRootItem(item)) {
        return;
    }
    setCurrentItem(item);
    editItem(item, 0);
}

void CLayerCommandTreeCtrl::Move() {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* target = GetTargetLayer();
    if (document == nullptr || target == nullptr || IsRootItem(GetTargetItem())) {
        return;
    }
    // Kept as an id because the dialog runs an event loop of its own, and the target's record is
    // not looked at again after it.
    const RecordId moved = target->GetLayerID();
    CLayerMoveDialog dialog(this);
    dialog.SetDocument(document);
    dialog.SetMovedLayerIDs({moved});
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const RecordId destination = dialog.GetTargetLayerID();
    {
        // The undo operation starts after the dialog is accepted, so cancelling leaves no step
        // behind. Placements other than before and after move the layer into the destination.
        ScopedUndoOperation operation(*document);
        switch (dialog.GetPlacement()) {
            case CLayerMoveDialog::kPlacementBefore:
                document->MoveBeforeLayer(moved, destination);
                break;
            case CLayerMoveDialog::kPlacementAfter:
                document->MoveAfterLayer(moved, destination);
                break;
            default:
                document->MoveInLayer(moved, destination, -1);
                break;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

// Without a document or target the answer is true, so callers treat the "others" commands as
// having nothing to act on.
bool CLayerCommandTreeCtrl::TargetHoldsAllLayers() const {
    const Draw2dDocument* document = GetDocument();
    const LayerFeature* target = GetTargetLayer();
    if (document == nullptr || target == nullptr) {
        return true;
    }
    const LayerFeatureTable* table = document->GetLayerTable();
    // With five layers in the table, a target group with all five below it gives true and one with
    // four gives false. A plain layer as target gives true only when it is the sole layer.
    return table->GetLayerCount() <= 1 ||
           (target->IsGroup() &&
            table->GetLayerCount() == table->GetChildLayerCount(target->GetLayerID(), 1));
}

// Works on the table's display order with the target, or the layers below a target group, taken
// out. If the order is 1, 2, 3, 4 and the target group holds 2 and 3, the command acts on 1 and 4.
void CLayerCommandTreeCtrl::ApplyToOthers(unsigned id) {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* target = GetTargetLayer();
    if (document == nullptr || target == nullptr || TargetHoldsAllLayers()) {
        return;
    }
    const LayerFeatureTable* table = document->GetLayerTable();
    std::vector<RecordId> excluded;
    if (target->IsGroup()) {
        table->GetChildLayerList(target->GetLayerID(), excluded, 1, 0);
    } else {
        excluded.push_back(target->GetLayerID());
    }
    std::vector<RecordId> others = table->GetDisplayOrderList();
    for (const RecordId excludedId : excluded) {
        const auto found = std::find(others.begin(), others.end(), excludedId);
        if (found != others.end()) {
            others.erase(found);
        }
    }
    // Hiding all others, or taking them off the display, leaves the current
    // layer shown, as hiding it alone does.
    if (id == kIdOthersHide || id == kIdOthersNotDisplayed) {
        // The current layer is taken out before the loop and not skipped inside it. The last index
        // must be a layer that is really changed, as it carries the notification for the whole
        // run. Showing others or making them editable needs no such exception.
        const auto current = std::find(others.begin(), others.end(), document->GetCurrentLayerID());
        if (current != others.end()) {
            others.erase(current);
            Q_EMIT CurrentLayerKept();
        }
    }
    // Can be reached when the current layer was the only other one. The signal has then been sent,
    // but no undo operation is opened.
    if (others.empty()) {
        return;
    }
    ScopedUndoOperation operation(*document);
    for (std::size_t i = 0; i < others.size(); ++i) {
        // One record for the last; the deferred ones reach the tree together
        // when the step closes.
        const int notify = i + 1 == others.size() ? 1 : 0;
        // For three layers notify is 0, 0, 1.
        switch (id) {
            case kIdOthersEditable:
            case kIdOthersDisplayOnly:
            case kIdOthersNotDisplayed:
                // Needs the ids of the three "others" states to be consecutive and in state order:
                // 34244 - 34242 gives state 2.
                document->SetLayerState(others[i], static_cast<int>(id - kIdOthersEditable),
                                        notify);
                break;
            case kIdOthersHide:
                document->SetLayerHide(others[i], 1, notify);
                break;
            // Only kIdOthersShow arrives here, because OnLayerCommand passes no other ids than the
            // five of this group.
            default:
                document->SetLayerHide(others[i], 0, notify);
                break;
        }
    }
}

// Uses the clicked item and not the target item. A click on the current layer's picture changes
// nothing, whichever state would come next; it only sends the signal.
void CLayerCommandTreeCtrl::OnIconClicked(QTreeWidgetItem* item) {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* layer = GetItemLayer(item);
    if (document == nullptr || layer == nullptr || !IsItemSelectable(item)) {
        return;
    }
    const RecordId id = layer->GetLayerID();
    if (id == document->GetCurrentLayerID()) {
        Q_EMIT CurrentLayerKept();
        return;
    }
    // A group cycles as its layers show it: hidden when all of them are, in
    // the state they share (any other when they differ).
    const LayerFeature* record = layer;
    std::unique_ptr<LayerFeature> summary;
    if (layer->IsGroup()) {
        summary = SummarizeGroup(item);
        if (summary == nullptr) {
            return;
        }
        record = summary.get();
    }
    // Both values are read before the change starts, so the next state is worked out from what the
    // picture showed at the click.
    const bool hidden = record->IsHide();
    const int state = record->GetLayerState();
    ChangeKeepingCurrentLayer(*document, [&] {
        // A click on a hidden entry only shows it again and leaves its state alone; the following
        // click moves the state on.
        if (hidden) {
            document->SetLayerHide(id, 0);
        } else {
            // The cycle is 0, 1, 2 and back to 0. A group whose layers differ has some other value
            // and so starts at 0.
            document->SetLayerState(id, state == 0 ? 1 : state == 1 ? 2 : 0);
        }
    });
}

// Callers may use hasLayers only after a true result, as a false one leaves it untouched. For an
// empty group the record is the group's own and hasLayers is false.
bool CLayerCommandTreeCtrl::GetWorkingRecord(LayerFeature& record, bool& hasLayers) const {
    const LayerFeature* target = GetTargetLayer();
    if (target == nullptr) {
        return false;
    }
    hasLayers = true;
    record = *target;
    if (target->IsGroup()) {
        const std::unique_ptr<LayerFeature> summary = SummarizeGroup(GetTargetItem());
        hasLayers = summary != nullptr;
        if (summary != nullptr) {
            record = *summary;
            // BuildContextMenu compares this id with those of the root and the current layer, so
            // the summary must carry the id of the group it stands for.
            record.SetLayerID(target->GetLayerID());
        }
    }
    return true;
}

// Starts from a copy of the menu resource and cuts it down for the target, then sets the check
// marks. Steps that go by position come before those that go by command id, since each removal
// shifts the items after it. Without a target the menu returned is empty.
platform::MenuDescription CLayerCommandTreeCtrl::BuildContextMenu() const {
    const LayerFeature* target = GetTargetLayer();
    const platform::MenuDescription resource = platform::LoadMenuResource(kContextMenu);
    const platform::MenuDescription* first = resource.GetSubMenu(0);
    LayerFeature record;
    bool hasLayers = true;
    if (first == nullptr || !GetWorkingRecord(record, hasLayers)) {
        return {};
    }
    platform::MenuDescription menu = *first;
    // The target is not null here, as GetWorkingRecord returns true only with one.
    const bool group = target->IsGroup();
    const bool root = record.GetLayerID() == LayerFeatureTable::GetRootLayerID();
    // Removes the item that comes after a command. It finds the place through the command, so it
    // has to be called before that command is removed.
    auto removeFollowing = [&menu](unsigned id) {
        const int position = menu.FindCommandPosition(id);
        if (position >= 0) {
            menu.RemoveItemAt(position + 1);
        }
    };
    if (root || (group && !hasLayers)) {
        // The higher position goes first; removing item 10 before item 11 would move the second
        // one out of place.
        menu.RemoveItemAt(kOthersPosition + 1);
        menu.RemoveItemAt(kOthersPosition);
    } else if (TargetHoldsAllLayers() && kOthersPosition < menu.GetItemCount()) {
        menu.GetItem(kOthersPosition).enabled = false;
    }
    // A layer cannot be a parent, so the creating commands leave its menu. A group loses "set
    // current" instead, and the root also loses delete, move and rename.
    if (!group) {
        removeFollowing(kIdNewGroup);
        menu.RemoveCommand(kIdNewLayer);
        menu.RemoveCommand(kIdNewGroup);
    } else {
        menu.RemoveCommand(kIdSetCurrent);
        if (root) {
            menu.RemoveCommand(kIdDelete);
            menu.RemoveCommand(kIdMove);
            menu.RemoveCommand(kIdRename);
        }
        // An empty group has no shared state, hiding or printing to show or change.
        if (!hasLayers) {
            removeFollowing(kIdHide);
            menu.RemoveCommand(kIdHide);
            menu.RemoveCommand(kIdPrintable);
            removeFollowing(kIdStateNotDisplayed);
            menu.RemoveCommand(kIdStateEditable);
            menu.RemoveCommand(kIdStateDisplayOnly);
            menu.RemoveCommand(kIdStateNotDisplayed);
        }
    }
    const Draw2dDocument* document = GetDocument();
    if (platform::MenuItem* item = menu.FindCommand(kIdSetCurrent)) {
        item->checked = !record.IsGroup() && document != nullptr &&
                        record.GetLayerID() == document->GetCurrentLayerID();
    }
    if (record.IsUsed()) {
        // Walks the consecutive state ids; a group whose layers differ in state matches none of
        // them, so no radio item is checked.
        for (unsigned id = kIdStateEditable; id <= kIdStateNotDisplayed; ++id) {
            if (platform::MenuItem* item = menu.FindCommand(id)) {
                item->radio = true;
                item->checked = static_cast<int>(id - kIdStateEditable) == record.GetLayerState();
            }
        }
    }
    if (platform::MenuItem* item = menu.FindCommand(kIdHide)) {
        item->checked = record.IsHide();
    }
    if (platform::MenuItem* item = menu.FindCommand(kIdPrintable)) {
        item->checked = record.IsPrintable();
    }
    return menu;
}

// Returns the item under the point even when the drop is refused, so the zone and not the pointer
// tells whether a drop may happen. Null means there is no target or nothing is being dragged.
QTreeWidgetItem* CLayerCommandTreeCtrl::HitTestDrop(const QPoint& point, int& zone) const {
    zone = DropRefused;
    QTreeWidgetItem* target = itemAt(point);
    QTreeWidgetItem* last = GetLastVisibleItem();
    // The empty area below the last visible row counts as that row, which lets a drop there place
    // an item at the end.
    if (target == nullptr && last != nullptr && point.y() >= visualItemRect(last).bottom()) {
        target = last;
    }
    QTreeWidgetItem* dragged = GetDraggedItem();
    if (target == nullptr || dragged == nullptr) {
        return nullptr;
    }
    // Walks from the target up to the top level. Meeting the dragged item on the way means the
    // drop would put it into itself or into something below it.
    for (QTreeWidgetItem* walk = target; walk != nullptr; walk = walk->parent()) {
        if (walk == dragged) {
            return target;
        }
    }
    const LayerFeature* layer = GetItemLayer(target);
    if (layer == nullptr) {
        return target;
    }
    const QRect rect = visualItemRect(target);
    // QRect::bottom() is the last row of pixels inside the rectangle, so 1 is added to get the
    // full height.
    const int height = rect.bottom() + 1 - rect.top();
    if (layer->IsGroup()) {
        // In a group row 20 pixels high the top 4 mean before and the rest means into. After is
        // offered only below the last visible row. The root has no place before it.
        if (!IsRootItem(target) && point.y() < rect.top() + height / 5) {
            zone = DropBefore;
        } else if (target == last && point.y() > rect.bottom()) {
            zone = DropAfter;
        } else {
            zone = DropOnto;
        }
    } else {
        // A layer takes nothing into itself, so its row is split in halves: in 20 pixels, the
        // upper 10 mean before and the rest after.
        zone = point.y() < rect.top() + height / 2 ? DropBefore : DropAfter;
    }
    QTreeWidgetItem* parent = target->parent();
    const int index = GetSiblingIndex(target);
    // An index past the end gives null, which cannot equal the dragged item, so the first and last
    // siblings need no special case.
    auto sibling = [&](int n) -> QTreeWidgetItem* {
        if (n < 0) {
            return nullptr;
        }
        return parent != nullptr ? parent->child(n) : topLevelItem(n);
    };
    // Places where the item already is move nothing.
    if ((zone == DropAfter && sibling(index + 1) == dragged) ||
        (zone == DropBefore && sibling(index - 1) == dragged) ||
        (zone == DropOnto && dragged->parent() == target)) {
        // If the dragged item has index 2, dropping it after index 1 or before index 3 would leave
        // it where it is.
        zone = DropRefused;
    }
    return target;
}

// Carries out the zone that HitTestDrop found. A refused zone reaches the default case and moves
// nothing.
void CLayerCommandTreeCtrl::DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, int zone) {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* draggedLayer = GetItemLayer(dragged);
    const LayerFeature* targetLayer = GetItemLayer(target);
    if (document == nullptr || draggedLayer == nullptr || targetLayer == nullptr ||
        dragged == target) {
        return;
    }
    const RecordId id = draggedLayer->GetLayerID();
    const RecordId targetId = targetLayer->GetLayerID();
    ScopedUndoOperation operation(*document);
    switch (zone) {
        case DropOnto:
            document->MoveInLayer(id, targetId, -1);
            break;
        case DropAfter:
            document->MoveAfterLayer(id, targetId);
            break;
        case DropBefore:
            document->MoveBeforeLayer(id, targetId);
            break;
        default:
            break;
    }
}

bool CLayerCommandTreeCtrl::OnBeginLabelEdit(QTreeWidgetItem* item) {
    return !IsRootItem(item);
}

bool CLayerCommandTreeCtrl::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
    Draw2dDocument* document = GetDocument();
    const LayerFeature* layer = GetItemLayer(item);
    if (document != nullptr && layer != nullptr) {
        ScopedUndoOperation operation(*document);
        document->SetLayerName(layer->GetLayerID(), text);
    }
    // The item shows the name the document stored (the layer record brings
    // it), not the typed text: a refused name leaves the old one in view.
    return false;
}

// The timer is bound to this object, so a tree destroyed before the event loop turns does not get
// the call.
bool CLayerCommandTreeCtrl::OnDeleteKey() {
    // Posted, as the button does it, so that the key's handling ends first.
    QTimer::singleShot(0, this, [this] { OnLayerCommand(kIdDelete); });
    return true;
}

// Returns false for groups and for items that cannot be selected, leaving the double click unused
// here.
bool CLayerCommandTreeCtrl::OnLabelDoubleClicked(QTreeWidgetItem* item) {
    const LayerFeature* layer = GetItemLayer(item);
    if (!IsItemSelectable(item) || layer == nullptr || layer->IsGroup()) {
        return false;
    }
    // The command acts on the target item, so the item that was clicked is made the current one
    // first.
    setCurrentItem(item);
    OnLayerCommand(kIdSetCurrent);
    return true;
}

void CLayerCommandTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    QPoint global = event->globalPos();
    // A menu opened from the keyboard has no useful pointer position, so it is placed at the
    // centre of the target's row. The row's rectangle is in viewport coordinates, hence the
    // mapping through the viewport.
    if (event->reason() != QContextMenuEvent::Mouse) {
        QTreeWidgetItem* target = GetTargetItem();
        if (target == nullptr) {
            return;
        }
        global = viewport()->mapToGlobal(visualItemRect(target).center());
    } else {
        // For the mouse the target is settled from the event first, because BuildContextMenu reads
        // it.
        if (!TakeContextMenuTarget(*event)) {
            return;
        }
        if (GetTargetItem() == nullptr) {
            return;
        }
    }
    // The menu is only described here; the receiver of the signal shows it at the given global
    // point.
    const platform::MenuDescription menu = BuildContextMenu();
    if (!menu.IsEmpty()) {
        Q_EMIT ContextMenuRequested(menu, global);
    }
}
