#pragma once

#include "controls/CStyleImageComboBox.h"

// The line cap styles 0 to 3: round, square, flat, triangle, as the
// drawing stores its line cap mode.
class CLineCapComboBox : public CStyleImageComboBox {
    Q_OBJECT

public:
    explicit CLineCapComboBox(QWidget* parent = nullptr);

    // Any value but 0..3 clears the choice.
    void SetLineCap(int cap) { SetStyle(cap); }
    // -1 without a choice.
    int GetLineCap() const { return GetStyle(); }
};
