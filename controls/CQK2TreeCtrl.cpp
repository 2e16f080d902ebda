/*
 * Extends the item tree with a drag inside the tree, label editing that can be refused, check
 * boxes that follow parents and children, and icons composed from numbered pictures. A left press
 * is noted, a move beyond the start distance begins the drag, further moves and a timer renew the
 * drop feedback, and the release ends the drag and calls DropItem, which is empty here. A label
 * edit passes OnBeginLabelEdit on its way in and, through the delegate, OnEndLabelEdit on its way
 * out. The dragged item and the drop marks are kept as model indexes, not as item pointers.
 */
#include "controls/CQK2TreeCtrl.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// One scroll and expand step of a held drag.
constexpr int kDragTimerMs = 2000;

}  // namespace

// Hands the text of a finished label edit to the tree, which decides
// whether the item takes it.
class CQK2TreeLabelDelegate : public QStyledItemDelegate {
public:
    explicit CQK2TreeLabelDelegate(CQK2TreeCtrl* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        // Without a line edit or an item there is nothing to ask the tree about, so the delegate
        // stores the value in its usual way.
        if (line == nullptr || item == nullptr) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        if (m_tree->OnEndLabelEdit(item, line->text())) {
            // The edit may have rebuilt the tree: look the item up again.
            if (index.isValid()) {
                model->setData(index, line->text(), Qt::EditRole);
            }
        }
    }

private:
    CQK2TreeCtrl* m_tree;
};

CQK2TreeCtrl::CQK2TreeCtrl(QWidget* parent)
    : QTreeWidget(parent), m_refuseCursor(Qt::ForbiddenCursor), m_dropCursor(Qt::DragMoveCursor) {
    // The tree runs its own drag inside itself; the item views' drag would
    // leave the tree and carry mime data.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // A click on the selected item edits its label, as F2 does; a double click expands.
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setItemDelegate(new CQK2TreeLabelDelegate(this));
    m_renameTimer.setSingleShot(true);
    // The wait started in edit() has passed without a double click. The editor opens unless the
    // item is gone or another one has become current meanwhile.
    connect(&m_renameTimer, &QTimer::timeout, this, [this] {
        QTreeWidgetItem* item = itemFromIndex(m_renameIndex);
        if (item != nullptr && item == currentItem()) {
            editItem(item, 0);
        }
    });
    m_dragTimer.setInterval(kDragTimerMs);
    connect(&m_dragTimer, &QTimer::timeout, this, &CQK2TreeCtrl::OnDragTimer);
}

CQK2TreeCtrl::~CQK2TreeCtrl() = default;

// Climbs from item to the top level. An item counts as part of its own subtree, and a null root is
// never met, so the answer is false when nothing is dragged.
bool CQK2TreeCtrl::IsInSubtreeOf(QTreeWidgetItem* item, QTreeWidgetItem* root) const {
    for (; item != nullptr; item = item->parent()) {
        if (item == root) {
            return true;
        }
    }
    return false;
}

// Returns the item that a drop at point refers to and puts into zone how it would land: in the
// upper fifth of a row before the item, below that after it. The first top-level item takes a drop
// onto itself instead of before it, so nothing can land above it. An item may be returned together
// with DropRefused, so callers must look at the zone too.
QTreeWidgetItem* CQK2TreeCtrl::HitTestDrop(const QPoint& point, int& zone) const {
    zone = DropRefused;
    QTreeWidgetItem* candidate = itemAt(point);
    if (candidate == nullptr) {
        // Below the last item the last one takes the drop after it.
        QTreeWidgetItem* last = GetLastVisibleItem();
        if (last != nullptr && point.y() >= visualItemRect(last).bottom()) {
            candidate = last;
        }
    }
    if (candidate == nullptr) {
        return nullptr;
    }
    QTreeWidgetItem* dragged = GetDraggedItem();
    // An item cannot be dropped on itself or on something below it; the zone stays refused.
    if (IsInSubtreeOf(candidate, dragged)) {
        return candidate;
    }
    const QRect rect = visualItemRect(candidate);
    // QRect::bottom is the last pixel inside, hence the + 1 to get the height. A row of height 20
    // at y = 100 has bottom 119 and split 100 + 20 / 5 = 104, so 100 to 104 is the upper part and
    // 105 to 119 the lower.
    const int split = rect.top() + (rect.bottom() + 1 - rect.top()) / 5;
    QTreeWidgetItem* parent = candidate->parent();
    const int index = GetSiblingIndex(candidate);
    auto sibling = [&](int n) -> QTreeWidgetItem* {
        return parent != nullptr ? parent->child(n) : topLevelItem(n);
    };
    if (candidate == topLevelItem(0) || point.y() > split) {
        if (point.y() <= split) {
            zone = DropOnto;
        } else {
            // Right after the sibling above it is where the dragged item already is. With siblings
            // A, B, C and C dragged, the lower part of B is refused.
            zone = (dragged != nullptr && sibling(index + 1) == dragged) ? DropRefused : DropAfter;
        }
    } else {
        // The same from the other side: with B dragged, the upper part of C is refused.
        zone = (dragged != nullptr && index > 0 && sibling(index - 1) == dragged) ? DropRefused
                                                                                  : DropBefore;
    }
    return candidate;
}

bool CQK2TreeCtrl::BeginDrag(const QPoint& point) {
    if (m_dragging) {
        return false;
    }
    QTreeWidgetItem* item = itemAt(point);
    // The pressed item becomes current even when the drag is then refused.
    if (item != nullptr && item != currentItem()) {
        setCurrentItem(item);
    }
    // The first top-level item stays in its place and cannot be dragged.
    if (item == nullptr || item == topLevelItem(0)) {
        return false;
    }
    m_dragging = true;
    m_draggedItem = indexFromItem(item);
    m_dragPos = point;
    m_dragTimer.start();
    return true;
}

void CQK2TreeCtrl::EndDrag() {
    m_dragging = false;
    m_draggedItem = QPersistentModelIndex();
    m_dragTimer.stop();
    // -1 is neither kind of cursor, so the next drag sets its cursor even if it is the same kind
    // as the last one here.
    m_cursorKind = -1;
    viewport()->unsetCursor();
}

// Ends the drag without calling DropItem. False means that there was none to cancel.
bool CQK2TreeCtrl::CancelDrag() {
    if (!m_dragging) {
        return false;
    }
    SetDropFeedback(nullptr, nullptr, false);
    EndDrag();
    return true;
}

void CQK2TreeCtrl::DropItem(QTreeWidgetItem*, QTreeWidgetItem*, int) {}

void CQK2TreeCtrl::SetDropFeedback(QTreeWidgetItem* highlight, QTreeWidgetItem* mark, bool after) {
    // A null item gives an invalid index, which stands for no highlight or no mark.
    const QPersistentModelIndex newHighlight = indexFromItem(highlight);
    const QPersistentModelIndex newMark = indexFromItem(mark);
    // Mouse moves call this over and over; without a change nothing is repainted.
    if (newHighlight == m_dropHighlight && newMark == m_insertMark && after == m_insertMarkAfter) {
        return;
    }
    m_dropHighlight = newHighlight;
    m_insertMark = newMark;
    m_insertMarkAfter = after;
    viewport()->update();
}

// Shows where a drop at point would go: the target row is highlighted for a drop onto it, and a
// line is drawn at its edge for one before or after it.
void CQK2TreeCtrl::UpdateDropFeedback(const QPoint& point) {
    int zone = DropRefused;
    QTreeWidgetItem* target = HitTestDrop(point, zone);
    if (target == nullptr) {
        zone = DropRefused;
    }
    switch (zone) {
        case DropOnto:
            SetDropFeedback(target, nullptr, false);
            break;
        case DropAfter:
        case DropBefore:
            SetDropFeedback(nullptr, target, zone == DropAfter);
            break;
        default:
            SetDropFeedback(nullptr, nullptr, false);
            break;
    }
    const int kind = zone == DropRefused ? 0 : 1;
    // The cursor is set when its kind changes, not on each move.
    if (kind != m_cursorKind) {
        m_cursorKind = kind;
        viewport()->setCursor(kind == 0 ? m_refuseCursor : m_dropCursor);
    }
}

// A pointer held still sends no moves, so this timer goes on with the drag from the last known
// position: it scrolls near the edges, opens the item under the pointer and renews the feedback.
void CQK2TreeCtrl::OnDragTimer() {
    if (!m_dragging || topLevelItemCount() == 0) {
        return;
    }
    const QPoint point = m_dragPos;
    const int h = visualItemRect(topLevelItem(0)).height();
    const QRect client = viewport()->rect();
    QTreeWidgetItem* under = itemAt(point);
    // The scroll zone is as high as one row: with rows of 20 and the view starting at 0, a y from
    // 0 to 19 brings in the row above the first one shown. The lower edge works the same way with
    // the row below the pointer.
    if (point.y() < client.top() + h) {
        QTreeWidgetItem* first = itemAt(QPoint(0, 0));
        if (QTreeWidgetItem* before = first != nullptr ? itemAbove(first) : nullptr) {
            scrollToItem(before);
        }
    } else if (point.y() > client.bottom() - h) {
        if (QTreeWidgetItem* next = under != nullptr ? itemBelow(under) : nullptr) {
            scrollToItem(next);
        }
    }
    if (under != nullptr) {
        // Opening the item lets the drag reach its children.
        if (under->childCount() > 0) {
            under->setExpanded(true);
        }
        scrollToItem(under);
    }
    // The items moved under the cursor.
    UpdateDropFeedback(point);
}

// Walks the whole tree in depth-first order, whether branches are open or closed: first child,
// then next sibling, then the next sibling of the nearest ancestor that has one. After the last
// leaf of A comes A's next sibling; after the last item comes null.
QTreeWidgetItem* CQK2TreeCtrl::GetNextItemInOrder(QTreeWidgetItem* item) const {
    if (item == nullptr) {
        return nullptr;
    }
    if (item->childCount() > 0) {
        return item->child(0);
    }
    for (; item != nullptr; item = item->parent()) {
        QTreeWidgetItem* parent = item->parent();
        const int index = GetSiblingIndex(item);
        // For a top-level item parent is null, which the helpers below read as the top level, so
        // the climb also finds the next top-level item.
        const int count = GetChildCount(parent);
        if (index >= 0 && index + 1 < count) {
            return GetChildAt(parent, index + 1);
        }
    }
    return nullptr;
}

// Finds the last row that scrolling could reach, not the last one inside the view: itemBelow goes
// on past the lower edge, through open branches. The walk starts at the row at the top of the
// view, or at the first item when there is none.
QTreeWidgetItem* CQK2TreeCtrl::GetLastVisibleItem() const {
    QTreeWidgetItem* item = itemAt(QPoint(0, 0));
    if (item == nullptr) {
        item = topLevelItem(0);
    }
    while (item != nullptr) {
        QTreeWidgetItem* below = itemBelow(item);
        if (below == nullptr) {
            break;
        }
        item = below;
    }
    return item;
}

// The position among the item's siblings at whatever level it is; -1 for null.
int CQK2TreeCtrl::GetSiblingIndex(QTreeWidgetItem* item) const {
    if (item == nullptr) {
        return -1;
    }
    return item->parent() != nullptr ? item->parent()->indexOfChild(item)
                                     : indexOfTopLevelItem(item);
}

// A null parent means the top level, here as in GetChildCount. A negative n gives null.
QTreeWidgetItem* CQK2TreeCtrl::GetChildAt(QTreeWidgetItem* parent, int n) const {
    if (n < 0) {
        return nullptr;
    }
    return parent != nullptr ? parent->child(n) : topLevelItem(n);
}

int CQK2TreeCtrl::GetChildCount(QTreeWidgetItem* parent) const {
    return parent != nullptr ? parent->childCount() : topLevelItemCount();
}

// Gives the state to all items below item, but not to item itself. The result of the inner call is
// not needed: false there just means that a leaf was reached.
bool CQK2TreeCtrl::SetChildrenCheck(QTreeWidgetItem* item, bool check) {
    if (!m_checkBoxes || item == nullptr || item->childCount() == 0) {
        return false;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        child->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
        SetChildrenCheck(child, check);
    }
    return true;
}

// Sets each ancestor of item from its direct children: checked when all of them are, otherwise
// unchecked. With two of three children checked the parent is unchecked, and so are the ancestors
// above it. The climb goes from the nearest parent up, so each level sees the new state of the one
// below.
bool CQK2TreeCtrl::UpdateParentCheck(QTreeWidgetItem* item) {
    if (!m_checkBoxes || item == nullptr || item->parent() == nullptr) {
        return false;
    }
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent()) {
        bool all = true;
        for (int i = 0; i < parent->childCount() && all; ++i) {
            all = parent->child(i)->checkState(0) == Qt::Checked;
        }
        parent->setCheckState(0, all ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

// Brings the rest of the tree in line after the user has changed a check: first downwards, then
// upwards. The signal goes out last, once and for the clicked item, so a receiver finds the
// parents and children already settled.
void CQK2TreeCtrl::OnCheckClicked(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const bool check = item->checkState(0) == Qt::Checked;
    if (item->childCount() > 0) {
        SetChildrenCheck(item, check);
    }
    if (item->parent() != nullptr) {
        UpdateParentCheck(item);
    }
    Q_EMIT CheckChanged(item);
}

QRect CQK2TreeCtrl::GetItemIconRect(QTreeWidgetItem* item) const {
    if (item == nullptr) {
        return {};
    }
    const QModelIndex index = indexFromItem(item);
    // The style is asked where it would put the picture, so the option has to name the same parts
    // that are painted. Leaving out the check box, for example, would shift the answer to where
    // the box is.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    if (m_checkBoxes) {
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    }
    option.icon = item->icon(0);
    option.text = item->text(0);
    option.decorationSize = iconSize();
    option.index = index;
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

QIcon CQK2TreeCtrl::GetStateIcon(int set, int image, int selectedImage, int overlayImage) {
    static QHash<QString, QIcon> cache;
    const QString key =
        QStringLiteral("%1/%2/%3/%4").arg(set).arg(image).arg(selectedImage).arg(overlayImage);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        return *found;
    }
    constexpr int kSize = 16;
    auto picture = [set](int n) {
        return QIcon(QStringLiteral(":/icons/%1-%2.svg").arg(set).arg(n)).pixmap(kSize, kSize);
    };
    auto compose = [&](int base) {
        QPixmap pixmap = picture(base);
        if (overlayImage >= 0) {
            QPainter painter(&pixmap);
            painter.drawPixmap(0, 0, picture(overlayImage));
        }
        return pixmap;
    };
    QIcon icon;
    icon.addPixmap(compose(image), QIcon::Normal);
    icon.addPixmap(compose(selectedImage), QIcon::Selected);
    cache.insert(key, icon);
    return icon;
}

bool CQK2TreeCtrl::OnBeginLabelEdit(QTreeWidgetItem* /*item*/) {
    return true;
}

bool CQK2TreeCtrl::OnEndLabelEdit(QTreeWidgetItem* /*item*/, const QString& /*text*/) {
    return true;
}

void CQK2TreeCtrl::OnIconClicked(QTreeWidgetItem* /*item*/) {}

// False lets the double click go on to the tree's own handling.
bool CQK2TreeCtrl::OnLabelDoubleClicked(QTreeWidgetItem* /*item*/) {
    return false;
}

// False lets the key go on to the tree's own handling.
bool CQK2TreeCtrl::OnDeleteKey() {
    return false;
}

void CQK2TreeCtrl::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    Q_EMIT FocusEntered();
}

void CQK2TreeCtrl::SetUpPictureTree(int imageSize) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // This lets the view measure one row for all, so the items must all have the same height.
    setUniformRowHeights(true);
    setIconSize(QSize(imageSize, imageSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Comes with the set-up, so a tree that wants label editing has to turn it on after this call.
    SetLabelEditing(false);
}

bool CQK2TreeCtrl::IsOnIcon(QTreeWidgetItem* item, const QPoint& point) const {
    // A null item or one without a picture answers false, so callers can pass the result of itemAt
    // unchecked.
    return item != nullptr && !item->icon(0).isNull() && GetItemIconRect(item).contains(point);
}

bool CQK2TreeCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Ask only when the view would open an editor for this trigger.
    const bool opens = trigger == QAbstractItemView::AllEditTriggers ||
                       (trigger != QAbstractItemView::NoEditTriggers && (editTriggers() & trigger));
    if (opens && state() != QAbstractItemView::EditingState) {
        QTreeWidgetItem* item = itemFromIndex(index);
        // editItem arrives here with AllEditTriggers, so F2 and the rename timer ask too. One slow
        // click can thus ask OnBeginLabelEdit twice, at the click and again when the timer opens
        // the editor.
        if (item == nullptr || !m_labelEditing || !OnBeginLabelEdit(item)) {
            return false;
        }
        if (trigger == QAbstractItemView::SelectedClicked) {
            // The release closing a double click on the selected item.
            if (m_doubleClicked) {
                return false;
            }
            if (event != nullptr && event->type() == QEvent::MouseButtonRelease &&
                IsOnIcon(item, static_cast<QMouseEvent*>(event)->position().toPoint())) {
                // A click on the picture goes to OnIconClicked and starts no rename.
                return false;
            }
            m_renameIndex = index;
            // The click could be the first half of a double click, so the editor waits that long;
            // mouseDoubleClickEvent stops the timer. True tells the view that the trigger was
            // taken.
            m_renameTimer.start(QApplication::doubleClickInterval());
            return true;
        }
    }
    return QTreeWidget::edit(index, trigger, event);
}

void CQK2TreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(point);
    if (event->button() != Qt::LeftButton || item == nullptr) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The release that follows belongs to the double click.
    m_doubleClicked = true;
    // Drops the rename that the first click may have started.
    m_renameTimer.stop();
    // Two quick clicks on a picture call OnIconClicked twice: the first from its release, the
    // second here. The release after this one is kept quiet by m_doubleClicked.
    if (IsOnIcon(item, point)) {
        OnIconClicked(item);
        event->accept();
        return;
    }
    if (OnLabelDoubleClicked(item)) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

bool CQK2TreeCtrl::event(QEvent* event) {
    // Accepting the override makes Qt send the key on as an ordinary key press instead of running
    // a window shortcut, so Delete and F2 reach keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && state() != QAbstractItemView::EditingState &&
        TakesEditKeys()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_F2) &&
            key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    // While a label is edited its keys belong to the editor: Enter, Esc,
    // Delete and Ctrl combinations must not run the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && state() == QAbstractItemView::EditingState) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Delete:
                event->accept();
                return true;
            default:
                if (key->modifiers() & Qt::ControlModifier) {
                    event->accept();
                    return true;
                }
                break;
        }
    }
    return QTreeWidget::event(event);
}

void CQK2TreeCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_dragging) {
        CancelDrag();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState && OnDeleteKey()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F2 && state() != QAbstractItemView::EditingState) {
        QTreeWidgetItem* item = currentItem();
        if (item != nullptr && (item->flags() & Qt::ItemIsEditable)) {
            editItem(item, 0);
            event->accept();
            return;
        }
    }
    QTreeWidgetItem* item = currentItem();
    const bool toggles = m_checkBoxes && item != nullptr &&
                         (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select);
    // The base class does the toggling. Comparing the state before and after it means that
    // OnCheckClicked runs for a real change, not for a key that changed nothing.
    const Qt::CheckState before = toggles ? item->checkState(0) : Qt::Unchecked;
    QTreeWidget::keyPressEvent(event);
    // The item is read again only if it is still the current one after the key was handled.
    if (toggles && currentItem() == item && item->checkState(0) != before) {
        OnCheckClicked(item);
    }
}

void CQK2TreeCtrl::mousePressEvent(QMouseEvent* event) {
    // A right click only asks for the context menu; it leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_iconPressItem = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton) {
        // This just arms the drag; mouseMoveEvent begins it once the pointer has gone far enough.
        m_pressed = true;
        m_pressPos = event->position().toPoint();
        QTreeWidgetItem* item = itemAt(m_pressPos);
        if (IsOnIcon(item, m_pressPos)) {
            m_iconPressItem = indexFromItem(item);
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void CQK2TreeCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_dragging) {
        // Kept for OnDragTimer, which has no event to take a position from.
        m_dragPos = point;
        UpdateDropFeedback(point);
        return;
    }
    if (m_pressed && (event->buttons() & Qt::LeftButton) &&
        state() != QAbstractItemView::EditingState &&
        (point - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the attempt, so a refused drag is not tried again on each further move
        // of the same press.
        m_pressed = false;
        // The drag begins at the point of the press, since the pointer may have left the pressed
        // item by now.
        if (BeginDrag(m_pressPos)) {
            m_dragPos = point;
            UpdateDropFeedback(point);
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CQK2TreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    m_pressed = false;
    // Read before the base class handles the release, which is when a check box toggles. During a
    // drag, or without check boxes, there is nothing to compare.
    QTreeWidgetItem* item = m_dragging || !m_checkBoxes ? nullptr : itemAt(point);
    const Qt::CheckState before = item != nullptr ? item->checkState(0) : Qt::Unchecked;
    QTreeWidget::mouseReleaseEvent(event);
    if (item != nullptr && item->checkState(0) != before) {
        OnCheckClicked(item);
    }
    QTreeWidgetItem* iconItem = itemFromIndex(m_iconPressItem);
    // The marks of this press are copied and cleared before OnIconClicked or DropItem can run, so
    // they do not carry over to the next click.
    m_iconPressItem = QPersistentModelIndex();
    const bool doubleClicked = m_doubleClicked;
    m_doubleClicked = false;
    // An icon click needs press and release on the picture of the same item, and it must not be
    // the end of a double click.
    if (!m_dragging && !doubleClicked && iconItem != nullptr && event->button() == Qt::LeftButton &&
        itemAt(point) == iconItem && IsOnIcon(iconItem, point)) {
        OnIconClicked(iconItem);
        return;
    }
    if (!m_dragging || event->button() != Qt::LeftButton) {
        return;
    }
    SetDropFeedback(nullptr, nullptr, false);
    int zone = DropRefused;
    // The target is worked out anew at the point of release. This has to come before EndDrag,
    // which clears the dragged item that the test needs.
    QTreeWidgetItem* target = HitTestDrop(point, zone);
    QTreeWidgetItem* dragged = GetDraggedItem();
    // End the drag first, so that a drop that rebuilds the tree finds it idle.
    EndDrag();
    if (target != nullptr && dragged != nullptr && zone != DropRefused) {
        DropItem(dragged, target, zone);
    }
}

void CQK2TreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    // The highlight is stored for column 0, so the index is brought to that column before
    // comparing.
    if (m_dropHighlight.isValid() && index.sibling(index.row(), 0) == m_dropHighlight) {
        QStyleOptionViewItem highlighted = option;
        // The row is painted as if selected; the selection itself does not change during the drag.
        highlighted.state |= QStyle::State_Selected | QStyle::State_Active;
        QTreeWidget::drawRow(painter, highlighted, index);
        return;
    }
    QTreeWidget::drawRow(painter, option, index);
}

void CQK2TreeCtrl::paintEvent(QPaintEvent* event) {
    // The rows are painted first, so the insert line lies over them.
    QTreeWidget::paintEvent(event);
    QTreeWidgetItem* mark = GetInsertMarkItem();
    if (mark == nullptr) {
        return;
    }
    const QRect rect = visualItemRect(mark);
    const int y = m_insertMarkAfter ? rect.bottom() : rect.top();
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    // The line starts at the item's own indented left edge, which shows the level at which the
    // drop would land.
    painter.drawLine(QPoint(rect.left(), y), QPoint(viewport()->width() - 1, y));
}
