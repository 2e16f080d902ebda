/*
 * Shows a line width table as a list in which row r stands for width number r + 1. The items carry
 * a text, yet the delegate paints each row from the bound table, so a changed entry needs only a
 * repaint. Only the table's pointer is kept, so the table must outlive its binding.
 */
#include "settings/CLineWidthListCtrl.h"

#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class LineWidthRowDelegate : public QStyledItemDelegate {
public:
    explicit LineWidthRowDelegate(CLineWidthListCtrl* list)
        : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const LineWidthFeatureTable* table = m_list->GetLineWidthTable();
        // Without a bound table a row stays blank.
        if (table == nullptr) {
            return;
        }
        LineItemPaintInfo info;
        info.painter = painter;
        info.font = &option.font;
        info.rect = option.rect;
        info.number = index.row() + 1;
        info.lineWidth = table->GetLineWidthFeature(info.number);
        info.selected = (option.state & QStyle::State_Selected) != 0;
        info.disabled = (option.state & QStyle::State_Enabled) == 0;
        info.focused = m_list->hasFocus();
        info.drawFocusRect = (option.state & QStyle::State_HasFocus) != 0 && m_list->hasFocus();
        info.palette = &option.palette;
        DrawLineWidthItem(info);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Integer arithmetic: a font 16 high gives 16 * 5 / 4 + 2 = 22.
        return {120, option.fontMetrics.height() * 5 / 4 + 2};
    }

private:
    CLineWidthListCtrl* m_list;
};

}  // namespace

CLineWidthListCtrl::CLineWidthListCtrl(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new LineWidthRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

CLineWidthListCtrl::~CLineWidthListCtrl() = default;

bool CLineWidthListCtrl::SetLineWidthTable(const LineWidthFeatureTable* table) {
    clear();
    m_table = table;
    if (table != nullptr) {
        // The size counts number 0 too, so a size of 17 gives rows for 1 to 16.
        for (int number = 1; number < table->GetLineWidthSize(); ++number) {
            // Up to 15 significant digits without trailing zeros: number 3 with 0.25 reads
            // "3:0.25".
            addItem(QString::asprintf("%d:%.*g", number, 15, table->GetLineWidth(number)));
        }
    }
    return true;
}
