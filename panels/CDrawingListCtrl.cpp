/*
 * Keeps one row per paper as a copy of its name, state and printable flag, and turns clicks on a
 * row into requests. FillPapers makes the copies, so the rows follow the document only as far as
 * FillPapers, UpdateDrawingItem and SetActiveDrawing are called after a change. The feature count
 * is the exception: it is read from the document when a row first needs it. A press goes from
 * HitTestPart, which names the part, to OnPartPressed, which emits a signal with the wanted new
 * value and writes nothing itself.
 */
#include "panels/CDrawingListCtrl.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/DrawingManager.h"
#include "platform/LoadResString.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Name, state, the three placement columns, printable, features.
constexpr unsigned kIdsDrawingListColumns[CDrawingListCtrl::kColumnCount] = {
    10234, 10235, 52200, 52201, 52202, 10240, 10241};

std::vector<QString> DrawingListHeaders() {
    std::vector<QString> headers;
    for (const unsigned id : kIdsDrawingListColumns) {
        headers.push_back(LoadResString(id));
    }
    return headers;
}

}  // namespace

CDrawingListCtrl::CDrawingListCtrl(QWidget* parent)
    : CRecordListCtrl(DrawingListHeaders(), {150, 110, 70, 70, 70, 50, 70}, parent) {}

CDrawingListCtrl::~CDrawingListCtrl() = default;

void CDrawingListCtrl::SetDocument(Draw2dDocument* document) {
    ResetDocument(document);
    FillPapers();
}

// Does not touch the feature count; GetRowCountText fills that in later, on first need.
std::unique_ptr<CRecordListCtrl::RecordRow> CDrawingListCtrl::MakeRow(RecordId id,
                                                                      const QString& name,
                                                                      int state,
                                                                      int printable) const {
    auto row = std::make_unique<RecordRow>();
    row->id = id;
    row->name = name;
    row->state = state;
    row->printable = printable;
    return row;
}

// Builds the rows anew, so feature counts cached in the old rows are dropped with them. Without a
// document the list becomes empty and the active mark is cleared.
void CDrawingListCtrl::FillPapers() {
    std::vector<std::unique_ptr<RecordRow>> rows;
    if (m_document != nullptr) {
        for (int i = 0; i < m_document->GetDrawingFeatureCount(); ++i) {
            const DrawingFeatureBase* drawing = m_document->GetDrawingFeatureByIndex(i);
            if (drawing != nullptr && drawing->IsPaperFeature()) {
                rows.push_back(MakeRow(drawing->GetDrawingID(), drawing->GetDrawingName(),
                                       drawing->GetDrawingState(), drawing->IsPrintable()));
            }
        }
    }
    ReplaceRows(std::move(rows));
    SetActiveDrawing(m_document != nullptr ? m_document->GetActiveDrawingID() : kNoRecord);
}

void CDrawingListCtrl::InsertDrawingItem(RecordId id, const QString& name, int state,
                                         int printable) {
    InsertRow(-1, MakeRow(id, name, state, printable));
}

// Overwrites the three values in place, so row order and the cached feature count stay as they
// are. An id without a row changes nothing and answers false.
bool CDrawingListCtrl::UpdateDrawingItem(RecordId id, const QString& name, int state,
                                         int printable) {
    const int row = FindRow(id);
    if (row < 0) {
        return false;
    }
    RecordRow& record = RowAt(row);
    record.name = name;
    record.state = state;
    record.printable = printable;
    viewport()->update();
    return true;
}

// The id is kept even when no row has it, so a row inserted later with that id shows bold at once.
bool CDrawingListCtrl::SetActiveDrawing(RecordId id) {
    m_active = id;
    viewport()->update();
    return FindRow(id) >= 0;
}

void CDrawingListCtrl::FocusDrawing(RecordId id) {
    SetFocusRow(FindRow(id));
}

QString CDrawingListCtrl::GetRowCountText(int row) {
    if (row < 0 || row >= GetRowCount() || m_document == nullptr) {
        return QString();
    }
    RecordRow& record = RowAt(row);
    // A negative count means not counted yet, because 0 is a valid result. A paper with 12
    // features is looked up once and answers 12 from the row after that; a drawing that is no
    // longer found is cached as 0.
    if (record.featureCount < 0) {
        const DrawingFeatureBase* drawing = m_document->ChangeDrawingFeature(record.id);
        record.featureCount = drawing != nullptr ? drawing->GetFeatureCount() : 0;
    }
    return QString::number(record.featureCount);
}

bool CDrawingListCtrl::IsRowBold(int row) const {
    return RowAt(row).id == m_active;
}

// State 2 is the not displayed state. The active paper is exempt, so bold and grey never apply to
// the same row.
bool CDrawingListCtrl::IsRowGreyed(int row) const {
    return RowAt(row).state == 2 && !IsRowBold(row);
}

// The row is filled in even when the answer is kPartNone, so a caller can tell empty space within
// a row from a point outside the rows. The state picture is tested before the label and therefore
// wins where the two overlap.
int CDrawingListCtrl::HitTestPart(const QPoint& point, int& row) const {
    row = HitTestRow(point);
    if (row < 0) {
        return kPartNone;
    }
    if (GetStateImageRect(row).contains(point)) {
        return kPartState;
    }
    if (GetLabelRect(row).contains(point)) {
        if (GetArrangement() != 0) {
            return kPartName;
        }
        // In the table only the text itself counts as the name, not the rest of its column: a name
        // 60 pixels wide in a wider label takes clicks over 62 pixels, and a click further right
        // hits no part.
        QRect name = GetLabelRect(row);
        name.setWidth(
            std::min(name.width(), QFontMetrics(font()).horizontalAdvance(RowAt(row).name) + 2));
        return name.contains(point) ? kPartName : kPartNone;
    }
    // Outside the table there are no icon or printable cells to hit, only the state picture and
    // the label.
    if (GetArrangement() != 0) {
        return kPartNone;
    }
    if (GetIconRect(row).contains(point)) {
        return kPartIcon;
    }
    // The placement columns (2 to 4) take no clicks on paper rows.
    return GetCheckRect(row, 5).contains(point) ? int{kPartPrintable} : int{kPartNone};
}

// Paints just the columns papers use. Cells outside the clip are skipped, which also spares
// counting the features of a paper whose count cell is not being repainted.
void CDrawingListCtrl::PaintListRow(QPainter& painter, int row, const QRect& clip) {
    const QColor text = BeginListRow(painter, row, IsRowBold(row), false);
    for (const int column : {0, 1, 5, 6}) {
        const QRect cell = GetCellRect(row, column);
        if (!cell.intersects(clip)) {
            continue;
        }
        // Each cell's clip and pen are undone by the restore below, so neither leaks into the next
        // cell.
        painter.save();
        painter.setClipRect(cell);
        painter.setPen(text);
        if (column == 0) {
            PaintNameCell(painter, row);
        } else if (column == 1) {
            PaintStateCell(painter, row, cell);
        } else if (column == 5) {
            PaintCheckCell(painter, row, column, RowAt(row).printable);
        } else {
            PaintCountCell(painter, cell, GetRowCountText(row));
        }
        painter.restore();
    }
    EndListRow(painter, row);
}

// Asks for a picture 10 pixels smaller each way and centres what comes back. In a 160 by 120
// thumbnail the limit is 150 by 110, and a picture of 150 by 106 lands at (5, 7). A null picture
// leaves just the background and the frame.
QImage CDrawingListCtrl::RenderThumbnail(int row) {
    const QSize size = GetThumbnailSize();
    const ColorRef back = GetThumbnailBackColor();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0xEE, 0xF2, 0xFB));
    const QImage paper = DrawingManager::CreateDrawingFeatureImage(
        *m_document, {RowAt(row).id}, GetThumbnailMode() == 2 ? 2 : 0, size.width() - 10,
        size.height() - 10, back, 0);
    if (!paper.isNull()) {
        QPainter painter(&image);
        const QPoint origin((size.width() - paper.width()) / 2,
                            (size.height() - paper.height()) / 2);
        painter.drawImage(origin, paper);
        painter.setPen(QColor(0xB0, 0xB0, 0xB0));
        // An outline drawn by QPainter covers one pixel more than the rectangle's size, so one is
        // taken off to keep it on the picture's edge.
        painter.drawRect(QRect(origin, paper.size() - QSize(1, 1)));
    }
    FrameThumbnail(image);
    return image;
}

// The new value is worked out from the row's copy and sent along; the row keeps its old value
// until the document's change is reported back. Parts not listed here, such as the name, answer
// false.
bool CDrawingListCtrl::OnPartPressed(int row, int part) {
    const RecordRow& record = RowAt(row);
    switch (part) {
        case kPartIcon:
            Q_EMIT CurrentRequested(row);
            return true;
        case kPartState:
            // Cycles 0, 1, 2 and back to 0; any other value also goes to 0.
            Q_EMIT StateClicked(row, record.state == 0 ? 1 : record.state == 1 ? 2 : 0);
            return true;
        case kPartPrintable:
            Q_EMIT PrintableClicked(row, record.printable == 0 ? 1 : 0);
            return true;
        default:
            return false;
    }
}

// In the table a double click counts only on the name, so quick clicks on the state or printable
// cells do not activate the paper. In the thumbnail arrangements it counts on every part.
void CDrawingListCtrl::OnRowDoubleClicked(int row, int part) {
    if (GetArrangement() != 0 || part == kPartName) {
        Q_EMIT CurrentRequested(row);
    }
}

// Enter activates only with a focused row and no name edit open, so ending an edit does not also
// switch papers. Every other key goes to the base class.
void CDrawingListCtrl::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && GetFocusRow() >= 0 && !IsNameEditOpen()) {
        Q_EMIT CurrentRequested(GetFocusRow());
        return;
    }
    CRecordListCtrl::keyPressEvent(event);
}
