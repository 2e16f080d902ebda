/*
 * Draws the arrow-head items of a combo box by handing the combo's own font, palette and enabled
 * state to the shared DrawArrowItem.
 */
#include "controls/CSelectArrowComboBox.h"

#include "controls/QK2ItemPainters.h"

CSelectArrowComboBox::CSelectArrowComboBox(QWidget* parent) : CSymbolItemComboBox(parent) {}

CSelectArrowComboBox::~CSelectArrowComboBox() = default;

void CSelectArrowComboBox::PaintKind(QPainter& painter, const QRect& rect, int kind,
                                     bool selected) const {
    const QFont own = font();
    DrawArrowItem(painter, &own, rect, kind, selected, !isEnabled(), true, true, &palette());
}
