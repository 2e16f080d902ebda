#pragma once

#include <QComboBox>

class QPainter;

// The combo box base of most of the program's combos (the colour and line
// width pickers, the panels' combos, the edit combo). It looks like the
// standard combo and repaints whole when it gains the focus; the focus
// changes are its own and reach no owner.
class CFlatComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CFlatComboBox(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// Paints the combo's frame and button without its text and answers the
// field an owner-drawn combo paints its selection into.
QRect DrawComboBoxFrame(const QComboBox& combo, QPainter& painter);
