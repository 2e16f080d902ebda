/*
 * Shows the direct children of one layer group as a list with cells for name, state, hiding,
 * colour, line type, line width, printing and feature count, or as thumbnails. ShowLayerGroup
 * copies the children from the document's layer table into rows, and painting and hit testing work
 * from those copies. Clicks and pickers do not change the document or the rows: they send signals
 * with the row and the wanted value. After the document has changed, UpdateLayerRow,
 * InsertLayerRow or ShowLayerGroup brings the rows up to date.
 */
#include "panels/CLayerListCtrl.h"

#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "controls/QK2ItemPainters.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/view/DrawingManager.h"
#include "platform/LoadResString.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <unordered_map>

namespace {

// Header texts are consecutive from here in column order: column 7 takes 10241, right below the
// first state text.
constexpr unsigned kIdsLayerColumnFirst = 10234;
constexpr unsigned kIdsLayerStateFirst = 10242;
constexpr int kLayerIconAreaWidth = 20;

std::vector<QString> LayerListHeaders() {
    std::vector<QString> headers;
    for (int i = 0; i < CLayerListCtrl::kColumnCount; ++i) {
        headers.push_back(LoadResString(kIdsLayerColumnFirst + static_cast<unsigned>(i)));
    }
    return headers;
}

// The group picture takes precedence over the tick for the current layer, and a layer that is
// neither gets no picture. Saving the painter keeps the pen, brush and smoothing from reaching
// what is drawn next.
void DrawLayerIcon(QPainter& painter, const QRect& rect, bool current, bool group) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (group) {
        painter.setPen(QColor(0x9A, 0x7A, 0x20));
        painter.setBrush(QColor(0xF2, 0xC9, 0x4C));
        // In a 16 by 16 area this is a body of 12 by 8, and the next line adds a tab of 5 by 2 on
        // its upper left edge.
        painter.drawRect(QRectF(rect).adjusted(2, 5, -2, -3));
        painter.drawRect(QRectF(rect).adjusted(2, 3, -9, -11));
    } else if (current) {
        painter.setPen(QPen(QColor(0xC0, 0x30, 0x30), 2));
        painter.drawLine(QPointF(rect.left() + 3, rect.center().y()),
                         QPointF(rect.left() + 7, rect.bottom() - 3));
        painter.drawLine(QPointF(rect.left() + 7, rect.bottom() - 3),
                         QPointF(rect.right() - 2, rect.top() + 3));
    }
    painter.restore();
}

}  // namespace

// The widths are in column order and need one entry for each header. A double click on the border
// between two headers fits the column.
CLayerListCtrl::CLayerListCtrl(QWidget* parent)
    : CRecordListCtrl(LayerListHeaders(), {160, 110, 40, 110, 120, 110, 40, 70}, parent) {
    connect(GetHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            &CLayerListCtrl::FitColumn);
}

CLayerListCtrl::~CLayerListCtrl() = default;

// Starts from the header text and widens for the contents where these are measured. Only columns 0
// and 7 look at the rows; colour, line type and line width keep the width their header needs.
void CLayerListCtrl::FitColumn(int column) {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(
                    GetHeader()->model()->headerData(column, Qt::Horizontal).toString()) +
                metrics.maxWidth();
    for (int row = 0; row < GetRowCount(); ++row) {
        if (column == 0) {
            width = std::max(width, metrics.horizontalAdvance(RowAt(row).name) +
                                        metrics.maxWidth() + kLayerIconAreaWidth);
        } else if (column == 7) {
            // May start the count of features for all rows. Group rows give an empty text and so
            // add only the margin.
            width = std::max(width, metrics.horizontalAdvance(GetRowCountText(row)) +
                                        metrics.averageCharWidth());
        }
    }
    // The state column is measured by one fixed text, the third of the state texts, with 16 pixels
    // on top; the rows are not looked at. The two check columns are never narrower than 16 pixels.
    if (column == 1) {
        width = std::max(width, metrics.horizontalAdvance(LoadResString(kIdsLayerStateFirst + 2)) +
                                    metrics.averageCharWidth() + 16);
    } else if (column == 2 || column == 6) {
        width = std::max(width, 16);
    }
    GetHeader()->resizeSection(column, width);
    Q_EMIT ColumnWidthsChanged();
}

// The picker is deleted and not just hidden, because it was given a table of the old document when
// it was made. OpenPicker builds a new one on demand. This comes before ResetDocument, while the
// old document is still set.
void CLayerListCtrl::SetDocument(Draw2dDocument* document) {
    HideCellEditor();
    if (m_picker != nullptr) {
        delete m_picker;
        m_picker = nullptr;
        m_pickerKind = -1;
    }
    ResetDocument(document);
}

// Needs m_document to be set; the callers check it. A layer gives its own values and a group the
// values the table derives from its layers. For a group without layers the fields keep their
// defaults and hasLayers stays false, which turns off its check cells, clicks and pickers.
std::unique_ptr<CLayerListCtrl::LayerRow> CLayerListCtrl::MakeRow(const LayerFeature& layer) const {
    auto row = std::make_unique<LayerRow>();
    row->id = layer.GetLayerID();
    row->name = layer.GetLayerName();
    row->group = layer.IsGroup();
    const LayerFeatureTable* table = m_document->GetLayerTable();
    if (!row->group) {
        row->hasLayers = true;
        row->state = layer.GetLayerState();
        row->color = layer.GetColorNo();
        row->lineType = layer.GetLineTypeNo();
        row->lineWidth = layer.GetLineWidthNo();
        row->hide = layer.IsHide() ? 1 : 0;
        row->printable = layer.IsPrintable() ? 1 : 0;
    } else if (table->GetChildLayerCount(row->id, 1) > 0) {
        row->hasLayers = true;
        row->state = table->GetLayerGroupState(row->id);
        row->color = table->GetLayerGroupColorNo(row->id);
        row->lineType = table->GetLayerGroupLineTypeNo(row->id);
        row->lineWidth = table->GetLayerGroupLineWidthNo(row->id);
        row->hide = table->GetLayerGroupHide(row->id);
        row->printable = table->GetLayerGroupPrintable(row->id);
    }
    return row;
}

// Returns false for an id that is not a group and then leaves the rows and the shown group as they
// were.
bool CLayerListCtrl::ShowLayerGroup(RecordId groupId) {
    if (m_document == nullptr || !m_document->GetLayerTable()->IsGroup(groupId)) {
        return false;
    }
    m_group = groupId;
    const LayerFeatureTable* table = m_document->GetLayerTable();
    const int count = table->GetChildLayerFeatureCount(groupId);
    std::vector<std::unique_ptr<RecordRow>> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A child the table cannot give is skipped, so the number of rows can be smaller than
        // count and a row index need not equal the child's index.
        if (const LayerFeature* child = table->GetChildLayerFeature(groupId, i)) {
            rows.push_back(MakeRow(*child));
        }
    }
    // Set before the rows are replaced, so that the first painting of the new rows already marks
    // the right one as current.
    m_current = m_document->GetCurrentLayerID();
    ReplaceRows(std::move(rows));
    return true;
}

// RenderThumbnail passes this id on when it draws, so images made with the previous id no longer
// apply.
void CLayerListCtrl::SetDrawingId(RecordId id) {
    m_drawingId = id;
    MarkThumbnailsStale();
}

// Checks the range itself, so it can be called with the -1 of a missed hit test; LayerAt is
// reached only for an existing row.
bool CLayerListCtrl::IsRowGroup(int row) const {
    return row >= 0 && row < GetRowCount() && LayerAt(row).group;
}

// Counts are filled in on first demand: a negative featureCount means not counted yet. Groups,
// rows out of range and a missing document give an empty text.
QString CLayerListCtrl::GetRowCountText(int row) {
    if (row < 0 || row >= GetRowCount() || LayerAt(row).group || m_document == nullptr) {
        return QString();
    }
    if (RowAt(row).featureCount < 0) {
        // One pass over the features fills every row: scrolling through
        // thousands of layers must not count them row by row.
        const std::unordered_map<RecordId, int> counts = m_document->GetFeatureCountsByLayer();
        for (int i = 0; i < GetRowCount(); ++i) {
            // Layers without features are absent from the map and get 0, not a negative value,
            // which would start the whole count again at the next call. With a map holding only
            // layer 7 with 3 features, the row of layer 7 shows 3 and that of layer 9 shows 0.
            const auto found = counts.find(RowAt(i).id);
            RowAt(i).featureCount = found != counts.end() ? found->second : 0;
        }
    }
    return QString::number(RowAt(row).featureCount);
}

// The row must exist. A layer called Walls with 12 features gives "Walls (12)"; a group gives its
// name alone.
QString CLayerListCtrl::GetRowToolTip(int row) {
    return LayerAt(row).group
               ? RowAt(row).name
               : QStringLiteral("%1 (%2)").arg(RowAt(row).name, GetRowCountText(row));
}

// Only adds the row; false means the document or the layer was not there and the list is
// unchanged. The index is a position among the rows, not a layer id.
bool CLayerListCtrl::InsertLayerRow(int index, RecordId layerId) {
    if (m_document == nullptr) {
        return false;
    }
    const LayerFeature* layer = m_document->GetLayerTable()->GetLayerFeature(layerId);
    if (layer == nullptr) {
        return false;
    }
    InsertRow(index, MakeRow(*layer));
    return true;
}

// Returns false when the layer has no row in the shown group, which is normal for a change
// elsewhere in the tree.
bool CLayerListCtrl::UpdateLayerRow(RecordId layerId) {
    const int row = FindRow(layerId);
    const LayerFeature* layer =
        m_document != nullptr ? m_document->GetLayerTable()->GetLayerFeature(layerId) : nullptr;
    if (row < 0 || layer == nullptr) {
        return false;
    }
    std::unique_ptr<LayerRow> fresh = MakeRow(*layer);
    // MakeRow reads only the layer, so the selection and the count have to be carried over by
    // hand. Without this, renaming a layer would drop its selection and lose a count already made.
    fresh->selected = RowAt(row).selected;
    fresh->featureCount = RowAt(row).featureCount;
    LayerAt(row) = std::move(*fresh);
    viewport()->update();
    return true;
}

// A repaint is enough, since no row stores whether it is current; IsRowBold compares ids while
// painting.
void CLayerListCtrl::SetCurrentLayer(RecordId layerId) {
    m_current = layerId;
    viewport()->update();
}

// Also serves PaintListRow as the test for the current layer, which decides the tick. Groups are
// excluded even if their id matches.
bool CLayerListCtrl::IsRowBold(int row) const {
    return RowAt(row).id == m_current && !LayerAt(row).group;
}

// Only the value 1 greys a row, so a group reporting a different value stays plain. The current
// layer is not greyed even when its flag says hidden.
bool CLayerListCtrl::IsRowGreyed(int row) const {
    return LayerAt(row).hide == 1 && !IsRowBold(row);
}

bool CLayerListCtrl::CanDropInto(int row) const {
    return LayerAt(row).group;
}

// Sets row even when the result is kPartNone, so a caller can still tell a click beside the parts
// from one outside the rows.
int CLayerListCtrl::HitTestPart(const QPoint& point, int& row) const {
    row = HitTestRow(point);
    if (row < 0) {
        return kPartNone;
    }
    // Arrangements other than 0 have no columns; there only the name and the state picture can be
    // hit.
    if (GetArrangement() != 0) {
        if (GetLabelRect(row).contains(point)) {
            return kPartName;
        }
        return GetStateImageRect(row).contains(point) ? kPartState : kPartNone;
    }
    QRect name = GetLabelRect(row);
    // Only the text itself counts as the name: one 50 pixels wide in a cell of 140 reacts over 52.
    // The minimum keeps a name longer than its cell from reaching into the next column.
    name.setWidth(
        std::min(name.width(), QFontMetrics(font()).horizontalAdvance(RowAt(row).name) + 2));
    if (name.contains(point)) {
        return kPartName;
    }
    if (GetStateImageRect(row).contains(point)) {
        return kPartState;
    }
    if (GetIconRect(row).contains(point)) {
        return kPartIcon;
    }
    if (GetCheckRect(row, 2).contains(point)) {
        return kPartHide;
    }
    if (GetCheckRect(row, 6).contains(point)) {
        return kPartPrintable;
    }
    for (int column = 3; column <= 5; ++column) {
        if (GetCellRect(row, column).contains(point)) {
            // Columns 3, 4 and 5 map to three consecutive part values starting at kPartColor;
            // column 4 gives kPartColor + 1. OpenPicker turns this back into a column, so the two
            // must change together.
            return kPartColor + (column - 3);
        }
    }
    return kPartNone;
}

// BeginListRow and EndListRow enclose the cells, and the text colour the first returns is used for
// each of them. Colour, line type and line width cells take the selection, grey and focus states
// through their info structures instead.
void CLayerListCtrl::PaintListRow(QPainter& painter, int row, const QRect& clip) {
    const LayerRow& record = LayerAt(row);
    const bool current = IsRowBold(row);
    const bool greyed = IsRowGreyed(row);
    const bool focused = hasFocus();
    const bool highlighted = record.selected || IsDropInto(row);
    const QColor text = BeginListRow(painter, row, current, greyed);
    const LineTypeFeatureTable* lineTypes = m_document->GetLineTypeFeatureTable();
    for (int column = 0; column < kColumnCount; ++column) {
        const QRect cell = GetCellRect(row, column);
        // Skipping cells outside the area to repaint also saves work behind them: the count column
        // does not ask for the feature counts until it is visible.
        if (!cell.intersects(clip)) {
            continue;
        }
        // Saved for each cell, so that its clip rectangle and pen do not carry over into the next
        // one.
        painter.save();
        painter.setClipRect(cell);
        painter.setPen(text);
        switch (column) {
            case 0:
                DrawLayerIcon(painter, GetIconRect(row), current, record.group);
                PaintNameCell(painter, row);
                break;
            case 1:
                PaintStateCell(painter, row, cell);
                break;
            case 2:
            case 6:
                if (record.hasLayers) {
                    PaintCheckCell(painter, row, column,
                                   column == 2 ? record.hide : record.printable);
                }
                break;
            case 3:
                // A value of -1 leaves the cell empty; it must not reach the table lookup below.
                if (record.color != -1) {
                    ColorItemPaintInfo info;
                    info.painter = &painter;
                    info.rect = cell.adjusted(1, 1, -1, -1);
                    info.number = record.color;
                    info.color = m_document->GetColorFeatureTable()->GetColor(record.color);
                    info.selected = highlighted;
                    info.disabled = greyed;
                    info.focused = focused;
                    info.fillBackground = false;
                    DrawColorItem(info);
                }
                break;
            case 4:
            case 5:
                if ((column == 4 ? record.lineType : record.lineWidth) != -1) {
                    LineItemPaintInfo info;
                    info.painter = &painter;
                    info.rect = cell.adjusted(1, 1, -1, -1);
                    info.selected = highlighted;
                    info.disabled = greyed;
                    info.focused = focused;
                    info.fillBackground = false;
                    if (column == 4) {
                        info.number = record.lineType;
                        info.lineType = lineTypes->GetLineTypeByNo(record.lineType);
                        // The separator is asked for only at line type 15, and only if the table
                        // has more than 15 types, so that there is something for it to separate.
                        info.separator = record.lineType == 15 && lineTypes->GetLineTypeSize() > 15;
                        DrawLineTypeItem(info);
                    } else {
                        info.number = record.lineWidth;
                        info.lineWidth =
                            m_document->GetLineWidthFeatureTable()->GetLineWidthFeature(
                                record.lineWidth);
                        DrawLineWidthItem(info);
                    }
                }
                break;
            case 7:
                PaintCountCell(painter, cell, GetRowCountText(row));
                break;
            default:
                break;
        }
        painter.restore();
    }
    EndListRow(painter, row);
}

// Draws the layer's contents, or those of the layers below a group, onto the background colour. A
// group also gets its picture in the corner, so an empty one shows that picture alone.
QImage CLayerListCtrl::RenderThumbnail(int row) {
    const LayerRow& record = LayerAt(row);
    const QSize size = GetThumbnailSize();
    const ColorRef back = GetThumbnailBackColor();
    QImage image(size, QImage::Format_ARGB32);
    // COLORREF keeps red in the low byte.
    image.fill(QColor(static_cast<int>(back & 0xFF), static_cast<int>((back >> 8) & 0xFF),
                      static_cast<int>((back >> 16) & 0xFF)));
    QPainter painter(&image);
    std::vector<RecordId> ids;
    if (record.group) {
        DrawLayerIcon(painter, QRect(2, 2, 16, 16), false, true);
        m_document->GetLayerTable()->GetChildLayerList(record.id, ids, 1, 0);
    } else {
        ids.push_back(record.id);
    }
    if (!ids.empty()) {
        // The content leaves 6 pixels free at the left, right and bottom and 16 at the top. A
        // thumbnail of 100 by 100 gets an image of 88 by 78, drawn at (6, 16) and ending at 94
        // both ways.
        const QImage content = DrawingManager::CreateLayerFeatureImage(
            *m_document, ids, GetThumbnailMode() == 2 ? 2 : 0, m_drawingId, size.width() - 12,
            size.height() - 22, back, 1);
        if (!content.isNull()) {
            painter.drawImage(6, 16, content);
        }
    }
    // Ended before FrameThumbnail gets the image, because QPainter allows only one active painter
    // on an image at a time.
    painter.end();
    FrameThumbnail(image);
    return image;
}

// Sends the value the user asks for and leaves the row alone. A receiver may refill the rows, so
// record is not read again after a signal. State and check parts return true even for an empty
// group, where nothing is sent.
bool CLayerListCtrl::OnPartPressed(int row, int part) {
    const LayerRow& record = LayerAt(row);
    switch (part) {
        case kPartIcon:
            if (!record.group && record.id != kNoRecord) {
                Q_EMIT CurrentRequested(row);
                return true;
            }
            return false;
        case kPartState:
            if (record.hasLayers) {
                // State 0 asks for 1, 1 asks for 2, and 2 or a negative value asks for 0.
                Q_EMIT StateClicked(row,
                                    record.state >= 0 && record.state < 2 ? record.state + 1 : 0);
            }
            return true;
        case kPartHide:
            if (record.hasLayers) {
                Q_EMIT HideClicked(row, record.hide == 0 ? 1 : 0);
            }
            return true;
        case kPartPrintable:
            if (record.hasLayers) {
                // Only 0 asks for printing on; 1 or any other group value asks for it off.
                Q_EMIT PrintableClicked(row, record.printable == 0 ? 1 : 0);
            }
            return true;
        default:
            return false;
    }
}

// The range test relies on the three picker parts being consecutive. Empty groups are left out,
// having no layers that could take the chosen value.
bool CLayerListCtrl::OnSecondClick(int row, int part) {
    if (part >= kPartColor && part <= kPartLineWidth && LayerAt(row).hasLayers) {
        OpenPicker(row, part);
        return true;
    }
    return false;
}

// In arrangement 0 a double click makes a layer current only on its name; in the others any place
// on the row will do. A group reacts everywhere on its row.
void CLayerListCtrl::OnRowDoubleClicked(int row, int part) {
    if (LayerAt(row).group) {
        Q_EMIT GroupDoubleClicked(row);
    } else if (GetArrangement() != 0 || part == kPartName) {
        Q_EMIT CurrentRequested(row);
    }
}

bool CLayerListCtrl::IsCellEditorOpen() const {
    return IsPickerVisible() || CRecordListCtrl::IsCellEditorOpen();
}

// The picker is kept after use and only hidden, so a pointer that is not null does not mean that
// it is open.
bool CLayerListCtrl::IsPickerVisible() const {
    return m_picker != nullptr && m_picker->isVisible();
}
// Places a combo box over the cell. One picker is kept at a time and used again as long as the
// same kind is wanted; a different part replaces it.
void CLayerListCtrl::OpenPicker(int row, int part) {
    if (m_document == nullptr) {
        return;
    }
    if (m_picker != nullptr && m_pickerKind != part) {
        delete m_picker;
        m_picker = nullptr;
    }
    EnsureRowVisible(row);
    QRect cell = GetCellRect(row, 3 + (part - kPartColor));
    if (cell.left() < 0 || cell.right() > viewport()->width()) {
        // A cell starting at -30 scrolls by -30; one ending at 420 in a viewport 400 wide scrolls
        // by 20. If both ends stick out, the left one decides.
        const int overhang = cell.left() < 0 ? cell.left() : cell.right() - viewport()->width();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + overhang);
        // Asked for again, as scrolling has moved the cell and the picker takes its geometry from
        // it.
        cell = GetCellRect(row, 3 + (part - kPartColor));
    }
    const LayerRow& record = LayerAt(row);
    if (m_picker == nullptr) {
        m_pickerKind = part;
        if (part == kPartColor) {
            // The viewport is the parent of each picker, so the cell rectangle can be used as its
            // geometry without mapping.
            auto* picker = new CSelectColorComboBox(true, true, false, true, viewport());
            picker->SetColorTable(m_document->GetColorFeatureTable());
            connect(picker, &CSelectColorComboBox::selEndOk, this, &CLayerListCtrl::OnPickerChosen);
            m_picker = picker;
        } else if (part == kPartLineType) {
            auto* picker = new CSelectLineTypeComboBox(viewport());
            picker->SetLineTypeTable(m_document->GetLineTypeFeatureTable(), false);
            connect(picker, &QComboBox::activated, this, &CLayerListCtrl::OnPickerChosen);
            m_picker = picker;
        } else {
            auto* picker = new CSelectLineWidthComboBox(viewport());
            picker->SetLineWidthTable(m_document->GetLineWidthFeatureTable(), false);
            connect(picker, &QComboBox::activated, this, &CLayerListCtrl::OnPickerChosen);
            m_picker = picker;
        }
        m_picker->setObjectName(QStringLiteral("layerListPicker"));
        m_picker->setFont(font());
    }
    // Set at each opening, because a picker kept from before still shows the value of the row it
    // was last used on.
    if (auto* colour = qobject_cast<CSelectColorComboBox*>(m_picker)) {
        colour->SetSelectedColorNumber(record.color < 0 ? 0x7FFF : record.color);
    } else if (auto* type = qobject_cast<CSelectLineTypeComboBox*>(m_picker)) {
        type->SetSelectedLineTypeNumber(record.lineType < 0 ? 0x7FFF : record.lineType);
    } else if (auto* width = qobject_cast<CSelectLineWidthComboBox*>(m_picker)) {
        width->SetSelectedLineWidthNumber(record.lineWidth < 0 ? 0x7FFF : record.lineWidth);
    }
    m_picker->setGeometry(cell);
    m_picker->show();
    m_picker->setFocus();
}

// Serves all three pickers and finds the kind by casting. The number goes out for the first
// selected row; with no row selected nothing is sent.
void CLayerListCtrl::OnPickerChosen() {
    const std::vector<int> selected = GetSelectedRows();
    if (m_picker == nullptr || selected.empty()) {
        return;
    }
    const int row = selected.front();
    int number = -1;
    if (auto* colour = qobject_cast<CSelectColorComboBox*>(m_picker)) {
        number = colour->GetSelectedColorNumber();
        Q_EMIT ColorChosen(row, number);
    } else if (auto* type = qobject_cast<CSelectLineTypeComboBox*>(m_picker)) {
        number = type->GetSelectedLineTypeNumber();
        Q_EMIT LineTypeChosen(row, number);
    } else if (auto* width = qobject_cast<CSelectLineWidthComboBox*>(m_picker)) {
        number = width->GetSelectedLineWidthNumber();
        Q_EMIT LineWidthChosen(row, number);
    }
    // The owner's change may have refilled the rows; the picker goes either way.
    QTimer::singleShot(0, this, [this] { HideCellEditor(); });
}

// Gives the focus back to the list only if the picker was showing, so that calls with no picker
// open do not take it from another widget. The base class closes its own editor in either case.
void CLayerListCtrl::HideCellEditor() {
    if (m_picker != nullptr && m_picker->isVisible()) {
        m_picker->hide();
        setFocus();
    }
    CRecordListCtrl::HideCellEditor();
}
