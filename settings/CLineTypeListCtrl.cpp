/*
 * Fills a tree widget with one row per line type and paints each cell from the bound table, not
 * from the item. Row r stands for table entry r + 1. SetLineTypeTable matches the number of items
 * to the table and writes the names; the delegate then fetches the table through the list at paint
 * time. A change to the table therefore needs another SetLineTypeTable call, which also drops the
 * cached name width that the delegate uses to align the first column.
 */
#include "settings/CLineTypeListCtrl.h"

#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <array>

namespace {

class LineTypeRowDelegate : public QStyledItemDelegate {
public:
    explicit LineTypeRowDelegate(CLineTypeListCtrl* list)
        : QStyledItemDelegate(list), m_list(list) {}

    // Column 0 goes to the shared painter; column k from 1 up shows segment k, which is segments[k
    // - 1].
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const LineTypeFeatureTable* table = m_list->GetLineTypeTable();
        const int entry = index.row() + 1;
        // Rows can outnumber the entries between a deletion in the table and the next
        // SetLineTypeTable; such a row is left blank instead of reading past the end.
        if (table == nullptr || entry >= table->GetLineTypeSize()) {
            return;
        }
        const LineTypeFeature& lineType = table->GetAt(entry);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const bool focused = m_list->hasFocus();
        const bool disabled = (option.state & QStyle::State_Enabled) == 0;
        const bool userTypes =
            table->GetLineTypeSize() > LineTypeFeatureTable::kFirstUserLineTypeNo;
        const QColor shadow = option.palette.color(QPalette::Mid);
        painter->save();
        if (index.column() == 0) {
            const ItemStateColors colors =
                GetItemStateColors(selected, focused, disabled, &option.palette);
            painter->fillRect(option.rect, colors.background);
            LineItemPaintInfo info;
            info.painter = painter;
            info.font = &option.font;
            info.rect = option.rect.adjusted(2, 0, -2, 0);
            info.number = lineType.GetLineTypeNo();
            info.lineType = &lineType;
            info.selected = selected;
            info.disabled = disabled;
            info.focused = focused;
            info.textColumnWidth = const_cast<CLineTypeListCtrl*>(m_list)->GetNameWidth();
            info.separator = userTypes;
            DrawLineTypeItem(info);
        } else {
            const ItemStateColors colors =
                GetItemStateColors(selected, focused, disabled, &option.palette);
            painter->fillRect(option.rect, colors.background);
            std::array<double, LineTypeFeature::kMaxSegmentCount> segments{};
            const int count = lineType.GetLineTypeSegment(segments);
            const int k = index.column();
            // Columns beyond the type's own segment count get only the background: with 4
            // segments, columns 5 to 10 stay empty.
            if (count != 0 && k <= count) {
                painter->setPen(colors.text);
                const QRect text = option.rect.adjusted(2, 0, -4, 0);
                painter->drawText(
                    text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(QString::asprintf("%.*gd", 15, segments[k - 1]),
                                                  Qt::ElideRight, text.width()));
            }
        }
        painter->setPen(shadow);
        painter->drawLine(option.rect.right() - 1, option.rect.top(), option.rect.right() - 1,
                          option.rect.bottom());
        // The parting line is drawn only when user types follow; otherwise it would underline the
        // last row.
        if (userTypes &&
            lineType.GetLineTypeNo() == LineTypeFeatureTable::kLastStandardLineTypeNo) {
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {index.column() == 0 ? 200 : 35, option.fontMetrics.height() * 5 / 4 + 2};
    }

private:
    CLineTypeListCtrl* m_list;
};

}  // namespace

CLineTypeListCtrl::CLineTypeListCtrl(QWidget* parent) : QTreeWidget(parent) {
    // The view does not own its delegate; the list passed as parent deletes it.
    setItemDelegate(new LineTypeRowDelegate(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(1 + kSegmentColumns);
    header()->setStretchLastSection(false);
}

CLineTypeListCtrl::~CLineTypeListCtrl() = default;

bool CLineTypeListCtrl::SetLineTypeTable(const LineTypeFeatureTable* table) {
    m_table = table;
    const int rows = table != nullptr ? table->GetLineTypeSize() - 1 : 0;
    // takeTopLevelItem only detaches the item, so it must be deleted here.
    while (topLevelItemCount() > rows) {
        delete takeTopLevelItem(topLevelItemCount() - 1);
    }
    for (int row = 0; row < rows; ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        if (item == nullptr) {
            item = new QTreeWidgetItem(this);
        }
        // CLineTypeSettingDialog looks line types up by this text, so it has to equal the name in
        // the table.
        item->setText(0, table->GetAt(row + 1).GetLineTypeName());
    }
    m_nameWidthMeasured = false;
    // Segments are not stored in the items, so a change to them alone would not repaint the rows.
    viewport()->update();
    return true;
}

int CLineTypeListCtrl::GetNameWidth() {
    if (!m_nameWidthMeasured) {
        m_nameWidth = GetLineTypeNameMaxWidth(font(), m_table);
        m_nameWidthMeasured = true;
    }
    return m_nameWidth;
}
