/*
 * Paints a combo's list rows through a callback at one fixed height, and separately shrinks an
 * open popup to whole rows.
 */
#include "controls/PickerItemDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>

// The combo is the delegate's parent and deletes it.
PickerItemDelegate::PickerItemDelegate(QComboBox* combo, PaintRow paintRow)
    : QAbstractItemDelegate(combo), m_paintRow(std::move(paintRow)) {}

void PickerItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    m_paintRow(*painter, index.row(), option.rect, (option.state & QStyle::State_Selected) != 0);
}

QSize PickerItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& /*index*/) const {
    return QSize(option.rect.width(), m_height);
}

void LimitPickerPopupHeight(QComboBox& combo, int height) {
    QAbstractItemView* view = combo.view();
    QWidget* popup = view != nullptr ? view->window() : nullptr;
    const int row = view != nullptr ? view->sizeHintForRow(0) : 0;
    // The popup must have its own window and laid-out rows; a list that already fits is left
    // alone.
    if (popup == nullptr || popup == combo.window() || row <= 0 ||
        view->viewport()->height() <= height) {
        return;
    }
    // For a height of 100 and rows of 18, five rows stay (90 pixels); a viewport of 126 is cut by
    // 36.
    const int rows = std::max(1, height / row);
    const int cut = view->viewport()->height() - rows * row;
    QRect frame = popup->geometry();
    // A list dropped above the combo keeps its bottom at the combo.
    const bool above = frame.center().y() < combo.mapToGlobal(combo.rect().center()).y();
    if (above) {
        frame.setTop(frame.top() + cut);
    } else {
        frame.setBottom(frame.bottom() - cut);
    }
    popup->setGeometry(frame);
    // The smaller list may no longer show the current item, so it is scrolled back into view.
    view->scrollTo(
        combo.model()->index(combo.currentIndex(), combo.modelColumn(), combo.rootModelIndex()));
}
