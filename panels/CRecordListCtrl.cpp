/*
 * Shows records on a scroll area as a table (arrangement 0), as thumbnails wrapped into lines (1)
 * or as one strip of thumbnails (2). Painting and hit testing share the same offsets and sizes, so
 * a change to one needs the same change in the other. Selection is a flag in each row, and a
 * cached list of selected row numbers decides when SelectionChanged goes out. Mouse input runs
 * through m_dragState: 0 idle, 1 pressed, 2 dragging. Renames and drops are not carried out here
 * but signalled as NameEdited and DropRequested.
 */
#include "panels/CRecordListCtrl.h"

#include "platform/LoadResString.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>

namespace {

// The first of three consecutive string ids, to which the state is added: state 2 reads string
// 10244.
constexpr unsigned kIdsRecordStateFirst = 10242;
constexpr int kRecordCheckWidth = 14;
constexpr int kRecordImageSize = 16;
// Wider than the 16 pixel picture, which GetIconRect centres in it with 2 pixels on either side.
constexpr int kRecordIconAreaWidth = 20;
// While a drag is on, the mouse within this many pixels of a viewport edge scrolls the list at
// each timer tick.
constexpr int kRecordEdgeScroll = 20;
constexpr int kRecordAutoScrollMs = 500;
constexpr int kRecordThumbnailLabelHeight = 20;
constexpr int kRecordThumbnailGap = 8;
// Time given to making thumbnails between two paints.
constexpr int kRecordThumbnailBudgetMs = 5;

QColor RecordStateColor(int state) {
    switch (state) {
        case 0:
            return QColor(0x2E, 0x9E, 0x3E);
        case 1:
            return QColor(0x2F, 0x6F, 0xC8);
        case 2:
            return QColor(0xB0, 0xB0, 0xB0);
        default:
            return QColor();
    }
}

}  // namespace

CRecordListCtrl::CRecordListCtrl(const std::vector<QString>& headers,
                                 const std::vector<int>& widths, QWidget* parent)
    : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setMouseTracking(true);
    // Qt no longer erases the background with this set, so paintEvent must fill the whole exposed
    // area itself before it draws.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    const int columns = static_cast<int>(headers.size());
    // The model has no rows and serves just to carry the column titles; the records live in
    // m_rows.
    m_headerModel = new QStandardItemModel(0, columns, this);
    for (int i = 0; i < columns; ++i) {
        m_headerModel->setHeaderData(i, Qt::Horizontal, headers[static_cast<std::size_t>(i)]);
    }
    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setMinimumSectionSize(16);
    for (int i = 0; i < columns && i < static_cast<int>(widths.size()); ++i) {
        m_header->resizeSection(i, widths[static_cast<std::size_t>(i)]);
    }
    // Connected after the initial widths are set, so they do not trigger it. The name edit sits at
    // a fixed pixel position and would be left in the wrong place by a moving column, hence it is
    // closed.
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        HideCellEditor();
        UpdateScrollBars();
        viewport()->update();
    });
    // A width the user dragged is kept once the drag ends.
    m_header->viewport()->installEventFilter(this);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setInterval(kRecordAutoScrollMs);
    connect(m_scrollTimer, &QTimer::timeout, this, &CRecordListCtrl::OnAutoScroll);
    m_thumbnailTimer = new QTimer(this);
    m_thumbnailTimer->setSingleShot(true);
    // A zero interval fires once the event loop has worked through what is waiting, so input and
    // painting get their turn between two batches of thumbnails.
    m_thumbnailTimer->setInterval(0);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &CRecordListCtrl::RenderPendingThumbnails);
    m_nameEditTimer = new QTimer(this);
    m_nameEditTimer->setSingleShot(true);
    connect(m_nameEditTimer, &QTimer::timeout, this, [this] { EditFocusRowName(); });
    UpdateHeaderGeometry();
}

CRecordListCtrl::~CRecordListCtrl() = default;

// Empties the list silently: the focus row and the selection cache are reset directly, not through
// SetFocusRowValue and EmitSelectionIfChanged, so neither signal goes out. The editor is closed
// first because it refers to a row by number.
void CRecordListCtrl::ResetDocument(Draw2dDocument* document) {
    HideCellEditor();
    m_document = document;
    m_rows.clear();
    m_selectionCache.clear();
    m_focusRow = -1;
    UpdateScrollBars();
    viewport()->update();
}

// The selected flags arrive with the new rows, while focus and anchor go to row 0, or to -1 for an
// empty list. Both change signals compare row numbers, not records, so if row 0 already had the
// focus, FocusRowChanged stays silent.
void CRecordListCtrl::ReplaceRows(std::vector<std::unique_ptr<RecordRow>> rows) {
    HideCellEditor();
    m_rows = std::move(rows);
    m_anchorRow = m_rows.empty() ? -1 : 0;
    SetFocusRowValue(m_anchorRow);
    EmitSelectionIfChanged();
    // The ranges are set for the new rows before the bars go back to the start.
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void CRecordListCtrl::InsertRow(int index, std::unique_ptr<RecordRow> row) {
    if (index < 0 || index > GetRowCount()) {
        index = GetRowCount();
    }
    HideCellEditor();
    m_rows.insert(m_rows.begin() + index, std::move(row));
    // The same record keeps the focus under its new number, so no signal is sent: with the focus
    // on row 3, an insertion at 2 makes it row 4. A list without a focus row gives the focus to
    // the new row.
    if (m_focusRow >= index) {
        ++m_focusRow;
    } else if (m_focusRow < 0) {
        SetFocusRowValue(index);
    }
    // The cache holds row numbers, so an insertion above a selected row counts as a change:
    // selected row 3 becomes row 4 and SelectionChanged goes out, although the record is the same.
    EmitSelectionIfChanged();
    UpdateScrollBars();
    viewport()->update();
}

bool CRecordListCtrl::EraseRow(int row) {
    if (row < 0 || row >= GetRowCount()) {
        return false;
    }
    HideCellEditor();
    m_rows.erase(m_rows.begin() + row);
    // A focus below the erased row moves up with its record, and a focus on the erased last row
    // goes to the one before. Erasing the single row of a list takes the focus from 0 to -1. When
    // a focused row in the middle is erased, the number stays and now means the following record.
    if (m_focusRow > row || m_focusRow >= GetRowCount()) {
        SetFocusRowValue(m_focusRow - 1);
    }
    EmitSelectionIfChanged();
    UpdateScrollBars();
    viewport()->update();
    return true;
}

void CRecordListCtrl::SetArrangement(int arrangement) {
    if (arrangement < 0 || arrangement > 2) {
        arrangement = 0;
    }
    HideCellEditor();
    m_arrangement = arrangement;
    // The header comes first: showing or hiding it changes the height of the viewport, which
    // UpdateScrollBars measures.
    UpdateHeaderGeometry();
    UpdateScrollBars();
    viewport()->update();
}

void CRecordListCtrl::SetThumbnailMode(int mode) {
    m_thumbnailMode = mode;
    MarkThumbnailsStale();
}

void CRecordListCtrl::SetThumbnailBackColor(ColorRef color) {
    m_thumbnailBack = color;
    MarkThumbnailsStale();
}

void CRecordListCtrl::SetThumbnailSize(int width, int height) {
    // The lower limits keep the label usable, as GetLabelRect takes 18 pixels off the width: a 24
    // pixel thumbnail still leaves 6 for the name.
    m_thumbnailSize = QSize(std::max(width, 24), std::max(height, 30));
    MarkThumbnailsStale();
    UpdateScrollBars();
}

int CRecordListCtrl::GetColumnCount() const {
    return m_headerModel->columnCount();
}

QList<qint32> CRecordListCtrl::GetColumnWidths() const {
    QList<qint32> widths;
    for (int i = 0; i < GetColumnCount(); ++i) {
        widths.append(m_header->sectionSize(i));
    }
    return widths;
}

void CRecordListCtrl::SetColumnWidths(const QList<qint32>& widths) {
    for (int i = 0; i < GetColumnCount() && i < widths.size(); ++i) {
        // Zero and negative widths leave the column as it is. QHeaderView reports 0 for a hidden
        // column, so a list from GetColumnWidths may contain such entries.
        if (widths[i] > 0) {
            m_header->resizeSection(i, widths[i]);
        }
    }
}

RecordId CRecordListCtrl::GetRowId(int row) const {
    return row >= 0 && row < GetRowCount() ? RowAt(row).id : kNoRecord;
}

int CRecordListCtrl::FindRow(RecordId id) const {
    for (int i = 0; i < GetRowCount(); ++i) {
        if (RowAt(i).id == id) {
            return i;
        }
    }
    return -1;
}

QString CRecordListCtrl::GetRowName(int row) const {
    return row >= 0 && row < GetRowCount() ? RowAt(row).name : QString();
}

bool CRecordListCtrl::IsRowThumbnailStale(int row) const {
    return row >= 0 && row < GetRowCount() && RowAt(row).stale;
}

void CRecordListCtrl::ForgetFeatureCounts() {
    for (auto& row : m_rows) {
        row->featureCount = -1;
    }
    viewport()->update();
}

// The old pictures are kept and go on being painted until new ones replace them. Nothing is
// rendered here: painting a stale row in a thumbnail arrangement starts the timer, so in the table
// the rows simply stay marked.
void CRecordListCtrl::MarkThumbnailsStale() {
    for (auto& row : m_rows) {
        row->stale = true;
    }
    viewport()->update();
}

std::vector<int> CRecordListCtrl::GetSelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < GetRowCount(); ++i) {
        if (RowAt(i).selected) {
            rows.push_back(i);
        }
    }
    return rows;
}

std::vector<RecordId> CRecordListCtrl::GetSelectedIds() const {
    std::vector<RecordId> ids;
    for (const auto& row : m_rows) {
        if (row->selected) {
            ids.push_back(row->id);
        }
    }
    return ids;
}

// Sets the flag of each row anew, so rows whose id is not given lose their selection and ids not
// in the list are ignored. Focus and anchor stay where they are.
void CRecordListCtrl::SelectIds(const std::vector<RecordId>& ids) {
    for (auto& row : m_rows) {
        row->selected = std::find(ids.begin(), ids.end(), row->id) != ids.end();
    }
    EmitSelectionIfChanged();
    viewport()->update();
}

// With only set and a row out of range, the selection is cleared and focus and anchor stay.
// Without only, the row is added to what is already selected.
void CRecordListCtrl::SelectRow(int row, bool only) {
    if (only) {
        for (auto& record : m_rows) {
            record->selected = false;
        }
    }
    if (row >= 0 && row < GetRowCount()) {
        RowAt(row).selected = true;
        SetFocusRowValue(row);
        m_anchorRow = row;
    }
    EmitSelectionIfChanged();
    viewport()->update();
}

// A number out of range is ignored, so this cannot be used to take the focus row away.
void CRecordListCtrl::SetFocusRow(int row) {
    if (row >= 0 && row < GetRowCount()) {
        SetFocusRowValue(row);
        viewport()->update();
    }
}

void CRecordListCtrl::SetFocusRowValue(int row) {
    if (row != m_focusRow) {
        // Stored before the signal, so a slot asking for the focus row gets the new one, and a
        // slot setting the same row again does not cause a second signal.
        m_focusRow = row;
        Q_EMIT FocusRowChanged(row);
    }
}

void CRecordListCtrl::EmitSelectionIfChanged() {
    std::vector<int> rows = GetSelectedRows();
    if (rows != m_selectionCache) {
        // The cache is brought up to date before the signal goes out; a slot that changes the
        // selection again is then compared with the current state, not the old one.
        m_selectionCache = std::move(rows);
        Q_EMIT SelectionChanged();
    }
}

int CRecordListCtrl::GetRowHeight() const {
    // A quarter is added to the font height, with 18 as the least: a height of 16 gives 20, while
    // 14 gives 17 and is raised to 18. The result is never zero, which the divisions by it rely
    // on.
    return std::max(18, QFontMetrics(font()).height() * 5 / 4);
}

QSize CRecordListCtrl::GetItemSize() const {
    // The gap is counted once per item, half of it on each side: a 96 by 72 thumbnail makes an
    // item of 104 by 100, the 20 pixel label included.
    return QSize(m_thumbnailSize.width() + kRecordThumbnailGap,
                 m_thumbnailSize.height() + kRecordThumbnailLabelHeight + kRecordThumbnailGap);
}

int CRecordListCtrl::GetStripHeight() const {
    // The height at which one line of items fits without vertical scrolling, with the horizontal
    // scroll bar and both frame edges included.
    return GetItemSize().height() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
           2 * frameWidth();
}

int CRecordListCtrl::GetItemsPerLine() const {
    // The strip puts all rows on one line. At least 1 is returned for an empty list or a viewport
    // narrower than an item, because callers divide by this number.
    if (m_arrangement == 2) {
        return std::max(1, GetRowCount());
    }
    return std::max(1, viewport()->width() / GetItemSize().width());
}

QPoint CRecordListCtrl::GetContentOffset() const {
    // In the table the vertical bar counts rows, elsewhere pixels. A value of 3 at a row height of
    // 20 therefore means 60 pixels here.
    if (m_arrangement == 0) {
        return QPoint(horizontalScrollBar()->value(),
                      verticalScrollBar()->value() * GetRowHeight());
    }
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRect CRecordListCtrl::GetRowRect(int row) const {
    if (row < 0 || row >= GetRowCount()) {
        return QRect();
    }
    const QPoint offset = GetContentOffset();
    if (m_arrangement == 0) {
        return QRect(-offset.x(), row * GetRowHeight() - offset.y(), m_header->length(),
                     GetRowHeight());
    }
    const QSize item = GetItemSize();
    const int perLine = GetItemsPerLine();
    return QRect((row % perLine) * item.width() - offset.x(),
                 (row / perLine) * item.height() - offset.y(), item.width(), item.height());
}

QRect CRecordListCtrl::GetCellRect(int row, int column) const {
    const QRect rowRect = GetRowRect(row);
    if (rowRect.isNull() || column < 0 || column >= GetColumnCount() || m_arrangement != 0) {
        return QRect();
    }
    // The row's left edge already carries the horizontal scroll offset, so the section position is
    // added without it. A null rectangle comes back for thumbnails, which have no cells.
    return QRect(rowRect.left() + m_header->sectionPosition(column), rowRect.top(),
                 m_header->sectionSize(column), rowRect.height());
}

QRect CRecordListCtrl::GetIconRect(int row) const {
    if (m_arrangement != 0) {
        return QRect();
    }
    const QRect cell = GetCellRect(row, 0);
    return QRect(cell.left() + (kRecordIconAreaWidth - kRecordImageSize) / 2,
                 cell.top() + (cell.height() - kRecordImageSize) / 2, kRecordImageSize,
                 kRecordImageSize);
}

QRect CRecordListCtrl::GetLabelRect(int row) const {
    if (m_arrangement == 0) {
        const QRect cell = GetCellRect(row, 0);
        return cell.adjusted(kRecordIconAreaWidth, 0, 0, 0);
    }
    const QRect item = GetRowRect(row);
    // The label leaves 18 pixels on its left free for the state picture, which GetStateImageRect
    // places there.
    return QRect(item.left() + kRecordThumbnailGap / 2 + 18,
                 item.top() + kRecordThumbnailGap / 2 + m_thumbnailSize.height(),
                 m_thumbnailSize.width() - 18, kRecordThumbnailLabelHeight);
}

QRect CRecordListCtrl::GetStateImageRect(int row) const {
    // In the table the state belongs to column 1; for thumbnails it goes in front of the label.
    if (m_arrangement == 0) {
        const QRect cell = GetCellRect(row, 1);
        return QRect(cell.left() + 1, cell.top() + (cell.height() - kRecordImageSize) / 2,
                     kRecordImageSize, kRecordImageSize);
    }
    const QRect label = GetLabelRect(row);
    return QRect(label.left() - 18, label.top() + (label.height() - kRecordImageSize) / 2,
                 kRecordImageSize, kRecordImageSize);
}

QRect CRecordListCtrl::GetCheckRect(int row, int column) const {
    // The width is that of the box, centred in the cell, but the height is nearly the whole cell;
    // PaintCheckCell reduces it to a square before drawing.
    const QRect cell = GetCellRect(row, column).adjusted(1, 1, -1, -1);
    return QRect(cell.center().x() - kRecordCheckWidth / 2, cell.top(), kRecordCheckWidth,
                 cell.height());
}

int CRecordListCtrl::HitTestRow(const QPoint& point) const {
    if (GetRowCount() == 0 || !viewport()->rect().contains(point)) {
        return -1;
    }
    const QPoint offset = GetContentOffset();
    int row = -1;
    if (m_arrangement == 0) {
        // The area to the right of the last column belongs to no row.
        if (point.x() + offset.x() >= m_header->length()) {
            return -1;
        }
        row = (point.y() + offset.y()) / GetRowHeight();
    } else {
        const QSize item = GetItemSize();
        const int column = (point.x() + offset.x()) / item.width();
        if (column >= GetItemsPerLine()) {
            return -1;
        }
        row = ((point.y() + offset.y()) / item.height()) * GetItemsPerLine() + column;
    }
    return row >= 0 && row < GetRowCount() ? row : -1;
}

// As long as this answers false, HitTestDropTarget offers the places before and after a row but
// not the row itself.
bool CRecordListCtrl::CanDropInto(int) const {
    return false;
}

// Turns a point into a row and a place beside or in it. The result and row go together: whenever
// kDropNone is returned, row is -1.
int CRecordListCtrl::HitTestDropTarget(const QPoint& point, int& row) const {
    row = -1;
    if (!viewport()->rect().contains(point)) {
        return kDropNone;
    }
    row = HitTestRow(point);
    if (row < 0 && GetRowCount() > 0) {
        // Below the last row: the nearest row above.
        for (int y = point.y(); y >= 0 && row < 0; y -= 4) {
            // Steps of 4 pixels cannot jump over a row, which is at least 18 high. In the table x
            // is fixed at 1, since HitTestRow refuses points to the right of the columns.
            row = HitTestRow(QPoint(m_arrangement == 0 ? 1 : point.x(), y));
        }
    }
    // The selected rows are the ones being dragged, so none of them can be the target.
    if (row < 0 || RowAt(row).selected) {
        row = -1;
        return kDropNone;
    }
    const QRect rect = GetRowRect(row);
    const bool into = CanDropInto(row);
    int position = kDropBefore;
    if (m_arrangement != 0) {
        if (into && rect.contains(point)) {
            position = kDropInto;
        } else if (point.x() > rect.center().x()) {
            position = kDropAfter;
        }
    } else if (into) {
        // A row that accepts drops is split into a fifth, three fifths and a fifth. At a height of
        // 20, the top 4 pixels mean before, the bottom 4 after and the 12 between them into.
        const int fifth = rect.height() / 5;
        position = point.y() < rect.top() + fifth      ? kDropBefore
                   : point.y() > rect.bottom() - fifth ? kDropAfter
                                                       : kDropInto;
    } else if (point.y() > rect.center().y()) {
        position = kDropAfter;
    }
    // A place next to a selected row is refused. With row 4 selected, after row 3 and before row 5
    // both name the spot row 4 already holds.
    if ((position == kDropAfter && row + 1 < GetRowCount() && RowAt(row + 1).selected) ||
        (position == kDropBefore && row > 0 && RowAt(row - 1).selected)) {
        row = -1;
        return kDropNone;
    }
    return position;
}

// Lets the row that would receive the drop be painted like a selected one; PaintDropMark draws no
// line in that case.
bool CRecordListCtrl::IsDropInto(int row) const {
    return m_dragState == 2 && m_dropRow == row && m_dropPosition == kDropInto;
}

void CRecordListCtrl::UpdateHeaderGeometry() {
    const bool list = m_arrangement == 0;
    m_header->setVisible(list);
    const int height = list ? m_header->sizeHint().height() : 0;
    // The top margin opens the room the header is then placed in, so the viewport geometry has to
    // be read after this call. Without the table the margin is 0 and the header hidden.
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
    m_header->setOffset(horizontalScrollBar()->value());
}

// Has to run after a change to the rows, the sizes or the arrangement, as the ranges are not
// worked out anywhere else.
void CRecordListCtrl::UpdateScrollBars() {
    const QSize area = viewport()->size();
    if (m_arrangement == 0) {
        // The vertical bar moves by whole rows here: 50 rows with 12 visible give the range 0 to
        // 38.
        const int visibleRows = std::max(1, area.height() / GetRowHeight());
        verticalScrollBar()->setRange(0, std::max(0, GetRowCount() - visibleRows));
        verticalScrollBar()->setPageStep(visibleRows);
        verticalScrollBar()->setSingleStep(1);
        horizontalScrollBar()->setRange(0, std::max(0, m_header->length() - area.width()));
        horizontalScrollBar()->setPageStep(area.width());
    } else {
        const QSize item = GetItemSize();
        const int perLine = GetItemsPerLine();
        // Rounded up so that a partly filled line counts: 9 rows at 4 per line make 3 lines.
        const int lines = (GetRowCount() + perLine - 1) / perLine;
        verticalScrollBar()->setRange(0, std::max(0, lines * item.height() - area.height()));
        verticalScrollBar()->setPageStep(area.height());
        verticalScrollBar()->setSingleStep(item.height() / 4);
        horizontalScrollBar()->setRange(0, std::max(0, perLine * item.width() - area.width()));
        horizontalScrollBar()->setPageStep(area.width());
    }
    horizontalScrollBar()->setSingleStep(m_arrangement == 0 ? 20 : GetItemSize().width() / 4);
}

void CRecordListCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateHeaderGeometry();
    UpdateScrollBars();
}

// The contents are repainted rather than shifted, and the header follows through its offset. The
// name edit would stay behind at its old place, so scrolling closes it.
void CRecordListCtrl::scrollContentsBy(int, int) {
    HideCellEditor();
    m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

QString CRecordListCtrl::GetRowToolTip(int) {
    return QString();
}

bool CRecordListCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_document != nullptr) {
        const int row = HitTestRow(static_cast<QHelpEvent*>(event)->pos());
        // The text is set just before the base class handles the same event and shows it. Away
        // from the rows it is emptied, or the text of the last row would appear.
        setToolTip(row >= 0 ? GetRowToolTip(row) : QString());
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CRecordListCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(),
                     palette().color(isEnabled() ? QPalette::Base : QPalette::Button));
    if (GetRowCount() == 0) {
        return;
    }
    if (m_arrangement == 0) {
        const int height = GetRowHeight();
        // Only the rows touching the exposed area are drawn. With the bar at 10, a row height of
        // 20 and an area starting at 45, the first is row 12.
        const int first = std::max(0, verticalScrollBar()->value() + event->rect().top() / height);
        const int last = std::min(GetRowCount() - 1,
                                  verticalScrollBar()->value() + event->rect().bottom() / height);
        for (int row = first; row <= last; ++row) {
            PaintListRow(painter, row, event->rect());
        }
    } else {
        for (int row = 0; row < GetRowCount(); ++row) {
            if (GetRowRect(row).intersects(event->rect())) {
                PaintThumbnailItem(painter, row);
            }
        }
    }
    // Drawn last so that no row paints over it.
    PaintDropMark(painter);
}

void CRecordListCtrl::DrawStateImage(QPainter& painter, const QRect& rect, int state) {
    // A filled disc for editable, a ring for display only, a struck ring for
    // not displayed.
    if (state < 0 || state > 2) {
        return;
    }
    // Pen, brush and antialiasing are put back at the end, because the callers go on drawing text
    // and frames with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect).adjusted(3, 3, -3, -3);
    const QColor colour = RecordStateColor(state);
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(state == 0 ? QBrush(colour) : Qt::NoBrush);
    painter.drawEllipse(disc);
    if (state == 2) {
        painter.drawLine(disc.bottomLeft(), disc.topRight());
    }
    painter.restore();
}

void CRecordListCtrl::FrameThumbnail(QImage& image) {
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // Qt draws an outline one pixel beyond the given width and height, so both are reduced to keep
    // the right and bottom edges inside the image.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
}

// Prepares the painter for the cells of a row: fills the background, sets the font and returns the
// text colour, which is not set as the pen here. The fill starts at the label and leaves the icon
// area out. On a selected row the highlight colour replaces the grey, but only while the list has
// the focus.
QColor CRecordListCtrl::BeginListRow(QPainter& painter, int row, bool bold, bool greyed) {
    const bool focused = hasFocus();
    QRect fill = GetRowRect(row);
    fill.setLeft(GetLabelRect(row).left());
    QColor text = palette().color(greyed ? QPalette::PlaceholderText : QPalette::Text);
    if (RowAt(row).selected || IsDropInto(row)) {
        painter.fillRect(fill, palette().color(focused ? QPalette::Highlight : QPalette::Button));
        if (focused) {
            text = palette().color(QPalette::HighlightedText);
        }
    }
    QFont rowFont = font();
    rowFont.setBold(bold);
    painter.setFont(rowFont);
    return text;
}

void CRecordListCtrl::PaintNameCell(QPainter& painter, int row) {
    // The name under an open edit is left out, so it does not show around it.
    if (m_nameEditRow == row) {
        return;
    }
    const QRect label = GetLabelRect(row).adjusted(1, 0, -1, 0);
    painter.drawText(
        label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(RowAt(row).name, Qt::ElideRight, label.width()));
}

void CRecordListCtrl::PaintStateCell(QPainter& painter, int row, const QRect& cell) {
    const int state = RowAt(row).state;
    if (state < 0 || state > 2) {
        return;
    }
    DrawStateImage(painter, GetStateImageRect(row), state);
    // The picture starts 1 pixel into the cell and is 16 wide, so text at 19 leaves 2 pixels
    // between them.
    const QRect label = cell.adjusted(19, 0, 0, 0);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(
                         LoadResString(kIdsRecordStateFirst + static_cast<unsigned>(state)),
                         Qt::ElideRight, label.width()));
}

// A value of 0 draws an empty box and 1 a checked one; anything else draws the undecided state and
// greys the box.
void CRecordListCtrl::PaintCheckCell(QPainter& painter, int row, int column, int value) {
    const QRect cell = GetCellRect(row, column);
    QStyleOptionButton option;
    option.rect = GetCheckRect(row, column);
    // Cut down to a square and centred again: in a cell 20 pixels high, the box of 14 starts 3
    // below the top.
    option.rect.setHeight(std::min(option.rect.height(), kRecordCheckWidth));
    option.rect.moveTop(cell.top() + (cell.height() - option.rect.height()) / 2);
    option.state = QStyle::State_Enabled;
    option.state |= value == 0   ? QStyle::State_Off
                    : value == 1 ? QStyle::State_On
                                 : QStyle::State_NoChange;
    if (value != 0 && value != 1) {
        option.state &= ~QStyle::State_Enabled;
    }
    option.palette = palette();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
}

void CRecordListCtrl::PaintCountCell(QPainter& painter, const QRect& cell, const QString& text) {
    painter.drawText(cell.adjusted(1, 0, -3, 0),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// Goes after the cells, so that the frame lies on top of them. It covers the same area that
// BeginListRow fills.
void CRecordListCtrl::EndListRow(QPainter& painter, int row) {
    if (hasFocus() && row == m_focusRow) {
        QRect fill = GetRowRect(row);
        fill.setLeft(GetLabelRect(row).left());
        QStyleOptionFocusRect option;
        option.rect = fill;
        option.palette = palette();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// Renders stale rows that are in view until the time is used up, then starts the timer for another
// round. Rows out of view stay stale and wait until they are painted.
void CRecordListCtrl::RenderPendingThumbnails() {
    QElapsedTimer clock;
    clock.start();
    bool more = false;
    for (int row = 0; row < GetRowCount(); ++row) {
        RecordRow& record = RowAt(row);
        if (!record.stale || !GetRowRect(row).intersects(viewport()->rect())) {
            continue;
        }
        // Tested between pictures, not during one, so a slow picture may run past the 5
        // milliseconds.
        if (clock.elapsed() >= kRecordThumbnailBudgetMs) {
            more = true;
            break;
        }
        record.thumbnail = RenderThumbnail(row);
        record.stale = false;
        ++m_thumbnailRenders;
        viewport()->update(GetRowRect(row));
    }
    if (more) {
        m_thumbnailTimer->start();
    }
}

void CRecordListCtrl::PaintThumbnailItem(QPainter& painter, int row) {
    const RecordRow& record = RowAt(row);
    if (record.stale) {
        // Made a few at a time between paints, so scrolling stays smooth.
        m_thumbnailTimer->start();
    }
    const QRect item = GetRowRect(row);
    const QPoint origin = item.topLeft() + QPoint(kRecordThumbnailGap / 2, kRecordThumbnailGap / 2);
    if (record.selected || IsDropInto(row)) {
        // The highlight reaches 3 pixels beyond the picture, and the half gap of 4 keeps it inside
        // the item.
        painter.fillRect(QRect(origin - QPoint(3, 3), m_thumbnailSize + QSize(6, 6)),
                         palette().color(hasFocus() ? QPalette::Highlight : QPalette::Button));
    }
    // A row not rendered yet shows an empty frame of the same size.
    if (record.thumbnail.isNull()) {
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(QRect(origin, m_thumbnailSize - QSize(1, 1)));
    } else {
        painter.drawImage(origin, record.thumbnail);
    }
    const QRect label = GetLabelRect(row);
    QFont labelFont = font();
    labelFont.setBold(IsRowBold(row));
    painter.setFont(labelFont);
    painter.setPen(palette().color(IsRowGreyed(row) ? QPalette::PlaceholderText : QPalette::Text));
    if (m_nameEditRow != row) {
        painter.drawText(
            label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(record.name, Qt::ElideRight, label.width()));
    }
    DrawStateImage(painter, GetStateImageRect(row), record.state);
    if (hasFocus() && row == m_focusRow) {
        QStyleOptionFocusRect option;
        option.rect = label;
        option.palette = palette();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// Shows a drop between rows as a line with two arrowheads. For a drop after a row, the mark lies
// one pixel past the row's last one, on the border to the next row. In the table, the upper limit
// for y is held at 3 or more, because std::clamp needs limits in order even in a very low
// viewport.
void CRecordListCtrl::PaintDropMark(QPainter& painter) {
    if (m_dragState != 2 || m_dropRow < 0 || m_dropPosition == kDropInto ||
        m_dropPosition == kDropNone) {
        return;
    }
    const QRect rect = GetRowRect(m_dropRow);
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.setBrush(palette().color(QPalette::Text));
    if (m_arrangement == 0) {
        // Kept clear of the edges, where half the mark would be cut off.
        const int y = std::clamp(m_dropPosition == kDropBefore ? rect.top() : rect.bottom() + 1, 3,
                                 std::max(3, viewport()->height() - 4));
        // The line covers the name column alone, from the label to the column's right edge.
        const int left = GetLabelRect(m_dropRow).left();
        const int right = GetRowRect(m_dropRow).left() + m_header->sectionSize(0);
        painter.drawLine(left, y, right, y);
        painter.drawPolygon(
            QPolygon({QPoint(left, y - 3), QPoint(left + 4, y), QPoint(left, y + 3)}));
        painter.drawPolygon(
            QPolygon({QPoint(right, y - 3), QPoint(right - 4, y), QPoint(right, y + 3)}));
    } else {
        const int x = m_dropPosition == kDropBefore ? rect.left() : rect.right() + 1;
        painter.drawLine(x, rect.top(), x, rect.bottom());
        painter.drawPolygon(QPolygon(
            {QPoint(x - 3, rect.top()), QPoint(x, rect.top() + 4), QPoint(x + 3, rect.top())}));
        painter.drawPolygon(QPolygon({QPoint(x - 3, rect.bottom()), QPoint(x, rect.bottom() - 4),
                                      QPoint(x + 3, rect.bottom())}));
    }
    painter.restore();
}

// Needs a valid row. Ctrl toggles the row and makes it the anchor, and has priority over Shift.
// Shift replaces the selection with the range from the anchor and leaves the anchor in place:
// anchor 2 and a click on 5 give 2 to 5, and a further click on 0 gives 0 to 2.
void CRecordListCtrl::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        RowAt(row).selected = !RowAt(row).selected;
        m_anchorRow = row;
    } else if ((modifiers & Qt::ShiftModifier) && m_anchorRow >= 0) {
        for (int i = 0; i < GetRowCount(); ++i) {
            RowAt(i).selected = i >= std::min(row, m_anchorRow) && i <= std::max(row, m_anchorRow);
        }
    } else {
        for (auto& record : m_rows) {
            record->selected = false;
        }
        RowAt(row).selected = true;
        m_anchorRow = row;
    }
    SetFocusRowValue(row);
    EmitSelectionIfChanged();
    viewport()->update();
}

// A true answer would mean the click is used up, and mouseReleaseEvent then does not go on to the
// name edit.
bool CRecordListCtrl::OnSecondClick(int, int) {
    return false;
}

// The mouse and Esc handlers ask this before calling HideCellEditor, so the two have to agree on
// what counts as an open editor.
bool CRecordListCtrl::IsCellEditorOpen() const {
    return m_nameEdit != nullptr;
}

void CRecordListCtrl::mousePressEvent(QMouseEvent* event) {
    // A new press withdraws whatever the previous click had prepared, including a name edit still
    // waiting for its timer.
    m_nameEditAllowed = false;
    m_secondClickArmed = false;
    m_nameEditTimer->stop();
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    int row = -1;
    const int part = HitTestPart(event->position().toPoint(), row);
    if (row < 0) {
        HideCellEditor();
        return;
    }
    // Has to be read before the setFocus call below, which would make it true.
    const bool hadFocus = hasFocus();
    if (hadFocus && RowAt(row).selected) {
        m_secondClickArmed = true;
    }
    if (IsCellEditorOpen()) {
        HideCellEditor();
    } else if (part == kPartName) {
        m_nameEditAllowed = hadFocus;
    } else if (OnPartPressed(row, part)) {
        // The part has dealt with the press. Leaving before the press is recorded means no
        // selection change or drag follows, and the release finds nothing to do.
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressPoint = event->position().toPoint();
    m_pressRow = row;
    m_dragState = 1;
    if (RowAt(row).selected && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // A press on the selection may start a drag; the click is settled on release.
        return;
    }
    ClickRow(row, event->modifiers());
}

void CRecordListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_dragState == 1 && (event->buttons() & Qt::LeftButton) &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // A Ctrl press may just have deselected the last selected row, which leaves nothing to
        // drag.
        if (GetSelectedRows().empty()) {
            m_dragState = 0;
            return;
        }
        m_dragState = 2;
        // Once a drag has begun, its release must not count as a second click or open the name
        // edit.
        m_secondClickArmed = false;
        m_nameEditAllowed = false;
        m_scrollTimer->start();
    }
    if (m_dragState == 2) {
        // The hit test writes the target row straight into m_dropRow, so row and position always
        // come from the same point.
        const int position = HitTestDropTarget(point, m_dropRow);
        m_dropPosition = position;
        viewport()->setCursor(position == kDropNone ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
        viewport()->update();
    }
}

// Ends a press or drag; drop is false when it is cancelled. The state is cleared before the target
// is looked up again at the release point, so a slot that rebuilds the rows on DropRequested finds
// no drag in progress.
void CRecordListCtrl::EndDrag(bool drop, const QPoint& point) {
    const bool wasDragging = m_dragState == 2;
    m_dragState = 0;
    m_scrollTimer->stop();
    viewport()->unsetCursor();
    m_dropRow = -1;
    m_dropPosition = kDropNone;
    viewport()->update();
    if (wasDragging && drop) {
        int row = -1;
        const int position = HitTestDropTarget(point, row);
        if (position != kDropNone) {
            Q_EMIT DropRequested(row, position);
        }
    }
}

void CRecordListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_dragState == 2) {
        EndDrag(true, point);
        return;
    }
    const bool pressed = m_dragState == 1;
    m_dragState = 0;
    // The rows may have changed since the press, so the remembered number is checked again before
    // use.
    if (!pressed || m_pressRow < 0 || m_pressRow >= GetRowCount()) {
        return;
    }
    if (!m_secondClickArmed) {
        // With Ctrl or Shift the press has already changed the selection, and a second ClickRow
        // would toggle the row back.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            ClickRow(m_pressRow, event->modifiers());
        }
        return;
    }
    // A second click on an already selected row: cell editors and the name edit.
    int row = -1;
    const int part = HitTestPart(point, row);
    const std::vector<int> selected = GetSelectedRows();
    // With several rows selected, the click goes to the selection and no editor opens. A click
    // without modifiers narrows it to the pressed row, which the press had put off in case a drag
    // followed.
    if (selected.size() > 1) {
        ClickRow(m_pressRow, event->modifiers());
        return;
    }
    if (row == m_pressRow && selected.size() == 1 && selected.front() == row &&
        OnSecondClick(row, part)) {
        return;
    }
    if (row == m_pressRow && part == kPartName && m_nameEditAllowed) {
        // Slow second click: the edit opens unless a double click follows.
        m_nameEditTimer->start(QApplication::doubleClickInterval());
    }
}

void CRecordListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first release of the double click may have started the timer for the name edit. The
    // second release does nothing, since Qt sends a double click event in place of the second
    // press and m_dragState is still 0.
    m_nameEditTimer->stop();
    m_nameEditAllowed = false;
    int row = -1;
    const int part = HitTestPart(event->position().toPoint(), row);
    if (row < 0) {
        return;
    }
    if (IsCellEditorOpen()) {
        HideCellEditor();
        return;
    }
    OnRowDoubleClicked(row, part);
}

void CRecordListCtrl::MoveFocus(int row, Qt::KeyboardModifiers modifiers) {
    if (GetRowCount() == 0) {
        return;
    }
    // Steps past either end stop at the first or last row, so the key handler can pass plain sums
    // such as the focus row minus a page.
    row = std::clamp(row, 0, GetRowCount() - 1);
    // Ctrl moves the focus without touching the selection, and Space can then toggle the row
    // reached.
    if (modifiers & Qt::ControlModifier) {
        SetFocusRowValue(row);
        viewport()->update();
    } else {
        ClickRow(row, modifiers & Qt::ShiftModifier);
    }
    EnsureRowVisible(row);
}

void CRecordListCtrl::keyPressEvent(QKeyEvent* event) {
    // Up and Down move by a whole line: with 4 items per line, Down goes from row 6 to row 10. A
    // page is the number of visible rows in the table and one line for thumbnails.
    const int perLine = m_arrangement == 0 ? 1 : GetItemsPerLine();
    const int page =
        m_arrangement == 0 ? std::max(1, viewport()->height() / GetRowHeight()) : perLine;
    switch (event->key()) {
        case Qt::Key_Escape:
            // An open editor is closed before a drag is cancelled. Esc is used up here in either
            // case and does not travel on to the parent.
            if (IsCellEditorOpen()) {
                HideCellEditor();
            } else if (m_dragState != 0) {
                EndDrag(false, QPoint());
            }
            return;
        case Qt::Key_F2:
            // F2 grants the permission that otherwise comes from a click, as EditFocusRowName
            // refuses to open without it.
            m_nameEditAllowed = true;
            EditFocusRowName();
            return;
        case Qt::Key_Up:
            MoveFocus(m_focusRow - perLine, event->modifiers());
            return;
        case Qt::Key_Down:
            MoveFocus(m_focusRow + perLine, event->modifiers());
            return;
        case Qt::Key_Left:
            if (m_arrangement != 0) {
                MoveFocus(m_focusRow - 1, event->modifiers());
                return;
            }
            // In the table the key goes on to the base class, which scrolls sideways.
            break;
        case Qt::Key_Right:
            if (m_arrangement != 0) {
                MoveFocus(m_focusRow + 1, event->modifiers());
                return;
            }
            break;
        case Qt::Key_PageUp:
            MoveFocus(m_focusRow - page, event->modifiers());
            return;
        case Qt::Key_PageDown:
            MoveFocus(m_focusRow + page, event->modifiers());
            return;
        case Qt::Key_Home:
            MoveFocus(0, event->modifiers());
            return;
        case Qt::Key_End:
            MoveFocus(GetRowCount() - 1, event->modifiers());
            return;
        case Qt::Key_Space:
            if (m_focusRow >= 0) {
                // Acts as a Ctrl click, so the row is toggled, the others keep their state and the
                // anchor moves here.
                ClickRow(m_focusRow, Qt::ControlModifier);
            }
            return;
        case Qt::Key_A:
            if (event->modifiers() & Qt::ControlModifier) {
                for (auto& record : m_rows) {
                    record->selected = true;
                }
                EmitSelectionIfChanged();
                viewport()->update();
                return;
            }
            break;
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CRecordListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    QPoint global = event->globalPos();
    if (keyboard) {
        // The menu key opens the menu at the focus row if that is selected, otherwise at the top
        // left corner of the viewport.
        const QRect rect =
            m_focusRow >= 0 && RowAt(m_focusRow).selected
                ? (m_arrangement == 0 ? GetIconRect(m_focusRow) : GetRowRect(m_focusRow))
                : QRect(0, 0, 1, 1);
        global = viewport()->mapToGlobal(rect.center());
    } else {
        const int row = HitTestRow(viewport()->mapFromGlobal(global));
        // A right click on an unselected row selects it first, so the menu applies to what was
        // clicked. On a selected row the whole selection is kept.
        if (row >= 0 && !RowAt(row).selected) {
            ClickRow(row, Qt::NoModifier);
        }
    }
    Q_EMIT ContextMenuRequested(global, keyboard);
}

void CRecordListCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The highlight colour and the focus frame depend on hasFocus, so all rows are drawn again.
    viewport()->update();
}

void CRecordListCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CRecordListCtrl::EnsureRowVisible(int row) {
    if (row < 0 || row >= GetRowCount()) {
        return;
    }
    if (m_arrangement == 0) {
        const int visibleRows = std::max(1, viewport()->height() / GetRowHeight());
        if (row < verticalScrollBar()->value()) {
            verticalScrollBar()->setValue(row);
        } else if (row >= verticalScrollBar()->value() + visibleRows) {
            // Scrolls just far enough to make the row the last visible one: with 12 visible rows,
            // row 25 sets the bar to 14.
            verticalScrollBar()->setValue(row - visibleRows + 1);
        }
        return;
    }
    const QRect rect = GetRowRect(row);
    if (rect.top() < 0) {
        // Here the bars count pixels, so the part sticking out is added to the value as it is;
        // rect.top is negative in this branch.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top());
    } else if (rect.bottom() > viewport()->height()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() -
                                      viewport()->height());
    }
    if (rect.left() < 0) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.left());
    } else if (rect.right() > viewport()->width()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.right() -
                                        viewport()->width());
    }
}

void CRecordListCtrl::OnAutoScroll() {
    if (m_dragState != 2) {
        m_scrollTimer->stop();
        return;
    }
    // The position is asked for directly, since no move events arrive while the mouse rests near
    // an edge.
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    // One unit of the vertical bar is a row in the table but a pixel elsewhere, hence the
    // different steps.
    const int step = m_arrangement == 0 ? 1 : GetRowHeight();
    if (point.y() < kRecordEdgeScroll) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - step);
    } else if (point.y() > viewport()->height() - kRecordEdgeScroll) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
    }
    if (point.x() < kRecordEdgeScroll) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - GetRowHeight());
    } else if (point.x() > viewport()->width() - kRecordEdgeScroll) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + GetRowHeight());
    }
}

void CRecordListCtrl::HideCellEditor() {
    if (m_nameEdit != nullptr) {
        // What was typed is thrown away, so scrolling, resizing a column or changing the rows ends
        // an edit without a rename.
        FinishNameEdit(false);
    }
}

// Opens the edit over the focus row's label. It needs m_nameEditAllowed, which is used up here,
// and answers false when that is missing, no row has the focus or an edit is already open.
bool CRecordListCtrl::EditFocusRowName() {
    if (!m_nameEditAllowed || m_focusRow < 0 || m_focusRow >= GetRowCount() ||
        m_nameEdit != nullptr) {
        return false;
    }
    m_nameEditAllowed = false;
    // Must come before the edit is made, because scrolling would close it again.
    EnsureRowVisible(m_focusRow);
    m_nameEditRow = m_focusRow;
    m_nameEdit = new QLineEdit(viewport());
    m_nameEdit->setObjectName(QStringLiteral("recordNameEdit"));
    m_nameEdit->setText(RowAt(m_focusRow).name);
    m_nameEdit->selectAll();
    QRect rect = GetLabelRect(m_focusRow);
    if (m_arrangement == 0) {
        // The name column may reach beyond the viewport, so the edit is cut off at its right edge
        // to stay fully visible.
        rect.setRight(std::min(rect.right(), viewport()->width() - 1));
    }
    m_nameEdit->setGeometry(rect);
    m_nameEdit->installEventFilter(this);
    m_nameEdit->show();
    m_nameEdit->setFocus();
    viewport()->update();
    return true;
}

void CRecordListCtrl::FinishNameEdit(bool store) {
    if (m_nameEdit == nullptr) {
        return;
    }
    QLineEdit* edit = m_nameEdit;
    const int row = m_nameEditRow;
    // Cleared first because hiding the edit and moving the focus can send it a FocusOut, which
    // would otherwise lead eventFilter back into this method.
    m_nameEdit = nullptr;
    m_nameEditRow = -1;
    const QString text = edit->text();
    edit->removeEventFilter(this);
    edit->disconnect(this);
    // The edit lives on until deleteLater takes effect; without its name, a search for
    // recordNameEdit does not find the old one.
    edit->setObjectName(QString());
    edit->hide();
    // The call may come from within the edit's own key or focus event, so it cannot be deleted at
    // once.
    edit->deleteLater();
    setFocus();
    viewport()->update();
    // The signal goes out last, with the editor already closed, so a slot may replace the rows. An
    // empty text is dropped, and the row's name is not changed here.
    if (store && !text.isEmpty() && row >= 0 && row < GetRowCount()) {
        Q_EMIT NameEdited(row, text);
    }
}

bool CRecordListCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (m_nameEdit != nullptr && watched == m_nameEdit) {
        if (event->type() == QEvent::KeyPress) {
            // Taken here: a line edit passes Enter on, which would reach the list.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                FinishNameEdit(key != Qt::Key_Escape);
                return true;
            }
        }
        // Leaving the edit stores the text, as Enter does. The event is still passed on to the
        // base class.
        if (event->type() == QEvent::FocusOut) {
            FinishNameEdit(true);
        }
    } else if (watched == m_header->viewport() && event->type() == QEvent::MouseButtonPress) {
        HideCellEditor();
    } else if (watched == m_header->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Sent for any release on the header, whether or not a width has changed.
        Q_EMIT ColumnWidthsChanged();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
