/*
 * Supplies the colour numbers and row texts for the number page and then decorates the finished
 * rows with colour swatches.
 */
#include "settings/CFeatureSelectionColorPropertyPage.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/ColorFeatureTable.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

void CFeatureSelectionColorPropertyPage::GetUsedNumbers(std::set<int>& numbers) const {
    // The base page asks for numbers only when there is a document, so the pointer is not tested
    // here.
    GetDocument()->GetUsedFeatureColorNoMap(numbers);
}

QString CFeatureSelectionColorPropertyPage::GetRowText(int number) const {
    return QString::number(number);
}

void CFeatureSelectionColorPropertyPage::OnInitDialog() {
    // The base call creates the rows that get icons below, so it has to run first.
    CFeatureSelectionNumberPage::OnInitDialog();
    const ColorFeatureTable* table =
        GetDocument() != nullptr ? GetDocument()->GetColorFeatureTable() : nullptr;
    if (table == nullptr) {
        return;
    }
    QListWidget* list = GetList();
    // The base's own blocker ended with its call. Setting an icon also raises itemChanged, which
    // would be passed on as a check change.
    const QSignalBlocker quiet(list);
    const int side = list->fontMetrics().height();
    for (int i = 0; i < list->count(); ++i) {
        const int number = list->item(i)->data(Qt::UserRole).toInt();
        // 0 is the layer's own colour, -1 a colour of the feature's own: no table entry.
        if (number < ColorFeatureTable::kFirstColorNo || number > ColorFeatureTable::kLastColorNo) {
            continue;
        }
        const ColorRef color = table->GetColorRef(number);
        QPixmap swatch(side * 2, side);
        // The lowest byte is red, then green, then blue: 0x0000FF gives (255, 0, 0).
        swatch.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        QPainter frame(&swatch);
        frame.setPen(Qt::black);
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, so
        // the last column and row are taken off to keep the frame inside the swatch.
        frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
        list->item(i)->setIcon(swatch);
    }
    list->setIconSize(QSize(side * 2, side));
}
