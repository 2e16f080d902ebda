/*
 * Holds the cells of one grid row and converts their values to drawn text, sizes and editor
 * contents and back, choosing the conversion by the column's type. Cells are found by column
 * number, while column definitions and the veto on changes come through the owning grid.
 * LoadEditor fills an editor from a cell; StoreEditor reads it back, drops unchanged values, asks
 * the owner for some types and ends in SetCellValue. Drawing and measuring both take their text
 * from GetDrawnText, so a new column type has to be handled there as well as in the editor and
 * reset switches.
 */
#include "controls/GridRowItem.h"

#include "controls/CGridCtrl.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <cmath>

namespace {

// Value of an automation date: days since this day.
const QDate kAutomationDateEpoch(1899, 12, 30);

}  // namespace

GridRowItem::GridRowItem() = default;

// The members start at their defaults and the assignment makes the deep copy, so both ways of
// copying stay alike.
GridRowItem::GridRowItem(const GridRowItem& other) {
    *this = other;
}

GridRowItem& GridRowItem::operator=(const GridRowItem& other) {
    // Without this check a self-assignment would clear the cells before copying them.
    if (&other == this) {
        return *this;
    }
    m_showNumber = other.m_showNumber;
    m_userData = other.m_userData;
    m_selected = other.m_selected;
    m_selectable = other.m_selectable;
    // The copy keeps the owner pointer, so a clone finds its columns and asks for permission
    // through the same grid.
    m_owner = other.m_owner;
    m_cells.clear();
    m_cells.reserve(other.m_cells.size());
    for (const auto& cell : other.m_cells) {
        // Each cell is duplicated, so a value changed in the copy leaves the source row alone.
        m_cells.push_back(std::make_unique<GridCellItem>(*cell));
    }
    return *this;
}

GridRowItem::~GridRowItem() = default;

std::unique_ptr<GridRowItem> GridRowItem::Clone() const {
    return std::make_unique<GridRowItem>(*this);
}

// Cells

GridCellItem* GridRowItem::FindCell(int column) const {
    // The cells are in no particular order and the first match wins. The cells live on the heap,
    // so a returned pointer survives the vector growing, but not DeleteAllCells or an assignment
    // to the row.
    for (const auto& cell : m_cells) {
        if (cell->m_column == column) {
            return cell.get();
        }
    }
    return nullptr;
}

bool GridRowItem::IsCellEditable(int column) const {
    const GridCellItem* cell = FindCell(column);
    return cell == nullptr || cell->m_editable;
}

void GridRowItem::DeleteAllCells() {
    m_cells.clear();
}

bool GridRowItem::GetCellValue(int column, QVariant* out) const {
    const GridCellItem* cell = FindCell(column);
    // On failure the caller's value is left untouched.
    if (cell == nullptr || out == nullptr) {
        return false;
    }
    *out = cell->m_value;
    return true;
}

bool GridRowItem::SetCellValue(int column, const QVariant& value) {
    GridCellItem* cell = FindCell(column);
    // A cell is made only when the search found none, so this adds no second cell for a column.
    // The new cell is editable by default.
    if (cell == nullptr) {
        auto made = std::make_unique<GridCellItem>();
        made->m_column = column;
        cell = made.get();
        m_cells.push_back(std::move(made));
    }
    cell->m_value = value;
    return true;
}

bool GridRowItem::SetFlagValue(int column, int value) {
    const GridCellItem* cell = FindCell(column);
    if (cell == nullptr || !cell->m_editable) {
        return false;
    }
    // The flag is stored as a bool. AreValuesEqual compares types first, so a cell holding the int
    // 1 differs from true and is rewritten as a bool, while a cell already holding true is left as
    // it is.
    const QVariant flag(value != 0);
    if (AreValuesEqual(flag, cell->m_value)) {
        return true;
    }
    return SetCellValue(column, flag);
}

bool GridRowItem::SetCheckValue(int /*row*/, int column, int value) {
    return SetFlagValue(column, value);
}

// Sets this row's cell only; the column's other rows are not touched here.
bool GridRowItem::SetRadioValue(int /*row*/, int column, int value) {
    return SetFlagValue(column, value);
}

// The number is not checked against the column's list, and the owner is not asked through
// CanChangeValue. A missing or read-only cell refuses it.
bool GridRowItem::SetIntValue(int /*row*/, int column, int value) {
    const GridCellItem* cell = FindCell(column);
    if (cell == nullptr || !cell->m_editable) {
        return false;
    }
    const QVariant number(value);
    if (AreValuesEqual(number, cell->m_value)) {
        return true;
    }
    return SetCellValue(column, number);
}

bool GridRowItem::CanChangeValue(int row, int column, const QVariant& value) {
    // A row outside any grid has nobody to ask.
    if (m_owner == nullptr) {
        return true;
    }
    // A zero answer to the notification allows the change; any other answer vetoes it.
    return m_owner->SendNotify(CGridCtrl::GN_VALUECHANGING, row, column, value) == 0;
}

bool GridRowItem::ResetCellValue(int row, int column, int type) {
    const GridCellItem* cell = FindCell(column);
    if (cell == nullptr || !cell->m_editable) {
        return false;
    }
    switch (type) {
        case GCT_EDIT:
        case GCT_MULTILINE:
        case GCT_EDIT_EX:
        case GCT_COMBO: {
            // The reset stores an empty text rather than an invalid value. A cell that already
            // holds an empty text returns before the owner is asked; a cell with an invalid value
            // differs from it, so the owner is asked and the empty text stored.
            const QVariant empty(QString(QLatin1String("")));
            if (AreValuesEqual(empty, cell->m_value)) {
                return true;
            }
            if (!CanChangeValue(row, column, empty)) {
                return false;
            }
            return SetCellValue(column, empty);
        }
        case GCT_DROPDOWNLIST:
        case GCT_CYCLE: {
            const GridColumnItem* columnItem = GetColumnItem(column);
            // A column without a valid default has nothing to put back, so the reset is refused.
            if (columnItem == nullptr || !columnItem->m_defaultValue.isValid()) {
                return false;
            }
            if (AreValuesEqual(columnItem->m_defaultValue, cell->m_value)) {
                return true;
            }
            // The default is stored without asking CanChangeValue, unlike the empty text above.
            return SetCellValue(column, columnItem->m_defaultValue);
        }
        case GCT_DATE:
            if (!cell->m_value.isValid()) {
                return true;
            }
            // An invalid QVariant is what an empty date is stored as, the same as StoreEditor does
            // for a blank text.
            return SetCellValue(column, QVariant());
        default:
            return true;
    }
}

const GridColumnItem* GridRowItem::GetColumnItem(int column) const {
    return m_owner != nullptr ? m_owner->GetColumn(column) : nullptr;
}

// Texts

QString GridRowItem::DisplayText(const GridColumnItem& columnItem, const QVariant& value) {
    int v = 0;
    if (!ValueAsInt(value, v)) {
        return {};
    }
    // With item data the value is looked up, otherwise it is the index itself. With data 10, 20
    // and texts A, B the value 20 is found at index 1 and shows B; without data the value 1 shows
    // B. QList::value gives an empty text for an index out of range.
    if (!columnItem.m_itemData.isEmpty()) {
        const qsizetype index = columnItem.m_itemData.indexOf(static_cast<quint32>(v));
        return index >= 0 ? columnItem.m_displayTexts.value(index) : QString();
    }
    return columnItem.m_displayTexts.value(v);
}

bool GridRowItem::GetDrawnText(const GridColumnItem& columnItem, const GridCellItem& cell,
                               bool measuring, QString& out) const {
    const QVariant& value = cell.m_value;
    switch (columnItem.m_type) {
        case GCT_TEXT:
        case GCT_EDIT:
        case GCT_EDIT_EX:
        case GCT_COMBO:
            out = ValueAsText(value);
            return true;
        case GCT_MULTILINE:
            // Only the part before the first line feed is shown: "a\nb" gives "a".
            out = ValueAsText(value).section(QLatin1Char('\n'), 0, 0);
            return true;
        case GCT_DROPDOWNLIST:
            out = DisplayText(columnItem, value);
            return true;
        case GCT_CYCLE:
            // What a click steps through is the list, and that is what the
            // tooltip and the fitting measure; the cell shows the display text.
            if (measuring) {
                int v = 0;
                out = ValueAsInt(value, v) ? columnItem.m_listItems.value(v) : QString();
            } else {
                out = DisplayText(columnItem, value);
            }
            return true;
        case GCT_DATE:
            out = DateText(value);
            return true;
        default:
            // Check boxes and radio buttons end here; DrawCell and MeasureCell deal with them
            // before asking for a text.
            return false;
    }
}

bool GridRowItem::GetCellText(int /*row*/, int column, QString& out) const {
    // Cleared first, so a failing call never leaves an earlier text behind.
    out.clear();
    const GridCellItem* cell = FindCell(column);
    const GridColumnItem* columnItem = GetColumnItem(column);
    if (cell == nullptr || !cell->m_value.isValid() || columnItem == nullptr) {
        return false;
    }
    // Passing true for measuring makes a cycle cell return its list item instead of its display
    // text.
    return GetDrawnText(*columnItem, *cell, true, out);
}

// Drawing

Qt::Alignment GridRowItem::HorizontalAlignment(int alignment) {
    switch (alignment) {
        case 1:
            return Qt::AlignHCenter;
        case 2:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

void GridRowItem::DrawCellText(QPainter& painter, const QRect& rect, int alignment,
                               const QString& text) {
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty()) {
        return;
    }
    const QFontMetrics metrics = painter.fontMetrics();
    // One line: line feeds are not drawn.
    QString line = text;
    // A line feed becomes a space and a carriage return disappears, so "\r\n" leaves a single
    // space.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    // Laying a text out costs more than the rest of a cell: a short text of
    // the font's own characters that fits even at their widest is drawn as
    // it is, without measuring it for the ellipsis first.
    bool fits = line.size() * static_cast<qsizetype>(metrics.maxWidth()) <= rect.width();
    // With a widest character of 20 pixels and a rectangle of 100, five characters can skip
    // measuring (5 * 20 <= 100), while six go through elidedText, as does any text with a
    // character from 0x250 on.
    for (qsizetype i = 0; fits && i < line.size(); ++i) {
        fits = line.at(i).unicode() < 0x250;
    }
    const QString shown = fits ? line : metrics.elidedText(line, Qt::ElideRight, rect.width());
    painter.drawText(rect, HorizontalAlignment(alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                     shown);
}

void GridRowItem::DrawCell(QPainter& painter, int row, int column, const GridColumnItem& columnItem,
                           const QRect& cell, const QFont& font, const QColor& text) const {
    Q_UNUSED(row);
    const GridCellItem* item = FindCell(column);
    if (item == nullptr) {
        return;
    }
    const int x = cell.x();
    const int y = cell.y();
    const int width = cell.width();
    const int height = cell.height();
    if (!item->m_editable && m_owner != nullptr) {
        // The grey goes in before the test for an empty value, so a read-only cell without a value
        // is greyed too. Starting one pixel in spares the grid lines: a cell at x 10, 50 wide, is
        // filled from 11 to 59.
        painter.fillRect(QRect(x + 1, y + 1, width - 1, height - 1), m_owner->GetFaceColor());
    }
    if (!item->m_value.isValid()) {
        return;
    }
    const int type = columnItem.m_type;
    if (type == GCT_CHECK || type == GCT_RADIO) {
        if (m_owner == nullptr) {
            return;
        }
        const int set = type == GCT_CHECK ? CGridCtrl::kCheckBoxImages : CGridCtrl::kRadioImages;
        // Image 0 of a set is the ticked state and image 1 the clear one. The device's pixel ratio
        // is passed along for the pixmap.
        const QPixmap image = m_owner->GetImage(set, ValueAsBool(item->m_value) ? 0 : 1,
                                                painter.device()->devicePixelRatioF());
        const int size = CGridCtrl::kImageSize;
        painter.drawPixmap(x + (width - size) / 2, y + (height - size) / 2, image);
        return;
    }
    QString shown;
    if (!GetDrawnText(columnItem, *item, false, shown)) {
        return;
    }
    QColor colour = text;
    if (!item->m_editable) {
        colour = m_owner != nullptr ? m_owner->GetGrayTextColor() : text;
    }
    painter.setFont(font);
    painter.setPen(colour);
    // Two pixels are kept free at each side and one above and below; MeasureCell adds the same 4
    // and 2.
    DrawCellText(painter, QRect(x + 2, y + 1, width - 4, height - 2), columnItem.m_alignment,
                 shown);
}

QSize GridRowItem::MeasureCell(int row, int column, const QRect& cell, const QFont& font) const {
    Q_UNUSED(row);
    Q_UNUSED(cell);
    const GridCellItem* item = FindCell(column);
    const GridColumnItem* columnItem = GetColumnItem(column);
    if (item == nullptr || columnItem == nullptr || !item->m_value.isValid()) {
        // Without an owner there is no column definition, so such a row measures as empty.
        return {0, 0};
    }
    if (columnItem->m_type == GCT_CHECK || columnItem->m_type == GCT_RADIO) {
        return {CGridCtrl::kImageSize + 4, CGridCtrl::kImageSize + 2};
    }
    QString shown;
    if (!GetDrawnText(*columnItem, *item, true, shown)) {
        return {0, 0};
    }
    if (shown.isEmpty()) {
        return {4, 2};
    }
    const QFontMetricsF metrics(font);
    // The same replacement as in DrawCellText, so the text measured is the text drawn.
    shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    // Rounded up so that the text is not cut by a fraction: an advance of 30.2 gives 31 + 4 = 35,
    // and DrawCell's inset leaves 31 again.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(shown))) + 4,
            static_cast<int>(std::ceil(metrics.height())) + 2};
}

// Editors

QString GridRowItem::GetEditorText(const QWidget* editor) {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor)) {
        return line->text();
    }
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(editor)) {
        return lines->toPlainText();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(editor)) {
        return combo->currentText();
    }
    return {};
}

void GridRowItem::SetEditorText(QWidget* editor, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) {
        lines->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The matching entry is the one the open list marks.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // A text that matches no entry gives index -1. The edit text has to be set after the
        // index, because changing the index replaces the text of an editable combo.
        if (combo->isEditable()) {
            combo->setEditText(text);
        }
    }
}

bool GridRowItem::CanBeginEdit(int /*row*/, int /*column*/, int /*type*/, QWidget* /*editor*/) {
    return true;
}

bool GridRowItem::LoadEditor(int /*row*/, int column, int type, QWidget* editor) {
    const GridCellItem* cell = FindCell(column);
    const QVariant value = cell != nullptr ? cell->m_value : QVariant();
    switch (type) {
        case GCT_EDIT:
        case GCT_MULTILINE:
        case GCT_EDIT_EX:
        case GCT_COMBO:
            SetEditorText(editor, value.isValid() ? ValueAsText(value) : QString());
            break;
        case GCT_DROPDOWNLIST: {
            auto* combo = qobject_cast<QComboBox*>(editor);
            const GridColumnItem* columnItem = GetColumnItem(column);
            // An empty value leaves the combo's current choice as it is.
            if (!value.isValid() || combo == nullptr || columnItem == nullptr) {
                break;
            }
            // ValueAsInt leaves this at -1 when the value does not convert, and the index branch
            // then selects nothing.
            int v = -1;
            ValueAsInt(value, v);
            int index = -1;
            // StoreEditor makes the same size comparison, and the two must agree for a value to
            // survive an edit. With two list items and data 5, 7 a cell holding 7 loads as index
            // 1, and index 1 is stored as 7. With differing sizes the cell holds the index.
            if (columnItem->m_itemData.size() != columnItem->m_listItems.size()) {
                index = v >= 0 && v < combo->count() ? v : -1;
            } else {
                index = static_cast<int>(columnItem->m_itemData.indexOf(static_cast<quint32>(v)));
            }
            combo->setCurrentIndex(index);
            break;
        }
        case GCT_DATE:
            // An empty date leaves the editor's text alone. A value that is no date loads as
            // "-1/-1/-1".
            if (value.isValid()) {
                SetEditorText(editor, DateText(value));
            }
            break;
        default:
            break;
    }
    return true;
}

bool GridRowItem::StoreEditor(int row, int column, int type, QWidget* editor) {
    const GridCellItem* cell = FindCell(column);
    if (cell == nullptr || !cell->m_editable) {
        return false;
    }
    QVariant value;
    // Set for typed texts and dates, whose new value needs the owner's consent. Choices from a
    // drop-down list and combo texts are stored without asking.
    bool ask = false;
    switch (type) {
        case GCT_EDIT:
        case GCT_MULTILINE:
        case GCT_EDIT_EX:
            value = GetEditorText(editor);
            ask = true;
            break;
        case GCT_DROPDOWNLIST: {
            const auto* combo = qobject_cast<const QComboBox*>(editor);
            const GridColumnItem* columnItem = GetColumnItem(column);
            // With nothing chosen the store is refused and the cell keeps its value.
            if (combo == nullptr || columnItem == nullptr || combo->currentIndex() < 0) {
                return false;
            }
            const int index = combo->currentIndex();
            if (columnItem->m_itemData.size() != columnItem->m_listItems.size()) {
                value = index;
            } else {
                // Item data is unsigned, but cells hold whole numbers as int. Without the cast
                // AreValuesEqual would see a different type and treat an unchanged choice as a
                // change.
                value = static_cast<int>(columnItem->m_itemData.value(index));
            }
            break;
        }
        case GCT_COMBO:
            // An edited text no longer names the entry that was chosen, so
            // the text shown is the value.
            value = GetEditorText(editor);
            break;
        case GCT_DATE: {
            // A typed date is taken; a text that names no date is refused and
            // an empty one clears the date.
            const QString text = GetEditorText(editor).trimmed();
            if (!text.isEmpty()) {
                const QDate date = ParseDateText(text);
                if (!date.isValid()) {
                    return false;
                }
                value = date;
            }
            // The owner is asked about clearing a date too; the value is then still the invalid
            // QVariant.
            ask = true;
            break;
        }
        default:
            // The remaining types have no editor value to take, so the cell stays as it is and the
            // call succeeds.
            return true;
    }
    // Comparing before asking keeps the owner from being notified of an edit that changed nothing.
    // The type counts: an int 5 in an edit column comes back as the text "5", which is a change.
    if (AreValuesEqual(value, cell->m_value)) {
        return true;
    }
    if (ask && !CanChangeValue(row, column, value)) {
        return false;
    }
    return SetCellValue(column, value);
}

// Conversions

bool GridRowItem::AreValuesEqual(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid()) {
        return false;
    }
    if (!a.isValid()) {
        return true;
    }
    // QVariant's own comparison converts between numeric types, so without this test the int 1
    // would equal true.
    if (a.metaType() != b.metaType()) {
        return false;
    }
    if (a.typeId() == QMetaType::QString) {
        // Byte for byte, so case counts; a null text equals an empty one.
        return a.toString() == b.toString();
    }
    return a == b;
}

QString GridRowItem::ValueAsText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::QString:
            return value.toString();
        case QMetaType::QDate:
            // Gives "2024-03-05", where DateText gives "2024/3/5"; ParseDateText reads both.
            return value.toDate().toString(Qt::ISODate);
        default:
            return value.toString();
    }
}

bool GridRowItem::ValueAsInt(const QVariant& value, int& out) {
    if (value.typeId() == QMetaType::Int) {
        out = value.toInt();
        return true;
    }
    if (!value.isValid()) {
        return false;
    }
    // The result is written only on success, so callers can preset a fallback. The text "12" gives
    // 12, while "abc" fails.
    bool ok = false;
    const int converted = value.toInt(&ok);
    if (ok) {
        out = converted;
    }
    return ok;
}

bool GridRowItem::ValueAsBool(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return value.toDouble() != 0.0;
        case QMetaType::QString: {
            // " True " and "2" set the flag; "0", "yes" and an empty text do not.
            const QString text = value.toString().trimmed();
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                return true;
            }
            bool ok = false;
            const double number = text.toDouble(&ok);
            return ok && number != 0.0;
        }
        default:
            return false;
    }
}

QDate GridRowItem::ValueAsDate(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate();
        case QMetaType::QDateTime:
            return value.toDateTime().date();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Double: {
            // An automation date: whole days since the end of 1899.
            const double days = value.toDouble();
            // The range is checked before the cast below, since converting a double that is not
            // finite or does not fit an integer is undefined.
            if (!std::isfinite(days) || std::fabs(days) > 3.0e6) {
                return {};
            }
            // Rounding down drops the time of day: 2.75 becomes 2 days after 30 December 1899,
            // which is 1 January 1900.
            return kAutomationDateEpoch.addDays(static_cast<qint64>(std::floor(days)));
        }
        case QMetaType::QString:
            return ParseDateText(value.toString());
        default:
            return {};
    }
}

QDate GridRowItem::ParseDateText(const QString& text) {
    const QString trimmed = text.trimmed();
    // The single M and d take one or two digits, so "2024/3/5" and "2024/03/05" both pass. The ISO
    // form is tried only when this one fails.
    QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy/M/d"));
    if (!date.isValid()) {
        date = QDate::fromString(trimmed, Qt::ISODate);
    }
    return date;
}

QString GridRowItem::DateText(const QVariant& value) {
    const QDate date = ValueAsDate(value);
    if (!date.isValid()) {
        // An empty value ends up here as well, so LoadEditor tests for one before calling.
        return QStringLiteral("-1/-1/-1");
    }
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}
