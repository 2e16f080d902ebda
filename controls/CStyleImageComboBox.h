#pragma once

#include <QComboBox>

// A list of styles numbered from 0, each item a picture and its name: the
// pictures ":/icons/<bitmap>-<i>.svg", the names strings firstName + i.
class CStyleImageComboBox : public QComboBox {
    Q_OBJECT

public:
    CStyleImageComboBox(QWidget* parent, int bitmap, unsigned firstName, int count);

    // Chooses style 0..count-1; any other value clears the choice.
    void SetStyle(int style);
    // The chosen style, -1 without a choice.
    int GetStyle() const { return currentIndex(); }
};
