#pragma once

#include <QComboBox>

class PickerItemDelegate;

// The installed font families, each item drawn in its own face after the
// font picture; a symbol font shows its name in the combo's font and, while
// the list is open, a sample in its own face. A name that is not installed
// is remembered and shown as "*" and the name.
class CQK2FontComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CQK2FontComboBox(QWidget* parent = nullptr);
    ~CQK2FontComboBox() override;

    // Fills the list again; the number of items.
    int FillFontList();
    // The chosen family and its index; without a choice the remembered name
    // and -1.
    int GetSelectedFontName(QString& name) const;
    // Remembers name and chooses its family (exact name); its index, or -1
    // with the choice unchanged when it is not installed.
    int SelectFontName(const QString& name);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const;

    PickerItemDelegate* m_delegate;
    QString m_rememberedName;
};
