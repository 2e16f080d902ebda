/*
 * Fills a combo box so that an item's index is its style number.
 */
#include "controls/CStyleImageComboBox.h"

#include "platform/LoadResString.h"

#include <QIcon>

CStyleImageComboBox::CStyleImageComboBox(QWidget* parent, int bitmap, unsigned firstName, int count)
    : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    for (int i = 0; i < count; ++i) {
        addItem(QIcon(QStringLiteral(":/icons/%1-%2.svg").arg(bitmap).arg(i)),
                LoadResString(firstName + static_cast<unsigned>(i)));
    }
    // Adding the first item to an empty combo selects it, so the choice is cleared afterwards.
    setCurrentIndex(-1);
}

void CStyleImageComboBox::SetStyle(int style) {
    setCurrentIndex(style >= 0 && style < count() ? style : -1);
}
