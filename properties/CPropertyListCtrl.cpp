/*
 * Shows parameter values as a scrolling list of label and value rows, with an optional description
 * pane below, and edits the selected row through a child editor widget. The list owns clones of
 * the rows it is given, and `m_editRow` points at the selected one while the list or one of its
 * editors or popups has focus or may regain it. Keys reach `PreTranslateKey` from the list's own
 * events and from an event filter on the editor, and end in `EndEdit`. An edited value is not
 * written to the row here: a signal offers it to the owner, whose reply decides where the focus
 * goes. Since the owner may rebuild the rows during such a signal, a row is checked by address and
 * serial before it is used again. Scrolling and layout changes go through `RecalcLayout` or
 * `SetTopIndex`, which keep the open editor over its row or destroy it.
 */
#include "properties/CPropertyListCtrl.h"

#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ParameterHistory.h"
#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "controls/CSelectColorComboBox.h"
#include "panels/CDropDownTreeComboBox.h"
#include "platform/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <stdexcept>

using namespace QK2Command;

namespace {

// Tells the types whose row answers Return with `PickRowReturn` while its editor is empty, instead
// of committing a typed value.
bool IsPickType(int type) {
    switch (type) {
        case kItemPointArray:
        case kItemFeatureList:
        case kItemFeatureSequenceList:
        case kItemFeatureSequence:
        case kItemFeatureGroup:
            return true;
        default:
            return false;
    }
}

// A widget counts as lying within itself, and null lies within nothing, so callers may pass the
// focus widget without testing it first.
bool IsWithin(const QWidget* widget, const QWidget* ancestor) {
    // Across windows too: a combo's popup is a window of its own.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

// Shift is not among the refused modifiers, so capitals pass. Keys such as Return or Tab carry
// text that is not printable and fail the last test.
bool IsPlainText(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Word-wrapped text ending with an ellipsis when it does not fit.
void DrawWrappedText(QPainter& painter, const QRect& rect, const QString& text) {
    // First measures the lines that fit and then draws them, because only the end of the measuring
    // tells whether the last drawn line needs an ellipsis. A rectangle lower than one text line
    // draws nothing.
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty()) {
        return;
    }
    const QFontMetrics metrics(painter.font());
    QTextLayout layout(text, painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int y = 0;
    struct Line {
        int start;
        int length;
        int y;
    };
    std::vector<Line> lines;
    bool more = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width must be set before the start and length are read, since it decides how much
        // text the line takes.
        line.setLineWidth(rect.width());
        // A valid line that does not fit means text is left over. With a height of 50 and lines of
        // 16, lines at 0, 16 and 32 fit, and the fourth would end at 64, so three are kept and the
        // last is elided.
        if (y + metrics.height() > rect.height()) {
            more = true;
            break;
        }
        lines.push_back({line.textStart(), line.textLength(), y});
        y += metrics.height();
    }
    layout.endLayout();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const bool last = i + 1 == lines.size();
        // When text is left over, the last line takes everything from its start to the end of the
        // text. Eliding only its own part would show no ellipsis, as that part already fits the
        // width.
        QString part = last && more ? text.mid(line.start) : text.mid(line.start, line.length);
        part = part.trimmed();
        if (last && more) {
            part = metrics.elidedText(part.simplified(), Qt::ElideRight, rect.width());
        }
        painter.drawText(QRect(rect.left(), rect.top() + line.y, rect.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, part);
    }
}

}  // namespace

// Mouse tracking is on so that the cursor can change over the splitter with no button held. The
// scroll bar takes no focus, so using it does not end an edit.
CPropertyListCtrl::CPropertyListCtrl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setGeometry(QRect());
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CPropertyListCtrl::OnScrollBarAction);
    // This is how a moved slider reaches `m_topIndex`. A value equal to the current top is
    // ignored, and `UpdateScrollBar` blocks the signal while it sets the value itself, so the two
    // do not call each other in a circle.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value == m_topIndex || value < 0 || value >= GetItemCount()) {
            return;
        }
        m_topIndex = value;
        update(m_listRect);
        AfterTopIndexChanged();
    });
    // The application's signal is used because the focus often sits in an editor or a popup, whose
    // focus changes the list's own focus events do not report.
    connect(qApp, &QApplication::focusChanged, this, &CPropertyListCtrl::OnFocusChanged);
    UpdateFonts();
}

CPropertyListCtrl::~CPropertyListCtrl() {
    // The child editors are destroyed later, in the QWidget destructor, and that can move the
    // focus. Cut off here, `OnFocusChanged` can't run on a list whose members are already gone.
    disconnect(qApp, nullptr, this, nullptr);
    // The editors are children and go with the list.
    m_editRow = nullptr;
    m_rows.clear();
}

void CPropertyListCtrl::SetShowAlternatives(bool on) {
    m_showAlternatives = on;
    update();
}

void CPropertyListCtrl::SetBoldComplete(bool on) {
    m_boldComplete = on;
    update();
}

void CPropertyListCtrl::SetShowDescription(bool on) {
    m_showDescription = on;
    RefreshLayout();
}

void CPropertyListCtrl::SetDescriptionHeight(int height) {
    m_descriptionHeight = height;
    RecalcLayout();
}

// Loads each of the two images once, on first use, and hands out the cached pixmap. Any index
// other than 0 and 1 gives a null pixmap.
QPixmap CPropertyListCtrl::GetArrowImage(int index, bool selected) const {
    if (index < 0 || index > 1) {
        return {};
    }
    if (m_arrowImages[index].isNull()) {
        m_arrowImages[index] =
            QIcon(QStringLiteral(":/icons/400-%1.svg").arg(index))
                .pixmap(QSize(PropertyListItem::kArrowWidth, PropertyListItem::kArrowHeight),
                        devicePixelRatioF());
    }
    if (!selected) {
        return m_arrowImages[index];
    }
    // The copy is painted, not the cached image, as QPixmap detaches on painting. SourceIn keeps
    // the arrow's transparency and replaces only its colour.
    QPixmap tinted = m_arrowImages[index];
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), tinted.size()),
                     palette().color(QPalette::HighlightedText));
    return tinted;
}

// Derives the bold font and the row height from the widget font. Row positions are multiples of
// this height, so a caller that changes the font must recalculate the layout afterwards, as
// `changeEvent` does.
void CPropertyListCtrl::UpdateFonts() {
    m_boldFont = font();
    m_boldFont.setWeight(QFont::Bold);
    m_rowHeight = QFontMetrics(font()).height() + 4;
}

void CPropertyListCtrl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateFonts();
        for (const auto& row : m_rows) {
            if (QWidget* editor = row->GetEditor()) {
                editor->setFont(font());
            }
        }
        RecalcLayout();
    }
}

// Rows

std::unique_ptr<PropertyListItem> CPropertyListCtrl::CloneForList(const PropertyListItem& row) {
    // Gives the list a row of its own, so the caller keeps ownership of the one it passed. The
    // serial is new for each clone, which lets `IsRowAlive` tell a row from a later one that
    // happens to get the same address.
    std::unique_ptr<PropertyListItem> clone = row.Clone();
    [[maybe_unused]] const PropertyListItem& made = *clone;
    // Copying through a base class's `Clone` would lose the derived part of the row; debug builds
    // stop here if that happens.
    Q_ASSERT_X(typeid(made) == typeid(row), "CPropertyListCtrl", "a row class must override Clone");
    // A new row of this list: not selected, no editor, whatever it was copied from.
    clone->m_owner = this;
    clone->m_selected = false;
    clone->m_editor = nullptr;
    clone->m_serial = m_nextSerial++;
    return clone;
}

int CPropertyListCtrl::AddItem(const PropertyListItem& row, bool repaint) {
    m_rows.push_back(CloneForList(row));
    const int index = GetItemCount() - 1;
    if (repaint) {
        InvalidateFromRow(index);
    }
    // The row count decides whether a scroll bar is needed, and the scroll bar narrows the list,
    // so each change of the count recalculates the layout.
    RecalcLayout();
    return index;
}

// An index equal to the row count appends. A wrong index gives -1 and changes nothing. Rows from
// the index on move down one place, which is why the repaint runs from there to the end.
int CPropertyListCtrl::InsertItem(int index, const PropertyListItem& row, bool repaint) {
    if (index < 0 || index > GetItemCount()) {
        return -1;
    }
    m_rows.insert(m_rows.begin() + index, CloneForList(row));
    if (repaint) {
        InvalidateFromRow(index);
    }
    RecalcLayout();
    return index;
}

// Overwrites the row object in place and does not replace it, so `m_editRow` and the pointers
// others hold to the row stay valid. Passing the row itself is allowed and only refreshes its
// editor and picture.
bool CPropertyListCtrl::SetItem(int index, const PropertyListItem& row, bool repaint) {
    if (index < 0 || index >= GetItemCount()) {
        return false;
    }
    PropertyListItem* target = m_rows[index].get();
    // The editor kind and the list options are read before the copy, as they are compared below to
    // decide whether the open editor can stay.
    const int oldKind = target->GetEditorKind();
    QStringList oldOptions;
    if (target->GetValueType() == kItemList) {
        oldOptions = static_cast<const ListParameterItem*>(target->GetValueItem())->GetOptions();
    }
    if (&row != target) {
        // Selection and editor are the list's state of the row, whatever the
        // owner built its new row from.
        const bool selected = target->m_selected;
        const QPointer<QWidget> editor = target->m_editor;
        const quint64 serial = target->m_serial;
        target->Copy(row);
        target->m_selected = selected;
        target->m_editor = editor;
        target->m_serial = serial;
    }
    target->m_owner = this;
    if (target == m_editRow && target->GetEditor() != nullptr) {
        bool sameEditor = target->GetEditorKind() == oldKind;
        if (sameEditor && target->GetValueType() == kItemList) {
            sameEditor =
                static_cast<const ListParameterItem*>(target->GetValueItem())->GetOptions() ==
                oldOptions;
        }
        // An editor of the same kind only gets the new value and history, which keeps the widget
        // and its focus. A changed kind or a changed option list needs a new editor, made only if
        // the list still has the focus.
        if (sameEditor) {
            target->FillHistoryCombo();
            target->SetEditorValue();
        } else {
            target->DestroyEditor();
            BeginEditSelected();
        }
    }
    if (repaint) {
        InvalidateFromRow(index);
        if (m_showDescription) {
            update(m_descriptionRect);
        }
    }
    return true;
}

bool CPropertyListCtrl::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return false;
    }
    if (m_rows[index].get() == m_editRow) {
        // Uncommitted input is dropped without a signal to the owner. `EndEdit` returns early for
        // a row that is not selected, so the editor is destroyed once more below, before the row
        // it belongs to goes.
        EndEdit(false, false, true);
        if (m_editRow != nullptr) {
            m_editRow->DestroyEditor();
        }
        m_editRow = nullptr;
    }
    InvalidateFromRow(index);
    m_rows.erase(m_rows.begin() + index);
    // With rows removed the old top may point past the end. If all rows fit now, the list goes
    // back to the first one; otherwise a top beyond the end becomes the last row.
    if (m_topIndex > 0 && GetVisibleRowCount() >= GetItemCount()) {
        SetTopIndex(0);
    } else if (m_topIndex > 0 && m_topIndex >= GetItemCount()) {
        SetTopIndex(GetItemCount() - 1);
    }
    RecalcLayout();
    return true;
}

void CPropertyListCtrl::DeleteAllItems() {
    // The edit must end while its row still exists. Afterwards nothing is selected, and no
    // `SelectionChanged` is emitted for that.
    EndEdit(false, false, true);
    if (m_editRow != nullptr) {
        m_editRow->DestroyEditor();
    }
    m_editRow = nullptr;
    m_rows.clear();
    m_topIndex = 0;
    RecalcLayout();
    update();
}

PropertyListItem* CPropertyListCtrl::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        throw std::out_of_range("CPropertyListCtrl::GetItem: no such row");
    }
    return m_rows[index].get();
}

// Compares addresses only and does not look into the row, so it may be asked about a pointer whose
// row has been deleted. Null gives -1.
int CPropertyListCtrl::FindItem(const PropertyListItem* row) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_rows[i].get() == row) {
            return i;
        }
    }
    return -1;
}

// Take the serial before emitting a signal to the owner and ask here afterwards. The address alone
// would not do, because a rebuilt row can be allocated where the old one was.
bool CPropertyListCtrl::IsRowAlive(const PropertyListItem* row, quint64 serial) const {
    const int index = FindItem(row);
    return index >= 0 && m_rows[index]->m_serial == serial;
}

int CPropertyListCtrl::GetSelectedIndex() const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_rows[i]->m_selected) {
            return i;
        }
    }
    return -1;
}

PropertyListItem* CPropertyListCtrl::GetSelectedItem() const {
    const int index = GetSelectedIndex();
    return index < 0 ? nullptr : m_rows[index].get();
}

// Geometry and layout

QRect CPropertyListCtrl::GetRowRect(int index) const {
    // Positions are relative to the top row: with rows of 20 and a top index of 3, row 5 starts at
    // 40 and row 2 at -20. The result is not clipped to the list.
    const int top = (index - m_topIndex) * m_rowHeight;
    return RectLtrb(0, top, m_listRect.width(), top + m_rowHeight);
}

QRect CPropertyListCtrl::GetLabelDrawRect(int index) const {
    const QRect row = GetRowRect(index);
    const int width = row.width();
    // The area right of the margin is split in halves. With a margin of 16 and a width of 216, the
    // separator would stand at 116 and the value cell from `GetValueRect` would start at 117.
    // `DrawRows` uses the same formula, and the two must stay equal.
    const int separator = kMargin + (width - kMargin) / 2;
    const int indent = m_rows.at(index)->GetIndentLevel() * PropertyListItem::kIndentStep;
    return RectLtrb(kMargin + 1 + indent, row.top(), separator - 1, BottomOf(row) - 1);
}

QRect CPropertyListCtrl::GetValueRect(int index) const {
    const QRect row = GetRowRect(index);
    const int width = row.width();
    return RectLtrb((width - kMargin) / 2 + kMargin + 1, row.top() + 1, width - 1,
                    BottomOf(row) - 1);
}

// Counts whole rows only: a list 105 high with rows of 20 gives 5, though part of a sixth can be
// seen.
int CPropertyListCtrl::GetVisibleRowCount() const {
    return m_rowHeight > 0 ? m_listRect.height() / m_rowHeight : 0;
}

// Gives the last fully visible row, for example 7 for a top of 3 and five visible rows. It is -1
// for an empty list, and also when the top is 0 and not even one row fits.
int CPropertyListCtrl::GetLastVisibleIndex() const {
    if (m_rows.empty()) {
        return -1;
    }
    return std::min(GetItemCount() - 1, m_topIndex + GetVisibleRowCount() - 1);
}

// Splits the client area into list, description and scroll bar, and then moves the open editor. To
// be called after anything that changes the row count, the row height, the widget size or the pane
// height.
void CPropertyListCtrl::RecalcLayout() {
    const QRect client = rect();
    m_listRect = client;
    m_descriptionRect = QRect();
    if (m_showDescription) {
        int height = std::max(m_descriptionHeight, m_rowHeight);
        // One row of the list is kept free: in a client 300 high with rows of 20, a wanted pane of
        // 400 becomes 280. The outer maximum covers a widget lower than one row, where the
        // difference is negative.
        height = std::max(0, std::min(height, client.height() - m_rowHeight));
        m_listRect.setHeight(client.height() - height);
        m_descriptionRect = RectLtrb(client.left(), BottomOf(m_listRect) + kSplitterHeight,
                                     RightOf(client), BottomOf(client));
    }
    // Must run after the list's height is known and before its width is cut, as it sets
    // `m_scrollMax`, which decides whether the bar takes any room.
    UpdateScrollBar();
    if (m_scrollMax > 0) {
        const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        m_listRect.setWidth(std::max(0, m_listRect.width() - width));
        m_scrollBar->setGeometry(RectLtrb(RightOf(m_listRect), m_listRect.top(),
                                          RightOf(m_listRect) + width, BottomOf(m_listRect)));
        m_scrollBar->show();
    } else {
        m_scrollBar->setGeometry(QRect());
        m_scrollBar->hide();
    }
    update(m_listRect);
    if (m_editRow != nullptr && m_editRow->GetEditor() != nullptr) {
        const int index = FindItem(m_editRow);
        // The whole row has to lie in the list for its editor to stay, since a child widget is not
        // clipped by the list rectangle and would cover the description pane.
        if (index >= 0 && m_listRect.contains(GetRowRect(index))) {
            m_editRow->PositionEditor(GetValueRect(index));
        } else {
            m_editRow->DestroyEditor();
        }
    }
}

void CPropertyListCtrl::RefreshLayout() {
    update();
    RecalcLayout();
}

void CPropertyListCtrl::UpdateScrollBar() {
    if (m_scrollBar == nullptr) {
        return;
    }
    int maximum = 0;
    int page = 0;
    if (!m_rows.empty()) {
        const int last = GetLastVisibleIndex();
        if (last < 0) {
            return;
        }
        const int count = GetItemCount();
        // Take 20 rows of 20 in a list 105 high, with top 0. They need 400, so the maximum is 19;
        // the last whole row is 4, which gives a page of 4, and 5 after its bottom at 100 is found
        // to fit. The slider then runs from 0 to 19 - 5 + 1 = 15, where rows 15 to 19 are shown.
        if (count * m_rowHeight > BottomOf(m_listRect)) {
            maximum = count - 1;
            page = last - m_topIndex;
            if (BottomOf(GetRowRect(last)) <= BottomOf(m_listRect)) {
                page += 1;
            }
        }
    }
    m_scrollMax = maximum;
    m_scrollPage = page;
    {
        // The slider's range is that of the top row: the last row index less
        // one page.
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setRange(0, maximum > 0 ? std::max(0, maximum - page + 1) : 0);
        m_scrollBar->setPageStep(std::max(1, page));
        m_scrollBar->setSingleStep(1);
        m_scrollBar->setValue(m_topIndex);
    }
    m_scrollBar->setEnabled(maximum > 0);
    // When all rows fit there is nothing to scroll, so a list that was scrolled before it grew
    // returns to its first row.
    if (maximum == 0 && m_topIndex != 0) {
        m_topIndex = 0;
        update();
    }
}

bool CPropertyListCtrl::SetTopIndex(int index) {
    if (m_scrollBar == nullptr) {
        return false;
    }
    // A nonzero index becomes 0 when all rows fit. Only if they don't is a negative index refused.
    if (index != 0) {
        if (GetVisibleRowCount() >= GetItemCount()) {
            index = 0;
        } else if (index < 0) {
            return false;
        }
    }
    if (index > GetItemCount()) {
        return false;
    }
    if (index == m_topIndex) {
        return true;
    }
    m_topIndex = index;
    // The bar takes the new top with its signals blocked, so the editor is handled here and not a
    // second time through `valueChanged`.
    UpdateScrollBar();
    update(m_listRect);
    AfterTopIndexChanged();
    return true;
}

// The editor is destroyed when its row leaves full view and made again when the row comes back,
// while the row stays selected throughout. Text typed but not committed does not survive this, as
// nothing is sent to the owner.
void CPropertyListCtrl::AfterTopIndexChanged() {
    if (m_editRow == nullptr) {
        return;
    }
    const int index = FindItem(m_editRow);
    if (index >= 0 && m_listRect.contains(GetRowRect(index))) {
        if (m_editRow->GetEditor() != nullptr) {
            m_editRow->PositionEditor(GetValueRect(index));
        } else {
            BeginEditSelected();
        }
    } else {
        m_editRow->DestroyEditor();
    }
}

bool CPropertyListCtrl::EnsureVisible(int index) {
    const int last = GetLastVisibleIndex();
    // The last visible row does not pass this quick test and goes on to the comparison in pixels
    // below, which still leaves the list alone if the row's bottom is inside.
    if ((m_topIndex <= index && index <= last - 1) || index == m_topIndex) {
        return true;
    }
    int top = m_topIndex;
    if (index > m_topIndex) {
        // The overhang is rounded up to whole rows. With rows of 20, a list 105 high and top 0,
        // row 7 ends at 160, so 55 are missing; (55 + 19) / 20 gives 3, and with top 3 the row
        // ends at 100.
        const int below = BottomOf(GetRowRect(index)) - BottomOf(m_listRect);
        if (below <= 0) {
            return true;
        }
        // Just enough rows to bring the row's bottom into the list.
        top = m_topIndex + (below + m_rowHeight - 1) / m_rowHeight;
    } else {
        top = index;
    }
    SetTopIndex(top);
    return true;
}

// Qt emits `actionTriggered` before the value changes, so the slider position set at the end
// replaces the one Qt worked out. The value then follows and moves the list through the
// `valueChanged` handler.
void CPropertyListCtrl::OnScrollBarAction(int action) {
    if (m_rows.empty() || m_scrollMax <= 0) {
        return;
    }
    int top = m_topIndex;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            top = m_topIndex - 1;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            top = m_topIndex + 1;
            break;
        case QAbstractSlider::SliderPageStepSub:
            top = m_topIndex - GetVisibleRowCount();
            break;
        case QAbstractSlider::SliderPageStepAdd:
            // A page down makes the last fully visible row the first one, so one row stays in
            // sight for orientation.
            top = GetLastVisibleIndex();
            break;
        case QAbstractSlider::SliderToMinimum:
            top = 0;
            break;
        case QAbstractSlider::SliderToMaximum:
            top = GetItemCount() - 1;
            break;
        case QAbstractSlider::SliderMove:
            top = m_scrollBar->sliderPosition();
            break;
        default:
            return;
    }
    top = std::clamp(top, 0, GetItemCount() - 1);
    // Stops the list when its last row is at the bottom. With a maximum of 19 and a page of 5, a
    // wanted top of 18 becomes 19 - 5 + 1 = 15.
    if (m_scrollPage + top - 1 >= m_scrollMax) {
        top = m_scrollMax - m_scrollPage + 1;
    }
    m_scrollBar->setSliderPosition(std::max(0, top));
}

void CPropertyListCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void CPropertyListCtrl::InvalidateFromRow(int index) {
    const QRect row = GetRowRect(index);
    update(RectLtrb(0, row.top(), RightOf(m_listRect) + 2, BottomOf(m_listRect) + 2));
}

void CPropertyListCtrl::InvalidateRow(int index) {
    if (index >= 0 && index < GetItemCount()) {
        update(GetRowRect(index));
    }
}

// Returns the row index, or -1, and writes the part only on a hit. `part` may be null. Callers
// must not read the part after a miss.
int CPropertyListCtrl::HitTest(const QPoint& point, int* part) const {
    // Rows scrolled out or hidden under the description pane are not hit.
    if (!m_listRect.contains(point)) {
        return -1;
    }
    const int width = m_listRect.width();
    const int arrowMiddle = (width - 16) / 2;
    for (int i = m_topIndex; i < GetItemCount(); ++i) {
        const QRect row = GetRowRect(i);
        if (!row.contains(point)) {
            continue;
        }
        // The arrows are 16 high and centred in the row: in a row of 20 they take the pixels from
        // 2 to 17.
        const int c = (m_rowHeight - 16) / 2;
        const bool inArrowBand = point.y() >= row.top() + c && point.y() < BottomOf(row) - c;
        int hit = kPartValue;
        if (inArrowBand && point.x() >= kMargin && point.x() < kMargin + 16) {
            hit = kPartPrevious;
        } else if (inArrowBand && point.x() >= arrowMiddle &&
                   point.x() < arrowMiddle + PropertyListItem::kArrowWidth) {
            hit = kPartNext;
        } else if (point.x() >= kMargin + 16 && point.x() < arrowMiddle) {
            hit = kPartLabel;
        }
        if (part != nullptr) {
            *part = hit;
        }
        return i;
    }
    return -1;
}

QRect CPropertyListCtrl::GetLabelTextArea(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        throw std::out_of_range("CPropertyListCtrl::GetLabelTextArea: no such row");
    }
    // Room for an arrow is taken off at both ends of the label cell, whether or not the row has
    // alternatives. The width does not go below 0 in a narrow list.
    QRect area = GetLabelDrawRect(index);
    area.setLeft(area.left() + PropertyListItem::kArrowWidth);
    area.setWidth(std::max(0, area.width() - PropertyListItem::kArrowWidth));
    return area;
}

QRect CPropertyListCtrl::GetLabelTextExtent(int index, bool withShortcut) const {
    if (index < 0 || index >= GetItemCount()) {
        throw std::out_of_range("CPropertyListCtrl::GetLabelTextExtent: no such row");
    }
    const QRect rect = GetLabelDrawRect(index);
    if (m_rows[index]->GetLabelText().isEmpty()) {
        return rect;
    }
    return m_rows[index]->CalcLabelRect(font(), rect, withShortcut);
}

QRect CPropertyListCtrl::GetValueTextExtent(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        throw std::out_of_range("CPropertyListCtrl::GetValueTextExtent: no such row");
    }
    const QRect rect = GetValueRect(index);
    if (m_rows[index]->GetValueText().isEmpty()) {
        return rect;
    }
    return m_rows[index]->CalcValueRect(font(), rect);
}

bool CPropertyListCtrl::IsInList(const QWidget* widget) const {
    return IsWithin(widget, this);
}

// The popup is asked too, because an open drop-down list is a window of its own and still belongs
// to the edit. Without it, opening a combo would look like leaving the list.
bool CPropertyListCtrl::HasFocusWithin() const {
    return IsInList(QApplication::focusWidget()) || IsInList(QApplication::activePopupWidget());
}

// Painting

void CPropertyListCtrl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    DrawRows(painter);
    DrawDescription(painter);
    // Drawn last so that the splitter line lies over both the rows and the description while it is
    // dragged.
    if (m_dragLineY != kNoDragLine) {
        painter.fillRect(RectLtrb(0, m_dragLineY - 2, width(), m_dragLineY + 1),
                         palette().color(QPalette::WindowText));
    }
}

void CPropertyListCtrl::DrawRows(QPainter& painter) {
    painter.save();
    painter.setClipRect(m_listRect);
    const QPalette& colours = palette();
    painter.fillRect(m_listRect, isEnabled() ? colours.base() : colours.button());
    const QColor grid = colours.color(QPalette::Window);
    const QColor window = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Active, QPalette::Text);
    const QColor grayText = colours.color(QPalette::Disabled, QPalette::Text);
    const bool focused = HasFocusWithin();
    const int width = m_listRect.width();
    const int separator = kMargin + (width - kMargin) / 2;
    // One row more than the whole ones is drawn, to show the part of a row at the lower edge; the
    // clip rectangle cuts off the rest.
    const int last = std::min(GetItemCount() - 1, m_topIndex + GetVisibleRowCount());
    for (int i = m_topIndex; i <= last; ++i) {
        PropertyListItem& row = *m_rows[i];
        const QRect rowRect = GetRowRect(i);
        const bool editable = row.IsEditable();
        QColor labelColour;
        if (row.IsHeader()) {
            painter.fillRect(rowRect, grid);
            labelColour = colours.color(QPalette::Shadow);
        } else {
            painter.fillRect(RectLtrb(0, rowRect.top(), kMargin, BottomOf(rowRect)), grid);
            painter.fillRect(RectLtrb(kMargin, rowRect.top(), width, BottomOf(rowRect)), window);
            const QRect labelCell = RectLtrb(kMargin, rowRect.top(), separator, BottomOf(rowRect));
            // The highlight depends on whether the focus is within the list, so every handler that
            // sees the focus come or go has to repaint the selected row.
            if (row.IsSelected() && focused) {
                painter.fillRect(labelCell, colours.color(QPalette::Highlight));
                labelColour = colours.color(QPalette::HighlightedText);
            } else if (row.IsSelected()) {
                painter.fillRect(labelCell, grid);
                labelColour = editable ? text : colours.color(QPalette::Dark);
            } else {
                labelColour = editable ? text : grayText;
            }
        }
        painter.setPen(QPen(grid, 1));
        painter.drawLine(0, BottomOf(rowRect) - 1, width - 1, BottomOf(rowRect) - 1);
        painter.drawLine(separator, rowRect.top(), separator, BottomOf(rowRect) - 2);
        painter.setFont(font());
        painter.setPen(labelColour);
        DrawItemLabel(painter, i, GetLabelDrawRect(i));
        painter.setPen(editable ? text : grayText);
        DrawItemValue(painter, i, GetValueRect(i));
    }
    painter.restore();
}

void CPropertyListCtrl::DrawDescription(QPainter& painter) {
    if (!m_showDescription || m_descriptionRect.isEmpty()) {
        return;
    }
    painter.save();
    painter.fillRect(m_descriptionRect, palette().window());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(m_descriptionRect.adjusted(0, 0, -1, -1));
    const PropertyListItem* row = GetSelectedItem();
    if (row == nullptr) {
        painter.restore();
        return;
    }
    QString name;
    QString text;
    // A row with a value item gets that item's name and description; one without shows only its
    // label as the title.
    if (const ParameterItemBase* value = row->GetValueItem()) {
        name = value->GetName();
        text = value->GetDescription();
    } else {
        name = row->GetLabelText();
    }
    if (name.isEmpty() && text.isEmpty()) {
        painter.restore();
        return;
    }
    QRect area = m_descriptionRect.adjusted(4, 4, -4, -4);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(m_boldFont);
    const QFontMetrics boldMetrics(m_boldFont);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     boldMetrics.elidedText(name, Qt::ElideRight, area.width()));
    area.setTop(area.top() + boldMetrics.height() + 2);
    painter.setFont(font());
    DrawWrappedText(painter, area, text);
    painter.restore();
}

void CPropertyListCtrl::DrawItemLabel(QPainter& painter, int index, const QRect& rect) {
    GetItem(index)->DrawLabel(painter, rect);
}

void CPropertyListCtrl::DrawItemValue(QPainter& painter, int index, const QRect& rect) {
    GetItem(index)->DrawValue(painter, rect);
}

// Selection and editing

bool CPropertyListCtrl::SelectItem(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return false;
    }
    // Selecting the selected row again does nothing and emits no signal. Callers that also want
    // its editor must call `BeginEditSelected` themselves, as `ChangeAlternative` does.
    if (m_rows[index]->m_selected) {
        return true;
    }
    // Runs while the old row is still marked selected, since `EndEdit` ignores a row that is not.
    // Uncommitted input is dropped, so a caller that wants it kept must commit before selecting.
    EndEdit(false, false, true);
    const int old = GetSelectedIndex();
    if (old >= 0) {
        m_rows[old]->m_selected = false;
        InvalidateRow(old);
    }
    m_rows[index]->m_selected = true;
    m_editRow = m_rows[index].get();
    InvalidateRow(index);
    BeginEditSelected();
    if (HasFocusWithin()) {
        UpdateImeState();
    }
    if (m_showDescription) {
        update(m_descriptionRect);
    }
    // Emitted last, when selection, editor and pictures agree, because the owner may call back
    // into the list from here.
    Q_EMIT SelectionChanged(index);
    return true;
}

// Makes no editor while the focus is elsewhere, so a selection set by the program stays a mere
// mark. `focusInEvent` makes the editor once the list gets the focus.
bool CPropertyListCtrl::BeginEditSelected() {
    if (m_editRow == nullptr || !HasFocusWithin()) {
        return false;
    }
    const int index = FindItem(m_editRow);
    if (index < 0) {
        return false;
    }
    return m_editRow->BeginEdit(GetValueRect(index));
}

bool CPropertyListCtrl::UpdateImeState() {
    const PropertyListItem* row = GetSelectedItem();
    if (row == nullptr) {
        return false;
    }
    const auto* text = dynamic_cast<const TextParameterItem*>(row->GetValueItem());
    if (text != nullptr && text->IsEditable() && !text->IsDialogEdit()) {
        return true;
    }
    // Whatever is being composed belongs to no number or pick row.
    QGuiApplication::inputMethod()->reset();
    return true;
}

PropertyListNotify CPropertyListCtrl::MakeNotify(unsigned code, int row) const {
    PropertyListNotify notify;
    notify.hdr.from = const_cast<CPropertyListCtrl*>(this);
    notify.hdr.idFrom = m_controlId;
    notify.hdr.code = code;
    notify.row = row;
    return notify;
}

// With `commit` the editor's value is offered to the owner; without it, an editor that has the
// focus is set back to the row's value. `flag` is handed to the owner and, on success, moves the
// focus to the list; `destroy` removes the editor. False means there was no selected row to end,
// or the editor's content could not be taken. A refusal by the owner still gives true.
bool CPropertyListCtrl::EndEdit(bool commit, bool flag, bool destroy) {
    PropertyListItem* row = m_editRow;
    if (row == nullptr) {
        return false;
    }
    const int index = FindItem(row);
    if (index < 0 || !row->m_selected) {
        return false;
    }
    const quint64 serial = row->m_serial;
    if (commit && row->GetEditor() != nullptr) {
        int reply = 1;
        // For these types the raw text goes out and the owner has to interpret it. An untouched
        // text is not sent, so leaving a row with Return does not create a change.
        if (IsTypedTextType(row->GetValueType())) {
            if (row->IsEditorModified()) {
                QString text;
                if (!row->GetEditorText(text)) {
                    row->FocusEditor();
                    return false;
                }
                PropertyListNotify notify = MakeNotify(kNotifyTextCommitted, index);
                notify.item = row;
                notify.text = text;
                notify.flag = flag;
                Q_EMIT TextCommitted(notify);
                reply = notify.result;
            }
        } else {
            // The value is applied to a clone, so the row keeps the old one until the owner
            // accepts it and sets the row itself. The clone lives only until the end of this
            // block, and the owner must not keep the pointer.
            std::unique_ptr<PropertyListItem> changed = row->Clone();
            if (!changed->ApplyEditorValue()) {
                row->FocusEditor();
                return false;
            }
            PropertyListNotify notify = MakeNotify(kNotifyValueEdited, index);
            notify.item = changed.get();
            notify.flag = flag;
            Q_EMIT ValueEdited(notify);
            reply = notify.result;
        }
        // The owner may have rebuilt the rows while it handled the value.
        if (!IsRowAlive(row, serial)) {
            return true;
        }
        // Reply 1 means accepted and 0 refused, which puts the user back into the editor. Other
        // replies leave the focus where it is.
        if (reply == 1) {
            if (flag && HasFocusWithin()) {
                setFocus(Qt::OtherFocusReason);
            }
        } else if (reply == 0) {
            row->FocusEditor();
        }
    } else if (QWidget* editor = row->GetEditor();
               editor != nullptr && IsWithin(QApplication::focusWidget(), editor)) {
        row->SetEditorValue();
        // The list takes the focus before the editor may be destroyed below, so that the focus is
        // not lost along with the widget.
        setFocus(Qt::OtherFocusReason);
    }
    if (destroy && row->GetEditor() != nullptr) {
        row->DestroyEditor();
    }
    return true;
}

bool CPropertyListCtrl::RunSelectedButtonDialog() {
    PropertyListItem* row = GetSelectedItem();
    if (row == nullptr) {
        return false;
    }
    // The dialog works on a copy of the row. Null means there is no new value, which still counts
    // as handled. After the signal the row is not touched again, as the owner may have replaced
    // it.
    std::unique_ptr<PropertyListItem> changed = row->RunButtonDialog();
    if (!changed) {
        return true;
    }
    PropertyListNotify notify = MakeNotify(kNotifyValueEdited, FindItem(row));
    notify.item = changed.get();
    notify.flag = true;
    Q_EMIT ValueEdited(notify);
    return true;
}

// Direction 0 asks for the previous alternative and 1 for the next; any other value, or one the
// row doesn't have, gives false. The owner is only asked for the change, which is not made here.
bool CPropertyListCtrl::ChangeAlternative(int index, int direction) {
    if (index < 0 || index >= GetItemCount()) {
        return false;
    }
    const PropertyListItem& row = *m_rows[index];
    if (!((direction == 0 && row.HasPrevious()) || (direction == 1 && row.HasNext()))) {
        return false;
    }
    PropertyListAlternativeNotify notify;
    notify.hdr = MakeNotify(kNotifyAlternative, index).hdr;
    notify.row = index;
    notify.direction = direction;
    Q_EMIT AlternativeRequested(notify);
    // The index is used again, not the row reference, because the owner may have rebuilt the rows;
    // `SelectItem` checks the range anew. The call after it is needed when the row was already
    // selected.
    SelectItem(index);
    BeginEditSelected();
    return true;
}

// Return does the first thing that applies: complete a lone x coordinate, report an empty pick
// row, commit the editor that has the focus, or move from the list to the next row that is no
// header.
void CPropertyListCtrl::ProcessReturnKey() {
    PropertyListItem* row = GetSelectedItem();
    if (row == nullptr) {
        return;
    }
    const int index = FindItem(row);
    const int type = row->GetValueType();
    if (row->GetValueItem() != nullptr && row->IsEditable()) {
        QLineEdit* edit = row->GetEditorLineEdit();
        if ((type == kItemPoint || type == kItemPointArray) && edit != nullptr &&
            IsXCoordinatesText(edit->text())) {
            // One coordinate typed: the y follows.
            edit->setText(edit->text() + QStringLiteral(", "));
            // `setText` clears the modified mark of a line edit. Without setting it again,
            // `EndEdit` could take the text for untouched and not send it.
            edit->setModified(true);
            edit->setCursorPosition(static_cast<int>(edit->text().size()));
            return;
        }
        if (IsPickType(type) && row->IsEditorEmpty()) {
            const quint64 serial = row->m_serial;
            PropertyListNotify notify = MakeNotify(kNotifyPickRowReturn, index);
            notify.item = row;
            notify.flag = true;
            Q_EMIT PickRowReturn(notify);
            // A nonzero result means the owner has dealt with the key, and the focus goes to the
            // list. With 0 the user returns to the editor, provided the row still exists.
            if (notify.result != 0) {
                setFocus(Qt::OtherFocusReason);
            } else if (IsRowAlive(row, serial)) {
                row->FocusEditor();
            }
            return;
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus != this && IsInList(focus)) {
        EndEdit(true, true, false);
        return;
    }
    for (int i = index + 1; i < GetItemCount(); ++i) {
        if (!m_rows[i]->IsHeader()) {
            SelectItem(i);
            EnsureVisible(i);
            return;
        }
    }
}

void CPropertyListCtrl::ProcessBackspaceKey() {
    PropertyListItem* row = GetSelectedItem();
    if (row == nullptr) {
        return;
    }
    const int type = row->GetValueType();
    // With nothing typed, Backspace takes back the last picked point or feature and marks the
    // value unfinished, so that picking can go on. This happens on a clone, which the owner gets
    // like any edited value.
    if ((type == kItemPointArray || type == kItemFeatureSequenceList ||
         type == kItemFeatureSequence) &&
        row->IsEditorEmpty()) {
        std::unique_ptr<PropertyListItem> changed = row->Clone();
        ParameterItemBase* value = changed->GetValueItem();
        if (type == kItemPointArray) {
            auto* points = static_cast<PointArrayParameterItem*>(value);
            points->RemoveLastPoint();
            points->SetFinished(false);
        } else if (type == kItemFeatureSequence) {
            auto* sequence = static_cast<FeatureSequenceParameterItem*>(value);
            sequence->RemoveLastFeature();
            sequence->SetFinished(false);
        }
        const quint64 serial = row->m_serial;
        PropertyListNotify notify = MakeNotify(kNotifyValueEdited, FindItem(row));
        notify.item = changed.get();
        notify.flag = false;
        Q_EMIT ValueEdited(notify);
        if (notify.result == 0 && IsRowAlive(row, serial)) {
            row->FocusEditor();
        }
        return;
    }
    QWidget* editor = row->GetEditor();
    if (editor == nullptr) {
        return;
    }
    QLineEdit* edit = row->GetEditorLineEdit();
    if (!IsWithin(QApplication::focusWidget(), editor)) {
        // Backspace on the list empties the editor.
        if (edit != nullptr) {
            edit->clear();
            // Marked as modified so that the now empty text counts as a change when the edit is
            // committed.
            edit->setModified(true);
        }
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    // The key is sent to the editor, where the list's own event filter sees it again. The flag
    // makes the filter let it pass; otherwise it would come back to this method without end.
    m_forwardingKey = true;
    QCoreApplication::sendEvent(editor, &backspace);
    m_forwardingKey = false;
}

void CPropertyListCtrl::ActivateEditRow(const QPoint& point) {
    if (m_editRow == nullptr) {
        return;
    }
    if (!m_editRow->ActivateEditor(&point) && m_editRow->IsEditorUnavailable()) {
        ReportEditorUnavailable(*m_editRow);
    }
}

void CPropertyListCtrl::ReportEditorUnavailable(const PropertyListItem& row) {
    const QString label = row.GetLabelText();
    if (label.isEmpty()) {
        platform::MessageBox::NotAvailable(this);
    } else {
        platform::MessageBox::NotAvailable(this, label);
    }
}

// Editors

void CPropertyListCtrl::AttachEditor(QWidget* editor) {
    // The filter sits on each widget that can receive the editor's keys: the editor, its line
    // edit, the drop-down view and the popup around it. The popup's hide events are needed as
    // well, for `m_popupJustClosed`.
    editor->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->lineEdit() != nullptr) {
            combo->lineEdit()->installEventFilter(this);
        }
        combo->view()->installEventFilter(this);
        if (QWidget* popup = combo->view()->parentWidget()) {
            popup->installEventFilter(this);
        }
        connect(combo, &QComboBox::activated, this, &CPropertyListCtrl::OnComboChosen);
        if (auto* picker = qobject_cast<CSelectColorComboBox*>(combo)) {
            // The colour popup is no list: a colour chosen in it always
            // finishes the edit, once the picker has taken it.
            connect(
                picker, &CSelectColorComboBox::selEndOk, this,
                [this, picker] {
                    // The call arrives after control has returned to the event loop, and by then
                    // another row may be edited. The comparison drops a choice that no longer
                    // belongs to the open editor.
                    if (m_editRow != nullptr && m_editRow->GetEditor() == picker) {
                        CommitChoice(true);
                    }
                },
                Qt::QueuedConnection);
        }
        if (auto* picker = qobject_cast<CDropDownTreeComboBox*>(combo)) {
            // A layer or drawing chosen in the drop-down tree finishes the edit.
            connect(
                picker, &CDropDownTreeComboBox::selEndOk, this,
                [this, picker] {
                    if (m_editRow != nullptr && m_editRow->GetEditor() == picker) {
                        CommitChoice(true);
                    }
                },
                Qt::QueuedConnection);
        }
    } else if (auto* button = qobject_cast<QToolButton*>(editor)) {
        // Queued: the owner may replace the row, and with it the button.
        connect(button, &QToolButton::clicked, this, &CPropertyListCtrl::RunSelectedButtonDialog,
                Qt::QueuedConnection);
    }
}

void CPropertyListCtrl::OnComboChosen() {
    if (m_editRow == nullptr) {
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(m_editRow->GetEditor());
    if (combo == nullptr || combo != sender()) {
        return;
    }
    // A choice from the open list finishes the edit; one made with the keys
    // in the closed combo does not.
    const bool flag = combo->view()->isVisible() || m_popupJustClosed;
    // The commit waits until the combo has finished handling the choice, as the owner may replace
    // the row and its editor. `flag` is worked out now, because the popup's state will have
    // changed by then.
    QMetaObject::invokeMethod(
        this, [this, flag] { CommitChoice(flag); }, Qt::QueuedConnection);
}

void CPropertyListCtrl::CommitChoice(bool flag) {
    if (m_editRow == nullptr) {
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(m_editRow->GetEditor());
    if (combo != nullptr && combo->lineEdit() != nullptr) {
        // A chosen history entry counts as typed text.
        combo->lineEdit()->setModified(true);
    }
    EndEdit(true, flag, false);
}

void CPropertyListCtrl::OnHistoryDelete() {
    auto* combo = m_editRow != nullptr ? qobject_cast<QComboBox*>(m_editRow->GetEditor()) : nullptr;
    if (combo == nullptr) {
        return;
    }
    const int entry = combo->view()->currentIndex().row();
    if (entry < 0 || m_history == nullptr) {
        return;
    }
    // The item data holds the entry's place in the recorded history, which need not be its place
    // in the combo. Negative data marks an entry that is not from the history and can't be
    // deleted.
    const int recorded = combo->itemData(entry).toInt();
    if (recorded < 0 || m_history->RemoveAt(m_editRow->GetHistoryType(), recorded) == 0) {
        return;
    }
    combo->removeItem(entry);
    // The later entries moved up one place in the history.
    for (int i = 0; i < combo->count(); ++i) {
        const int data = combo->itemData(i).toInt();
        // Keeps the remaining entries in step with the history: after the one with data 1 is
        // deleted, 2 and 3 become 1 and 2. Otherwise the next deletion would hit the wrong record.
        if (data > recorded) {
            combo->setItemData(i, data - 1);
        }
    }
}

// Keys

bool CPropertyListCtrl::WantsShortcutKey(const QKeyEvent* event, QObject* target) const {
    // Qt asks with ShortcutOverride before it triggers a shortcut, and accepting it brings the key
    // as a normal key press. The arrow keys are claimed only when the list itself has the focus,
    // since in an editor they move the cursor.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Backspace:
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return target == this && hasFocus() && m_editRow != nullptr;
        default:
            return false;
    }
}

// True means the key is used up and goes no further. It is called both for keys of the list and,
// from the event filter, for those of the editor, so the cases meant for the list alone test
// `hasFocus`.
bool CPropertyListCtrl::PreTranslateKey(QKeyEvent* event, QObject* /*target*/) {
    QWidget* editor = m_editRow != nullptr ? m_editRow->GetEditor() : nullptr;
    auto* combo = qobject_cast<QComboBox*>(editor);
    switch (event->key()) {
        case Qt::Key_Backspace:
            ProcessBackspaceKey();
            return true;
        case Qt::Key_Tab:
            if ((event->modifiers() & Qt::ControlModifier) == 0 && editor != nullptr &&
                hasFocus()) {
                editor->setFocus(Qt::TabFocusReason);
                return true;
            }
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ProcessReturnKey();
            return true;
        case Qt::Key_Escape:
            // Each Escape ends one thing only, the innermost first: a splitter drag, an open
            // popup, then the edit, whose old value returns while the focus goes to the list. Only
            // an Escape with none of these reaches the owner.
            if (m_splitterDragging) {
                DrawDragLine(kNoDragLine);
                m_splitterDragging = false;
                return true;
            }
            if (combo != nullptr && combo->view()->isVisible()) {
                combo->hidePopup();
                return true;
            }
            if (editor != nullptr && IsWithin(QApplication::focusWidget(), editor)) {
                EndEdit(false, false, false);
                return true;
            }
            Q_EMIT EscapePressed(MakeNotify(kNotifyEscape, -1).hdr);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (hasFocus() && GetSelectedIndex() >= 0) {
                // The key is used up even when the row has no alternative in that direction, so it
                // does not reach the default handling.
                ChangeAlternative(GetSelectedIndex(), event->key() == Qt::Key_Left ? 0 : 1);
                return true;
            }
            return false;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int selected = GetSelectedIndex();
            if (!hasFocus() || selected < 0) {
                return false;
            }
            const int step = event->key() == Qt::Key_Up ? -1 : 1;
            // Headers are stepped over. If no other row lies in that direction the selection
            // stays, and the key is left to the default handling.
            for (int i = selected + step; i >= 0 && i < GetItemCount(); i += step) {
                if (!m_rows[i]->IsHeader() && SelectItem(i)) {
                    EnsureVisible(i);
                    return true;
                }
            }
            return false;
        }
        default:
            return false;
    }
}

void CPropertyListCtrl::ForwardTypedKey(QKeyEvent* event) {
    if (m_editRow == nullptr) {
        return;
    }
    QWidget* editor = m_editRow->GetEditor();
    if (editor == nullptr) {
        if (m_editRow->IsEditorUnavailable()) {
            ReportEditorUnavailable(*m_editRow);
        }
        return;
    }
    // Typing on the list replaces the value.
    editor->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* edit = m_editRow->GetEditorLineEdit()) {
        // Needs no modified mark, unlike the clearing by Backspace, because the key sent next
        // changes the text as a user's typing does.
        edit->clear();
    }
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), static_cast<quint16>(event->count()));
    m_forwardingKey = true;
    QCoreApplication::sendEvent(editor, &copy);
    m_forwardingKey = false;
}

bool CPropertyListCtrl::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Keys are caught here and not in `keyPressEvent`, because QWidget::event uses Tab to
            // move the focus before that method would see it.
            if (PreTranslateKey(static_cast<QKeyEvent*>(event), this)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::ShortcutOverride:
            if (WantsShortcutKey(static_cast<QKeyEvent*>(event), this)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            ShowToolTip(help->pos(), help->globalPos());
            return true;
        }
        default:
            break;
    }
    return QWidget::event(event);
}

bool CPropertyListCtrl::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::Hide) {
        return QWidget::eventFilter(watched, event);
    }
    auto* combo = m_editRow != nullptr ? qobject_cast<QComboBox*>(m_editRow->GetEditor()) : nullptr;
    const bool inPopup =
        combo != nullptr && (watched == combo->view() || watched == combo->view()->parentWidget());
    if (type == QEvent::Hide) {
        // Qt may report the choice only after the popup has closed. The flag stays set until the
        // event loop runs again, so `OnComboChosen` can still tell a choice from the list from one
        // made with the keys.
        if (inPopup && watched == combo->view()->parentWidget()) {
            m_popupJustClosed = true;
            QTimer::singleShot(0, this, [this] { m_popupJustClosed = false; });
        }
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // A key the list has sent to its editor itself must not be translated a second time.
    if (m_forwardingKey) {
        return false;
    }
    if (inPopup) {
        // The open list handles its own keys, but Delete drops a history entry.
        if (key->key() == Qt::Key_Delete) {
            // Delete is accepted for the ShortcutOverride too, so that no shortcut takes it, but
            // the entry is removed only on the key press. Doing it on both would delete two
            // entries for one key.
            if (type == QEvent::KeyPress) {
                OnHistoryDelete();
            }
            key->accept();
            return true;
        }
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        if (WantsShortcutKey(key, watched)) {
            key->accept();
            return true;
        }
        return false;
    }
    return PreTranslateKey(key, watched);
}

void CPropertyListCtrl::keyPressEvent(QKeyEvent* event) {
    // Reached only by keys that `PreTranslateKey` left alone, with the focus on the list itself:
    // typing starts an edit at once.
    if (IsPlainText(event) && m_editRow != nullptr) {
        ForwardTypedKey(event);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Mouse

bool CPropertyListCtrl::IsInSplitter(int y) const {
    return m_showDescription && y >= BottomOf(m_listRect) && y <= m_descriptionRect.top();
}

void CPropertyListCtrl::DrawDragLine(int y) {
    if (y == kNoDragLine) {
        m_dragLineY = kNoDragLine;
    } else {
        const int top = m_rowHeight;
        const int bottom = height() - m_rowHeight;
        // One row height stays free at both ends: in a widget 300 high with rows of 20 the line
        // stays between 20 and 280. `std::clamp` needs its lower bound not above the upper, so a
        // very low widget is handled apart.
        m_dragLineY = bottom < top ? top : std::clamp(y, top, bottom);
    }
    update();
}

void CPropertyListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (!hasFocus()) {
        // The focus comes first, because an editor is made only while the list has it.
        setFocus(Qt::MouseFocusReason);
    }
    const QPoint point = event->position().toPoint();
    if (IsInSplitter(point.y())) {
        m_splitterDragging = true;
        DrawDragLine(point.y());
        return;
    }
    int part = -1;
    const int index = HitTest(point, &part);
    if (index < 0 || m_rows[index]->IsHeader()) {
        return;
    }
    PropertyListItem* clicked = m_rows[index].get();
    const quint64 serial = clicked->m_serial;
    if (m_showAlternatives) {
        if (part == kPartPrevious && clicked->HasPrevious()) {
            ChangeAlternative(index, 0);
            return;
        }
        if (part == kPartNext && clicked->HasNext()) {
            ChangeAlternative(index, 1);
            return;
        }
    }
    // Typed text is committed when another row is clicked, as `SelectItem` would drop it. This
    // holds for line edits only; the other editors commit when a choice is made.
    if (m_editRow != nullptr && m_editRow != clicked &&
        qobject_cast<QLineEdit*>(m_editRow->GetEditor()) != nullptr) {
        EndEdit(true, false, false);
    }
    // The owner may have rebuilt the rows while it took the commit.
    if (!IsRowAlive(clicked, serial)) {
        return;
    }
    // The row is looked up again, because the commit may have inserted or removed rows before it.
    // Scrolling comes before selecting, so the editor is made at the row's final place.
    const int now = FindItem(clicked);
    EnsureVisible(now);
    SelectItem(now);
    if (part == kPartValue) {
        ActivateEditRow(point);
    }
}

void CPropertyListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const int y = event->position().toPoint().y();
    if (m_splitterDragging) {
        DrawDragLine(y);
        return;
    }
    if (IsInSplitter(y)) {
        setCursor(Qt::SplitVCursor);
    } else {
        unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void CPropertyListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (!m_splitterDragging) {
        return;
    }
    DrawDragLine(kNoDragLine);
    m_splitterDragging = false;
    const int y = event->position().toPoint().y();
    // The pane gets what lies below the pointer, with at least one row for each side. For a height
    // of 300 and rows of 20, releasing at 220 gives 80, at 295 gives 20, and above the top edge
    // gives 280.
    m_descriptionHeight = std::max(m_rowHeight, height() - std::max(y, m_rowHeight));
    RecalcLayout();
    update();
}

// The default handler of QWidget would pass the event to `mousePressEvent`, which would select and
// activate a second time.
void CPropertyListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click is not a new click.
    event->accept();
}

// Focus and idle

void CPropertyListCtrl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const int selected = GetSelectedIndex();
    if (selected < 0) {
        return;
    }
    InvalidateRow(selected);
    // Makes the editor that `BeginEditSelected` refused while the focus was elsewhere. No editor
    // is made while `m_handingFocus` is set.
    if (!m_handingFocus && m_editRow != nullptr && m_editRow->GetEditor() == nullptr) {
        BeginEditSelected();
    }
    UpdateImeState();
}

void CPropertyListCtrl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    InvalidateRow(GetSelectedIndex());
}

void CPropertyListCtrl::OnFocusChanged(QWidget* old, QWidget* now) {
    // Only a move into or out of the list changes the colour of the selected row; a move between
    // the list and its editor needs no repaint.
    if (IsInList(old) != IsInList(now)) {
        InvalidateRow(GetSelectedIndex());
    }
    if (!IsInList(now) && !m_idleCheckPending) {
        // The focus can leave for a moment while it passes from one widget to the next, so the
        // check waits for the event loop. The flag keeps several changes from queuing several
        // checks.
        m_idleCheckPending = true;
        QTimer::singleShot(0, this, &CPropertyListCtrl::IdleCheckFocus);
    }
}

void CPropertyListCtrl::IdleCheckFocus() {
    m_idleCheckPending = false;
    // What was typed but not committed goes with the editor.
    if (!HasFocusWithin()) {
        EndEdit(false, false, true);
    }
}

// Tooltips

void CPropertyListCtrl::ShowToolTip(const QPoint& point, const QPoint& globalPoint) {
    int part = -1;
    const int index = HitTest(point, &part);
    if (index < 0) {
        QToolTip::hideText();
        return;
    }
    const int tipPart = part == kPartValue ? 1 : 0;
    const PropertyListItem& row = *m_rows[index];
    const QString shortcut = row.GetShortcutText();
    QRect extent;
    QRect area;
    QString text;
    if (tipPart == 0) {
        extent = GetLabelTextExtent(index, false);
        area = GetLabelTextArea(index);
        text = row.GetLabelText();
        if (!shortcut.isEmpty()) {
            text += QLatin1Char(' ') + shortcut;
        }
    } else {
        extent = GetValueTextExtent(index);
        area = GetValueRect(index);
        text = row.GetValueText();
    }
    // A tip appears only where it tells more than the row does: when the text runs past its cell,
    // or when the label has a shortcut to show.
    const bool cut = RightOf(extent) > RightOf(area) || extent.left() > RightOf(area);
    if (text.isEmpty() || !(cut || (tipPart == 0 && !shortcut.isEmpty()))) {
        QToolTip::hideText();
        return;
    }
    m_tipRow = index;
    m_tipPart = tipPart;
    const QRect over = tipPart == 0 ? GetLabelTextExtent(index, true) : extent;
    Q_UNUSED(globalPoint);
    // Placed at the text's own corner, so the full text covers the cut one. Qt hides the tip once
    // the mouse leaves the row rectangle given last.
    QToolTip::showText(mapToGlobal(over.topLeft()), text, this, GetRowRect(index));
}
