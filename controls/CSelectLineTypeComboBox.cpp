/*
 * A combo box whose items carry line type numbers as data while the names come from a table it
 * does not own. Fill builds the rows, and from then on selection and painting go from row to
 * number to table entry. Entry 0 is drawn with the line type named by m_entryZeroNumber. The open
 * list and the closed field share PaintItem, the list reaching it through the delegate. Choices of
 * the user come in through OnSelChange, while selections made by code stay silent.
 */
#include "controls/CSelectLineTypeComboBox.h"

#include "controls/CFlatComboBox.h"
#include "controls/PickerItemDelegate.h"
#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "platform/LoadResString.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {

// The list's text of the layer entry, and what its name is measured with.
constexpr unsigned kIdsLineTypeLayerItem = 11492;
constexpr unsigned kIdsLineTypeLayerMeasure = 10379;
// Compared with the size of the table: with 15 line types the open list has no separators, with 16
// it has.
constexpr int kLastUnseparatedLineType = 15;

}  // namespace

CSelectLineTypeComboBox::CSelectLineTypeComboBox(QWidget* parent)
    : QComboBox(parent),
      m_delegate(new PickerItemDelegate(
          this, [this](QPainter& painter, int row, const QRect& rect, bool selected) {
              PaintItem(painter, row, rect, selected, selected);
          })) {
    setItemDelegate(m_delegate);
    SetItemHeight(fontMetrics().height() + 2);
    // Qt emits activated only when the user picks an item, so setCurrentIndex called from code
    // never reaches OnSelChange. The lambda keeps the call virtual, so a derived class's override
    // runs.
    connect(this, &QComboBox::activated, this, [this] { OnSelChange(); });
}

CSelectLineTypeComboBox::~CSelectLineTypeComboBox() = default;

void CSelectLineTypeComboBox::SetItemHeight(int height) {
    m_delegate->SetItemHeight(height);
    // Rows that fit in the list height, at least one: 350 pixels with rows of 18 give 19. The
    // height must not be 0, as it is the divisor.
    setMaxVisibleItems(std::max(1, m_listHeight / height));
}

void CSelectLineTypeComboBox::SetListHeight(int height) {
    m_listHeight = height;
    // Setting the same row height again recomputes the number of visible rows for the new list
    // height.
    SetItemHeight(m_delegate->GetItemHeight());
}

int CSelectLineTypeComboBox::SetLineTypeTable(const LineTypeFeatureTable* table, bool listZero) {
    m_table = table;
    m_listZero = listZero;
    Fill();
    if (m_table != nullptr) {
        // Filling the list lost the current row but not m_selected, so the number is looked up
        // again in the new table.
        SetSelectedLineTypeNumber(m_selected);
    }
    MeasureNameWidth();
    return 1;
}

void CSelectLineTypeComboBox::Fill() {
    // Clearing and adding items moves the current index; the blocker keeps those changes from
    // being signalled as if they were choices.
    const QSignalBlocker blocker(this);
    clear();
    if (m_table == nullptr) {
        return;
    }
    for (int i = 0; i < m_table->GetLineTypeSize(); ++i) {
        const LineTypeFeature& lineType = m_table->GetAt(i);
        const int number = lineType.GetLineTypeNo();
        if (number == 0) {
            if (m_listZero) {
                // The layer entry goes to the top wherever the table holds number 0; the other
                // line types keep the table's order.
                insertItem(0, LoadResString(kIdsLineTypeLayerItem), 0);
            }
            continue;
        }
        addItem(lineType.GetLineTypeName(), number);
    }
}

void CSelectLineTypeComboBox::MeasureNameWidth() {
    m_nameWidth = GetLineTypeNameMaxWidth(font(), m_table);
    // The layer entry may be the widest item, as its text is the layer's line type name plus a
    // suffix, so it is measured apart from the table's names.
    if (m_table != nullptr && m_listZero && m_entryZeroNumber != kNoSelection) {
        if (const LineTypeFeature* layer = m_table->GetLineTypeByNo(m_entryZeroNumber)) {
            m_nameWidth =
                std::max(m_nameWidth,
                         fontMetrics().horizontalAdvance(layer->GetLineTypeName() +
                                                         LoadResString(kIdsLineTypeLayerMeasure)));
        }
    }
}

int CSelectLineTypeComboBox::GetSelectedLineTypeNumber() const {
    return m_table != nullptr ? m_selected : kNoSelection;
}

bool CSelectLineTypeComboBox::SetSelectedLineTypeNumber(int number) {
    if (m_table == nullptr || (number == 0 && !m_listZero)) {
        return false;
    }
    const QSignalBlocker blocker(this);
    if (number == kNoSelection) {
        m_selected = kNoSelection;
        setCurrentIndex(-1);
        return true;
    }
    // Entry 0 is valid only if the line type behind it exists: with the layer on 4, selecting 0
    // looks up 4. If the entry stands for none, 0 itself is looked up. A failed lookup leaves the
    // old selection in place.
    const int looked =
        number == 0 && m_entryZeroNumber != kNoSelection ? m_entryZeroNumber : number;
    if (m_table->GetLineTypeByNo(looked) == nullptr) {
        return false;
    }
    m_selected = number;
    // By number: a name may begin another's.
    setCurrentIndex(findData(number));
    update();
    return true;
}

bool CSelectLineTypeComboBox::SetEntryZeroLineTypeNumber(int number) {
    if (m_table == nullptr) {
        return false;
    }
    m_entryZeroNumber = m_table->GetLineTypeByNo(number) != nullptr ? number : kNoSelection;
    MeasureNameWidth();
    update();
    return true;
}

int CSelectLineTypeComboBox::ReadSelection() const {
    const int index = currentIndex();
    if (index < 0) {
        return kNoSelection;
    }
    return itemData(index).toInt();
}

void CSelectLineTypeComboBox::OnSelChange() {
    m_selected = ReadSelection();
    Q_EMIT selChange();
}

void CSelectLineTypeComboBox::PaintItem(QPainter& painter, int row, const QRect& rect,
                                        bool selected, bool focused) const {
    if (m_table == nullptr || row < 0 || row >= count()) {
        return;
    }
    LineItemPaintInfo info;
    info.painter = &painter;
    info.rect = rect;
    info.number = itemData(row).toInt();
    if (info.number == 0) {
        info.lineType = m_entryZeroNumber != kNoSelection
                            ? m_table->GetLineTypeByNo(m_entryZeroNumber)
                            : nullptr;
    } else {
        info.lineType = m_table->GetLineTypeByNo(info.number);
    }
    // PaintItem serves both the list and the closed field; whether the list is showing decides
    // between the two styles.
    const bool dropped = view()->isVisible();
    info.selected = selected;
    info.focused = focused;
    info.disabled = !selected && !isEnabled();
    info.separator = dropped && m_table->GetLineTypeSize() > kLastUnseparatedLineType;
    info.listMode = dropped;
    info.palette = &palette();
    DrawLineTypeItem(info);
}

// With no current item the index is -1, PaintItem returns at once and only the frame is drawn.
void CSelectLineTypeComboBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect field = DrawComboBoxFrame(*this, painter);
    // While the list is open the highlight belongs to its rows, so the field is drawn plain.
    const bool highlighted = hasFocus() && !view()->isVisible();
    PaintItem(painter, currentIndex(), field, highlighted, highlighted);
}

void CSelectLineTypeComboBox::showPopup() {
    MeasureNameWidth();
    // Room for the widest name, a two-digit number and 105 pixels for the rest of the row: a name
    // of 120 and a number of 20 make 245.
    const int width = m_nameWidth + fontMetrics().horizontalAdvance(QStringLiteral("88:")) + 105;
    view()->setMinimumWidth(width);
    QComboBox::showPopup();
    LimitPickerPopupHeight(*this, m_listHeight);
}
