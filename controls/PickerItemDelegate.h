#pragma once

#include <QAbstractItemDelegate>

#include <functional>

class QComboBox;

// The owner-drawn items of a picker's list: each row is painted by the
// picker's function, all rows are one height.
class PickerItemDelegate : public QAbstractItemDelegate {
    Q_OBJECT

public:
    // row, the item rectangle, selected: paints one row of the list.
    using PaintRow =
        std::function<void(QPainter& painter, int row, const QRect& rect, bool selected)>;

    PickerItemDelegate(QComboBox* combo, PaintRow paintRow);

    void SetItemHeight(int height) { m_height = height; }
    int GetItemHeight() const { return m_height; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PaintRow m_paintRow;
    int m_height = 16;
};

// Cuts an open popup list of combo down to whole rows no taller than height
// pixels, keeping the edge that touches the combo and the current row in
// view. Styles that drop the list as a menu would otherwise show every row.
void LimitPickerPopupHeight(QComboBox& combo, int height);
