/*
 * A combo box of line widths in which the row itself gives the number: row and number are equal
 * when the layer entry is listed, and differ by one when it is not. Fill, the selection,
 * OnSelChange and PaintItem all rely on that offset, so they must change together. The table is
 * not owned, and entry 0 is drawn with the width named by m_entryZeroNumber. Only choices of the
 * user are signalled.
 */
#include "controls/CSelectLineWidthComboBox.h"

#include "controls/PickerItemDelegate.h"
#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/LineWidthFeature.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "platform/LoadResString.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {

// The layer entry's text ("%1" its number) and what the open list's width
// is measured on.
constexpr unsigned kIdsLineWidthLayerItem = 10380;
constexpr unsigned kIdsLineWidthListMeasure = 10381;

}  // namespace

CSelectLineWidthComboBox::CSelectLineWidthComboBox(QWidget* parent)
    : CFlatComboBox(parent),
      m_delegate(new PickerItemDelegate(
          this, [this](QPainter& painter, int row, const QRect& rect, bool selected) {
              // The list's rows are painted by the same method as the closed field.
              PaintItem(painter, row, rect, selected);
          })) {
    setItemDelegate(m_delegate);
    SetItemHeight(fontMetrics().height() + 2);
    connect(this, &QComboBox::activated, this, [this] { OnSelChange(); });
}

CSelectLineWidthComboBox::~CSelectLineWidthComboBox() = default;

void CSelectLineWidthComboBox::SetItemHeight(int height) {
    m_delegate->SetItemHeight(height);
    // At least one row stays visible even when a row is taller than the list; the height is a
    // divisor and must not be 0.
    setMaxVisibleItems(std::max(1, m_listHeight / height));
}

void CSelectLineWidthComboBox::SetListHeight(int height) {
    m_listHeight = height;
    SetItemHeight(m_delegate->GetItemHeight());
}

int CSelectLineWidthComboBox::SetLineWidthTable(const LineWidthFeatureTable* table, bool listZero) {
    m_table = table;
    m_listZero = listZero;
    Fill();
    if (m_table != nullptr) {
        // The number outlives the refill: m_selected still holds it and is turned into a row of
        // the new list.
        SetSelectedLineWidthNumber(m_selected);
    }
    return 1;
}

void CSelectLineWidthComboBox::Fill() {
    // Rebuilding the list changes the current index, which must not be signalled as a choice.
    const QSignalBlocker blocker(this);
    clear();
    if (m_table == nullptr) {
        return;
    }
    // Numbers are added without gaps from 0 or 1, which is what lets a row be computed from a
    // number and back.
    for (int number = m_listZero ? 0 : 1; number < m_table->GetLineWidthSize(); ++number) {
        // Width 3 of 0.25 mm reads "3:0.25mm", with two decimals always shown.
        const QString text = number == 0
                                 ? LoadResString(kIdsLineWidthLayerItem).arg(number)
                                 : QStringLiteral("%1:%2mm").arg(number).arg(
                                       QString::number(m_table->GetLineWidth(number), 'f', 2));
        addItem(text, number);
    }
}

int CSelectLineWidthComboBox::GetSelectedLineWidthNumber() const {
    return m_table != nullptr ? m_selected : kNoSelection;
}

bool CSelectLineWidthComboBox::SetSelectedLineWidthNumber(int number) {
    if (m_table == nullptr || (number == 0 && !m_listZero)) {
        return false;
    }
    const QSignalBlocker blocker(this);
    if (number == kNoSelection) {
        m_selected = kNoSelection;
        setCurrentIndex(-1);
        return true;
    }
    const int looked =
        number == 0 && m_entryZeroNumber != kNoSelection ? m_entryZeroNumber : number;
    // Number 0 is checked through the width it stands for. When the entry stands for none, this
    // test is skipped for every number and the row range below decides alone.
    if (m_entryZeroNumber != kNoSelection && m_table->GetLineWidthFeature(looked) == nullptr) {
        return false;
    }
    // Number 3 is row 3 with the layer entry and row 2 without it. Numbers outside the list are
    // refused and the old selection stays.
    const int index = number - (m_listZero ? 0 : 1);
    if (index < 0 || index >= count()) {
        return false;
    }
    m_selected = number;
    setCurrentIndex(index);
    update();
    return true;
}

bool CSelectLineWidthComboBox::SetEntryZeroLineWidthNumber(int number) {
    if (m_table == nullptr) {
        return false;
    }
    // A number the table lacks becomes kNoSelection, and entry 0 is then painted without a width.
    m_entryZeroNumber = m_table->GetLineWidthFeature(number) != nullptr ? number : kNoSelection;
    update();
    return true;
}

void CSelectLineWidthComboBox::OnSelChange() {
    const int index = currentIndex();
    // The reverse of the offset in SetSelectedLineWidthNumber: without the layer entry, row 2 is
    // number 3.
    m_selected = index < 0 ? kNoSelection : index + (m_listZero ? 0 : 1);
    Q_EMIT selChange();
}

void CSelectLineWidthComboBox::PaintItem(QPainter& painter, int row, const QRect& rect,
                                         bool selected) const {
    if (m_table == nullptr || row < 0 || row >= count()) {
        return;
    }
    LineItemPaintInfo info;
    info.painter = &painter;
    info.rect = rect;
    info.number = row + (m_listZero ? 0 : 1);
    // The item keeps 0 as its number but takes the stroke of the layer's width.
    const int shown = info.number == 0 ? m_entryZeroNumber : info.number;
    info.lineWidth = shown != kNoSelection ? m_table->GetLineWidthFeature(shown) : nullptr;
    const bool dropped = view()->isVisible();
    info.selected = selected;
    info.focused = true;
    info.disabled = !selected && !isEnabled();
    info.showText = false;
    info.separator = dropped;
    info.listMode = dropped;
    info.palette = &palette();
    DrawLineWidthItem(info);
}

void CSelectLineWidthComboBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect field = DrawComboBoxFrame(*this, painter);
    // The field is highlighted only while the list is closed, and an index of -1 leaves just the
    // frame.
    PaintItem(painter, currentIndex(), field, hasFocus() && !view()->isVisible());
}

void CSelectLineWidthComboBox::showPopup() {
    // The width is measured on a fixed sample text, not on the items, plus 44 pixels, and is set
    // before the list opens.
    view()->setMinimumWidth(
        fontMetrics().horizontalAdvance(LoadResString(kIdsLineWidthListMeasure)) + 44);
    CFlatComboBox::showPopup();
    LimitPickerPopupHeight(*this, m_listHeight);
}
