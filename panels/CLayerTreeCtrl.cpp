/*
 * Shows a document's layer table as a tree and keeps it in step when single records change.
 * FillTree rebuilds everything from the document; after that, callers update, move or remove one
 * entry by its record id, which m_items maps to its item. Each item carries a copy of its record,
 * so display and summaries are only as fresh as the last update handed to the item. m_targetItem
 * and m_clickedItem point into the tree and are dropped before their items are deleted. Mouse
 * input is filtered by the click options, while selection by id is not.
 */
#include "panels/CLayerTreeCtrl.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "platform/LoadResString.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace {

constexpr unsigned kIdsRootGroup = 10229;
constexpr unsigned kIdsNoneEntry = 10230;
constexpr int kImageSize = 16;
// Marks the items built here, so that AsLayerItem can tell them from other tree items before it
// casts.
constexpr int kLayerItemType = QTreeWidgetItem::UserType + 401;

// The pictures of the overlays, by overlay.
constexpr int kOverlayImage[] = {-1, 7, 5};
constexpr int kImageSet = 401;

// An item with the copy of the layer record it shows.
class LayerTreeItem : public QTreeWidgetItem {
public:
    explicit LayerTreeItem(const LayerFeature& layer)
        : QTreeWidgetItem(kLayerItemType), m_layer(layer) {}

    // A snapshot, not a reference into the layer table: a change in the document shows only after
    // UpdateItemDisplay has been given the new record.
    LayerFeature m_layer;
    // Picture and overlay last set as the icon; UpdateItemDisplay compares against them and builds
    // a new icon only on a difference.
    int m_image = -1;
    int m_overlay = CLayerTreeCtrl::kOverlayNone;
};

// The cast is valid only after the type check, since an item of another type has no m_layer behind
// it. Null passes through as null, so callers need a single test.
LayerTreeItem* AsLayerItem(QTreeWidgetItem* item) {
    return item != nullptr && item->type() == kLayerItemType ? static_cast<LayerTreeItem*>(item)
                                                             : nullptr;
}

const LayerTreeItem* AsLayerItem(const QTreeWidgetItem* item) {
    return item != nullptr && item->type() == kLayerItemType
               ? static_cast<const LayerTreeItem*>(item)
               : nullptr;
}

}  // namespace

CLayerTreeCtrl::CLayerTreeCtrl(QWidget* parent) : CQK2TreeCtrl(parent) {
    // Only the panel's own tree renames in place.
    SetUpPictureTree(kImageSize);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
    connect(this, &QTreeWidget::itemCollapsed, this, &CLayerTreeCtrl::OnItemCollapsed);
}

CLayerTreeCtrl::~CLayerTreeCtrl() = default;

// overlay is the index into kOverlayImage, so it must be 0, 1 or 2; overlay 1, for example,
// selects picture 7.
QIcon CLayerTreeCtrl::GetLayerIcon(int image, int overlay) {
    // A group shows its open picture while selected.
    return GetStateIcon(kImageSet, image, image == kImageGroup ? kImageGroupSelected : image,
                        kOverlayImage[overlay]);
}

// A null document is allowed and leaves the tree empty.
void CLayerTreeCtrl::SetDocument(Draw2dDocument* document) {
    m_document = document;
    FillTree();
}

void CLayerTreeCtrl::ClearTree() {
    // The pointers and the index go first because clear() deletes the items they refer to.
    m_targetItem = nullptr;
    m_clickedItem = nullptr;
    m_items.clear();
    clear();
}

void CLayerTreeCtrl::FillTree() {
    setUpdatesEnabled(false);
    // Clearing moves the current item through every row: keep the target
    // handler out of it.
    const QSignalBlocker blocker(this);
    ClearTree();
    if (m_document != nullptr) {
        // Must come before the first insertion: InsertLayerItem asks HasCheckBoxes() whether an
        // item gets a box.
        SetCheckBoxes((m_options & kOptionCheckBoxes) != 0);
        // The items are built out of the view and handed over at once, which
        // keeps filling a table of thousands of layers fast.
        QTreeWidgetItem top;
        // While this is set, InsertLayerItem hangs entries without a parent under the local holder
        // instead of the view. It has to be null again before the holder goes out of scope.
        m_fillTop = &top;
        if (m_options & kOptionNoneItem) {
            LayerFeature none;
            // UpdateItemDisplay treats id 0 specially: the entry keeps the text given here and
            // never counts as the current layer.
            none.SetLayerID(0);
            InsertLayerItem(nullptr, LoadResString(kIdsNoneEntry), none);
        }
        QTreeWidgetItem* parent = nullptr;
        const LayerFeatureTable* table = m_document->GetLayerTable();
        if ((m_options & kOptionRootItem) && table != nullptr) {
            const LayerFeature* root = table->GetLayerFeature(LayerFeatureTable::GetRootLayerID());
            if (root != nullptr) {
                parent = InsertLayerItem(nullptr, LoadResString(kIdsRootGroup), *root);
            }
        }
        // Without a root item parent is still null, and the root's children become top-level
        // entries.
        AddLayerSubtree(parent, LayerFeatureTable::GetRootLayerID());
        m_fillTop = nullptr;
        // takeChildren() also empties the holder, whose destructor would otherwise delete the
        // items.
        addTopLevelItems(top.takeChildren());
        // Expansion is kept by the view, so it can be set only once the items are in it.
        expandAll();
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

// A negative position or one past the end appends: with 3 children, -1 and 7 both insert at 3,
// while 1 inserts before the second child. The item is indexed under its record id; a later item
// with the same id takes over that entry.
QTreeWidgetItem* CLayerTreeCtrl::InsertLayerItem(QTreeWidgetItem* parent, const QString& text,
                                                 const LayerFeature& layer, int position) {
    auto* item = new LayerTreeItem(layer);
    item->setText(0, text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (HasCheckBoxes()) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(0, Qt::Unchecked);
    }
    item->setFlags(flags);
    UpdateItemDisplay(item);
    QTreeWidgetItem* holder = parent != nullptr ? parent : m_fillTop;
    if (holder != nullptr) {
        const int count = holder->childCount();
        holder->insertChild(position < 0 || position > count ? count : position, item);
        // Skipped during a fill, when the items are not in the view yet and FillTree expands them
        // all at the end.
        if (parent != nullptr && m_fillTop == nullptr) {
            parent->setExpanded(true);
        }
    } else {
        const int count = topLevelItemCount();
        insertTopLevelItem(position < 0 || position > count ? count : position, item);
    }
    m_items[layer.GetLayerID()] = item;
    return item;
}

// Inserts the entry for id if the options admit it, then recurses into its children in table
// order. The result is null when id itself got no item, even if entries below it did.
QTreeWidgetItem* CLayerTreeCtrl::AddLayerSubtree(QTreeWidgetItem* parent, RecordId id) {
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    if (table == nullptr) {
        return nullptr;
    }
    QTreeWidgetItem* inserted = nullptr;
    if (id != LayerFeatureTable::GetRootLayerID()) {
        const LayerFeature* layer = table->GetLayerFeature(id);
        if (layer == nullptr) {
            return nullptr;
        }
        if ((layer->IsGroup() && (m_options & kOptionGroups)) || (m_options & kOptionAllEntries)) {
            inserted = InsertLayerItem(parent, layer->GetLayerName(), *layer);
        }
    }
    // Children of an entry that was left out attach to the nearest inserted ancestor, so filtering
    // does not cut off what lies below.
    QTreeWidgetItem* childParent = inserted != nullptr ? inserted : parent;
    const int count = table->GetChildLayerFeatureCount(id);
    for (int i = 0; i < count; ++i) {
        AddLayerSubtree(childParent, table->GetChildLayerID(id, i));
    }
    return inserted;
}

// With a record given, the item's copy is replaced first; without one, the item is redrawn from
// the copy it has, which still picks up a change of the document's current layer.
void CLayerTreeCtrl::UpdateItemDisplay(QTreeWidgetItem* treeItem, const LayerFeature* layer) {
    LayerTreeItem* item = AsLayerItem(treeItem);
    if (item == nullptr) {
        return;
    }
    if (layer != nullptr) {
        item->m_layer = *layer;
    }
    const LayerFeature& record = item->m_layer;
    const RecordId id = record.GetLayerID();
    const bool current = m_document != nullptr && !record.IsGroup() && id != 0 &&
                         id == m_document->GetCurrentLayerID();
    const int overlayOfState = record.GetLayerState() == LayerFeature::kStateDisplayOnlyValue
                                   ? kOverlayDisplayOnly
                                   : kOverlayNone;
    int image = kImageDisplayedLayer;
    int overlay = overlayOfState;
    bool bold = false;
    // The order of the cases is the precedence. The current layer gets its own picture and overlay
    // even when it is hidden or display-only, and a group never shows as hidden by its picture.
    if (current) {
        image = kImageCurrentLayer;
        overlay = kOverlayCurrent;
        bold = true;
    } else if (record.IsGroup()) {
        image = kImageGroup;
        bold = id == LayerFeatureTable::GetRootLayerID();
    } else if (!record.IsDisplay()) {
        image = kImageHiddenLayer;
    }
    if (image != item->m_image || overlay != item->m_overlay) {
        item->m_image = image;
        item->m_overlay = overlay;
        item->setIcon(0, GetLayerIcon(image, overlay));
    }
    QFont font = item->font(0);
    if (font.bold() != bold) {
        font.setBold(bold);
        item->setFont(0, font);
    }
    // The current layer is exempt, so it stays readable in bold even while hidden.
    const bool grey = record.IsHide() && !current;
    if (grey) {
        item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    } else if (item->data(0, Qt::ForegroundRole).isValid()) {
        // An invalid variant removes the colour override, so the text follows the palette again.
        item->setData(0, Qt::ForegroundRole, QVariant());
    }
    // The root group and the entry with id 0 carry resource texts that must not be overwritten by
    // a record name.
    if (id != LayerFeatureTable::GetRootLayerID() && id != 0 &&
        item->text(0) != record.GetLayerName()) {
        item->setText(0, record.GetLayerName());
    }
}

QTreeWidgetItem* CLayerTreeCtrl::FindLayerItem(RecordId id) const {
    const auto found = m_items.find(id);
    return found != m_items.end() ? found->second : nullptr;
}

// The pointer leads into the item: it is valid only as long as the item lives, and its content
// changes with the next UpdateItemDisplay.
const LayerFeature* CLayerTreeCtrl::GetItemLayer(const QTreeWidgetItem* item) const {
    const LayerTreeItem* layerItem = AsLayerItem(item);
    return layerItem != nullptr ? &layerItem->m_layer : nullptr;
}

// Does not consult the click options, so code can select entries the mouse cannot. The final
// comparison reports whether the selection really stayed on the item.
bool CLayerTreeCtrl::SelectLayer(RecordId id) {
    QTreeWidgetItem* item = FindLayerItem(id);
    if (item == nullptr) {
        return false;
    }
    setCurrentItem(item);
    return currentItem() == item;
}

bool CLayerTreeCtrl::IsItemSelectable(const QTreeWidgetItem* item) const {
    const LayerFeature* layer = GetItemLayer(item);
    if (layer == nullptr) {
        return false;
    }
    return (m_options & (layer->IsGroup() ? kOptionGroupsClickable : kOptionLayersClickable)) != 0;
}

// For a group with recursive set, only the entries below are refreshed, not the group's own item,
// and the result is 1 only if every one of them succeeded; an empty group gives 1.
int CLayerTreeCtrl::UpdateLayer(RecordId id, bool recursive) {
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    const LayerFeature* layer = table != nullptr ? table->GetLayerFeature(id) : nullptr;
    if (layer == nullptr) {
        return 0;
    }
    if (layer->IsGroup() && recursive) {
        int result = 1;
        const int count = table->GetChildLayerFeatureCount(id);
        for (int i = 0; i < count; ++i) {
            // The call is made whatever result holds, so one missing item does not stop the rest:
            // children returning 1, 0, 1 are all visited and give 0.
            result &= UpdateLayer(table->GetChildLayerID(id, i), recursive);
        }
        return result;
    }
    QTreeWidgetItem* item = FindLayerItem(id);
    if (item == nullptr) {
        return 0;
    }
    UpdateItemDisplay(item, layer);
    return 1;
}

// Refreshes the group items from id downwards; plain layers end the recursion at the check below.
// In contrast to UpdateLayer, one refreshed item is enough for a result of 1, and a group without
// an item is still descended into.
int CLayerTreeCtrl::UpdateGroupItems(RecordId id) {
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    const LayerFeature* group = table != nullptr ? table->GetLayerFeature(id) : nullptr;
    if (group == nullptr || !group->IsGroup()) {
        return 0;
    }
    int result = 0;
    if (QTreeWidgetItem* item = FindLayerItem(id)) {
        UpdateItemDisplay(item, group);
        result = 1;
    }
    const int count = table->GetChildLayerFeatureCount(id);
    for (int i = 0; i < count; ++i) {
        result |= UpdateGroupItems(table->GetChildLayerID(id, i));
    }
    return result;
}

// Drops every reference the control holds to item and its descendants. It has to run while the
// subtree is still intact, before the deletion.
void CLayerTreeCtrl::ForgetSubtree(QTreeWidgetItem* item) {
    for (QTreeWidgetItem* walk = item; walk != nullptr;) {
        if (const LayerFeature* layer = GetItemLayer(walk)) {
            const auto found = m_items.find(layer->GetLayerID());
            // Erase only an entry that points to this very item; the id may by now be indexed to
            // another one.
            if (found != m_items.end() && found->second == walk) {
                m_items.erase(found);
            }
        }
        if (walk == m_targetItem) {
            m_targetItem = nullptr;
        }
        if (walk == m_clickedItem) {
            m_clickedItem = nullptr;
        }
        // Depth first, staying inside item's subtree.
        if (walk->childCount() > 0) {
            walk = walk->child(0);
            continue;
        }
        // From a leaf, climb until an ancestor has a next sibling. Reaching item again means the
        // subtree is done, so item's own siblings are never visited.
        while (walk != item) {
            QTreeWidgetItem* parent = walk->parent();
            const int next = parent->indexOfChild(walk) + 1;
            if (next < parent->childCount()) {
                walk = parent->child(next);
                break;
            }
            walk = parent;
        }
        if (walk == item) {
            break;
        }
    }
}

int CLayerTreeCtrl::RemoveLayerItem(RecordId id) {
    QTreeWidgetItem* item = FindLayerItem(id);
    if (item == nullptr) {
        return 0;
    }
    // Deleting the item takes its whole subtree along, so the index and the stored pointers must
    // be cleared of all of it first.
    ForgetSubtree(item);
    delete item;
    return 1;
}

// A null result has two meanings, which found separates: the root may have no item of its own, in
// which case the parent is the top level, while any other id without an item is unknown.
QTreeWidgetItem* CLayerTreeCtrl::FindParentItem(RecordId parentId, bool& found) const {
    QTreeWidgetItem* item = FindLayerItem(parentId);
    found = item != nullptr || parentId == LayerFeatureTable::GetRootLayerID();
    return item;
}

void CLayerTreeCtrl::ExpandSubtree(QTreeWidgetItem* item) {
    if (item->childCount() == 0) {
        return;
    }
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) {
        ExpandSubtree(item->child(i));
    }
}

// position counts the siblings as they stand after the item has been taken out; a negative or too
// large one appends. A null parent means the top level.
int CLayerTreeCtrl::MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* parent, int position) {
    // Has to be noted before the removal, which makes the view pick another current item.
    const bool wasCurrent = currentItem() == item;
    const QTreeWidgetItem* oldParent = item->parent();
    QTreeWidgetItem* taken = oldParent != nullptr
                                 ? item->parent()->takeChild(item->parent()->indexOfChild(item))
                                 : takeTopLevelItem(indexOfTopLevelItem(item));
    if (taken == nullptr) {
        return 0;
    }
    if (parent != nullptr) {
        const int count = parent->childCount();
        parent->insertChild(position < 0 || position > count ? count : position, taken);
        parent->setExpanded(true);
    } else {
        const int count = topLevelItemCount();
        insertTopLevelItem(position < 0 || position > count ? count : position, taken);
    }
    // The view forgets the expansion of rows that are taken out. All branches come back open,
    // including those that were collapsed before.
    ExpandSubtree(taken);
    if (wasCurrent) {
        setCurrentItem(taken);
    }
    return 1;
}

int CLayerTreeCtrl::MoveLayerItemInto(RecordId id, RecordId parentId) {
    QTreeWidgetItem* item = FindLayerItem(id);
    bool found = false;
    QTreeWidgetItem* parent = FindParentItem(parentId, found);
    if (item == nullptr || !found) {
        return 0;
    }
    return MoveItem(item, parent, -1);
}

// The item lands directly behind the reference, under the reference's parent, even if it came from
// another group.
int CLayerTreeCtrl::MoveLayerItemAfter(RecordId id, RecordId referenceId) {
    QTreeWidgetItem* item = FindLayerItem(id);
    QTreeWidgetItem* reference = FindLayerItem(referenceId);
    if (item == nullptr || reference == nullptr || item == reference) {
        return 0;
    }
    QTreeWidgetItem* parent = reference->parent();
    int position = GetSiblingIndex(reference) + 1;
    // Taking the item out first shifts the reference when it stood before it.
    if (item->parent() == parent && GetSiblingIndex(item) < position) {
        --position;
    }
    return MoveItem(item, parent, position);
}

int CLayerTreeCtrl::MoveLayerItemBefore(RecordId id, RecordId referenceId) {
    QTreeWidgetItem* item = FindLayerItem(id);
    QTreeWidgetItem* reference = FindLayerItem(referenceId);
    if (item == nullptr || reference == nullptr || item == reference) {
        return 0;
    }
    QTreeWidgetItem* parent = reference->parent();
    int position = GetSiblingIndex(reference);
    // Example with A B C D, moving A before C: position 2 becomes 1, and inserting into B C D
    // gives B A C D.
    if (item->parent() == parent && GetSiblingIndex(item) < position) {
        --position;
    }
    return MoveItem(item, parent, position);
}

int CLayerTreeCtrl::MoveLayerItemTo(RecordId id, RecordId parentId, int index) {
    QTreeWidgetItem* item = FindLayerItem(id);
    bool found = false;
    QTreeWidgetItem* parent = FindParentItem(parentId, found);
    if (item == nullptr || !found) {
        return 0;
    }
    // Before the child now at index when coming from later or from elsewhere,
    // after it when coming from earlier: either way the item ends at index.
    const int count = GetChildCount(parent);
    // No correction is needed here, since index names the final place. Moving A to 2 in A B C D
    // leaves B C D after the removal, and inserting at 2 gives B C A D. An index at or past the
    // child count appends.
    return MoveItem(item, parent, index < 0 || index >= count ? -1 : index);
}

int CLayerTreeCtrl::RefreshAllItems() {
    QTreeWidgetItem* first = topLevelItem(0);
    if (first == nullptr) {
        return 0;
    }
    for (QTreeWidgetItem* item = GetNextItemInOrder(first); item != nullptr;
         item = GetNextItemInOrder(item)) {
        UpdateItemDisplay(item);
    }
    return 1;
}

// Builds one record standing for all layers below the group, from the items' copies. Nested groups
// count only through their layers. The result is null when there is no group or no layer below it;
// otherwise the caller owns it.
std::unique_ptr<LayerFeature> CLayerTreeCtrl::SummarizeGroup(const QTreeWidgetItem* group) const {
    if (group == nullptr) {
        return nullptr;
    }
    std::unique_ptr<LayerFeature> summary;
    bool allHidden = true;
    bool allPrintable = true;
    // Walk the group's subtree depth first.
    std::vector<const QTreeWidgetItem*> pending;
    // Pushed last to first, so that the first child is popped first and the layers are met in tree
    // order.
    for (int i = group->childCount() - 1; i >= 0; --i) {
        pending.push_back(group->child(i));
    }
    while (!pending.empty()) {
        const QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        for (int i = item->childCount() - 1; i >= 0; --i) {
            pending.push_back(item->child(i));
        }
        const LayerFeature* layer = GetItemLayer(item);
        if (layer == nullptr || layer->IsGroup()) {
            continue;
        }
        allHidden = allHidden && layer->IsHide();
        allPrintable = allPrintable && layer->IsPrintable();
        // The first layer met seeds the summary with all its values; the later ones can only turn
        // a differing value into a mixed mark.
        if (summary == nullptr) {
            summary = std::make_unique<LayerFeature>(*layer);
            summary->SetGroup(1);
            continue;
        }
        if (layer->GetLayerState() != summary->GetLayerState()) {
            summary->SetLayerState(LayerFeature::kStateMixedValue);
        }
        // Once -1 is set it stays: colours 3, 3, 5, 3 give 3, 3, -1, -1.
        if (layer->GetColorNo() != summary->GetColorNo()) {
            summary->SetColorNo(-1);
        }
        if (layer->GetLineTypeNo() != summary->GetLineTypeNo()) {
            summary->SetLineTypeNo(-1);
        }
        if (layer->GetLineWidthNo() != summary->GetLineWidthNo()) {
            summary->SetLineWidthNo(-1);
        }
    }
    if (summary != nullptr) {
        // The flags start as those of the first layer. Hidden and printable may remain only if
        // they hold for every layer, so a single visible layer among hidden ones clears the hidden
        // flag.
        int flags = summary->GetLayerStateFlags();
        if (!allHidden) {
            flags &= ~LayerFeature::kStateHidden;
        }
        if (!allPrintable) {
            flags &= ~LayerFeature::kStatePrintable;
        }
        summary->SetLayerStateFlags(flags);
    }
    return summary;
}

int CLayerTreeCtrl::GetItemImage(const QTreeWidgetItem* item) const {
    const LayerTreeItem* layerItem = AsLayerItem(item);
    return layerItem != nullptr ? layerItem->m_image : -1;
}

int CLayerTreeCtrl::GetItemOverlay(const QTreeWidgetItem* item) const {
    const LayerTreeItem* layerItem = AsLayerItem(item);
    return layerItem != nullptr ? layerItem->m_overlay : kOverlayNone;
}

void CLayerTreeCtrl::OnCurrentItemChanged(QTreeWidgetItem* current) {
    m_targetItem = current;
}

void CLayerTreeCtrl::OnItemCollapsed(QTreeWidgetItem* item) {
    // The root group on top holds everything: it stays open.
    const LayerFeature* layer = GetItemLayer(item);
    if (item == topLevelItem(0) && layer != nullptr &&
        layer->GetLayerID() == LayerFeatureTable::GetRootLayerID()) {
        item->setExpanded(true);
    }
}

void CLayerTreeCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Entries that cannot be clicked take no press at all: no selection, no expansion.
    if (item != nullptr && !IsItemSelectable(item)) {
        event->accept();
        return;
    }
    m_clickedItem = item;
    // A right press moves the current item to the row under the cursor, so a context menu applies
    // to the row it was opened on.
    if (event->button() == Qt::RightButton && item != nullptr) {
        setCurrentItem(item);
    }
    CQK2TreeCtrl::mousePressEvent(event);
}

void CLayerTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Keeps the base class from acting on a double click on an entry that takes no clicks.
    if (item != nullptr && !IsItemSelectable(item)) {
        event->accept();
        return;
    }
    CQK2TreeCtrl::mouseDoubleClickEvent(event);
}

void CLayerTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_clickedItem = nullptr;
    CQK2TreeCtrl::mouseReleaseEvent(event);
}

// Decides which item a context menu is for; false means that no menu may appear. A menu opened
// without the mouse keeps the present target, as its position says nothing about a row.
bool CLayerTreeCtrl::TakeContextMenuTarget(const QContextMenuEvent& event) {
    if (event.reason() != QContextMenuEvent::Mouse) {
        return true;
    }
    // Mouse menus reach the view through its viewport, in viewport coordinates.
    QTreeWidgetItem* item = itemAt(event.pos());
    if (item != nullptr && !IsItemSelectable(item)) {
        return false;
    }
    // Null over empty space: the menu is still allowed, but has no target item.
    m_targetItem = item;
    return true;
}

void CLayerTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (!TakeContextMenuTarget(*event)) {
        // Accepting ends the event here; an ignored one would travel on to the parent widget and
        // bring up a menu.
        event->accept();
        return;
    }
    // The owner shows the menu.
    event->ignore();
}
