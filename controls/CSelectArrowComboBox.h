#pragma once

#include "controls/CSymbolItemComboBox.h"

// Arrow-head kinds 0 to 13, each item drawn as its head with its number;
// kind 0 is the label alone.
class CSelectArrowComboBox : public CSymbolItemComboBox {
    Q_OBJECT

public:
    explicit CSelectArrowComboBox(QWidget* parent = nullptr);
    ~CSelectArrowComboBox() override;

protected:
    void PaintKind(QPainter& painter, const QRect& rect, int kind, bool selected) const override;
};
