/*
 * Paints combo items as pictures: the list's delegate and the closed field both go through
 * DrawItem, which checks the index before the subclass's PaintKind runs.
 */
#include "controls/CSymbolItemComboBox.h"

#include "controls/CFlatComboBox.h"
#include "controls/PickerItemDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

CSymbolItemComboBox::CSymbolItemComboBox(QWidget* parent)
    : QComboBox(parent),
      m_delegate(new PickerItemDelegate(
          this, [this](QPainter& painter, int row, const QRect& rect, bool selected) {
              DrawItem(painter, row, rect, selected);
          })) {
    setItemDelegate(m_delegate);
    m_delegate->SetItemHeight(fontMetrics().height() + 4);
}

CSymbolItemComboBox::~CSymbolItemComboBox() = default;

void CSymbolItemComboBox::DrawItem(QPainter& painter, int index, const QRect& rect,
                                   bool selected) const {
    if (index < 0 || index >= count()) {
        return;
    }
    PaintKind(painter, rect, index, selected);
}

void CSymbolItemComboBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect field = DrawComboBoxFrame(*this, painter);
    // The field looks selected only while the combo has focus and its list is closed. Without a
    // choice the index is -1 and DrawItem paints nothing.
    DrawItem(painter, currentIndex(), field, hasFocus() && !view()->isVisible());
}
