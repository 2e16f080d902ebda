/*
 * Shows the chosen number of a bound colour table in a combo-like field and drops a colour popup
 * in place of a list. Opening copies the selection, the layer entry's colour and the display
 * options into a new popup, which later calls back OnColorPopupSelect or OnColorPopupCancel; both
 * clear m_popup, whose null value means that none is open. The setters change m_selected without a
 * signal, while a popup choice stores it first and then signals. Without a table the popup does
 * not open and the getters of the selection answer kNoSelection.
 */
#include "controls/CSelectColorComboBox.h"

#include "controls/CSelectColorWnd.h"
#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Wide enough for the layer entry with a colour name.
constexpr int kColorPickerWidth = 155;

}  // namespace

CSelectColorComboBox::CSelectColorComboBox(bool showNumber, bool showName, bool customColorButton,
                                           bool layerEntry, QWidget* parent)
    : CFlatComboBox(parent),
      m_showNumber(showNumber),
      m_showName(showName),
      m_customColorButton(customColorButton),
      m_layerEntry(layerEntry) {}

// Hiding an open popup makes it report a cancel to OnColorPopupCancel, so this has to run while
// the picker is still whole; the base destructors would be too late.
CSelectColorComboBox::~CSelectColorComboBox() {
    if (CSelectColorWnd* popup = m_popup.data()) {
        // The popup outlives no picker: it is a child of this window.
        popup->hide();
    }
}

CSelectColorWnd* CSelectColorComboBox::GetColorPopup() const {
    return m_popup.data();
}

int CSelectColorComboBox::SetColorTable(const ColorFeatureTable* table) {
    // A new table leaves the selection alone. After null the selection stays at kNoSelection until
    // a setter or a popup choice changes it, even once a table is bound again.
    m_table = table;
    if (table == nullptr) {
        m_selected = kNoSelection;
        m_entryZeroNumber = kNoSelection;
    }
    update();
    return 1;
}

int CSelectColorComboBox::GetSelectedColorNumber() const {
    return m_table != nullptr ? m_selected : kNoSelection;
}

bool CSelectColorComboBox::SetSelectedColorNumber(int number) {
    // A number the table does not hold would reach the features as a
    // colour no one can draw.
    if (m_table == nullptr || (number != kNoSelection && number != kCustomColor && number != 0 &&
                               !m_table->IsExistColorNo(number))) {
        return false;
    }
    m_selected = number;
    update();
    return true;
}

bool CSelectColorComboBox::SetEntryZeroColorNumber(int number) {
    if (m_table == nullptr) {
        return false;
    }
    m_entryZeroNumber = m_layerEntry && number != kNoSelection ? number : kNoSelection;
    update();
    return true;
}

int CSelectColorComboBox::GetSelectedColorRef(ColorRef& color) const {
    color = ColorFeatureTable::kInvalidColorRef;
    if (m_table == nullptr) {
        return kNoSelection;
    }
    if (m_selected == kCustomColor) {
        color = m_customColor;
    } else if (m_selected == 0) {
        if (m_entryZeroNumber != kNoSelection) {
            color = m_table->GetColorRef(m_entryZeroNumber);
        }
    } else if (m_selected >= ColorFeatureTable::kFirstColorNo &&
               m_selected <= ColorFeatureTable::kLastColorNo) {
        // kNoSelection is 0x7FFF, beyond the last number, so it does not get here and the colour
        // stays invalid.
        color = m_table->GetColorRef(m_selected);
    }
    return static_cast<std::int16_t>(m_selected);
}

bool CSelectColorComboBox::SelectColorByRef(ColorRef color) {
    if (m_table == nullptr) {
        return false;
    }
    const int number = m_table->FindColorNumberByRef(color);
    // Kept even when the table has the value, so that the colour dialog next opens on it.
    m_customColor = color;
    m_selected = number >= 0 ? number : kCustomColor;
    update();
    return true;
}

// The options go into the popup before CreatePopup, which lays out by m_layerButton and shows the
// window at once. The popup deletes itself on closing. m_popup only watches it and is set before
// the show, so that a cancel during the show can clear it. The update drops the focus highlight
// while the popup is open.
void CSelectColorComboBox::ShowColorPopup() {
    if (m_popup != nullptr || m_table == nullptr) {
        return;
    }
    auto* popup = new CSelectColorWnd(true);
    popup->SetCurrentNumber(m_selected);
    popup->SetEntryZeroNumber(m_entryZeroNumber);
    popup->m_layerButton = m_layerEntry;
    popup->m_showNumber = m_showNumber;
    popup->m_showName = m_showName;
    popup->m_customColorButton = m_customColorButton;
    m_popup = popup;
    popup->CreatePopup(QRect(mapToGlobal(QPoint(0, 0)), size()), this, m_table);
    update();
}

void CSelectColorComboBox::showPopup() {
    ShowColorPopup();
}

void CSelectColorComboBox::hidePopup() {
    if (CSelectColorWnd* popup = m_popup.data()) {
        popup->ClosePopup(CSelectColorWnd::kCancel);
    }
}

bool CSelectColorComboBox::AskCustomColor() {
    QColorDialog dialog(ColorFeature::ToQColor(m_customColor), this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    const QColor chosen = dialog.selectedColor();
    m_customColor = ColorFeature::FromQColor(chosen);
    KeepCustomColor(chosen);
    return true;
}

// The colours before the match, or before the last slot when there is none, move one place back.
// With four slots A B C D, keeping C gives C A B D, and keeping a new E gives E A B C and drops D.
// rgb() leaves out alpha, so colours that differ in it alone count as the same.
void KeepCustomColor(const QColor& color) {
    // Most recent first; a colour already kept moves to the front.
    const int count = QColorDialog::customCount();
    int last = count - 1;
    for (int i = 0; i < count; ++i) {
        if (QColorDialog::customColor(i).rgb() == color.rgb()) {
            last = i;
            break;
        }
    }
    for (int i = last; i > 0; --i) {
        QColorDialog::setCustomColor(i, QColorDialog::customColor(i - 1));
    }
    QColorDialog::setCustomColor(0, color);
}

// Clears m_popup first, so that a receiver of the signals can open the popup again. The number is
// stored before selEndOk, since receivers read it from the picker. For -1 the colour dialog runs
// to its end before closeUp, and a refused one leaves the selection as it was.
void CSelectColorComboBox::OnColorPopupSelect(int number) {
    m_popup = nullptr;
    if (number != kCustomColor) {
        if (m_table != nullptr) {
            m_selected = number;
        }
        Q_EMIT closeUp();
        Q_EMIT selEndOk();
        update();
        return;
    }
    const bool taken = AskCustomColor();
    Q_EMIT closeUp();
    if (taken) {
        m_selected = kCustomColor;
        Q_EMIT selEndOk();
    }
    update();
}

// The selection stays and neither signal goes out; the repaint brings the focus highlight back.
void CSelectColorComboBox::OnColorPopupCancel(int /*number*/) {
    m_popup = nullptr;
    update();
}

void CSelectColorComboBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect field = DrawComboBoxFrame(*this, painter);
    const bool highlighted = hasFocus() && m_popup == nullptr && m_focusHighlight;
    // Declared at this level because info.color may point at it until DrawColorItem returns.
    const ColorFeature custom(-1, m_customColor, QString());
    const ColorFeature* color = nullptr;
    if (m_selected == kCustomColor) {
        color = &custom;
    } else if (m_table != nullptr && m_selected == 0) {
        color = m_entryZeroNumber != kNoSelection ? m_table->GetColor(m_entryZeroNumber) : nullptr;
    } else if (m_table != nullptr && m_selected != kNoSelection) {
        color = m_table->GetColor(m_selected);
    }
    ColorItemPaintInfo info;
    info.painter = &painter;
    info.rect = field;
    info.number = m_table != nullptr ? m_selected : kNoSelection;
    info.color = color;
    info.selected = highlighted;
    info.focused = highlighted;
    info.disabled = !isEnabled();
    info.showNumber = m_showNumber;
    info.showName = m_showName;
    info.palette = &palette();
    DrawColorItem(info);
}

void CSelectColorComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CFlatComboBox::mousePressEvent(event);
        return;
    }
    // The base is not called for the left button, as the colour popup stands in for its list.
    setFocus(Qt::MouseFocusReason);
    ShowColorPopup();
    event->accept();
}

// Escape with no popup open falls through to ignore, so that a dialog around the picker can still
// take it. The base is not called, so no key moves the combo's own index.
void CSelectColorComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_F4:
            ShowColorPopup();
            event->accept();
            return;
        case Qt::Key_Escape:
            if (m_popup != nullptr) {
                hidePopup();
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    // The list keys of a combo mean nothing here; the rest goes on.
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
            event->accept();
            return;
        default:
            event->ignore();
            return;
    }
}

void CSelectColorComboBox::focusOutEvent(QFocusEvent* event) {
    CFlatComboBox::focusOutEvent(event);
    update();
}

void CSelectColorComboBox::wheelEvent(QWheelEvent* event) {
    // No list to turn through.
    event->ignore();
}

QSize CSelectColorComboBox::sizeHint() const {
    const QSize base = CFlatComboBox::sizeHint();
    return QSize(std::max(base.width(), kColorPickerWidth), base.height());
}

QSize CSelectColorComboBox::minimumSizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("888:")) * 2,
                 CFlatComboBox::minimumSizeHint().height());
}
