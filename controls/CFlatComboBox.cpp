/*
 * Offers a combo box that repaints whole on gaining the focus, and a helper that draws a combo's
 * frame for owner-drawn combos.
 */
#include "controls/CFlatComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

CFlatComboBox::CFlatComboBox(QWidget* parent) : QComboBox(parent) {}

void CFlatComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    update();
}

QRect DrawComboBoxFrame(const QComboBox& combo, QPainter& painter) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    option.subControls = QStyle::SC_All;
    // The option filled from the widget does not tell of an open list, so the state is added here.
    if (combo.view() != nullptr && combo.view()->isVisible()) {
        option.state |= QStyle::State_On;
    }
    combo.style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &combo);
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                         &combo);
}
