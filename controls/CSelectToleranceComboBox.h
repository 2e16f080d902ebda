#pragma once

#include "controls/CSymbolItemComboBox.h"

// Geometric tolerance characteristics 0 to 14, each item drawn as its
// symbol and name; kind 0 (none) has no symbol.
class CSelectToleranceComboBox : public CSymbolItemComboBox {
    Q_OBJECT

public:
    explicit CSelectToleranceComboBox(QWidget* parent = nullptr);
    ~CSelectToleranceComboBox() override;

protected:
    void PaintKind(QPainter& painter, const QRect& rect, int kind, bool selected) const override;
};
