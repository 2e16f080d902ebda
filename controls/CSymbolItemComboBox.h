#pragma once

#include <QComboBox>

class PickerItemDelegate;

// A combo whose items are pictures: item i shows kind i, painted by the
// subclass in the list and in the selection field. The users add the items
// (their texts and data are the users') and read the selection as from any
// combo.
class CSymbolItemComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CSymbolItemComboBox(QWidget* parent = nullptr);
    ~CSymbolItemComboBox() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // One item, kind = index; nothing for an index at or beyond the count
    // (the empty selection field).
    void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const;
    virtual void PaintKind(QPainter& painter, const QRect& rect, int kind, bool selected) const = 0;

private:
    PickerItemDelegate* m_delegate;
};
