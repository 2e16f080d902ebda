/*
 * Opens a tree as a popup below or above a combo face and turns a click or Return in it into a
 * choice. ShowDropDown gets the tree from PrepareDropDown, adopts, places and shows it, then lets
 * SelectShownEntry mark the present entry. While it is open, eventFilter watches the tree and its
 * viewport and leads to AcceptDropDown or CloseDropDown. AcceptDropDown calls TakeTarget before it
 * hides the popup and emits selEndOk last. The face is painted from GetFaceText and GetFaceIcon,
 * so a derived combo supplies the entry and this code the behaviour.
 */
#include "panels/CDropDownTreeComboBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The size the items reachable through open parents need: the widest row
// from the row's left edge to the end of its text, and their heights.
QSize VisibleItemsExtent(QTreeWidget& tree) {
    const QFontMetrics metrics(tree.font());
    int width = 0;
    int height = 0;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
        bool shown = true;
        // Walks up the whole chain of parents: an item whose own parent is open still takes no
        // room when a grandparent is closed.
        for (QTreeWidgetItem* p = (*it)->parent(); p != nullptr; p = p->parent()) {
            shown = shown && p->isExpanded();
        }
        if (!shown) {
            continue;
        }
        // The item's rectangle starts after its indentation and button.
        const QRect row = tree.visualItemRect(*it);
        // An icon adds its width and a 6-pixel gap. A row starting at 40 with a 16-pixel icon and
        // 60 pixels of text needs 40 + 22 + 60 + 8 = 130.
        const int icon = (*it)->icon(0).isNull() ? 0 : tree.iconSize().width() + 6;
        width = std::max(width, row.left() + icon + metrics.horizontalAdvance((*it)->text(0)) + 8);
        height += row.height();
    }
    return {width, height};
}

}  // namespace

CDropDownTreeComboBox::CDropDownTreeComboBox(QWidget* parent) : CFlatComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

CDropDownTreeComboBox::~CDropDownTreeComboBox() {
    // An adopted tree is a child of the combo and is destroyed later, by the base destructors, so
    // the filters come off while the combo is still whole.
    ForgetDropDown();
}

// Leaves deleting the tree to the caller. If the tree is already gone, the QPointer reads null and
// there are no filters to remove.
void CDropDownTreeComboBox::ForgetDropDown() {
    if (QTreeWidget* tree = m_dropDown.data()) {
        tree->viewport()->removeEventFilter(this);
        tree->removeEventFilter(this);
    }
    m_dropDown = nullptr;
}

QTreeWidget* CDropDownTreeComboBox::GetDropDown() const {
    return m_dropDown.data();
}

bool CDropDownTreeComboBox::IsDropDownVisible() const {
    return m_dropDown != nullptr && m_dropDown->isVisible();
}

bool CDropDownTreeComboBox::IsItemChoosable(const QTreeWidgetItem* item) const {
    return item != nullptr;
}

void CDropDownTreeComboBox::AdoptDropDown(QTreeWidget* tree) {
    // Lets PrepareDropDown adopt its tree early: the later call from ShowDropDown then changes
    // nothing and installs no filter again.
    if (m_dropDown == tree) {
        return;
    }
    m_dropDown = tree;
    // A child of the combo's window, so that it counts as the combo's; a
    // press outside closes it, and a press on the combo only closes it.
    tree->setParent(this, Qt::Popup | Qt::FramelessWindowHint);
    tree->setAttribute(Qt::WA_NoMouseReplay);
    tree->setFrameShape(QFrame::Box);
    tree->setHeaderHidden(true);
    // One column as wide as the popup: a name past the width bound is cut
    // short rather than scrolled.
    tree->header()->setStretchLastSection(true);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking delivers mouse moves without a pressed button, which the hot tracking in
    // eventFilter depends on.
    tree->setMouseTracking(true);
    tree->viewport()->setMouseTracking(true);
    tree->setFont(font());
    // Both objects are watched because mouse events arrive at the viewport, while keys and the
    // hiding of the popup arrive at the tree.
    tree->viewport()->installEventFilter(this);
    tree->installEventFilter(this);
}

void CDropDownTreeComboBox::ShowDropDown() {
    if (IsDropDownVisible()) {
        return;
    }
    QTreeWidget* tree = PrepareDropDown();
    if (tree == nullptr) {
        return;
    }
    // Adoption comes before placing and showing: setParent hides the widget and gives it its popup
    // window flags, so a show before it would be undone.
    AdoptDropDown(tree);
    PlaceDropDown(tree);
    tree->show();
    tree->setFocus(Qt::PopupFocusReason);
    SelectShownEntry();
    // The face loses its focus highlight while the popup is open, so it has to be painted again.
    update();
}

void CDropDownTreeComboBox::PlaceDropDown(QTreeWidget* tree) {
    tree->ensurePolished();
    // Gives the tree a definite size before its rows are measured; the final geometry is set at
    // the end.
    tree->resize(kMaxDropDownWidth, kMaxDropDownHeight);
    const QSize extent = VisibleItemsExtent(*tree) + QSize(10, 10);
    const int frame = 2 * tree->frameWidth();
    const int scrollBar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int width = extent.width() + frame;
    int height = extent.height() + frame;
    // The popup is at least as wide as the combo, even beyond the bound. Content of 162 pixels
    // gives 162 under a combo of 120, and 180 under one of 180.
    width = width < this->width() ? this->width() : std::min(width, kMaxDropDownWidth);
    // Rows that do not fit bring a vertical scroll bar, so its width is added as far as the bound
    // or the combo's own width allows.
    if (height > kMaxDropDownHeight) {
        width = std::min(width + scrollBar, std::max(kMaxDropDownWidth, this->width()));
    }
    height = std::min(height, kMaxDropDownHeight);

    const QRect combo(mapToGlobal(QPoint(0, 0)), size());
    // If the combo's centre lies on no screen, a huge rectangle starting at the combo stands in,
    // so the limits below do not move the popup.
    const QScreen* screen = QGuiApplication::screenAt(combo.center());
    const QRect monitor =
        screen != nullptr ? screen->geometry() : QRect(combo.topLeft(), QSize(1 << 20, 1 << 20));
    // QRect edges are inclusive, hence the 1. For a combo on rows 1000 to 1019, a 300-pixel popup
    // would end at 1319; with a monitor ending at 1079 it goes above instead, on rows 700 to 999.
    int top = combo.bottom() + 1;
    if (top + height - 1 > monitor.bottom()) {
        top = combo.top() - height;
    } else if (combo.bottom() < monitor.top()) {
        top = monitor.top();
    }
    int left = combo.left();
    if (left + width - 1 > monitor.right()) {
        left = monitor.right() - width + 1;
    }
    // The left edge is checked last and therefore wins when the popup is wider than the monitor.
    left = std::max(left, monitor.left());
    tree->setGeometry(left, top, width, height);
}

void CDropDownTreeComboBox::CloseDropDown() {
    if (!IsDropDownVisible()) {
        return;
    }
    m_dropDown->hide();
    setFocus(Qt::PopupFocusReason);
    // Paints at once, so the closed face is on screen before AcceptDropDown emits its signal.
    repaint();
}

void CDropDownTreeComboBox::AcceptDropDown() {
    // The target is read while the tree is still open. The signal follows the closing, so its
    // slots find the new entry set and the popup hidden; without a target the popup just closes.
    const bool chosen = TakeTarget();
    CloseDropDown();
    if (chosen) {
        Q_EMIT selEndOk();
    }
}

void CDropDownTreeComboBox::showPopup() {
    ShowDropDown();
}

void CDropDownTreeComboBox::hidePopup() {
    CloseDropDown();
}

void CDropDownTreeComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect field = DrawComboBoxFrame(*this, painter);
    const QString text = GetFaceText();
    const QIcon icon = GetFaceIcon();
    // With neither text nor icon only the frame is drawn, without a focus highlight.
    if (text.isEmpty() && icon.isNull()) {
        return;
    }
    const QPalette& colors = palette();
    if (!isEnabled()) {
        painter.fillRect(field, colors.color(QPalette::Disabled, QPalette::Button));
        painter.setPen(colors.color(QPalette::Disabled, QPalette::Text));
    } else if (hasFocus() && !IsDropDownVisible()) {
        painter.fillRect(field, colors.color(QPalette::Highlight));
        painter.setPen(colors.color(QPalette::HighlightedText));
    } else {
        painter.setPen(colors.color(QPalette::Text));
    }
    if (m_pictureSlot) {
        // For a field starting at column 2 the slot covers columns 4 to 19 and the text starts at
        // 22, with or without an icon, so names stay aligned.
        const QRect slot(field.left() + 2, field.center().y() - 7, 16, 16);
        if (!icon.isNull()) {
            icon.paint(&painter, slot);
        }
        field.setLeft(slot.right() + 3);
    } else {
        field.setLeft(field.left() + 2);
    }
    painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void CDropDownTreeComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (IsDropDownVisible()) {
        CloseDropDown();
    } else {
        ShowDropDown();
    }
    event->accept();
}

void CDropDownTreeComboBox::keyPressEvent(QKeyEvent* event) {
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    switch (event->key()) {
        case Qt::Key_Down:
            // Plain Down opens the tree in either setting; Alt+Down is left to others when
            // m_altDownOpens is off.
            if (alt && !m_altDownOpens) {
                break;
            }
            ShowDropDown();
            event->accept();
            return;
        case Qt::Key_F4:
            ShowDropDown();
            event->accept();
            return;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
            // The list keys of a combo mean nothing without a list.
            event->accept();
            return;
        default:
            break;
    }
    event->ignore();
}

void CDropDownTreeComboBox::wheelEvent(QWheelEvent* event) {
    // Turning the wheel over the face does not change the entry; the ignored event passes on to
    // the parent widget.
    event->ignore();
}

// Returning true keeps an event from the tree, false lets the tree handle it as well, as with the
// arrow keys that move through the items.
bool CDropDownTreeComboBox::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* tree = m_dropDown.data();
    if (tree == nullptr || (watched != tree && watched != tree->viewport())) {
        return CFlatComboBox::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                AcceptDropDown();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                CloseDropDown();
                return true;
            }
            return false;
        }
        case QEvent::MouseMove: {
            if (watched != tree->viewport()) {
                return false;
            }
            const auto* mouse = static_cast<QMouseEvent*>(event);
            QTreeWidgetItem* item = tree->itemAt(mouse->position().toPoint());
            // The current item follows the pointer, but stays where it was over empty space or
            // over an item that may not be chosen.
            if (item != nullptr && item != tree->currentItem() && IsItemChoosable(item)) {
                tree->setCurrentItem(item);
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            if (watched != tree->viewport()) {
                return false;
            }
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            QTreeWidgetItem* item = tree->itemAt(mouse->position().toPoint());
            // A release on the expand button toggles the branch and chooses
            // nothing; the item's rectangle starts right of the button.
            const int contentLeft = item != nullptr ? tree->visualItemRect(item).left() : 0;
            if (item == nullptr || !IsItemChoosable(item) ||
                mouse->position().toPoint().x() < contentLeft) {
                return false;
            }
            tree->setCurrentItem(item);
            // Queued, so that hiding the popup and running the slots of selEndOk wait until the
            // tree's mouse event has been left.
            QMetaObject::invokeMethod(this, &CDropDownTreeComboBox::AcceptDropDown,
                                      Qt::QueuedConnection);
            return true;
        }
        // Swallowed, as a double click would otherwise expand or collapse a branch.
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::ContextMenu:
            return true;
        case QEvent::Hide:
            if (watched == tree) {
                // Closed by a press outside: no choice.
                update();
            }
            return false;
        default:
            return false;
    }
}
