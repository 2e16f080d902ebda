#pragma once

#include "controls/CStyleImageComboBox.h"

// The line join styles 0 to 2: round, miter, bevel, as the drawing stores
// its line join mode.
class CLineJoinComboBox : public CStyleImageComboBox {
    Q_OBJECT

public:
    explicit CLineJoinComboBox(QWidget* parent = nullptr);

    // Any value but 0..2 clears the choice.
    void SetLineJoin(int join) { SetStyle(join); }
    // -1 without a choice.
    int GetLineJoin() const { return GetStyle(); }
};
