#include "controls/PickerItemDelegate.h"

#include <QComboBox>
#include <QPainter>
#include <QStyleOptionViewItem>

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
