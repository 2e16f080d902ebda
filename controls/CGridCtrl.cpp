/*
 * Implements a grid that paints itself, scrolls by whole rows and columns, edits cells in place
 * and reports to its owner by signals. Cell positions derive from m_topRow and m_leftColumn;
 * painting, hit testing and the editor use them, and the scroll bars follow. Input runs through
 * HitTest or PreTranslateKey to the current cell, the selection or BeginCellEdit. One editor is
 * open at a time: EndCellEdit can store it through the row item, DiscardEditor drops it. Signals
 * can run owner code that changes rows, so several methods check their indices again.
 */
#include "controls/CGridCtrl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextOption>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The fill of a selected row's row header, whatever the palette.
const QColor kSelectedRowHeaderColour(62, 45, 17);
// Width of the current cell's inverted frame.
constexpr int kFocusFrameWidth = 3;
// The row header is at least as wide as this row number needs.
constexpr int kMinRowHeaderNumber = 100;
// Where the row header cursor points, in its 32-pixel picture.
constexpr int kRowHeaderCursorSize = 32;
constexpr int kRowHeaderCursorHotX = 20;
constexpr int kRowHeaderCursorHotY = 8;
// The pictures of the check boxes, radio buttons and sort marks, in the
// order of the grid's picture array.
const char* const kGridPictureNames[8] = {"410-0", "410-1", "411-0", "411-1",
                                          "412-0", "412-1", "412-2", "412-3"};

// A one-pixel grid line between two points, both included; filled rather
// than stroked so that it covers whole pixels at any scale.
void FillGridLine(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour) {
    // A QRect made from two points includes both, and min and max accept the ends in either order:
    // (5, 0) to (5, 20) fills 1 by 21 pixels.
    painter.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                           QPoint(std::max(x1, x2), std::max(y1, y2))),
                     colour);
}

// The tooltip of a clipped cell: the cell's text in the grid's font, laid
// exactly over the cut text, letting the mouse through to the grid.
class GridCellTipWindow : public QWidget {
public:
    static constexpr int kPadding = 2;

    explicit GridCellTipWindow(QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
        // The tip appears while the user works in the grid, so showing it must not activate
        // another window.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setPalette(QToolTip::palette());
    }

    void SetText(const QString& text, const QFont& font) {
        m_text = text;
        setFont(font);
        const QFontMetrics metrics(font);
        // A little more room after the text than before it, where the cell's text begins.
        resize(metrics.horizontalAdvance(text) + 2 * kPadding + 3, metrics.height() + 2 * kPadding);
        update();
    }
    const QString& Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QFontMetrics metrics(font());
        // drawText at a point takes the baseline, so the ascent is added to bring the top of the
        // text to the padding.
        painter.drawText(QPoint(kPadding, kPadding + metrics.ascent()), m_text);
    }

private:
    QString m_text;
};

}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every pixel comes from the grid's own picture.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Moves without a pressed button are needed for the divider and row header cursors and for the
    // cell tips.
    viewport()->setMouseTracking(true);
    // These colours are copied once. A later palette change repaints the grid but does not read
    // them again.
    const QColor highlight = palette().color(QPalette::Highlight);
    m_selectionColour = highlight;
    m_headerHighlightColour = highlight;
    m_headerBorderColour = highlight;
    m_wheelLines = QApplication::wheelScrollLines();
    // GetImage addresses this array by position: 0 and 1 are the check boxes, 2 and 3 the radio
    // buttons, 4 to 7 the sort marks. The order of the names must keep to that.
    for (int i = 0; i < 8; ++i) {
        m_icons[i] =
            QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kGridPictureNames[i])));
    }
    const QPixmap cursor =
        QIcon(QStringLiteral(":/icons/434.svg"))
            .pixmap(QSize(kRowHeaderCursorSize, kRowHeaderCursorSize), devicePixelRatioF());
    m_rowHeaderCursor = cursor.isNull()
                            ? QCursor(Qt::ArrowCursor)
                            : QCursor(cursor, kRowHeaderCursorHotX, kRowHeaderCursorHotY);
    // Repeats for as long as a button is held, so that a resting pointer outside the rows goes on
    // scrolling.
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &CGridCtrl::OnTimer);
    // actionTriggered comes from the user's actions and not from setValue, so the grid can move
    // its own bars without being called back.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollBarAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollBarAction(Qt::Horizontal, action); });
    RecalcHeaderHeight();
    RecalcRowHeaderWidth();
}

CGridCtrl::~CGridCtrl() {
    m_timer.stop();
    // The scroll bars outlive the grid's own members.
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
    disconnect(horizontalScrollBar(), nullptr, this, nullptr);
    // The editors and the tooltip are children and go with the grid.
    m_editorType = 0;
}

// Options

bool CGridCtrl::SetRowHeaderVisible(bool show) {
    // The header's width shifts every column, so the bars, the picture and an open editor must all
    // follow.
    if (show != m_rowHeaderShown) {
        m_rowHeaderShown = show;
        UpdateScrollBars();
        RepaintAll();
        PositionEditor();
    }
    return true;
}

bool CGridCtrl::SetMultiSelect(bool on) {
    m_multiSelect = on;
    return true;
}

bool CGridCtrl::SetHeaderClickable(bool on) {
    m_headerClickable = on;
    return true;
}

// Columns

bool CGridCtrl::InsertColumn(int index, const GridColumnItem& column) {
    // A position out of range is brought to the nearest end, so a large index appends. The grid
    // keeps its own copy of the column.
    index = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + index, std::make_unique<GridColumnItem>(column));
    UpdateScrollBars();
    RepaintAll();
    return true;
}

bool CGridCtrl::SetColumnListItems(int column, const QStringList& items) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    // The entries are read when an editor or a cycle click needs them; an editor already open
    // keeps the list it was made with.
    m_columns[column]->m_listItems = items;
    return true;
}

bool CGridCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    if (m_columns[column]->m_width == width) {
        return true;
    }
    if (width < 0) {
        return false;
    }
    m_columns[column]->m_width = width;
    if (column < m_leftColumn) {
        RepaintAll();
    } else {
        // What lies left of the column does not move, so the repaint starts at its left edge and
        // runs to the client's right.
        const int left = ColumnLeft(column);
        viewport()->update(QRect(left, 0, viewport()->width() - left + 1, viewport()->height()));
    }
    UpdateScrollBars();
    PositionEditor();
    return true;
}

const GridColumnItem* CGridCtrl::GetColumn(int column) const {
    if (column < 0 || column >= GetColumnCount()) {
        return nullptr;
    }
    return m_columns[column].get();
}

// Rows

int CGridCtrl::InsertRow(int index, const GridRowItem& row, bool redraw) {
    index = std::clamp(index, 0, GetRowCount());
    // The grid owns a clone. The caller's row stays separate, and later changes must go through
    // GetRow or the cell methods.
    std::unique_ptr<GridRowItem> clone = row.Clone();
    clone->m_owner = this;
    m_rows.insert(m_rows.begin() + index, std::move(clone));
    // Without redraw the scroll bars keep their old range too, so after a batch of such inserts
    // something has to bring both up to date.
    if (redraw) {
        // The new row pushes down everything below it, so the band reaches from its top to the
        // bottom of the client.
        const QRect rowRect = GetRowRect(index);
        const int top = rowRect.top();
        viewport()->update(
            QRect(0, top, rowRect.x() + rowRect.width() + 2, viewport()->height() - top + 1));
        UpdateScrollBars();
    }
    return index;
}

bool CGridCtrl::DeleteRow(int row) {
    if (row < 0 || row >= GetRowCount()) {
        return false;
    }
    // The editor goes before the row does, since its stored row number would name another row
    // afterwards. What was typed is lost.
    DiscardEditor();
    HideToolTip();
    // Taken before the erase and before any scrolling below, because both change what the row
    // number stands for on the screen.
    const QRect rowRect = GetRowRect(row);
    const QRect band(0, rowRect.top(), rowRect.x() + rowRect.width() + 2,
                     viewport()->height() - rowRect.top() + 2);
    m_rows.erase(m_rows.begin() + row);
    const int count = GetRowCount();
    // With 5 rows, deleting current row 4 makes row 3 current; deleting the last remaining row
    // leaves no current cell.
    if (m_currentRow == row) {
        if (count == 0) {
            SetCurrentCell(-1, -1);
        } else if (row >= count) {
            SetCurrentCell(count - 1, m_currentColumn);
        }
        // Otherwise the index stays and names the row that took its place.
    } else if (m_currentRow >= count) {
        SetCurrentCell(count - 1, m_currentColumn);
    }
    if (count == 0) {
        // Set directly, because ScrollTo refuses every row of an empty grid.
        m_topRow = 0;
    } else if (m_topRow != 0 && GetVisibleRowCount() >= count) {
        ScrollTo(0, m_leftColumn);
    } else if (m_topRow >= count) {
        ScrollTo(count - 1, m_leftColumn);
    }
    viewport()->update(band);
    UpdateScrollBars();
    return true;
}

bool CGridCtrl::DeleteAllRows(bool redraw) {
    DiscardEditor();
    HideToolTip();
    m_rows.clear();
    m_topRow = 0;
    m_leftColumn = 0;
    // The rows are already gone here, so an owner that hears of the lost current cell finds an
    // empty grid.
    SetCurrentCell(-1, -1);
    if (redraw) {
        UpdateScrollBars();
        RepaintAll();
    }
    return true;
}

GridRowItem* CGridCtrl::GetRow(int row) const {
    if (row < 0 || row >= GetRowCount()) {
        return nullptr;
    }
    return m_rows[row].get();
}

// Values

bool CGridCtrl::IsValidCell(int row, int column) const {
    return row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount();
}

bool CGridCtrl::SetCellValue(int row, int column, const QVariant& value) {
    if (!IsValidCell(row, column)) {
        return false;
    }
    // An open editor is dropped first, so that it cannot later write its old text over the new
    // value. This method sends no change signal; ResetCell does.
    DiscardEditor();
    if (!m_rows[row]->SetCellValue(column, value)) {
        return false;
    }
    InvalidateCell(row, column, 1);
    return true;
}

bool CGridCtrl::ResetCell(int row, int column) {
    if (!IsValidCell(row, column)) {
        return false;
    }
    if (!m_rows[row]->ResetCellValue(row, column, m_columns[column]->m_type)) {
        // When the row item refuses, nothing is repainted and the owner hears nothing.
        return false;
    }
    InvalidateCell(row, column, 1);
    OnCellValueChanged(row, column);
    return true;
}

void CGridCtrl::OnCellValueChanged(int row, int column) {
    SendNotify(GN_VALUECHANGED, row, column);
}

int CGridCtrl::SendNotify(unsigned code, int row, int column, const QVariant& value) {
    GridNotifyInfo info;
    info.hdr.from = this;
    info.hdr.idFrom = m_controlId;
    info.hdr.code = code;
    info.row = row;
    info.column = column;
    switch (code) {
        case GN_VALUECHANGED:
            Q_EMIT ValueChanged(info);
            break;
        case GN_VALUECHANGING:
            info.value = value;
            Q_EMIT ValueChanging(info);
            // The receiver answers through info.result, so it has to run within the emit; a queued
            // connection would answer too late. The other codes return 0.
            return info.result;
        case GN_CURCELLCHANGED:
            Q_EMIT CurCellChanged(info);
            break;
        case GN_SELCHANGED:
            Q_EMIT SelChanged(info);
            break;
        case GN_COMBOSELECTED:
            Q_EMIT ComboSelected(info);
            break;
        case GN_HEADERCLICK:
            Q_EMIT HeaderClick(info);
            break;
        case GN_TEXTDBLCLK:
            Q_EMIT TextDblClk(info);
            break;
        default:
            break;
    }
    return 0;
}

// Current cell

bool CGridCtrl::SetCurrentCell(int row, int column) {
    if (row == m_currentRow && column == m_currentColumn) {
        return true;
    }
    // Row -1 with column -1 is the one way to say that there is no current cell; -1 with another
    // column is refused.
    if (row == -1) {
        if (column != -1) {
            return false;
        }
    } else if (!IsValidCell(row, column)) {
        return false;
    }
    // Both the old and the new cell are repainted together with their headers, since the headers
    // highlight the current row and column.
    if (m_currentRow >= 0) {
        InvalidateCell(m_currentRow, m_currentColumn, 2);
        InvalidateColumnHeader(m_currentColumn);
        InvalidateRowHeader(m_currentRow);
    }
    m_currentRow = row;
    m_currentColumn = column;
    if (row >= 0) {
        InvalidateCell(row, column, 2);
        InvalidateColumnHeader(column);
        InvalidateRowHeader(row);
    }
    if (HasFocusWithin()) {
        // Each column has its own input method mode, and it is applied while the grid or its
        // editor has the focus.
        ApplyImeMode();
    }
    // Sent last, when the members already hold the new cell. The receiver may delete rows or move
    // on, so callers must not trust their indices afterwards.
    SendNotify(GN_CURCELLCHANGED, row, column);
    return true;
}

// Selection

bool CGridCtrl::SelectRow(int row, bool select) {
    if (row < 0 || row >= GetRowCount()) {
        return false;
    }
    GridRowItem& item = *m_rows[row];
    // A row with m_selectable 0 refuses both selecting and deselecting; the flag itself changes
    // when m_selectable is 1.
    if (item.m_selectable == 0) {
        return false;
    }
    // No change means no signal, so a drag that passes over rows already selected stays silent for
    // them.
    if (item.m_selected == select) {
        return true;
    }
    if (item.m_selectable == 1) {
        item.m_selected = select;
    }
    if (IsRowVisible(row)) {
        // One pixel more than the row's height, to include its lower grid line.
        viewport()->update(QRect(0, RowTop(row), viewport()->width(), m_rowHeight + 1));
    }
    SendNotify(GN_SELCHANGED, m_currentRow, m_currentColumn);
    return true;
}

bool CGridCtrl::SelectAllRows(bool select) {
    for (const auto& row : m_rows) {
        // Rows that may not change keep their state. The signal below goes out once for the whole
        // grid, even if no row changed.
        if (row->m_selectable == 1) {
            row->m_selected = select;
        }
    }
    RepaintAll();
    SendNotify(GN_SELCHANGED, m_currentRow, m_currentColumn);
    return true;
}

bool CGridCtrl::IsRowSelected(int row) const {
    return row >= 0 && row < GetRowCount() && m_rows[row]->m_selected;
}

bool CGridCtrl::AreAllRowsSelected() const {
    // A grid without selectable rows answers false, so a click on the corner then asks to select
    // rather than to deselect.
    bool any = false;
    for (const auto& row : m_rows) {
        if (row->m_selectable != 0) {
            if (!row->m_selected) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

int CGridCtrl::GetSelectedRowCount() const {
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
                                          [](const auto& row) { return row->m_selected; }));
}

int CGridCtrl::GetSelectedRows(QList<int>& out) const {
    out.clear();
    for (int i = 0; i < GetRowCount(); ++i) {
        if (m_rows[i]->m_selected) {
            out.append(i);
        }
    }
    return static_cast<int>(out.size());
}

int CGridCtrl::GetNextSelectedRow(int after) const {
    // Start with -1 and pass the last answer back in: with rows 2 and 5 selected the answers are
    // 2, 5 and -1.
    for (int i = std::max(after + 1, 0); i < GetRowCount(); ++i) {
        if (m_rows[i]->m_selected) {
            return i;
        }
    }
    return -1;
}

// Moves the end of a row drag while the anchor stays. Only rows between the old and the new end,
// or between them and the anchor, change; the anchor row itself is left as the press set it. With
// anchor 5 and old end 8, a move to 6 deselects 7 and 8, and a move to 3 deselects 6 to 8 and
// selects 3 and 4.
void CGridCtrl::ExtendSelection(int end) {
    if (!m_multiSelect || !m_rowDragActive || end < 0 || end >= GetRowCount()) {
        return;
    }
    const int anchor = m_dragAnchorRow;
    const int previous = m_dragEndRow;
    if (end >= anchor) {
        // The drag has crossed the anchor downwards: the rows above it are given up before those
        // below are taken.
        if (previous < anchor) {
            for (int i = previous; i <= anchor - 1; ++i) {
                SelectRow(i, false);
            }
            for (int i = anchor + 1; i <= end; ++i) {
                SelectRow(i, true);
            }
        } else if (end < previous) {
            for (int i = end + 1; i <= previous; ++i) {
                SelectRow(i, false);
            }
        } else if (end > previous) {
            for (int i = previous + 1; i <= end; ++i) {
                SelectRow(i, true);
            }
        }
    } else if (previous <= anchor) {
        // Both ends lie at or above the anchor, so one pass does for growing and shrinking: with
        // anchor 5, old end 2 and new end 4, rows 2 and 3 are deselected and 4 is selected.
        for (int i = std::min(previous, end); i <= anchor - 1; ++i) {
            SelectRow(i, i >= end);
        }
    } else {
        for (int i = anchor + 1; i <= previous; ++i) {
            SelectRow(i, false);
        }
        for (int i = end; i <= anchor - 1; ++i) {
            SelectRow(i, true);
        }
    }
    SetCurrentCell(end, m_currentColumn);
    // Kept for the next move, which works out its difference from this row.
    m_dragEndRow = end;
}

// Geometry

int CGridCtrl::ColumnLeft(int column) const {
    int x = RowHeaderSpace();
    if (column >= m_leftColumn) {
        for (int j = m_leftColumn; j < column; ++j) {
            x += m_columns[j]->m_width;
        }
    } else {
        for (int j = column; j < m_leftColumn; ++j) {
            x -= m_columns[j]->m_width;
        }
    }
    return x;
}

int CGridCtrl::RowTop(int row) const {
    // Rows above the top row get positions behind or above the header: with HeaderSpace 22, rows
    // of 20 and top row 3, row 5 starts at 62 and row 2 at 2.
    return HeaderSpace() + (row - m_topRow) * m_rowHeight;
}

QRect CGridCtrl::GetCellRect(int row, int column) const {
    if (!IsValidCell(row, column)) {
        return {};
    }
    return {ColumnLeft(column), RowTop(row), m_columns[column]->m_width, m_rowHeight};
}

// Checks no row number, so DrawRows can ask for row 0 of an empty grid just to learn the
// horizontal extent. The width covers all columns, shown or not.
QRect CGridCtrl::GetRowRect(int row) const {
    int total = 0;
    for (const auto& column : m_columns) {
        total += column->m_width;
    }
    return {ColumnLeft(0), RowTop(row), total, m_rowHeight};
}

bool CGridCtrl::GetColumnHeaderRect(int column, QRect& out) const {
    // Cleared before the checks, so a caller that gets false holds an empty rectangle.
    out = QRect();
    if (!m_columnHeaderShown || column < 0 || column >= GetColumnCount()) {
        return false;
    }
    out = QRect(ColumnLeft(column), 0, m_columns[column]->m_width, m_headerHeight);
    return true;
}

bool CGridCtrl::GetRowHeaderRect(int row, QRect& out) const {
    out = QRect();
    if (!m_rowHeaderShown || row < 0 || row >= GetRowCount()) {
        return false;
    }
    out = QRect(0, RowTop(row), m_rowHeaderWidth, m_rowHeight);
    return true;
}

int CGridCtrl::GetVisibleRowCount() const {
    const int space = viewport()->height() - HeaderSpace();
    if (space <= 0) {
        return 0;
    }
    // Rounded up, so a row cut by the lower edge counts: 105 pixels and rows of 20 give 6.
    return (space + m_rowHeight - 1) / m_rowHeight;
}

int CGridCtrl::GetLastVisibleRow() const {
    if (m_rows.empty()) {
        // The answer -1 makes the loops from m_topRow to the last visible row run zero times.
        return -1;
    }
    return std::min(GetRowCount() - 1, m_topRow + GetVisibleRowCount() - 1);
}

int CGridCtrl::GetLastVisibleColumn() const {
    if (m_columns.empty()) {
        return -1;
    }
    int edge = RowHeaderSpace();
    const int width = viewport()->width();
    for (int j = m_leftColumn; j < GetColumnCount(); ++j) {
        edge += m_columns[j]->m_width;
        // The column that reaches the client's right edge is the last visible one, whether it ends
        // there or is cut. Callers that need a whole column must compare its right edge
        // themselves.
        if (edge >= width) {
            return j;
        }
    }
    return GetColumnCount() - 1;
}

bool CGridCtrl::IsRowVisible(int row) const {
    return row >= m_topRow && row <= GetLastVisibleRow();
}

// Finds the zone and, where there is one, the row and column of a viewport point. The walks start
// at the first shown row and column, so over the column header the row comes out as the top row,
// and over the row header the column as the left one. Callers must therefore go by the zone before
// they use the numbers.
int CGridCtrl::HitTest(const QPoint& point, int& row, int& column) const {
    row = -1;
    column = -1;
    if (!viewport()->rect().contains(point)) {
        return kZoneNowhere;
    }
    const int x = point.x();
    const int y = point.y();
    const bool inRowHeader = m_rowHeaderShown && x <= m_rowHeaderWidth;
    const bool inHeader = m_columnHeaderShown && y <= m_headerHeight;
    bool divider = false;
    int edge = RowHeaderSpace();
    for (int j = m_leftColumn; j < GetColumnCount(); ++j) {
        edge += m_columns[j]->m_width;
        // Tested before the ordinary edge, so a point a little right of a column's edge still
        // names that column, and dragging there resizes the column on the left.
        if (inHeader && std::abs(edge - x) <= kDividerTolerance) {
            column = j;
            divider = true;
            break;
        }
        if (edge >= x) {
            column = j;
            break;
        }
    }
    int bottom = HeaderSpace();
    const int last = GetLastVisibleRow();
    for (int i = m_topRow; i <= last; ++i) {
        bottom += m_rowHeight;
        if (bottom >= y) {
            row = i;
            break;
        }
    }
    if (inRowHeader) {
        return inHeader ? kZoneCorner : kZoneRowHeader;
    }
    if (inHeader) {
        return divider ? kZoneDivider : kZoneHeader;
    }
    // A point in the client beyond the last row or column is also nowhere. OnTimer tells it from a
    // point outside the client by testing the rectangle.
    return row >= 0 && column >= 0 ? kZoneCell : kZoneNowhere;
}

void CGridCtrl::RecalcHeaderHeight() {
    m_headerHeight = QFontMetrics(font()).height() + 6;
}

void CGridCtrl::RecalcRowHeaderWidth() {
    const int last = GetLastVisibleRow();
    // Measured from the last visible row, so the header can widen as higher row numbers scroll in.
    // That is why changes of m_topRow are followed by this method.
    const int number = std::max(m_rows.empty() ? kMinRowHeaderNumber : last, kMinRowHeaderNumber);
    const QFontMetrics metrics(font());
    m_rowHeaderWidth =
        metrics.horizontalAdvance(QString::number(number)) + 2 * metrics.averageCharWidth();
}

int CGridCtrl::VerticalPage() const {
    const int last = GetLastVisibleRow();
    if (last < 0) {
        return 0;
    }
    // Counts the rows shown whole: with rows 3 to 8 visible the page is 5 when row 8 is cut and 6
    // when it fits.
    int page = last - m_topRow;
    if (viewport()->height() >= RowTop(last) + m_rowHeight) {
        ++page;
    }
    return page;
}

int CGridCtrl::HorizontalPage() const {
    const int last = GetLastVisibleColumn();
    if (last < 0) {
        return 0;
    }
    // The same count for columns; the last one is added when its right edge lies within the
    // client.
    int page = last - m_leftColumn;
    if (viewport()->width() >= ColumnLeft(last) + m_columns[last]->m_width) {
        ++page;
    }
    return page;
}

namespace {

// A bar of the grid scrolls whole rows or columns: its position is the first
// one shown, and its range ends one page before the last one.
void SetGridScrollRange(QScrollBar* bar, int maximum, int page) {
    // With 100 rows the maximum is 99, and a page of 10 lets the bar run from 0 to 90, where rows
    // 90 to 99 are shown. A maximum of 0 gives an empty range, and the bar goes away.
    bar->setRange(0, maximum > 0 ? std::max(0, maximum - page + 1) : 0);
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(1);
}

}  // namespace

void CGridCtrl::SetVerticalBar(int maximum, int page) {
    m_vMax = maximum;
    m_vPage = page;
    SetGridScrollRange(verticalScrollBar(), maximum, page);
    SyncVerticalPosition();
}

void CGridCtrl::SetHorizontalBar(int maximum, int page) {
    m_hMax = maximum;
    m_hPage = page;
    SetGridScrollRange(horizontalScrollBar(), maximum, page);
    SyncHorizontalPosition();
}

void CGridCtrl::SyncVerticalPosition() {
    QScrollBar* bar = verticalScrollBar();
    // The top row can lie beyond the bar's range, for example when the last row was scrolled to
    // the top; the bar then rests at its end and m_topRow keeps its value.
    bar->setValue(std::min(m_topRow, bar->maximum()));
}

void CGridCtrl::SyncHorizontalPosition() {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(std::min(m_leftColumn, bar->maximum()));
}

void CGridCtrl::UpdateScrollBars() {
    if (!m_columns.empty()) {
        int maximum = GetColumnCount() - 1;
        int page = HorizontalPage();
        int total = RowHeaderSpace();
        for (const auto& column : m_columns) {
            total += column->m_width;
        }
        // The bar goes when all columns fit, but not while columns are scrolled away on the left,
        // because it is the way back to them.
        if (m_leftColumn == 0 && total <= viewport()->width()) {
            maximum = 0;
            page = 0;
        }
        SetHorizontalBar(maximum, page);
    }
    if (!m_rows.empty()) {
        int maximum = 0;
        int page = 0;
        // One row cut by a single pixel is enough to bring the bar.
        if (viewport()->height() < HeaderSpace() + m_rowHeight * GetRowCount()) {
            maximum = GetRowCount() - 1;
            page = VerticalPage();
        } else if (m_topRow != 0) {
            // Every row fits: none may stay hidden above without a bar to
            // bring it back.
            m_topRow = 0;
            RecalcRowHeaderWidth();
            RepaintAll();
            PositionEditor();
        }
        SetVerticalBar(maximum, page);
    } else {
        // An empty grid shows no scroll bar left over from its rows.
        SetVerticalBar(0, 0);
    }
}

// Scrolling

namespace {

// The first row or column a scroll request asks for, before it is bounded;
// false for a request the grid does not know.
bool GridScrollTarget(int code, int current, int pageBack, int pageForward, int position, int last,
                      int& target) {
    // The target may lie outside the rows or columns; both callers clamp it. For an unknown action
    // it is left as it was.
    switch (code) {
        case QAbstractSlider::SliderSingleStepSub:
            target = current - 1;
            return true;
        case QAbstractSlider::SliderSingleStepAdd:
            target = current + 1;
            return true;
        case QAbstractSlider::SliderPageStepSub:
            target = pageBack;
            return true;
        case QAbstractSlider::SliderPageStepAdd:
            target = pageForward;
            return true;
        case QAbstractSlider::SliderMove:
            target = position;
            return true;
        case QAbstractSlider::SliderToMinimum:
            target = 0;
            return true;
        case QAbstractSlider::SliderToMaximum:
            target = last;
            return true;
        default:
            return false;
    }
}

}  // namespace

void CGridCtrl::VScroll(int code, int position) {
    // A grid without a vertical bar has nowhere to scroll, so an open editor is left alone as
    // well.
    if (m_rows.empty() || m_vMax <= 0) {
        return;
    }
    // Scrolling by the bar, the wheel or the page keys closes the editor without storing what was
    // typed.
    EndCellEdit(false, true);
    int top = m_topRow;
    // With rows 20 to 29 visible, the last of them cut, a page forward puts row 29 on top, so the
    // cut row is then shown whole; a page back puts row 10 there.
    if (!GridScrollTarget(code, m_topRow, m_topRow - GetVisibleRowCount(), GetLastVisibleRow(),
                          position, GetRowCount() - 1, top)) {
        return;
    }
    top = std::clamp(top, 0, GetRowCount() - 1);
    const bool changed = top != m_topRow;
    m_topRow = top;
    // The page is measured again for the new top row, as fewer rows may fill the client near the
    // end.
    SetVerticalBar(m_vMax, VerticalPage());
    if (changed) {
        HideToolTip();
        RecalcRowHeaderWidth();
        RepaintAll();
    }
}

void CGridCtrl::HScroll(int code, int position) {
    if (m_columns.empty() || m_hMax <= 0) {
        return;
    }
    DiscardEditor();
    const int last = GetLastVisibleColumn();
    // A page back: the column from which the columns up to the left one fill the client.
    int pageBack = 0;
    int edge = RowHeaderSpace();
    // With a client of 300, a header of 40 and columns of 100, a page back from column 5 adds up
    // 140, 240 and 340, and stops at column 3. If the edge is not reached, the page goes back to
    // column 0.
    for (int j = m_leftColumn; j >= 0; --j) {
        edge += m_columns[j]->m_width;
        if (edge >= viewport()->width()) {
            pageBack = j;
            break;
        }
    }
    int left = m_leftColumn;
    if (!GridScrollTarget(code, m_leftColumn, pageBack, last, position, GetColumnCount() - 1,
                          left)) {
        return;
    }
    // One step never passes the column that was last visible.
    left = std::clamp(left, 0, std::max(0, last));
    const bool changed = left != m_leftColumn;
    m_leftColumn = left;
    SetHorizontalBar(m_hMax, HorizontalPage());
    if (changed) {
        HideToolTip();
        RepaintAll();
    }
}

void CGridCtrl::OnScrollBarAction(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // The bar may leave its slider short of the last row: the grid keeps
    // its own top row and left column and shows them as far as the bar can.
    const int position = bar->sliderPosition();
    if (orientation == Qt::Vertical) {
        VScroll(action, position);
        // Qt sets the bar's value from the slider position after this signal, so the row the grid
        // really took is put back there.
        bar->setSliderPosition(std::min(m_topRow, bar->maximum()));
    } else {
        HScroll(action, position);
        bar->setSliderPosition(std::min(m_leftColumn, bar->maximum()));
    }
}

void CGridCtrl::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The grid scrolls by rows and columns and repaints itself.
}

bool CGridCtrl::ScrollTo(int row, int column) {
    if (row != 0) {
        // When all rows fit, any row asked for becomes 0. Otherwise a negative row is refused, and
        // OnTimer relies on that to stop at the top.
        if (GetVisibleRowCount() >= GetRowCount()) {
            row = 0;
        } else if (row < 0) {
            return false;
        }
    }
    if (row >= GetRowCount() || column < 0 || column >= GetColumnCount()) {
        return false;
    }
    // Already there counts as success, so callers go on to extend the selection or move the
    // current cell.
    if (row == m_topRow && column == m_leftColumn) {
        return true;
    }
    HideToolTip();
    if (column != m_leftColumn) {
        m_leftColumn = column;
        // m_leftColumn must be set before this line, since the last visible column is counted from
        // it.
        SetHorizontalBar(m_hMax, GetLastVisibleColumn() - column + 1);
    }
    if (row != m_topRow) {
        m_topRow = row;
        SyncVerticalPosition();
        RecalcRowHeaderWidth();
    }
    RepaintAll();
    // Unlike VScroll and HScroll, this path keeps an open editor and moves it along with its cell.
    PositionEditor();
    return true;
}

bool CGridCtrl::EnsureRowVisible(int row) {
    if (row < 0 || row >= GetRowCount()) {
        return false;
    }
    const int top = TopRowShowing(row);
    if (top != m_topRow) {
        ScrollTo(top, m_leftColumn);
    }
    return true;
}

int CGridCtrl::TopRowShowing(int row) const {
    // The last visible row may be cut, so it is not accepted here but measured below.
    if (m_topRow <= row && row <= GetLastVisibleRow() - 1) {
        return m_topRow;
    }
    if (row < m_topRow) {
        return row;
    }
    // Just enough rows to bring its bottom into the client, when it is below it.
    const int below = RowTop(row) + m_rowHeight - viewport()->height();
    // With rows of 20 and a client of 100, a row at 110 ends 30 pixels too low, and 30 / 20 + 1
    // moves the top on by 2 rows.
    return below > 0 ? m_topRow + below / m_rowHeight + 1 : m_topRow;
}

// Works out the row first and scrolls both ways in one ScrollTo, so the grid moves once. A column
// to the left becomes the first one; a column cut on the right gives up just enough columns on the
// left.
bool CGridCtrl::EnsureCellVisible(int row, int column) {
    if (!IsValidCell(row, column)) {
        return false;
    }
    const int lastColumn = GetLastVisibleColumn();
    const int top = TopRowShowing(row);
    if (top == m_topRow && m_leftColumn <= column && column <= lastColumn - 1) {
        return true;
    }
    if (column < m_leftColumn) {
        ScrollTo(top, column);
        return true;
    }
    const int right = ColumnLeft(column) + m_columns[column]->m_width;
    if (column >= lastColumn && right > viewport()->width()) {
        int edge = right;
        int left = m_leftColumn;
        // With a right edge of 380, a client of 300 and left columns of 50 and 60, two columns go
        // and the edge is at 270. The walk stops at the column itself, so one wider than the
        // client is shown from its start.
        while (edge > viewport()->width() && left < column) {
            edge -= m_columns[left]->m_width;
            ++left;
        }
        ScrollTo(top, left);
        return true;
    }
    if (top != m_topRow) {
        ScrollTo(top, m_leftColumn);
    }
    return true;
}

// Painting

QColor CGridCtrl::GetWindowColor() const {
    return palette().color(QPalette::Base);
}
QColor CGridCtrl::GetFaceColor() const {
    return palette().color(QPalette::Button);
}
QColor CGridCtrl::GetShadowColor() const {
    return palette().color(QPalette::Dark);
}
QColor CGridCtrl::GetTextColor() const {
    // Taken from the Active group, so the cells' text keeps its colour while the window is
    // inactive.
    return palette().color(QPalette::Active, QPalette::Text);
}
QColor CGridCtrl::GetGrayTextColor() const {
    return palette().color(QPalette::Disabled, QPalette::Text);
}
QColor CGridCtrl::GetHighlightTextColor() const {
    return palette().color(QPalette::Active, QPalette::HighlightedText);
}

QPixmap CGridCtrl::GetImage(int set, int index, qreal ratio) const {
    int first = -1;
    int count = 0;
    switch (set) {
        case kCheckBoxImages:
            first = 0;
            count = 2;
            break;
        case kRadioImages:
            first = 2;
            count = 2;
            break;
        case kSortMarkImages:
            first = 4;
            count = 4;
            break;
        default:
            return {};
    }
    if (index < 0 || index >= count) {
        return {};
    }
    // The pictures are rendered for one scale at a time; on a screen of another scale all of them
    // are dropped and made again on demand.
    if (ratio != m_picturesRatio) {
        for (QPixmap& picture : m_pictures) {
            picture = QPixmap();
        }
        m_picturesRatio = ratio;
    }
    QPixmap& picture = m_pictures[first + index];
    if (picture.isNull()) {
        picture = m_icons[first + index].pixmap(QSize(kImageSize, kImageSize), ratio);
    }
    return picture;
}

void CGridCtrl::paintEvent(QPaintEvent* event) {
    // The painter draws into the window's backing store, an off-screen
    // picture of which Qt copies only the updated part to the screen, so a
    // paint never flickers; the inverted frame goes on top of the finished
    // picture, once per paint.
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    // The whole client is filled first, since the viewport clears nothing itself. A disabled grid
    // lies on the face colour.
    painter.fillRect(viewport()->rect(), isEnabled() ? GetWindowColor() : GetFaceColor());
    painter.setFont(font());
    DrawHeaders(painter);
    DrawRows(painter);
    DrawFocusFrame(painter);
}

// Paints both header strips. The strips are filled to the client's edges first, so the space after
// the last column or row looks like header too, and then each visible header cell goes on top.
void CGridCtrl::DrawHeaders(QPainter& painter) {
    const int clientWidth = viewport()->width();
    const int clientHeight = viewport()->height();
    const int w0 = RowHeaderSpace();
    const int h = m_headerHeight;
    const bool enabled = isEnabled();
    const QColor face = GetFaceColor();
    const QColor shadow = GetShadowColor();
    const QColor text = GetTextColor();
    if (m_columnHeaderShown) {
        painter.fillRect(QRect(0, 0, clientWidth + 1, h + 1), face);
    }
    if (m_rowHeaderShown) {
        painter.fillRect(QRect(0, 0, w0 + 1, clientHeight + 1), face);
    }
    if (m_columnHeaderShown) {
        if (m_rowHeaderShown) {
            FillGridLine(painter, w0, 0, w0, h, shadow);
        }
        int b = w0;
        const int last = GetLastVisibleColumn();
        for (int j = m_leftColumn; j <= last && j >= 0; ++j) {
            const GridColumnItem& column = *m_columns[j];
            const int w = column.m_width;
            const bool current = j == m_currentColumn && enabled;
            QColor fill = face;
            // The pressed look wins over the highlight of the current column.
            if (m_headerPressActive && m_headerPressColumn == j && m_headerPressedLook) {
                fill = shadow;
            } else if (current) {
                fill = m_headerHighlightColour;
            }
            // A column owns the line at its right edge, and the line at its left belongs to the
            // one before: from 40 with a width of 50 the fill takes 41 to 89 and the line stands
            // at 90.
            painter.fillRect(QRect(b + 1, 0, w - 1, h), fill);
            const QColor line = current ? m_headerBorderColour : shadow;
            FillGridLine(painter, b + w, 0, b + w, h, line);
            FillGridLine(painter, b + 1, h, b + w, h, line);
            QRect title(b + 3, 1, w - 5, h - 2);
            const bool mark = column.HasSortMark();
            if (mark) {
                // The room for the sort mark is taken off before the title is shortened, so a long
                // title cannot push the mark out of the column.
                title.setWidth(title.width() - kSortMarkWidth);
            }
            int markLeft = b + 3;
            if (title.width() > 0 && !column.m_title.isEmpty()) {
                painter.setPen(text);
                const QFontMetrics metrics(painter.font());
                const QString shown =
                    metrics.elidedText(column.m_title, Qt::ElideRight, title.width());
                QRect drawn;
                painter.drawText(title,
                                 GridRowItem::HorizontalAlignment(column.m_alignment) |
                                     Qt::AlignVCenter | Qt::TextSingleLine,
                                 shown, &drawn);
                // The mark follows the text as it was really drawn, whatever its alignment; with
                // no title it stands at the left margin.
                markLeft = drawn.x() + drawn.width();
            }
            if (mark) {
                // The mark chooses the first or second picture and a shade of 2 moves on by two,
                // so mark 2 with shade 2 gives picture 3.
                const int image =
                    (column.m_sortMark == 1 ? 0 : 1) + (column.m_sortMarkShade == 2 ? 2 : 0);
                const QPixmap picture =
                    GetImage(kSortMarkImages, image, painter.device()->devicePixelRatioF());
                painter.drawPixmap(markLeft, (h - kImageSize) / 2, picture);
            }
            b += w;
        }
    }
    if (m_rowHeaderShown) {
        if (m_columnHeaderShown) {
            FillGridLine(painter, 0, h, w0, h, shadow);
        }
        const int last = GetLastVisibleRow();
        int y = HeaderSpace();
        const int r = m_rowHeight;
        for (int i = m_topRow; i <= last; ++i) {
            const GridRowItem& row = *m_rows[i];
            const bool current = i == m_currentRow && enabled;
            QColor fill = face;
            // Selection wins over the current row's highlight, and the number below changes its
            // colour along with it.
            if (row.m_selected) {
                fill = kSelectedRowHeaderColour;
            } else if (current) {
                fill = m_headerHighlightColour;
            }
            painter.fillRect(QRect(0, y + 1, w0, r - 1), fill);
            if (row.m_showNumber) {
                painter.setPen(row.m_selected ? GetHighlightTextColor() : text);
                // Rows count from 0 inside the grid and from 1 for the user.
                painter.drawText(QRect(2, y + 2, w0 - 4, r - 3),
                                 Qt::AlignCenter | Qt::TextSingleLine, QString::number(i + 1));
            }
            const QColor line = current ? m_headerBorderColour : shadow;
            FillGridLine(painter, 0, y + r, w0, y + r, line);
            FillGridLine(painter, w0, y + 1, w0, y + r, line);
            y += r;
        }
    }
}

void CGridCtrl::DrawRows(QPainter& painter) {
    const QRect client = viewport()->rect();
    const int w0 = RowHeaderSpace();
    // Cells start at whole columns but may be drawn over the header's edge, so both header strips
    // are cut out of the clip.
    QRegion area(client);
    if (m_rowHeaderShown) {
        area -= QRect(0, 0, w0, client.height());
    }
    if (m_columnHeaderShown) {
        area -= QRect(0, 0, client.width(), m_headerHeight);
    }
    painter.save();
    painter.setClipRegion(area, Qt::IntersectClip);
    const QRect rowRect = GetRowRect(0);
    const int right = rowRect.x() + rowRect.width();
    const QColor shadow = GetShadowColor();
    const QColor text = GetTextColor();
    const QFont& cellFont = font();
    const int lastRow = GetLastVisibleRow();
    const int lastColumn = GetLastVisibleColumn();
    for (int i = m_topRow; i <= lastRow; ++i) {
        const GridRowItem& row = *m_rows[i];
        const int t = RowTop(i);
        const int b = t + m_rowHeight;
        // The band runs across the whole row, below the grid lines and cells that are drawn after
        // it.
        if (row.m_selected) {
            painter.fillRect(QRect(w0 + 1, t + 1, right - w0 - 1, b - t - 1), m_selectionColour);
        }
        if (m_gridLines) {
            FillGridLine(painter, w0 + 1, b, right, b, shadow);
        }
        int x = ColumnLeft(m_leftColumn);
        for (int j = m_leftColumn; j <= lastColumn && j >= 0; ++j) {
            const GridColumnItem& column = *m_columns[j];
            const QRect cell(x, t, column.m_width, m_rowHeight);
            const int cellRight = x + column.m_width;
            if (m_gridLines) {
                FillGridLine(painter, cellRight, t + 1, cellRight, b, shadow);
            }
            row.DrawCell(painter, i, j, column, cell, cellFont, text);
            x = cellRight;
        }
    }
    painter.restore();
}

void CGridCtrl::DrawFocusFrame(QPainter& painter) {
    // A current cell scrolled off to the left or above has no frame; one too far to the right
    // needs no test, since the clip removes it.
    if (m_currentRow < 0 || m_currentRow < m_topRow || m_currentColumn < m_leftColumn ||
        !isEnabled() || m_currentRow > GetLastVisibleRow()) {
        return;
    }
    const QRect client = viewport()->rect();
    QRegion area(client);
    if (m_rowHeaderShown) {
        area -= QRect(0, 0, m_rowHeaderWidth, client.height());
    }
    if (m_columnHeaderShown) {
        area -= QRect(0, 0, client.width(), m_headerHeight);
    }
    const QRect cell = GetCellRect(m_currentRow, m_currentColumn);
    // Three pixels centred on the cell's grid lines, inverting what lies below.
    const QRect outer(QPoint(cell.x() - 1, cell.y() - 1),
                      QPoint(cell.x() + cell.width() + 1, cell.y() + cell.height() + 1));
    const QRect inner =
        outer.adjusted(kFocusFrameWidth, kFocusFrameWidth, -kFocusFrameWidth, -kFocusFrameWidth);
    painter.save();
    painter.setClipRegion(area, Qt::IntersectClip);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // The rectangles of a region do not overlap, which matters here: a pixel inverted twice would
    // get its old colour back.
    for (const QRect& strip : QRegion(outer) - QRegion(inner)) {
        painter.fillRect(strip, Qt::black);
    }
    painter.restore();
}

void CGridCtrl::AutoFitColumn(int column) {
    if (column < 0 || column >= GetColumnCount()) {
        return;
    }
    const GridColumnItem& item = *m_columns[column];
    const QFontMetricsF metrics(font());
    // Rounded up, because a title that lacks a fraction of a pixel would be shortened when drawn.
    int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(item.m_title))) + 6;
    if (item.HasSortMark()) {
        width += kSortMarkWidth;
    }
    // Measures all rows, not just the visible ones, so the time grows with the grid.
    for (int i = 0; i < GetRowCount(); ++i) {
        const QSize size = m_rows[i]->MeasureCell(i, column, GetCellRect(i, column), font());
        width = std::max(width, size.width());
    }
    SetColumnWidth(column, width);
}

void CGridCtrl::InvalidateCell(int row, int column, int grow) {
    const QRect cell = GetCellRect(row, column);
    // A cell outside the grid has a null rectangle and is passed over, so callers may hand in an
    // old cell whose row is gone.
    if (cell.isNull()) {
        return;
    }
    // A value repaint takes the lines right and below; the current cell's
    // change takes its frame, which reaches two pixels beyond the cell.
    viewport()->update(grow == 1 ? cell.adjusted(0, 0, 1, 1)
                                 : cell.adjusted(-grow, -grow, grow, grow));
}

void CGridCtrl::InvalidateColumnHeader(int column) {
    QRect rect;
    if (GetColumnHeaderRect(column, rect)) {
        viewport()->update(rect.adjusted(0, 0, 1, 1));
    }
}

void CGridCtrl::InvalidateRowHeader(int row) {
    QRect rect;
    if (GetRowHeaderRect(row, rect)) {
        viewport()->update(rect.adjusted(0, 0, 1, 1));
    }
}

void CGridCtrl::RepaintAll() {
    viewport()->update();
}

// Editors

bool CGridCtrl::IsEditing() const {
    return m_editorType != 0 && m_editor != nullptr;
}

// Tells which columns open their editor when the user starts typing. A drop-down list is missing
// here, although BeginCellEdit opens one, because it has no text field to type into.
bool CGridCtrl::IsTextEditType(int type) {
    switch (type) {
        case GCT_EDIT:
        case GCT_MULTILINE:
        case GCT_EDIT_EX:
        case GCT_COMBO:
        case GCT_DATE:
            return true;
        default:
            return false;
    }
}

// Builds the editor for a column type as a hidden child of the viewport and records it in
// m_editor, m_editorButton and m_editorType. The caller still has to set the edited cell, load the
// value, place the editor and show it; BeginCellEdit does so in that order.
bool CGridCtrl::CreateEditor(int type, const GridColumnItem& column) {
    QWidget* parent = viewport();
    QWidget* editor = nullptr;
    QWidget* button = nullptr;
    const bool right = column.m_alignment == 2;
    switch (type) {
        case GCT_EDIT:
        case GCT_EDIT_EX:
        case GCT_DATE: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            // A thin border, as in-place editors have, so the text keeps the row's height.
            edit->setStyleSheet(
                QStringLiteral("QLineEdit { border: 1px solid palette(dark); "
                               "padding: 0px 1px; }"));
            if (right && type != GCT_DATE) {
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            editor = edit;
            if (type == GCT_DATE) {
                auto* dots = new QToolButton(parent);
                dots->setText(QStringLiteral("..."));
                // The button must not take the focus, so the date field stays the active one while
                // it is pressed.
                dots->setFocusPolicy(Qt::NoFocus);
                dots->hide();
                connect(dots, &QToolButton::clicked, this, &CGridCtrl::OnDateButton);
                button = dots;
            }
            break;
        }
        case GCT_MULTILINE: {
            auto* edit = new QPlainTextEdit(parent);
            edit->setFrameStyle(QFrame::Box | QFrame::Plain);
            edit->setLineWidth(1);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            // Tab must not become a character in the text, since it leaves the editor.
            edit->setTabChangesFocus(true);
            edit->document()->setDocumentMargin(1);
            if (right) {
                QTextOption option = edit->document()->defaultTextOption();
                option.setAlignment(Qt::AlignRight);
                edit->document()->setDefaultTextOption(option);
            }
            editor = edit;
            break;
        }
        case GCT_DROPDOWNLIST:
        case GCT_COMBO: {
            auto* combo = new QComboBox(parent);
            combo->setMaxVisibleItems(10);
            // Data are attached when there is one for every entry; with lists of unequal length
            // reading them by the entry's index could run past the end.
            const bool withData =
                type == GCT_DROPDOWNLIST && column.m_itemData.size() == column.m_listItems.size();
            for (qsizetype i = 0; i < column.m_listItems.size(); ++i) {
                combo->addItem(column.m_listItems.at(i));
                if (withData) {
                    combo->setItemData(static_cast<int>(i), column.m_itemData.at(i));
                }
            }
            if (type == GCT_COMBO) {
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
                // Typed text stays as typed: no completion from the entries.
                combo->setCompleter(nullptr);
                // In an editable combo the keys go to its inner line edit, so that needs the
                // filter as well as the combo.
                combo->lineEdit()->installEventFilter(this);
            }
            // Adding entries selects the first one; the index is cleared so that the value alone
            // decides what is shown.
            combo->setCurrentIndex(-1);
            // activated comes from the user's choice and not from setting the index by program, so
            // loading the value does not count as a choice.
            connect(combo, &QComboBox::activated, this, [this] { OnEditComboSelect(); });
            editor = combo;
            break;
        }
        default:
            return false;
    }
    // The editors are reached by clicks and by the grid, not by Tab.
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setFont(font());
    editor->hide();
    editor->installEventFilter(this);
    // The input method the grid set for the column goes on in the editor.
    const bool ime = testAttribute(Qt::WA_InputMethodEnabled);
    for (QWidget* part : {editor, static_cast<QWidget*>(editor->findChild<QLineEdit*>())}) {
        if (part != nullptr) {
            part->setAttribute(Qt::WA_InputMethodEnabled, ime);
            part->setInputMethodHints(inputMethodHints());
        }
    }
    m_editor = editor;
    m_editorButton = button;
    m_editorType = type;
    return true;
}

// Lays the editor over its cell. It is called after everything that moves cells or changes the
// font, and once after loading, since the width depends on the text. An editor may be wider than
// its cell but not narrower, apart from the date field, which gives room to its button.
void CGridCtrl::PositionEditor() {
    if (!IsEditing()) {
        return;
    }
    const QRect cell = GetCellRect(m_editRow, m_editColumn);
    if (cell.isNull()) {
        return;
    }
    // Over the cell and its grid lines.
    QRect rect = cell.adjusted(0, 0, 1, 1);
    const QFontMetrics metrics(m_editor->font());
    const int average = metrics.averageCharWidth();
    const QString text = GridRowItem::GetEditorText(m_editor);
    switch (m_editorType) {
        case GCT_EDIT:
        case GCT_EDIT_EX:
        case GCT_MULTILINE: {
            // Wider than the cell when the text needs it; the border and the
            // padding come on top of the text.
            int needed = 0;
            // The widest line decides; a single-line editor simply has one.
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                needed = std::max(needed, metrics.horizontalAdvance(line));
            }
            needed += average + 4;
            if (rect.width() < needed) {
                rect.setWidth(needed);
            }
            if (m_editorType == GCT_MULTILINE) {
                // Room for three rows and the last grid line: rows of 20 give 61 pixels.
                rect.setHeight(3 * cell.height() + 1);
            }
            break;
        }
        case GCT_DROPDOWNLIST:
        case GCT_COMBO: {
            auto* combo = static_cast<QComboBox*>(m_editor.data());
            const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            int width = metrics.horizontalAdvance(text) + 2 * average + scrollBar;
            int listWidth = 0;
            for (int i = 0; i < combo->count(); ++i) {
                const QString entry = combo->itemText(i);
                if (!entry.isEmpty()) {
                    listWidth = std::max(listWidth, metrics.horizontalAdvance(entry) + average);
                }
            }
            // Matches the 10 visible entries set in CreateEditor: a longer list has a scroll bar
            // of its own, and its width is added.
            if (combo->count() > 10) {
                listWidth += scrollBar;
            }
            width = std::max(width, listWidth + scrollBar);
            if (rect.width() < width) {
                rect.setWidth(width);
            }
            combo->view()->setMinimumWidth(std::max(rect.width(), listWidth));
            break;
        }
        case GCT_DATE:
            if (m_editorButton != nullptr) {
                // A square button at the right end: a cell at 50 that is 100 by 20 gives a button
                // of 21 at 130, and the field keeps 80 pixels from 50 to 129.
                const int h = cell.height() + 1;
                m_editorButton->setGeometry(rect.right() + 1 - h, rect.top(), h, h);
                rect.setWidth(std::max(0, rect.width() - h));
            }
            break;
        default:
            break;
    }
    m_editor->setGeometry(rect);
}

// Takes the editor and its button away without storing. The members are cleared first, because
// hiding widgets and moving the focus can call back into the grid, which must then find no editor.
void CGridCtrl::DestroyEditor() {
    QWidget* editor = m_editor;
    QWidget* button = m_editorButton;
    m_editor = nullptr;
    m_editorButton = nullptr;
    m_editorType = 0;
    m_editRow = -1;
    m_editColumn = -1;
    for (QWidget* part : {editor, button}) {
        if (part == nullptr) {
            continue;
        }
        if (auto* combo = qobject_cast<QComboBox*>(part)) {
            combo->hidePopup();
            if (combo->lineEdit() != nullptr) {
                combo->lineEdit()->removeEventFilter(this);
            }
        }
        // The widget lives on until the event loop deletes it, and its remaining events must not
        // reach the grid's filter.
        part->removeEventFilter(this);
        // The focus comes back to the grid, not to the next widget of the window.
        if (part->isAncestorOf(QApplication::focusWidget()) ||
            part == QApplication::focusWidget()) {
            setFocus(Qt::OtherFocusReason);
        }
        part->hide();
        // Later: the editor may be in the middle of handling its own key.
        part->deleteLater();
    }
}

void CGridCtrl::DiscardEditor() {
    if (!IsEditing()) {
        return;
    }
    // Read before DestroyEditor, which resets both to -1.
    const int row = m_editRow;
    const int column = m_editColumn;
    DestroyEditor();
    setFocus(Qt::OtherFocusReason);
    InvalidateCell(row, column, 2);
}

// Opens the editor of a cell: an open one is dropped, the cell becomes current and visible, and
// the editor is created, loaded, placed and shown. A false answer means that no editor is open,
// but the current cell may have moved all the same, and an earlier editor's text is lost.
bool CGridCtrl::BeginCellEdit(int row, int column) {
    DiscardEditor();
    if (!SetCurrentCell(row, column)) {
        return false;
    }
    EnsureCellVisible(row, column);
    // The owner may have changed the rows while it followed the current cell.
    if (!IsValidCell(row, column)) {
        return false;
    }
    GridRowItem* item = m_rows[row].get();
    const GridCellItem* cell = item->FindCell(column);
    // A cell the row has no item for counts as editable here.
    if (cell != nullptr && !cell->m_editable) {
        return false;
    }
    const GridColumnItem& columnItem = *m_columns[column];
    const int type = columnItem.m_type;
    // Check boxes, radio buttons, cycling cells and plain text have no editor widget; a click
    // changes the first three directly.
    if (type != GCT_EDIT && type != GCT_MULTILINE && type != GCT_EDIT_EX &&
        type != GCT_DROPDOWNLIST && type != GCT_COMBO && type != GCT_DATE) {
        return false;
    }
    if (!CreateEditor(type, columnItem)) {
        return false;
    }
    m_editRow = row;
    m_editColumn = column;
    QWidget* editor = m_editor;
    // The row item can refuse before or while loading. The hidden editor is then removed before
    // the user has seen it.
    if (!item->CanBeginEdit(row, column, type, editor) ||
        !item->LoadEditor(row, column, type, editor)) {
        DestroyEditor();
        return false;
    }
    // Called with the value loaded and the editor still hidden, so what is changed here counts in
    // the placement that follows.
    OnEditorCreated(row, column, type, editor);
    PositionEditor();
    SelectEditorText();
    if (m_editorButton != nullptr) {
        m_editorButton->show();
    }
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    // A combo opens its list at once, so that one click leads to the choice; an empty list would
    // be of no use.
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && combo->count() > 0) {
        combo->showPopup();
    }
    return true;
}

// Ends the edit in three ways: store and close for Enter, Tab or a click elsewhere, store and stay
// for a chosen combo entry, close without storing for Escape. False means that nothing was being
// edited or that the row refused the value; callers that move on afterwards must stop then.
bool CGridCtrl::EndCellEdit(bool store, bool close) {
    if (!IsEditing()) {
        return false;
    }
    const int row = m_editRow;
    const int column = m_editColumn;
    if (store) {
        GridRowItem* item = GetRow(row);
        QWidget* editor = m_editor;
        const int type = m_editorType;
        if (item == nullptr || !item->StoreEditor(row, column, type, editor)) {
            // The editor stays, showing what the cell holds, ready for
            // another try (Enter) or for giving up (Esc).
            if (item != nullptr && IsEditing()) {
                item->LoadEditor(row, column, type, editor);
                SelectEditorText();
                editor->setFocus(Qt::OtherFocusReason);
            }
            return false;
        }
        // Sent after the value is stored and before the editor closes, so the owner can read the
        // new value from the cell.
        OnCellValueChanged(row, column);
    }
    // The owner may have closed the editor from its notification.
    if (close && IsEditing()) {
        DestroyEditor();
        setFocus(Qt::OtherFocusReason);
    }
    InvalidateCell(row, column, 2);
    return true;
}

void CGridCtrl::SelectEditorText() {
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) {
        line->selectAll();
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(m_editor.data())) {
        lines->selectAll();
        lines->ensureCursorVisible();
    }
}

// Opens the current cell's editor for a typed character or an input method and returns the widget
// the input must be sent to, or null if the cell takes no typing. The caller has to deliver the
// event itself.
QWidget* CGridCtrl::BeginEditForTyping() {
    if (!IsValidCell(m_currentRow, m_currentColumn) ||
        !IsTextEditType(m_columns[m_currentColumn]->m_type) ||
        !BeginCellEdit(m_currentRow, m_currentColumn)) {
        return nullptr;
    }
    // What is typed replaces the value, in the editor's own text field.
    QWidget* target = m_editor;
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        combo->hidePopup();
        // The type test above lets in editable combos but no drop-down lists, so the combo has a
        // line edit here.
        target = combo->lineEdit();
    }
    // This empties the editor alone. The cell keeps its value, so Escape still gives it back.
    GridRowItem::SetEditorText(m_editor, QString());
    return target;
}

void CGridCtrl::OnEditorCreated(int /*row*/, int /*column*/, int /*type*/, QWidget* /*editor*/) {}

void CGridCtrl::OnEditComboSelect() {
    // The owner hears of the choice before it is stored, so the cell still holds its old value at
    // this point. The editor stays open after storing.
    SendNotify(GN_COMBOSELECTED, m_currentRow, m_currentColumn);
    EndCellEdit(true, false);
}

void CGridCtrl::OnDateButton() {
    auto* edit = qobject_cast<QLineEdit*>(m_editor.data());
    if (edit == nullptr || m_editorType != GCT_DATE || m_editorButton == nullptr) {
        return;
    }
    auto* calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate shown = GridRowItem::ParseDateText(edit->text());
    if (shown.isValid()) {
        calendar->setSelectedDate(shown);
    }
    // The editor may be closed and deleted while the calendar is open, so it is watched and not
    // just pointed to.
    const QPointer<QLineEdit> target(edit);
    connect(calendar, &QCalendarWidget::activated, this, [target, calendar](QDate date) {
        if (target != nullptr) {
            // The date goes into the text field alone; the cell gets it when the edit is
            // committed.
            target->setText(GridRowItem::DateText(date));
            target->selectAll();
            target->setFocus(Qt::PopupFocusReason);
        }
        calendar->close();
    });
    // A single click is passed on as an activation, so it chooses the date and closes the calendar
    // like a double click or Enter.
    connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
    calendar->adjustSize();
    const QPoint below = m_editorButton->mapToGlobal(QPoint(0, m_editorButton->height()));
    // The calendar hangs below the button with their right edges in line.
    calendar->move(below.x() + m_editorButton->width() - calendar->width(), below.y());
    calendar->show();
}

// Clicks on cells

bool CGridCtrl::OnCheckBoxClick(int row, int column, const QPoint& point) {
    // A click beside the box is not handled, and mousePressEvent then treats it as an ordinary
    // press on the cell.
    if (!IsClickInBox(row, column, GCT_CHECK, point)) {
        return false;
    }
    QVariant value;
    if (!m_rows[row]->GetCellValue(column, &value)) {
        return false;
    }
    const int next = GridRowItem::ValueAsBool(value) ? 0 : 1;
    if (!m_rows[row]->SetCheckValue(row, column, next)) {
        return false;
    }
    // The other selected rows receive the clicked row's new value; they are not toggled one by
    // one, so a mixed selection ends up alike.
    ReportClickChange(row, column, [column, next](GridRowItem& other, int i) {
        return other.SetCheckValue(i, column, next);
    });
    return true;
}

bool CGridCtrl::IsClickInBox(int row, int column, int type, const QPoint& point) const {
    if (!IsValidCell(row, column) || m_columns[column]->m_type != type) {
        return false;
    }
    const QRect cell = GetCellRect(row, column);
    // The box starts 6 pixels left of and above the cell's centre: a cell of 100 by 20 at (100,
    // 40) has it at (144, 44). OnToggleKey passes the centre, so a key press counts as a click in
    // the box.
    const QRect box(cell.x() + cell.width() / 2 - 6, cell.y() + cell.height() / 2 - 6, kImageSize,
                    kImageSize);
    return box.contains(point);
}

void CGridCtrl::ReportClickChange(int row, int column,
                                  const std::function<bool(GridRowItem&, int)>& changeOther) {
    // The clicked row is reported first; each further row that accepted the change gets its own
    // signal.
    OnCellValueChanged(row, column);
    InvalidateCell(row, column, 1);
    // A click in a selection changes every selected row alike.
    if (!IsRowSelected(row) || GetSelectedRowCount() <= 1) {
        return;
    }
    // The owner may change the rows from its notifications: the count is read each time.
    for (int i = 0; i < GetRowCount(); ++i) {
        if (i != row && m_rows[i]->m_selected && changeOther(*m_rows[i], i)) {
            OnCellValueChanged(i, column);
            InvalidateCell(i, column, 1);
        }
    }
}

bool CGridCtrl::OnCycleClick(int row, int column) {
    if (!IsValidCell(row, column) || m_columns[column]->m_type != GCT_CYCLE) {
        return false;
    }
    QVariant value;
    m_rows[row]->GetCellValue(column, &value);
    int v = 0;
    // An empty value counts as 0; a value that is no number as before the first step.
    if (value.isValid() && !GridRowItem::ValueAsInt(value, v)) {
        v = -1;
    }
    const int count = static_cast<int>(m_columns[column]->m_listItems.size());
    // With three entries the value goes 0, 1, 2 and back to 0. A value past the end also returns
    // to 0, and so does any value when the list is empty.
    const int next = v < count - 1 ? v + 1 : 0;
    if (!m_rows[row]->SetIntValue(row, column, next)) {
        return false;
    }
    ReportClickChange(row, column, [column, next](GridRowItem& other, int i) {
        return other.SetIntValue(i, column, next);
    });
    return true;
}

bool CGridCtrl::OnRadioClick(int row, int column, const QPoint& point) {
    if (!IsClickInBox(row, column, GCT_RADIO, point)) {
        return false;
    }
    QVariant value;
    // A radio button that is already on cannot be switched off by a click.
    if (!m_rows[row]->GetCellValue(column, &value) || GridRowItem::ValueAsBool(value)) {
        return false;
    }
    if (!m_rows[row]->SetRadioValue(row, column, 1)) {
        return false;
    }
    OnCellValueChanged(row, column);
    InvalidateCell(row, column, 1);
    for (int i = 0; i < GetRowCount(); ++i) {
        QVariant other;
        if (i != row && m_rows[i]->GetCellValue(column, &other) &&
            GridRowItem::ValueAsBool(other) && m_rows[i]->SetRadioValue(i, column, 0)) {
            InvalidateCell(i, column, 1);
            // One other row at most is expected to be on, so the search ends with the first one
            // cleared. The owner is told of the chosen row and not of this one.
            break;
        }
    }
    return true;
}

void CGridCtrl::OnHeaderClick(int column) {
    if (m_headerClickable) {
        // Row -1 marks a click that belongs to the column as a whole.
        SendNotify(GN_HEADERCLICK, -1, column);
    }
}

// Does for the keyboard what a click does, by calling the same click methods; a change therefore
// spreads over selected rows here as well.
void CGridCtrl::OnToggleKey() {
    if (!IsValidCell(m_currentRow, m_currentColumn)) {
        return;
    }
    const QRect cell = GetCellRect(m_currentRow, m_currentColumn);
    const QPoint centre(cell.x() + cell.width() / 2, cell.y() + cell.height() / 2);
    switch (m_columns[m_currentColumn]->m_type) {
        case GCT_CHECK:
            OnCheckBoxClick(m_currentRow, m_currentColumn, centre);
            break;
        case GCT_RADIO:
            OnRadioClick(m_currentRow, m_currentColumn, centre);
            break;
        case GCT_CYCLE:
            OnCycleClick(m_currentRow, m_currentColumn);
            break;
        default:
            break;
    }
}

void CGridCtrl::OnDeleteKey() {
    // With rows selected the key does nothing here and goes on to the owner, who may take it for
    // the rows.
    if (GetSelectedRowCount() == 0 && IsValidCell(m_currentRow, m_currentColumn)) {
        ResetCell(m_currentRow, m_currentColumn);
    }
}

// Input method

void CGridCtrl::ApplyImeMode() {
    if (!m_imeControl || !IsValidCell(m_currentRow, m_currentColumn) ||
        !m_rows[m_currentRow]->IsCellEditable(m_currentColumn)) {
        return;
    }
    const int mode = m_columns[m_currentColumn]->m_imeMode;
    if (mode != 1 && mode != 2) {
        return;
    }
    // Qt cannot switch an input method on or off; what it can is leave a
    // widget out of input-method input, or let it in with no preference for
    // Latin text, which brings the native conversion back.
    const bool on = mode == 2;
    Qt::InputMethodHints hints = inputMethodHints() & ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin);
    if (!on) {
        hints |= Qt::ImhLatinOnly;
        // Drops a composition that is still under way, since its text could no longer be
        // delivered.
        QGuiApplication::inputMethod()->reset();
    }
    QList<QWidget*> targets{this};
    if (m_editor != nullptr) {
        targets.append(m_editor);
        if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()); combo && combo->lineEdit()) {
            targets.append(combo->lineEdit());
        }
    }
    for (QWidget* target : targets) {
        target->setAttribute(Qt::WA_InputMethodEnabled, on);
        target->setInputMethodHints(hints);
    }
    // Makes the input method ask again, and inputMethodQuery then answers with the new state.
    QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

void CGridCtrl::inputMethodEvent(QInputMethodEvent* event) {
    const bool composing = !event->preeditString().isEmpty() || !event->commitString().isEmpty();
    if (composing && !IsEditing()) {
        // The composition goes on in the editor.
        if (QWidget* target = BeginEditForTyping()) {
            // The event that started the composition goes on to the editor, so its first character
            // is not lost.
            QCoreApplication::sendEvent(target, event);
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::inputMethodEvent(event);
}

QVariant CGridCtrl::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return testAttribute(Qt::WA_InputMethodEnabled);
        case Qt::ImCursorRectangle: {
            const QRect cell = GetCellRect(m_currentRow, m_currentColumn);
            // Cell rectangles are relative to the viewport and the answer must be relative to the
            // grid, hence the shift. It lets the input method's window open beside the cell.
            return cell.isNull() ? QRect(viewport()->pos(), QSize(1, m_rowHeight))
                                 : cell.translated(viewport()->pos());
        }
        case Qt::ImHints:
            return static_cast<int>(inputMethodHints());
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// Keys

bool CGridCtrl::WantsKey(const QKeyEvent* event) const {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
        case Qt::Key_Space:
        case Qt::Key_Delete:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) == 0;
        case Qt::Key_Escape:
            return IsEditing() || m_resizeActive;
        default:
            return false;
    }
}

// The key handling shared by keyPressEvent and, while an editor is open, by eventFilter. True
// means that the key is used up; false lets the editor, the typing code or the window have it.
bool CGridCtrl::PreTranslateKey(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!IsEditing() && (modifiers & Qt::AltModifier) != 0 &&
        (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        HScroll(key == Qt::Key_PageUp ? kScrollPageBack : kScrollPageForward);
        return true;
    }
    if (IsEditing()) {
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter makes a new line in a multi-line editor, so it is left to the widget.
                if (m_editorType == GCT_MULTILINE) {
                    return false;
                }
                // The key is used up even if the value was refused: the editor then stays open,
                // and Enter must not reach the default button.
                EndCellEdit(true, true);
                return true;
            case Qt::Key_Escape:
                EndCellEdit(false, true);
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Leaving the editor for the next control keeps what was typed.
                if (EndCellEdit(true, true)) {
                    focusNextPrevChild(key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier) == 0);
                }
                return true;
            default:
                return false;
        }
    }
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    const bool noCell = m_currentRow < 0 && rows > 0 && columns > 0;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            // An editor that opened takes the key; otherwise the window's
            // default button gets Enter.
            return m_currentRow >= 0 && BeginCellEdit(m_currentRow, m_currentColumn);
        case Qt::Key_Escape:
            if (m_resizeActive) {
                EndColumnResize(true);
                return true;
            }
            return false;
        case Qt::Key_Space:
            // Returning false lets keyPressEvent go on, where a space in a text column opens the
            // editor with the space typed into it.
            OnToggleKey();
            return false;
        case Qt::Key_Delete:
            OnDeleteKey();
            return false;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const bool down = key == Qt::Key_PageDown;
            // When the last row already ends inside the client there is nothing to page to, and
            // the key is left to others.
            if (down &&
                (rows == 0 || RowTop(GetLastVisibleRow()) + m_rowHeight < viewport()->height())) {
                return false;
            }
            // The current cell keeps its place on the screen: with top row 10 and current row 13,
            // a page to top row 20 makes row 23 current.
            const int rowOffset = m_currentRow < 0 ? -1 : std::max(0, m_currentRow - m_topRow);
            const int columnOffset =
                m_currentColumn < 0 ? -1 : std::max(0, m_currentColumn - m_leftColumn);
            VScroll(down ? kScrollPageForward : kScrollPageBack);
            if (rowOffset >= 0 && columnOffset >= 0) {
                // Near the end the current cell stops at the last row.
                SetCurrentCell(std::min(m_topRow + rowOffset, rows - 1),
                               std::min(m_leftColumn + columnOffset, columns - 1));
            }
            return true;
        }
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            if (noCell) {
                // The keys bring a grid without a current cell to its first visible cell.
                SetCurrentCell(m_topRow, m_leftColumn);
                EnsureCellVisible(m_topRow, m_leftColumn);
                return true;
            }
            // The arrows stop at the edges without wrapping, and the key is used up even when the
            // cell cannot move.
            int row = m_currentRow;
            int column = m_currentColumn;
            if (key == Qt::Key_Home) {
                column = 0;
            } else if (key == Qt::Key_End) {
                column = columns - 1;
            } else if (key == Qt::Key_Left) {
                column = std::max(0, m_currentColumn - 1);
            } else if (key == Qt::Key_Right) {
                column = std::min(columns - 1, m_currentColumn + 1);
            } else if (key == Qt::Key_Up) {
                row = std::max(0, m_currentRow - 1);
            } else {
                row = std::min(rows - 1, m_currentRow + 1);
            }
            if (row != m_currentRow || column != m_currentColumn) {
                SetCurrentCell(row, column);
                EnsureCellVisible(row, column);
            }
            return true;
        }
        default:
            return false;
    }
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    HideToolTip();
    if (PreTranslateKey(event)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool plain =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    QWidget* target = nullptr;
    // Printable text without Control, Alt or Meta opens the editor; other keys fall through to the
    // window.
    if (!IsEditing() && plain && !text.isEmpty() && text.at(0).isPrint()) {
        target = BeginEditForTyping();
    }
    if (target != nullptr) {
        // The first character is sent on as a copy, because the editor did not exist when it was
        // typed. While the flag is set, eventFilter lets it pass.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                       static_cast<quint16>(event->count()));
        m_forwardingKey = true;
        QCoreApplication::sendEvent(target, &copy);
        m_forwardingKey = false;
        event->accept();
        return;
    }
    // Whatever the grid leaves goes on to the window (Enter, Escape).
    event->ignore();
}

bool CGridCtrl::event(QEvent* event) {
    // Accepting the override makes Qt deliver the key as a normal press instead of running a
    // shortcut. While an editor is open, eventFilter does this for the editor's keys.
    if (event->type() == QEvent::ShortcutOverride && !IsEditing() &&
        WantsKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

// Sees the keys of the editor, and of an editable combo's line edit, before these widgets do.
// Enter, Escape and Tab belong to the grid then, except in an open list and except for Enter in a
// multi-line editor.
bool CGridCtrl::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && !m_forwardingKey &&
        IsEditing()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        const bool gridKey = code == Qt::Key_Return || code == Qt::Key_Enter ||
                             code == Qt::Key_Escape || code == Qt::Key_Tab ||
                             code == Qt::Key_Backtab;
        auto* combo = qobject_cast<QComboBox*>(m_editor.data());
        // An open list handles its own keys.
        const bool listOpen = combo != nullptr && combo->view()->isVisible();
        if (gridKey && !listOpen && !(code == Qt::Key_Return && m_editorType == GCT_MULTILINE) &&
            !(code == Qt::Key_Enter && m_editorType == GCT_MULTILINE)) {
            // The override comes before the press of the same key: it is just claimed here, and
            // the press that follows does the work.
            if (type == QEvent::ShortcutOverride) {
                key->accept();
                return true;
            }
            if (PreTranslateKey(key)) {
                key->accept();
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool CGridCtrl::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // A key the editor did not use ends there, as in any edit box.
            event->accept();
            return true;
        case QEvent::Leave:
            // Showing the tooltip under the pointer makes Qt report a leave
            // of its own; the tip goes only when the pointer really left.
            if (event->spontaneous() ||
                !viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos()))) {
                HideToolTip();
            }
            break;
        case QEvent::ToolTip:
            // The grid shows its own tooltips as the pointer moves.
            return true;
        default:
            break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Mouse

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    HideToolTip();
    if (event->button() == Qt::RightButton) {
        RightButtonDown(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    m_mousePos = point;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    int row = -1;
    int column = -1;
    int zone = HitTest(point, row, column);
    if (!shift && !ctrl && (zone == kZoneRowHeader || zone == kZoneNowhere)) {
        SelectAllRows(false);
    }
    // A stored value may change the rows, so the zone and the cell can differ from the first hit
    // test after this call.
    if (!CommitBeforePress(point, zone, row, column)) {
        return;
    }
    switch (zone) {
        case kZoneCell: {
            bool opened = false;
            // The first press on a cell makes it current, and a press on the cell that is already
            // current opens its editor.
            if (row != m_currentRow || column != m_currentColumn) {
                SetCurrentCell(row, column);
            } else {
                opened = BeginCellEdit(row, column);
            }
            bool handled = false;
            switch (m_columns[column]->m_type) {
                case GCT_CHECK:
                    handled = OnCheckBoxClick(row, column, point);
                    break;
                case GCT_CYCLE:
                    handled = OnCycleClick(row, column);
                    break;
                case GCT_RADIO:
                    handled = OnRadioClick(row, column, point);
                    break;
                default:
                    break;
            }
            // A press that changed a box keeps the selection, which a click needs to change all
            // selected rows, and starts no drag.
            if (handled) {
                return;
            }
            SelectAllRows(false);
            if (opened) {
                return;
            }
            // From here until the release, moves and timer ticks carry the current cell along with
            // the pointer.
            m_cellPressActive = true;
            m_timer.start(kCellPressTimerMs);
            break;
        }
        case kZoneHeader:
            if (m_headerClickable && column >= 0) {
                m_headerPressActive = true;
                m_headerPressColumn = column;
                m_headerPressedLook = true;
                InvalidateColumnHeader(column);
            }
            break;
        case kZoneDivider:
            if (column >= 0) {
                m_resizeActive = true;
                m_resizeColumn = column;
                // Kept so that Escape or a disabled grid can put the old width back.
                m_resizeStartWidth = m_columns[column]->m_width;
            }
            break;
        case kZoneRowHeader:
            if (row >= m_topRow && row <= GetLastVisibleRow() && row >= 0) {
                // With current row 4, Shift and a press on row 7 select rows 4 to 7. Control
                // toggles the row alone, and a plain press selects it after the others were
                // cleared above.
                if (m_currentRow >= 0 && shift) {
                    for (int i = std::min(m_currentRow, row); i <= std::max(m_currentRow, row);
                         ++i) {
                        SelectRow(i, true);
                    }
                } else if (ctrl) {
                    SelectRow(row, !IsRowSelected(row));
                } else {
                    SelectRow(row, true);
                }
                EnsureRowVisible(row);
                SetCurrentCell(row, m_currentColumn);
                if (m_multiSelect) {
                    // Without multiple selection no drag begins, so moves leave the pressed row as
                    // it is.
                    m_rowDragActive = true;
                    m_dragAnchorRow = row;
                    m_dragEndRow = row;
                    m_timer.start(kRowDragTimerMs);
                }
            }
            break;
        case kZoneCorner:
            SelectAllRows(!AreAllRowsSelected());
            break;
        default:
            break;
    }
}

// Stores and closes an open editor before a press takes effect. Zone, row and column are passed by
// reference and are renewed when an editor was closed; without one they stay as the caller found
// them.
bool CGridCtrl::CommitBeforePress(const QPoint& point, int& zone, int& row, int& column) {
    if (!IsEditing()) {
        return true;
    }
    // A refused value keeps the editor on its cell, and the press ends there.
    if (!EndCellEdit(true, true)) {
        return false;
    }
    // The owner may have changed the rows while it took the value.
    zone = HitTest(point, row, column);
    return true;
}

void CGridCtrl::RightButtonDown(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const bool modifier = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    int row = -1;
    int column = -1;
    int zone = HitTest(point, row, column);
    // The selection is kept when the press falls on the header of a row that is already selected,
    // so a menu can apply to all selected rows.
    if (!modifier && (zone == kZoneNowhere ||
                      (zone == kZoneRowHeader && (!IsRowVisible(row) || !IsRowSelected(row))))) {
        SelectAllRows(false);
    }
    if (!CommitBeforePress(point, zone, row, column)) {
        return;
    }
    switch (zone) {
        case kZoneCell:
            if (row != m_currentRow || column != m_currentColumn) {
                SetCurrentCell(row, column);
            }
            // A right click inside the selection keeps it for the menu.
            if (!IsRowSelected(row)) {
                SelectAllRows(false);
            }
            break;
        case kZoneRowHeader:
            if (IsRowVisible(row)) {
                SelectRow(row, true);
                EnsureRowVisible(row);
                SetCurrentCell(row, m_currentColumn);
            }
            break;
        case kZoneCorner:
            SelectAllRows(!AreAllRowsSelected());
            break;
        default:
            break;
    }
    // The context menu is the owner's: it comes as the window's context menu event.
}

// Carries on whichever press is active: row selection, cell drag, column resize or header press.
// With no button held it looks after the tip instead.
void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    m_mousePos = point;
    UpdateCursor(point);
    if (m_rowDragActive) {
        const int last = GetLastVisibleRow();
        // The row is found by height alone, so the drag goes on when the pointer strays sideways
        // over the cells. Above and below the rows nothing matches, and OnTimer takes over.
        for (int i = m_topRow; i <= last; ++i) {
            const int top = RowTop(i);
            if (top < point.y() && point.y() <= top + m_rowHeight) {
                ExtendSelection(i);
                break;
            }
        }
    } else if (m_cellPressActive) {
        int row = -1;
        int column = -1;
        const int zone = HitTest(point, row, column);
        if (zone <= kZoneRowHeader && row >= 0 && column >= 0 &&
            (row != m_currentRow || column != m_currentColumn)) {
            SetCurrentCell(row, column);
        }
    } else if (m_resizeActive) {
        QRect header;
        // The pointer must be right of the column's left edge, so a drag cannot make the width
        // less than 1: with the edge at 140 and the pointer at 205 the column becomes 65 wide.
        if (GetColumnHeaderRect(m_resizeColumn, header) && header.left() < point.x() &&
            point.x() <= viewport()->width()) {
            SetColumnWidth(m_resizeColumn, point.x() - header.left());
        }
    } else if (m_headerPressActive) {
        int row = -1;
        int column = -1;
        const int zone = HitTest(point, row, column);
        // The header looks pressed while the pointer is over the same column, which shows whether
        // a release would count as a click.
        const bool look =
            (zone == kZoneHeader || zone == kZoneDivider) && column == m_headerPressColumn;
        if (look != m_headerPressedLook) {
            m_headerPressedLook = look;
            InvalidateColumnHeader(m_headerPressColumn);
        }
    } else if (event->buttons() == Qt::NoButton) {
        UpdateToolTip(point);
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        if (m_rowDragActive) {
            m_rowDragActive = false;
            m_dragAnchorRow = -1;
            m_dragEndRow = -1;
            m_timer.stop();
        }
        if (m_cellPressActive) {
            m_cellPressActive = false;
            m_timer.stop();
        }
        if (m_resizeActive) {
            EndColumnResize(false);
        }
        if (m_headerPressActive) {
            int row = -1;
            int column = -1;
            const int zone = HitTest(point, row, column);
            const int pressed = m_headerPressColumn;
            // The press is cleared before the click is reported, so an owner that rebuilds its
            // columns in answer finds no press left over.
            m_headerPressActive = false;
            m_headerPressColumn = -1;
            m_headerPressedLook = false;
            InvalidateColumnHeader(pressed);
            // The release counts on the divider too, since the edges of a header belong to it.
            if ((zone == kZoneHeader || zone == kZoneDivider) && column == pressed) {
                OnHeaderClick(column);
            }
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is no new click.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    int row = -1;
    int column = -1;
    const int zone = HitTest(event->position().toPoint(), row, column);
    if (zone == kZoneDivider && column >= 0) {
        AutoFitColumn(column);
    } else if (zone == kZoneCell) {
        // A column of plain text has no editor, so the owner gets the double click to act on.
        if (m_columns[column]->m_type == GCT_TEXT) {
            SendNotify(GN_TEXTDBLCLK, row, column);
        } else {
            BeginCellEdit(row, column);
        }
    }
    event->accept();
}

void CGridCtrl::wheelEvent(QWheelEvent* event) {
    HideToolTip();
    const int delta = event->angleDelta().y();
    // Rounded as the rows per notch times the notches.
    const double exact = -static_cast<double>(delta) * m_wheelLines / 120.0;
    const int steps = static_cast<int>(std::lround(exact));
    for (int i = 0; i < std::abs(steps); ++i) {
        VScroll(steps > 0 ? kScrollLineForward : kScrollLineBack);
    }
    event->accept();
}

void CGridCtrl::UpdateCursor(const QPoint& point) {
    int row = -1;
    int column = -1;
    const int zone = HitTest(point, row, column);
    // During a resize the cursor stays, even when the pointer leaves the divider.
    if (m_resizeActive || zone == kZoneDivider) {
        viewport()->setCursor(Qt::SplitHCursor);
    } else if (zone == kZoneRowHeader || zone == kZoneCorner) {
        viewport()->setCursor(m_rowHeaderCursor);
    } else {
        viewport()->unsetCursor();
    }
}

// Scrolls while a button is held and the pointer rests off the cells. A resting pointer sends no
// moves, so the last position in m_mousePos is used. A row drag extends the selection after each
// scroll; a cell drag moves the current cell instead.
void CGridCtrl::OnTimer() {
    int row = -1;
    int column = -1;
    const QPoint point = m_mousePos;
    const int zone = HitTest(point, row, column);
    const QRect client = viewport()->rect();
    const bool outside = zone == kZoneNowhere && !client.contains(point);
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    if (m_rowDragActive) {
        if (zone == kZoneHeader || zone == kZoneDivider) {
            // Over the column header the grid goes up one row per tick; at the top ScrollTo
            // refuses row -1 and the selection stays, unless all rows fit.
            if (ScrollTo(m_topRow - 1, m_leftColumn)) {
                ExtendSelection(m_topRow);
            }
        } else if (zone == kZoneCorner) {
            if (ScrollTo(m_topRow > 0 ? m_topRow - 1 : m_topRow,
                         m_leftColumn > 0 ? m_leftColumn - 1 : m_leftColumn)) {
                ExtendSelection(m_topRow);
            }
        } else if (outside) {
            int left = m_leftColumn;
            if (point.x() < 0 && left > 0) {
                --left;
            } else if (point.x() >= client.width() && left < columns - 1) {
                ++left;
            }
            int top = m_topRow;
            int end = m_currentRow >= 0 ? m_currentRow : m_dragEndRow;
            if (point.y() < 0) {
                if (top > 0) {
                    --top;
                }
                if (end > 0) {
                    --end;
                }
            } else if (point.y() >= client.height()) {
                const int distance = point.y() - client.height();
                // The further below the client, the faster: 20 pixels give 1 row per tick, 45 give
                // 5 and 90 give 10.
                const int step = distance <= 30 ? 1 : distance <= 60 ? 5 : 10;
                end = GetLastVisibleRow();
                if (top < rows - step) {
                    top += step;
                }
                if (end < rows - step) {
                    end += step;
                }
            }
            // Scrolling comes first, so the rows that join the selection are repainted at their
            // new places.
            if (ScrollTo(top, left)) {
                ExtendSelection(end);
            }
        }
    } else if (m_cellPressActive) {
        if (zone == kZoneHeader || zone == kZoneDivider) {
            if (ScrollTo(m_topRow - 1, m_leftColumn)) {
                SetCurrentCell(m_topRow, m_currentColumn);
            }
        } else if (zone == kZoneRowHeader) {
            // At the first column the scroll is refused, but the current cell still goes to the
            // leftmost column shown.
            ScrollTo(m_topRow, m_leftColumn - 1);
            SetCurrentCell(m_currentRow, m_leftColumn);
        } else if (zone == kZoneCorner) {
            ScrollTo(m_topRow > 0 ? m_topRow - 1 : m_topRow,
                     m_leftColumn > 0 ? m_leftColumn - 1 : m_leftColumn);
            SetCurrentCell(m_topRow, m_leftColumn);
        } else if (outside) {
            int left = m_leftColumn;
            int currentColumn = m_currentColumn;
            int top = m_topRow;
            int currentRow = m_currentRow;
            // The view and the current cell move by one step together, and each stops at its own
            // limit.
            if (point.x() < 0) {
                left = left > 0 ? left - 1 : left;
                currentColumn = currentColumn > 0 ? currentColumn - 1 : currentColumn;
            } else if (point.x() >= client.width()) {
                left = left < columns - 1 ? left + 1 : left;
                currentColumn = currentColumn < columns - 1 ? currentColumn + 1 : currentColumn;
            }
            if (point.y() < 0) {
                top = top > 0 ? top - 1 : top;
                currentRow = currentRow > 0 ? currentRow - 1 : currentRow;
            } else if (point.y() >= client.height()) {
                top = top < rows - 1 ? top + 1 : top;
                currentRow = currentRow < rows - 1 ? currentRow + 1 : currentRow;
            }
            if (ScrollTo(top, left)) {
                SetCurrentCell(currentRow, currentColumn);
            }
        }
    }
}

void CGridCtrl::EndColumnResize(bool restore) {
    if (!m_resizeActive) {
        return;
    }
    if (restore) {
        // The width is put back before the members are cleared, as it needs both of them.
        SetColumnWidth(m_resizeColumn, m_resizeStartWidth);
    }
    m_resizeActive = false;
    m_resizeColumn = -1;
    m_resizeStartWidth = 0;
}

void CGridCtrl::EndPresses() {
    m_rowDragActive = false;
    m_dragAnchorRow = -1;
    m_dragEndRow = -1;
    m_cellPressActive = false;
    m_timer.stop();
}

// Gives up everything the user has under way: typed text is lost and a resize goes back. It runs
// when the grid is disabled.
void CGridCtrl::CancelMode() {
    DiscardEditor();
    EndPresses();
    EndColumnResize(true);
}

// Focus, state and tooltips

bool CGridCtrl::HasFocusWithin() const {
    const QWidget* focus = QApplication::focusWidget();
    // An editor is a child of the grid, so the focus may lie in it while the grid itself does not
    // have it.
    return focus != nullptr && (focus == this || isAncestorOf(focus));
}

void CGridCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    ApplyImeMode();
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The header's width comes before the scroll bars, which count it when they test whether the
    // columns fit.
    RecalcRowHeaderWidth();
    UpdateScrollBars();
    PositionEditor();
}

void CGridCtrl::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    switch (event->type()) {
        case QEvent::FontChange:
            // Header height and width come first, since the bars and the editor are placed by
            // them. The row height is not changed here.
            RecalcHeaderHeight();
            RecalcRowHeaderWidth();
            UpdateScrollBars();
            if (m_editor != nullptr) {
                m_editor->setFont(font());
                PositionEditor();
            }
            RepaintAll();
            break;
        case QEvent::EnabledChange:
            if (!isEnabled()) {
                CancelMode();
            }
            RepaintAll();
            break;
        case QEvent::PaletteChange:
            RepaintAll();
            break;
        default:
            break;
    }
}

void CGridCtrl::hideEvent(QHideEvent* event) {
    HideToolTip();
    // A hidden grid may not get the release of a held button, so the drag and its timer are ended
    // here.
    EndPresses();
    QAbstractScrollArea::hideEvent(event);
}

// Shows the full text of a cell that is too narrow for it, and hides the tip anywhere else. The
// cell is remembered even when it needs no tip, so moving about inside one cell measures it once.
void CGridCtrl::UpdateToolTip(const QPoint& point) {
    int row = -1;
    int column = -1;
    if (!m_toolTips || HitTest(point, row, column) != kZoneCell) {
        HideToolTip();
        return;
    }
    if (row == m_tipRow && column == m_tipColumn) {
        return;
    }
    HideToolTip();
    m_tipRow = row;
    m_tipColumn = column;
    const GridRowItem& item = *m_rows[row];
    const QRect cell = GetCellRect(row, column);
    const QSize needed = item.MeasureCell(row, column, cell, font());
    QString text;
    // No tip when the text fits, when the row item has no text to give, or when the text is empty.
    if (cell.width() >= needed.width() || !item.GetCellText(row, column, text) || text.isEmpty()) {
        return;
    }
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    // Made on first use and then kept as a child of the grid; the casts to GridCellTipWindow rely
    // on its being created here.
    if (m_toolTip == nullptr) {
        m_toolTip = new GridCellTipWindow(this);
    }
    auto* tip = static_cast<GridCellTipWindow*>(m_toolTip);
    tip->SetText(text, font());
    // The tip's text lies where the cell's text begins.
    const QFontMetrics metrics(font());
    const QPoint textOrigin(cell.x() + 2,
                            cell.y() + 1 + (cell.height() - 2 - metrics.height()) / 2);
    // The window is moved up and left by its padding, so that the text, not the border, lies over
    // the cell's text.
    QPoint position = viewport()->mapToGlobal(textOrigin) -
                      QPoint(GridCellTipWindow::kPadding, GridCellTipWindow::kPadding);
    const QScreen* screen = viewport()->screen();
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        const int right = position.x() + tip->width();
        // On a screen whose last column is 1919, a tip reaching to 1950 moves 30 pixels left and
        // then ends at the edge.
        if (right > available.right() + 1) {
            position.rx() -= right - available.right() - 1;
        }
    }
    tip->move(position);
    tip->show();
}

void CGridCtrl::HideToolTip() {
    // Forgetting the cell lets the same cell show its tip again at the next move.
    m_tipRow = -1;
    m_tipColumn = -1;
    if (m_toolTip != nullptr && m_toolTip->isVisible()) {
        m_toolTip->hide();
    }
}

QString CGridCtrl::GetToolTipText() const {
    // A hidden tip still holds its last text, so visibility decides whether there is any to
    // report.
    if (m_toolTip == nullptr || !m_toolTip->isVisible()) {
        return {};
    }
    return static_cast<const GridCellTipWindow*>(m_toolTip)->Text();
}
