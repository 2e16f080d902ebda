#include "panels/CDrawingTreeCtrl.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "platform/LoadResString.h"

#include <QMouseEvent>

namespace {

constexpr unsigned kIdsRootItem = 10154;
constexpr int kImageSize = 16;
constexpr int kImageSet = 402;
constexpr int kDrawingItemType = QTreeWidgetItem::UserType + 402;

// The pictures of the overlays, by overlay.
constexpr int kOverlayImage[] = {-1, 10, 8};

// An item standing for a drawing, or for a part layout on a paper. It names
// both by id only: the tree looks them up in the document when asked, so an
// item whose drawing went away answers null instead of a dangling pointer.
class DrawingTreeItem : public QTreeWidgetItem {
public:
    DrawingTreeItem(const DrawingFeatureBase& drawing, const PartDrawingLayout* layout)
        : QTreeWidgetItem(kDrawingItemType),
          m_drawingId(drawing.GetDrawingID()),
          m_drawingType(drawing.GetDrawingType()),
          m_layoutId(layout != nullptr ? layout->GetLayoutID() : kNoRecord),
          m_paperId(layout != nullptr ? layout->GetPaperID() : kNoRecord) {}

    bool HasLayout() const { return m_layoutId != kNoRecord; }
    // The paper's own layout: it shows the paper itself.
    bool IsSelfLayout() const { return HasLayout() && m_paperId == m_drawingId; }

    RecordId m_drawingId;
    int m_drawingType;
    RecordId m_layoutId;
    // The paper that holds the layout (kNoRecord without layout).
    RecordId m_paperId;
    int m_image = -1;
    int m_overlay = CDrawingTreeCtrl::kOverlayNone;
};

DrawingTreeItem* AsDrawingItem(QTreeWidgetItem* item) {
    return item != nullptr && item->type() == kDrawingItemType ? static_cast<DrawingTreeItem*>(item)
                                                               : nullptr;
}

const DrawingTreeItem* AsDrawingItem(const QTreeWidgetItem* item) {
    return item != nullptr && item->type() == kDrawingItemType
               ? static_cast<const DrawingTreeItem*>(item)
               : nullptr;
}

bool IsInSubtree(const QTreeWidgetItem* item, const QTreeWidgetItem* root) {
    for (; item != nullptr; item = item->parent()) {
        if (item == root) {
            return true;
        }
    }
    return false;
}

void SetBold(QTreeWidgetItem* item, bool bold) {
    QFont font = item->font(0);
    if (font.bold() != bold) {
        font.setBold(bold);
        item->setFont(0, font);
    }
}

}  // namespace

CDrawingTreeCtrl::CDrawingTreeCtrl(QWidget* parent) : CQK2TreeCtrl(parent) {
    // Only the panel's own tree renames in place.
    SetUpPictureTree(kImageSize);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
    connect(this, &QTreeWidget::itemCollapsed, this, &CDrawingTreeCtrl::OnItemCollapsed);
}

CDrawingTreeCtrl::~CDrawingTreeCtrl() = default;

QIcon CDrawingTreeCtrl::GetDrawingIcon(int image, int overlay) {
    // The root shows its open picture while selected.
    return GetStateIcon(kImageSet, image, image == kImageRoot ? kImageRootSelected : image,
                        kOverlayImage[overlay]);
}

void CDrawingTreeCtrl::SetDocument(Draw2dDocument* document) {
    m_document = document;
    FillTree();
}

void CDrawingTreeCtrl::ClearTree() {
    m_targetItem = nullptr;
    m_clickedItem = nullptr;
    clear();
}

void CDrawingTreeCtrl::FillTree() {
    setUpdatesEnabled(false);
    // Clearing moves the current item through every row: keep the target
    // handler out of it.
    const QSignalBlocker blocker(this);
    ClearTree();
    m_activeDrawingId = kNoRecord;
    m_activeLayoutId = kNoRecord;
    if (m_document != nullptr) {
        SetCheckBoxes((m_options & kOptionCheckBoxes) != 0);
        // The active drawing is known before the items are made, so each
        // shows its state as it is inserted. A part drawing active by itself
        // has no layout and still shows.
        if (const DrawingFeatureBase* active = m_document->GetActiveDrawingFeature()) {
            m_activeDrawingId = active->GetDrawingID();
            m_activeLayoutId = m_document->GetActiveLayoutID();
        }
        // The items are built out of the view and handed over at once, which
        // keeps filling a document of hundreds of drawings fast.
        QTreeWidgetItem top;
        m_fillTop = &top;
        QTreeWidgetItem* parent = nullptr;
        if (m_options & kOptionRootItem) {
            parent = new QTreeWidgetItem;
            parent->setText(0, LoadResString(kIdsRootItem));
            parent->setIcon(0, GetDrawingIcon(kImageRoot, kOverlayNone));
            SetBold(parent, true);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (HasCheckBoxes()) {
                flags |= Qt::ItemIsUserCheckable;
                parent->setCheckState(0, Qt::Unchecked);
            }
            parent->setFlags(flags);
            top.addChild(parent);
        }
        const int count = m_document->GetDrawingFeatureCount();
        for (int i = 0; i < count; ++i) {
            const DrawingFeatureBase* drawing = m_document->GetDrawingFeatureByIndex(i);
            const bool listed = (drawing->IsPaperFeature() && (m_options & kOptionPapers)) ||
                                (drawing->IsPartFeature() && (m_options & kOptionPartDrawings));
            if (!listed) {
                continue;
            }
            QTreeWidgetItem* item = InsertDrawingItem(parent, drawing, nullptr);
            AddLayoutItems(item, drawing);
        }
        m_fillTop = nullptr;
        addTopLevelItems(top.takeChildren());
        expandAll();
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

void CDrawingTreeCtrl::AddLayoutItems(QTreeWidgetItem* paperItem, const DrawingFeatureBase* paper) {
    if (!paper->IsPaperFeature() || !(m_options & kOptionLayouts) ||
        paper->GetPartLayoutCount() <= 1 || paperItem->childCount() > 0) {
        return;
    }
    // In the paper's layout order, the order the document reports layouts
    // added and moved in, so a tree kept by updates and a tree filled afresh
    // agree.
    for (const RecordId layoutId : paper->GetPartLayoutOrderList()) {
        const PartDrawingLayout* layout = paper->GetPartLayoutByID(layoutId);
        const DrawingFeatureBase* shown =
            layout != nullptr ? m_document->ChangeDrawingFeature(layout->GetDrawingID()) : nullptr;
        if (shown != nullptr) {
            InsertDrawingItem(paperItem, shown, layout);
        }
    }
    // With children the paper's own item no longer shows as active.
    ShowItem(paperItem, paper, nullptr);
}

QTreeWidgetItem* CDrawingTreeCtrl::InsertDrawingItem(QTreeWidgetItem* parent,
                                                     const DrawingFeatureBase* drawing,
                                                     const PartDrawingLayout* layout,
                                                     int position) {
    if (drawing == nullptr) {
        return nullptr;
    }
    auto* item = new DrawingTreeItem(*drawing, layout);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (HasCheckBoxes()) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(0, Qt::Unchecked);
    }
    item->setFlags(flags);
    QTreeWidgetItem* holder = parent != nullptr ? parent : m_fillTop;
    if (holder != nullptr) {
        const int count = holder->childCount();
        holder->insertChild(position < 0 || position > count ? count : position, item);
        if (parent != nullptr && m_fillTop == nullptr) {
            parent->setExpanded(true);
        }
    } else {
        const int count = topLevelItemCount();
        insertTopLevelItem(position < 0 || position > count ? count : position, item);
    }
    // Shown once in place: the active test looks at the item's position.
    ShowItem(item, drawing, layout);
    return item;
}

DrawingFeatureBase* CDrawingTreeCtrl::GetItemDrawing(const QTreeWidgetItem* item) const {
    const DrawingTreeItem* drawingItem = AsDrawingItem(item);
    if (drawingItem == nullptr || m_document == nullptr || drawingItem->m_drawingId <= 0) {
        return nullptr;
    }
    return m_document->ChangeDrawingFeature(drawingItem->m_drawingId);
}

const PartDrawingLayout* CDrawingTreeCtrl::GetItemLayout(const QTreeWidgetItem* item) const {
    const DrawingTreeItem* drawingItem = AsDrawingItem(item);
    if (drawingItem == nullptr || m_document == nullptr || !drawingItem->HasLayout() ||
        drawingItem->m_paperId <= 0) {
        return nullptr;
    }
    const DrawingFeatureBase* paper = m_document->ChangeDrawingFeature(drawingItem->m_paperId);
    return paper != nullptr ? paper->GetPartLayoutByID(drawingItem->m_layoutId) : nullptr;
}

int CDrawingTreeCtrl::GetItemKind(const QTreeWidgetItem* item) const {
    const DrawingTreeItem* drawingItem = AsDrawingItem(item);
    if (drawingItem == nullptr) {
        return kKindNone;
    }
    if (drawingItem->HasLayout()) {
        return kKindLayout;
    }
    return drawingItem->m_drawingType == kDrawingPaper ? kKindPaper : kKindPartDrawing;
}

int CDrawingTreeCtrl::GetTargetSelection(DrawingFeatureBase*& drawing,
                                         const PartDrawingLayout*& layout) const {
    drawing = nullptr;
    layout = nullptr;
    if (m_targetItem == nullptr) {
        return 0;
    }
    drawing = GetItemDrawing(m_targetItem);
    layout = GetItemLayout(m_targetItem);
    return 1;
}

QTreeWidgetItem* CDrawingTreeCtrl::FindDrawingItem(const DrawingFeatureBase* drawing) const {
    if (drawing == nullptr) {
        return nullptr;
    }
    const RecordId id = drawing->GetDrawingID();
    for (QTreeWidgetItem* item = topLevelItem(0); item != nullptr;
         item = GetNextItemInOrder(item)) {
        const DrawingTreeItem* drawingItem = AsDrawingItem(item);
        if (drawingItem != nullptr && !drawingItem->HasLayout() && drawingItem->m_drawingId == id) {
            return item;
        }
    }
    return nullptr;
}

QTreeWidgetItem* CDrawingTreeCtrl::FindLayoutItem(const PartDrawingLayout* layout) const {
    if (layout == nullptr || layout->GetLayoutID() == kNoRecord) {
        return nullptr;
    }
    const RecordId id = layout->GetLayoutID();
    for (QTreeWidgetItem* item = topLevelItem(0); item != nullptr;
         item = GetNextItemInOrder(item)) {
        const DrawingTreeItem* drawingItem = AsDrawingItem(item);
        if (drawingItem != nullptr && drawingItem->m_layoutId == id) {
            return item;
        }
    }
    return nullptr;
}

void CDrawingTreeCtrl::SelectDrawing(const DrawingFeatureBase* drawing) {
    if (QTreeWidgetItem* item = FindDrawingItem(drawing)) {
        setCurrentItem(item);
    }
}

void CDrawingTreeCtrl::SelectPartLayout(const PartDrawingLayout* layout) {
    if (QTreeWidgetItem* item = FindLayoutItem(layout)) {
        setCurrentItem(item);
    }
}

bool CDrawingTreeCtrl::IsItemActive(const QTreeWidgetItem* item, bool childless) const {
    const DrawingTreeItem* drawingItem = AsDrawingItem(item);
    // While the tree is filled its items are not in the view yet.
    const QTreeWidgetItem* first = m_fillTop != nullptr ? m_fillTop->child(0) : topLevelItem(0);
    if (drawingItem == nullptr || item == first) {
        return false;
    }
    if (drawingItem->HasLayout()) {
        return drawingItem->m_layoutId == m_activeLayoutId;
    }
    if (drawingItem->m_drawingId != m_activeDrawingId) {
        return false;
    }
    const DrawingFeatureBase* drawing = GetItemDrawing(item);
    // A paper that lists its layouts never shows as active itself: its
    // own-layout child does.
    return drawing != nullptr && m_activeLayoutId == drawing->GetSelfPartLayoutID() &&
           (!childless || item->childCount() == 0);
}

void CDrawingTreeCtrl::UpdateItemDisplay(QTreeWidgetItem* item) {
    if (AsDrawingItem(item) == nullptr) {
        return;
    }
    ShowItem(item, GetItemDrawing(item), GetItemLayout(item));
}

void CDrawingTreeCtrl::ShowItem(QTreeWidgetItem* treeItem, const DrawingFeatureBase* drawing,
                                const PartDrawingLayout* layout) {
    DrawingTreeItem* item = AsDrawingItem(treeItem);
    // An item whose drawing is gone keeps what it showed until it is removed.
    if (item == nullptr || drawing == nullptr || m_document == nullptr) {
        return;
    }
    const bool paper = drawing->IsPaperFeature();
    int image = 0;
    int overlay = kOverlayNone;
    bool bold = false;
    if (IsItemActive(item, true)) {
        image = paper ? kImageActivePaper : kImageActivePart;
        overlay = kOverlayActive;
        bold = true;
    } else {
        const bool displayed = m_document->IsDisplayDrawingFeature(drawing) != 0;
        if (paper) {
            image = displayed ? kImagePaper : kImageHiddenPaper;
        } else {
            image = displayed ? kImagePart : kImageHiddenPart;
        }
        if (drawing->GetDrawingState() == kDrawingStateDisplayOnly) {
            overlay = kOverlayDisplayOnly;
        }
    }
    if (image != item->m_image || overlay != item->m_overlay) {
        item->m_image = image;
        item->m_overlay = overlay;
        item->setIcon(0, GetDrawingIcon(image, overlay));
    }
    SetBold(item, bold);
    // A part layout shows its own name; a paper's own layout, the paper's.
    const QString text = item->HasLayout() && !item->IsSelfLayout() && layout != nullptr
                             ? layout->GetLayoutName()
                             : drawing->GetDrawingName();
    if (item->text(0) != text) {
        item->setText(0, text);
    }
}

QTreeWidgetItem* CDrawingTreeCtrl::GetDrawingParent() const {
    // Without the root item the drawings are the top level.
    QTreeWidgetItem* first = topLevelItem(0);
    return (m_options & kOptionRootItem) && first != nullptr && AsDrawingItem(first) == nullptr
               ? first
               : nullptr;
}

void CDrawingTreeCtrl::DeleteItem(QTreeWidgetItem* item) {
    if (IsInSubtree(m_targetItem, item)) {
        m_targetItem = nullptr;
    }
    if (IsInSubtree(m_clickedItem, item)) {
        m_clickedItem = nullptr;
    }
    delete item;
}

void CDrawingTreeCtrl::MoveItem(QTreeWidgetItem* item, int position) {
    // The selection may be the item or one of its layouts: it moves along.
    QTreeWidgetItem* current = currentItem();
    const bool currentMoves = IsInSubtree(current, item);
    const bool wasExpanded = item->isExpanded();
    QTreeWidgetItem* parent = item->parent();
    {
        // The selection passes through a neighbour while the item is out of
        // the tree: the owner hears only of where it ends.
        const QSignalBlocker blocker(this);
        QTreeWidgetItem* taken = parent != nullptr ? parent->takeChild(parent->indexOfChild(item))
                                                   : takeTopLevelItem(indexOfTopLevelItem(item));
        const int count = GetChildCount(parent);
        const int at = position < 0 || position > count ? count : position;
        if (parent != nullptr) {
            parent->insertChild(at, taken);
        } else {
            insertTopLevelItem(at, taken);
        }
        // Taken items lose their expansion in the view.
        item->setExpanded(wasExpanded);
    }
    if (currentMoves) {
        setCurrentItem(current);
    }
}

int CDrawingTreeCtrl::AddDrawingItem(const DrawingFeatureBase* drawing, int index) {
    if (m_document == nullptr || drawing == nullptr || FindDrawingItem(drawing) != nullptr) {
        return 0;
    }
    const bool listed = (drawing->IsPaperFeature() && (m_options & kOptionPapers)) ||
                        (drawing->IsPartFeature() && (m_options & kOptionPartDrawings));
    if (!listed) {
        return 0;
    }
    // The layouts of a paper follow as the document reports them added.
    InsertDrawingItem(GetDrawingParent(), drawing, nullptr, index);
    return 1;
}

int CDrawingTreeCtrl::RemoveDrawingItem(const DrawingFeatureBase* drawing) {
    QTreeWidgetItem* item = FindDrawingItem(drawing);
    if (item == nullptr) {
        return 0;
    }
    DeleteItem(item);
    return 1;
}

int CDrawingTreeCtrl::RefreshDrawingItems(const DrawingFeatureBase* drawing) {
    if (drawing == nullptr) {
        return 0;
    }
    const RecordId id = drawing->GetDrawingID();
    int refreshed = 0;
    for (QTreeWidgetItem* item = topLevelItem(0); item != nullptr;
         item = GetNextItemInOrder(item)) {
        const DrawingTreeItem* drawingItem = AsDrawingItem(item);
        if (drawingItem != nullptr && drawingItem->m_drawingId == id) {
            UpdateItemDisplay(item);
            refreshed = 1;
        }
    }
    return refreshed;
}

int CDrawingTreeCtrl::SetActiveDrawing(const DrawingFeatureBase* drawing,
                                       const PartDrawingLayout* layout) {
    const RecordId drawingId = drawing != nullptr ? drawing->GetDrawingID() : kNoRecord;
    const RecordId layoutId = layout != nullptr ? layout->GetLayoutID() : kNoRecord;
    if (drawingId == m_activeDrawingId && layoutId == m_activeLayoutId) {
        return 0;
    }
    m_activeDrawingId = drawingId;
    m_activeLayoutId = layoutId;
    for (QTreeWidgetItem* item = topLevelItem(0); item != nullptr;
         item = GetNextItemInOrder(item)) {
        UpdateItemDisplay(item);
    }
    return 1;
}

int CDrawingTreeCtrl::MoveDrawingItem(const DrawingFeatureBase* drawing, int index) {
    QTreeWidgetItem* item = FindDrawingItem(drawing);
    if (item == nullptr) {
        return 0;
    }
    MoveItem(item, index);
    return 1;
}

int CDrawingTreeCtrl::AddLayoutItem(const DrawingFeatureBase* paper,
                                    const DrawingFeatureBase* drawing,
                                    const PartDrawingLayout* layout, int index) {
    if (!(m_options & kOptionLayouts) || paper == nullptr || drawing == nullptr ||
        layout == nullptr) {
        return 0;
    }
    QTreeWidgetItem* paperItem = FindDrawingItem(paper);
    if (paperItem == nullptr || FindLayoutItem(layout) != nullptr) {
        return 0;
    }
    if (paperItem->childCount() == 0) {
        // From two layouts on, the paper's own is listed beside the others.
        const RecordId selfId = paper->GetSelfPartLayoutID();
        const PartDrawingLayout* self =
            selfId != kNoRecord ? paper->GetPartLayoutByID(selfId) : nullptr;
        if (self != nullptr && self->GetLayoutID() != layout->GetLayoutID()) {
            InsertDrawingItem(paperItem, paper, self);
        }
    }
    InsertDrawingItem(paperItem, drawing, layout, index);
    // With children the paper's own item no longer shows as active.
    ShowItem(paperItem, paper, nullptr);
    return 1;
}

int CDrawingTreeCtrl::RemoveLayoutItem(const PartDrawingLayout* layout) {
    QTreeWidgetItem* item = FindLayoutItem(layout);
    if (item == nullptr) {
        return 0;
    }
    QTreeWidgetItem* parent = item->parent();
    DeleteItem(item);
    if (parent == nullptr) {
        return 1;
    }
    // A paper left with only its own layout lists no layout.
    if (parent->childCount() == 1) {
        DeleteItem(parent->child(0));
    }
    if (const DrawingFeatureBase* paper = GetItemDrawing(parent)) {
        RefreshDrawingItems(paper);
    }
    return 1;
}

int CDrawingTreeCtrl::RefreshLayoutItem(const PartDrawingLayout* layout) {
    QTreeWidgetItem* item = FindLayoutItem(layout);
    if (item == nullptr) {
        return 0;
    }
    UpdateItemDisplay(item);
    return 1;
}

int CDrawingTreeCtrl::MoveLayoutItem(const PartDrawingLayout* layout, int index) {
    QTreeWidgetItem* item = FindLayoutItem(layout);
    if (item == nullptr) {
        return 0;
    }
    MoveItem(item, index);
    return 1;
}

int CDrawingTreeCtrl::GetItemImage(const QTreeWidgetItem* item) const {
    const DrawingTreeItem* drawingItem = AsDrawingItem(item);
    return drawingItem != nullptr ? drawingItem->m_image : -1;
}

int CDrawingTreeCtrl::GetItemOverlay(const QTreeWidgetItem* item) const {
    const DrawingTreeItem* drawingItem = AsDrawingItem(item);
    return drawingItem != nullptr ? drawingItem->m_overlay : kOverlayNone;
}

void CDrawingTreeCtrl::OnCurrentItemChanged(QTreeWidgetItem* current) {
    m_targetItem = current;
}

void CDrawingTreeCtrl::OnItemCollapsed(QTreeWidgetItem* item) {
    // The root item holds every drawing: it stays open.
    if (item == topLevelItem(0) && AsDrawingItem(item) == nullptr) {
        item->setExpanded(true);
    }
}

void CDrawingTreeCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    m_clickedItem = item;
    // A right press selects what it hits, and on empty space nothing.
    if (event->button() == Qt::RightButton) {
        setCurrentItem(item);
        if (item == nullptr) {
            clearSelection();
        }
    }
    CQK2TreeCtrl::mousePressEvent(event);
}

void CDrawingTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        m_clickedItem = nullptr;
    }
    CQK2TreeCtrl::mouseReleaseEvent(event);
}
