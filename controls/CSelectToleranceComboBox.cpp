/*
 * Draws the items of a symbol combo box as geometric tolerances, handing the control's own font,
 * palette and enabled state to the shared painter.
 */
#include "controls/CSelectToleranceComboBox.h"

#include "controls/QK2ItemPainters.h"

CSelectToleranceComboBox::CSelectToleranceComboBox(QWidget* parent) : CSymbolItemComboBox(parent) {}

CSelectToleranceComboBox::~CSelectToleranceComboBox() = default;

void CSelectToleranceComboBox::PaintKind(QPainter& painter, const QRect& rect, int kind,
                                         bool selected) const {
    const QFont own = font();
    DrawToleranceItem(painter, &own, rect, kind, selected, !isEnabled(), true, &palette());
}
