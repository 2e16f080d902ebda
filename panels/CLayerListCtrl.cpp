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
#include <unordered_map>

namespace {

constexpr unsigned kIdsLayerColumnFirst = 10234;
constexpr unsigned kIdsLayerStateFirst = 10242;
constexpr int kLayerListDefaultWidths[CLayerListCtrl::kColumnCount] = {160, 110, 40, 110,
                                                                       120, 110, 40, 70};
constexpr int kLayerCheckWidth = 14;
constexpr int kLayerImageSize = 16;
constexpr int kLayerIconAreaWidth = 20;
constexpr int kLayerEdgeScroll = 20;
constexpr int kLayerAutoScrollMs = 500;
constexpr int kLayerThumbnailLabelHeight = 20;
constexpr int kLayerThumbnailGap = 8;
// Time given to making thumbnails between two paints.
constexpr int kLayerThumbnailBudgetMs = 5;

QColor LayerStateColor(int state) {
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

// The state picture: a filled disc for editable, a ring for display only,
// a struck ring for not displayed.
void DrawLayerStateImage(QPainter& painter, const QRect& rect, int state) {
    if (state < 0 || state > 2) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect).adjusted(3, 3, -3, -3);
    const QColor colour = LayerStateColor(state);
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(state == 0 ? QBrush(colour) : Qt::NoBrush);
    painter.drawEllipse(disc);
    if (state == 2) {
        painter.drawLine(disc.bottomLeft(), disc.topRight());
    }
    painter.restore();
}

void DrawLayerIcon(QPainter& painter, const QRect& rect, bool current, bool group) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (group) {
        painter.setPen(QColor(0x9A, 0x7A, 0x20));
        painter.setBrush(QColor(0xF2, 0xC9, 0x4C));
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

CLayerListCtrl::CLayerListCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_headerModel = new QStandardItemModel(0, kColumnCount, this);
    for (int i = 0; i < kColumnCount; ++i) {
        m_headerModel->setHeaderData(
            i, Qt::Horizontal, LoadResString(kIdsLayerColumnFirst + static_cast<unsigned>(i)));
    }
    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setMinimumSectionSize(16);
    for (int i = 0; i < kColumnCount; ++i) {
        m_header->resizeSection(i, kLayerListDefaultWidths[i]);
    }
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        HideCellEditor();
        UpdateScrollBars();
        viewport()->update();
    });
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) {
        const QFontMetrics metrics(font());
        int width = metrics.horizontalAdvance(
                        m_headerModel->headerData(column, Qt::Horizontal).toString()) +
                    metrics.maxWidth();
        for (int row = 0; row < GetRowCount(); ++row) {
            if (column == 0) {
                width = std::max(width, metrics.horizontalAdvance(m_rows[row].name) +
                                            metrics.maxWidth() + kLayerIconAreaWidth);
            } else if (column == 7) {
                width = std::max(width, metrics.horizontalAdvance(GetRowCountText(row)) +
                                            metrics.averageCharWidth());
            }
        }
        if (column == 1) {
            width =
                std::max(width, metrics.horizontalAdvance(LoadResString(kIdsLayerStateFirst + 2)) +
                                    metrics.averageCharWidth() + 16);
        } else if (column == 2 || column == 6) {
            width = std::max(width, 16);
        }
        m_header->resizeSection(column, width);
        Q_EMIT ColumnWidthsChanged();
    });
    // A width the user dragged is kept once the drag ends.
    m_header->viewport()->installEventFilter(this);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setInterval(kLayerAutoScrollMs);
    connect(m_scrollTimer, &QTimer::timeout, this, &CLayerListCtrl::OnAutoScroll);
    m_thumbnailTimer = new QTimer(this);
    m_thumbnailTimer->setSingleShot(true);
    m_thumbnailTimer->setInterval(0);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &CLayerListCtrl::RenderPendingThumbnails);
    m_nameEditTimer = new QTimer(this);
    m_nameEditTimer->setSingleShot(true);
    connect(m_nameEditTimer, &QTimer::timeout, this, [this] { EditFocusRowName(); });
    UpdateHeaderGeometry();
}

CLayerListCtrl::~CLayerListCtrl() = default;

void CLayerListCtrl::SetDocument(Draw2dDocument* document) {
    HideCellEditor();
    if (m_picker != nullptr) {
        delete m_picker;
        m_picker = nullptr;
        m_pickerKind = -1;
    }
    m_document = document;
    m_rows.clear();
    m_selectionCache.clear();
    m_focusRow = -1;
    UpdateScrollBars();
    viewport()->update();
}

CLayerListCtrl::Row CLayerListCtrl::MakeRow(const LayerFeature& layer) const {
    Row row;
    row.id = layer.GetLayerID();
    row.name = layer.GetLayerName();
    row.group = layer.IsGroup();
    const LayerFeatureTable* table = m_document->GetLayerTable();
    if (!row.group) {
        row.hasLayers = true;
        row.state = layer.GetLayerState();
        row.color = layer.GetColorNo();
        row.lineType = layer.GetLineTypeNo();
        row.lineWidth = layer.GetLineWidthNo();
        row.hide = layer.IsHide() ? 1 : 0;
        row.printable = layer.IsPrintable() ? 1 : 0;
    } else if (table->GetChildLayerCount(row.id, 1) > 0) {
        row.hasLayers = true;
        row.state = table->GetLayerGroupState(row.id);
        row.color = table->GetLayerGroupColorNo(row.id);
        row.lineType = table->GetLayerGroupLineTypeNo(row.id);
        row.lineWidth = table->GetLayerGroupLineWidthNo(row.id);
        row.hide = table->GetLayerGroupHide(row.id);
        row.printable = table->GetLayerGroupPrintable(row.id);
    }
    return row;
}

bool CLayerListCtrl::ShowLayerGroup(RecordId groupId) {
    if (m_document == nullptr || !m_document->GetLayerTable()->IsGroup(groupId)) {
        return false;
    }
    HideCellEditor();
    m_group = groupId;
    m_rows.clear();
    const LayerFeatureTable* table = m_document->GetLayerTable();
    const int count = table->GetChildLayerFeatureCount(groupId);
    m_rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (const LayerFeature* child = table->GetChildLayerFeature(groupId, i)) {
            m_rows.push_back(MakeRow(*child));
        }
    }
    m_focusRow = m_rows.empty() ? -1 : 0;
    m_anchorRow = m_focusRow;
    m_current = m_document->GetCurrentLayerID();
    EmitSelectionIfChanged();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    return true;
}

void CLayerListCtrl::SetArrangement(int arrangement) {
    if (arrangement < 0 || arrangement > 2) {
        arrangement = 0;
    }
    HideCellEditor();
    m_arrangement = arrangement;
    UpdateHeaderGeometry();
    UpdateScrollBars();
    viewport()->update();
}

void CLayerListCtrl::SetDrawingId(RecordId id) {
    m_drawingId = id;
    MarkThumbnailsStale();
}

void CLayerListCtrl::SetThumbnailMode(int mode) {
    m_thumbnailMode = mode;
    MarkThumbnailsStale();
}

void CLayerListCtrl::SetThumbnailBackColor(ColorRef color) {
    m_thumbnailBack = color;
    MarkThumbnailsStale();
}

void CLayerListCtrl::SetThumbnailSize(int width, int height) {
    m_thumbnailSize = QSize(std::max(width, 24), std::max(height, 30));
    MarkThumbnailsStale();
    UpdateScrollBars();
}

QList<qint32> CLayerListCtrl::GetColumnWidths() const {
    QList<qint32> widths;
    for (int i = 0; i < kColumnCount; ++i) {
        widths.append(m_header->sectionSize(i));
    }
    return widths;
}

void CLayerListCtrl::SetColumnWidths(const QList<qint32>& widths) {
    for (int i = 0; i < kColumnCount && i < widths.size(); ++i) {
        if (widths[i] > 0) {
            m_header->resizeSection(i, widths[i]);
        }
    }
}

RecordId CLayerListCtrl::GetRowLayerId(int row) const {
    return row >= 0 && row < GetRowCount() ? m_rows[row].id : kNoRecord;
}

bool CLayerListCtrl::IsRowGroup(int row) const {
    return row >= 0 && row < GetRowCount() && m_rows[row].group;
}

int CLayerListCtrl::FindRow(RecordId layerId) const {
    for (int i = 0; i < GetRowCount(); ++i) {
        if (m_rows[i].id == layerId) {
            return i;
        }
    }
    return -1;
}

QString CLayerListCtrl::GetRowName(int row) const {
    return row >= 0 && row < GetRowCount() ? m_rows[row].name : QString();
}

QString CLayerListCtrl::GetRowCountText(int row) {
    if (row < 0 || row >= GetRowCount() || m_rows[row].group || m_document == nullptr) {
        return QString();
    }
    if (m_rows[row].featureCount < 0) {
        // One pass over the features fills every row: scrolling through
        // thousands of layers must not count them row by row.
        const std::unordered_map<RecordId, int> counts = m_document->GetFeatureCountsByLayer();
        for (Row& record : m_rows) {
            const auto found = counts.find(record.id);
            record.featureCount = found != counts.end() ? found->second : 0;
        }
    }
    return QString::number(m_rows[row].featureCount);
}

bool CLayerListCtrl::IsRowThumbnailStale(int row) const {
    return row >= 0 && row < GetRowCount() && m_rows[row].stale;
}

bool CLayerListCtrl::InsertLayerRow(int index, RecordId layerId) {
    if (m_document == nullptr) {
        return false;
    }
    const LayerFeature* layer = m_document->GetLayerTable()->GetLayerFeature(layerId);
    if (layer == nullptr) {
        return false;
    }
    if (index < 0 || index > GetRowCount()) {
        index = GetRowCount();
    }
    HideCellEditor();
    m_rows.insert(m_rows.begin() + index, MakeRow(*layer));
    if (m_focusRow >= index) {
        ++m_focusRow;
    } else if (m_focusRow < 0) {
        m_focusRow = index;
    }
    UpdateScrollBars();
    viewport()->update();
    return true;
}

bool CLayerListCtrl::UpdateLayerRow(RecordId layerId) {
    const int row = FindRow(layerId);
    const LayerFeature* layer =
        m_document != nullptr ? m_document->GetLayerTable()->GetLayerFeature(layerId) : nullptr;
    if (row < 0 || layer == nullptr) {
        return false;
    }
    Row fresh = MakeRow(*layer);
    fresh.selected = m_rows[row].selected;
    fresh.featureCount = m_rows[row].featureCount;
    m_rows[row] = std::move(fresh);
    viewport()->update();
    return true;
}

bool CLayerListCtrl::DeleteLayerRow(RecordId layerId) {
    const int row = FindRow(layerId);
    if (row < 0) {
        return false;
    }
    HideCellEditor();
    m_rows.erase(m_rows.begin() + row);
    if (m_focusRow > row || m_focusRow >= GetRowCount()) {
        --m_focusRow;
    }
    EmitSelectionIfChanged();
    UpdateScrollBars();
    viewport()->update();
    return true;
}

void CLayerListCtrl::SetCurrentLayer(RecordId layerId) {
    m_current = layerId;
    viewport()->update();
}

void CLayerListCtrl::ForgetFeatureCounts() {
    for (Row& row : m_rows) {
        row.featureCount = -1;
    }
    viewport()->update();
}

void CLayerListCtrl::MarkThumbnailsStale() {
    for (Row& row : m_rows) {
        row.stale = true;
    }
    viewport()->update();
}

std::vector<int> CLayerListCtrl::GetSelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < GetRowCount(); ++i) {
        if (m_rows[i].selected) {
            rows.push_back(i);
        }
    }
    return rows;
}

std::vector<RecordId> CLayerListCtrl::GetSelectedLayerIds() const {
    std::vector<RecordId> ids;
    for (const Row& row : m_rows) {
        if (row.selected) {
            ids.push_back(row.id);
        }
    }
    return ids;
}

void CLayerListCtrl::SelectLayers(const std::vector<RecordId>& ids) {
    for (Row& row : m_rows) {
        row.selected = std::find(ids.begin(), ids.end(), row.id) != ids.end();
    }
    EmitSelectionIfChanged();
    viewport()->update();
}

void CLayerListCtrl::SelectRow(int row, bool only) {
    if (only) {
        for (Row& record : m_rows) {
            record.selected = false;
        }
    }
    if (row >= 0 && row < GetRowCount()) {
        m_rows[row].selected = true;
        m_focusRow = row;
        m_anchorRow = row;
    }
    EmitSelectionIfChanged();
    viewport()->update();
}

void CLayerListCtrl::SetFocusRow(int row) {
    if (row >= 0 && row < GetRowCount()) {
        m_focusRow = row;
        viewport()->update();
    }
}

void CLayerListCtrl::EmitSelectionIfChanged() {
    std::vector<int> rows = GetSelectedRows();
    if (rows != m_selectionCache) {
        m_selectionCache = std::move(rows);
        Q_EMIT SelectionChanged();
    }
}

int CLayerListCtrl::GetRowHeight() const {
    return std::max(18, QFontMetrics(font()).height() * 5 / 4);
}

QSize CLayerListCtrl::GetItemSize() const {
    return QSize(m_thumbnailSize.width() + kLayerThumbnailGap,
                 m_thumbnailSize.height() + kLayerThumbnailLabelHeight + kLayerThumbnailGap);
}

int CLayerListCtrl::GetItemsPerLine() const {
    if (m_arrangement == 2) {
        return std::max(1, GetRowCount());
    }
    return std::max(1, viewport()->width() / GetItemSize().width());
}

QPoint CLayerListCtrl::GetContentOffset() const {
    if (m_arrangement == 0) {
        return QPoint(horizontalScrollBar()->value(),
                      verticalScrollBar()->value() * GetRowHeight());
    }
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRect CLayerListCtrl::GetRowRect(int row) const {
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

QRect CLayerListCtrl::GetCellRect(int row, int column) const {
    const QRect rowRect = GetRowRect(row);
    if (rowRect.isNull() || column < 0 || column >= kColumnCount || m_arrangement != 0) {
        return QRect();
    }
    return QRect(rowRect.left() + m_header->sectionPosition(column), rowRect.top(),
                 m_header->sectionSize(column), rowRect.height());
}

QRect CLayerListCtrl::GetIconRect(int row) const {
    if (m_arrangement != 0) {
        return QRect();
    }
    const QRect cell = GetCellRect(row, 0);
    return QRect(cell.left() + (kLayerIconAreaWidth - kLayerImageSize) / 2,
                 cell.top() + (cell.height() - kLayerImageSize) / 2, kLayerImageSize,
                 kLayerImageSize);
}

QRect CLayerListCtrl::GetLabelRect(int row) const {
    if (m_arrangement == 0) {
        const QRect cell = GetCellRect(row, 0);
        return cell.adjusted(kLayerIconAreaWidth, 0, 0, 0);
    }
    const QRect item = GetRowRect(row);
    return QRect(item.left() + kLayerThumbnailGap / 2 + 18,
                 item.top() + kLayerThumbnailGap / 2 + m_thumbnailSize.height(),
                 m_thumbnailSize.width() - 18, kLayerThumbnailLabelHeight);
}

QRect CLayerListCtrl::GetStateImageRect(int row) const {
    if (m_arrangement == 0) {
        const QRect cell = GetCellRect(row, 1);
        return QRect(cell.left() + 1, cell.top() + (cell.height() - kLayerImageSize) / 2,
                     kLayerImageSize, kLayerImageSize);
    }
    const QRect label = GetLabelRect(row);
    return QRect(label.left() - 18, label.top() + (label.height() - kLayerImageSize) / 2,
                 kLayerImageSize, kLayerImageSize);
}

QRect CLayerListCtrl::GetCheckRect(int row, int column) const {
    const QRect cell = GetCellRect(row, column).adjusted(1, 1, -1, -1);
    return QRect(cell.center().x() - kLayerCheckWidth / 2, cell.top(), kLayerCheckWidth,
                 cell.height());
}

int CLayerListCtrl::HitTestRow(const QPoint& point) const {
    if (GetRowCount() == 0 || !viewport()->rect().contains(point)) {
        return -1;
    }
    const QPoint offset = GetContentOffset();
    int row = -1;
    if (m_arrangement == 0) {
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

int CLayerListCtrl::HitTestPart(const QPoint& point, int& row) const {
    row = HitTestRow(point);
    if (row < 0) {
        return kPartNone;
    }
    if (m_arrangement != 0) {
        if (GetLabelRect(row).contains(point)) {
            return kPartName;
        }
        return GetStateImageRect(row).contains(point) ? kPartState : kPartNone;
    }
    QRect name = GetLabelRect(row);
    name.setWidth(
        std::min(name.width(), QFontMetrics(font()).horizontalAdvance(m_rows[row].name) + 2));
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
            return kPartColor + (column - 3);
        }
    }
    return kPartNone;
}

int CLayerListCtrl::HitTestDropTarget(const QPoint& point, int& row) const {
    row = -1;
    if (!viewport()->rect().contains(point)) {
        return kDropNone;
    }
    row = HitTestRow(point);
    if (row < 0 && GetRowCount() > 0) {
        // Below the last row: the nearest row above.
        for (int y = point.y(); y >= 0 && row < 0; y -= 4) {
            row = HitTestRow(QPoint(m_arrangement == 0 ? 1 : point.x(), y));
        }
    }
    if (row < 0 || m_rows[row].selected) {
        row = -1;
        return kDropNone;
    }
    const QRect rect = GetRowRect(row);
    int position = kDropBefore;
    if (m_arrangement != 0) {
        if (m_rows[row].group && rect.contains(point)) {
            position = kDropInto;
        } else if (point.x() > rect.center().x()) {
            position = kDropAfter;
        }
    } else if (m_rows[row].group) {
        const int fifth = rect.height() / 5;
        position = point.y() < rect.top() + fifth      ? kDropBefore
                   : point.y() > rect.bottom() - fifth ? kDropAfter
                                                       : kDropInto;
    } else if (point.y() > rect.center().y()) {
        position = kDropAfter;
    }
    if ((position == kDropAfter && row + 1 < GetRowCount() && m_rows[row + 1].selected) ||
        (position == kDropBefore && row > 0 && m_rows[row - 1].selected)) {
        row = -1;
        return kDropNone;
    }
    return position;
}

void CLayerListCtrl::UpdateHeaderGeometry() {
    const bool list = m_arrangement == 0;
    m_header->setVisible(list);
    const int height = list ? m_header->sizeHint().height() : 0;
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
    m_header->setOffset(horizontalScrollBar()->value());
}

void CLayerListCtrl::UpdateScrollBars() {
    const QSize area = viewport()->size();
    if (m_arrangement == 0) {
        const int visibleRows = std::max(1, area.height() / GetRowHeight());
        verticalScrollBar()->setRange(0, std::max(0, GetRowCount() - visibleRows));
        verticalScrollBar()->setPageStep(visibleRows);
        verticalScrollBar()->setSingleStep(1);
        horizontalScrollBar()->setRange(0, std::max(0, m_header->length() - area.width()));
        horizontalScrollBar()->setPageStep(area.width());
    } else {
        const QSize item = GetItemSize();
        const int perLine = GetItemsPerLine();
        const int lines = (GetRowCount() + perLine - 1) / perLine;
        verticalScrollBar()->setRange(0, std::max(0, lines * item.height() - area.height()));
        verticalScrollBar()->setPageStep(area.height());
        verticalScrollBar()->setSingleStep(item.height() / 4);
        horizontalScrollBar()->setRange(0, std::max(0, perLine * item.width() - area.width()));
        horizontalScrollBar()->setPageStep(area.width());
        horizontalScrollBar()->setSingleStep(item.width() / 4);
    }
    horizontalScrollBar()->setSingleStep(m_arrangement == 0 ? 20 : GetItemSize().width() / 4);
}

void CLayerListCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateHeaderGeometry();
    UpdateScrollBars();
}

void CLayerListCtrl::scrollContentsBy(int, int) {
    HideCellEditor();
    m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

bool CLayerListCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_document != nullptr) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = HitTestRow(help->pos());
        if (row >= 0) {
            setToolTip(m_rows[row].group
                           ? m_rows[row].name
                           : QStringLiteral("%1 (%2)").arg(m_rows[row].name, GetRowCountText(row)));
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CLayerListCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(),
                     palette().color(isEnabled() ? QPalette::Base : QPalette::Button));
    if (GetRowCount() == 0) {
        return;
    }
    if (m_arrangement == 0) {
        const int height = GetRowHeight();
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
    PaintDropMark(painter);
}

void CLayerListCtrl::PaintListRow(QPainter& painter, int row, const QRect& clip) {
    Row& record = m_rows[row];
    const bool current = record.id == m_current && !record.group;
    const bool greyed = record.hide == 1 && !current;
    const bool focused = hasFocus();
    const bool highlighted =
        record.selected || (m_dragState == 2 && m_dropRow == row && m_dropPosition == kDropInto);
    const QRect rowRect = GetRowRect(row);
    QRect fill = rowRect;
    fill.setLeft(GetLabelRect(row).left());
    QColor text = palette().color(greyed ? QPalette::PlaceholderText : QPalette::Text);
    if (highlighted) {
        painter.fillRect(fill, palette().color(focused ? QPalette::Highlight : QPalette::Button));
        if (focused) {
            text = palette().color(QPalette::HighlightedText);
        }
    }
    QFont rowFont = font();
    rowFont.setBold(current);
    painter.setFont(rowFont);
    const LineTypeFeatureTable* lineTypes = m_document->GetLineTypeFeatureTable();
    for (int column = 0; column < kColumnCount; ++column) {
        const QRect cell = GetCellRect(row, column);
        if (!cell.intersects(clip)) {
            continue;
        }
        painter.save();
        painter.setClipRect(cell);
        painter.setPen(text);
        switch (column) {
            case 0:
                DrawLayerIcon(painter, GetIconRect(row), current, record.group);
                if (m_nameEditRow != row) {
                    const QRect label = GetLabelRect(row).adjusted(1, 0, -1, 0);
                    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                     painter.fontMetrics().elidedText(record.name, Qt::ElideRight,
                                                                      label.width()));
                }
                break;
            case 1:
                if (record.state >= 0 && record.state <= 2) {
                    DrawLayerStateImage(painter, GetStateImageRect(row), record.state);
                    const QRect label = cell.adjusted(19, 0, 0, 0);
                    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                     painter.fontMetrics().elidedText(
                                         LoadResString(kIdsLayerStateFirst +
                                                       static_cast<unsigned>(record.state)),
                                         Qt::ElideRight, label.width()));
                }
                break;
            case 2:
            case 6:
                if (record.hasLayers) {
                    const int value = column == 2 ? record.hide : record.printable;
                    QStyleOptionButton option;
                    option.rect = GetCheckRect(row, column);
                    option.rect.setHeight(std::min(option.rect.height(), 14));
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
                break;
            case 3:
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
                painter.drawText(cell.adjusted(1, 0, -3, 0),
                                 Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                                 GetRowCountText(row));
                break;
            default:
                break;
        }
        painter.restore();
    }
    if (focused && row == m_focusRow) {
        QStyleOptionFocusRect option;
        option.rect = fill;
        option.palette = palette();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CLayerListCtrl::RenderThumbnail(int row) {
    Row& record = m_rows[row];
    QImage image(m_thumbnailSize, QImage::Format_ARGB32);
    // COLORREF keeps red in the low byte.
    image.fill(QColor(static_cast<int>(m_thumbnailBack & 0xFF),
                      static_cast<int>((m_thumbnailBack >> 8) & 0xFF),
                      static_cast<int>((m_thumbnailBack >> 16) & 0xFF)));
    QPainter painter(&image);
    std::vector<RecordId> ids;
    if (record.group) {
        DrawLayerIcon(painter, QRect(2, 2, 16, 16), false, true);
        m_document->GetLayerTable()->GetChildLayerList(record.id, ids, 1, 0);
    } else {
        ids.push_back(record.id);
    }
    if (!ids.empty()) {
        const QImage content = DrawingManager::CreateLayerFeatureImage(
            *m_document, ids, m_thumbnailMode == 2 ? 2 : 0, m_drawingId,
            m_thumbnailSize.width() - 12, m_thumbnailSize.height() - 22, m_thumbnailBack, 1);
        if (!content.isNull()) {
            painter.drawImage(6, 16, content);
        }
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.end();
    record.thumbnail = image;
    record.stale = false;
}

void CLayerListCtrl::RenderPendingThumbnails() {
    QElapsedTimer clock;
    clock.start();
    bool more = false;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (!m_rows[row].stale || !GetRowRect(row).intersects(viewport()->rect())) {
            continue;
        }
        if (clock.elapsed() >= kLayerThumbnailBudgetMs) {
            more = true;
            break;
        }
        RenderThumbnail(row);
        viewport()->update(GetRowRect(row));
    }
    if (more) {
        m_thumbnailTimer->start();
    }
}

void CLayerListCtrl::PaintThumbnailItem(QPainter& painter, int row) {
    if (m_rows[row].stale) {
        // Made a few at a time between paints, so scrolling stays smooth.
        m_thumbnailTimer->start();
    }
    const Row& record = m_rows[row];
    const QRect item = GetRowRect(row);
    const QPoint origin = item.topLeft() + QPoint(kLayerThumbnailGap / 2, kLayerThumbnailGap / 2);
    const bool highlighted =
        record.selected || (m_dragState == 2 && m_dropRow == row && m_dropPosition == kDropInto);
    if (highlighted) {
        painter.fillRect(QRect(origin - QPoint(3, 3), m_thumbnailSize + QSize(6, 6)),
                         palette().color(hasFocus() ? QPalette::Highlight : QPalette::Button));
    }
    if (record.thumbnail.isNull()) {
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(QRect(origin, m_thumbnailSize - QSize(1, 1)));
    } else {
        painter.drawImage(origin, record.thumbnail);
    }
    const QRect label = GetLabelRect(row);
    const bool current = record.id == m_current && !record.group;
    QFont labelFont = font();
    labelFont.setBold(current);
    painter.setFont(labelFont);
    painter.setPen(
        palette().color(record.hide == 1 && !current ? QPalette::PlaceholderText : QPalette::Text));
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(record.name, Qt::ElideRight, label.width()));
    DrawLayerStateImage(painter, GetStateImageRect(row), record.state);
    if (hasFocus() && row == m_focusRow) {
        QStyleOptionFocusRect option;
        option.rect = label;
        option.palette = palette();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CLayerListCtrl::PaintDropMark(QPainter& painter) {
    if (m_dragState != 2 || m_dropRow < 0 || m_dropPosition == kDropInto ||
        m_dropPosition == kDropNone) {
        return;
    }
    const QRect rect = GetRowRect(m_dropRow);
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.setBrush(palette().color(QPalette::Text));
    if (m_arrangement == 0) {
        const int y = m_dropPosition == kDropBefore ? rect.top() : rect.bottom() + 1;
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

void CLayerListCtrl::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        m_rows[row].selected = !m_rows[row].selected;
        m_anchorRow = row;
    } else if ((modifiers & Qt::ShiftModifier) && m_anchorRow >= 0) {
        for (int i = 0; i < GetRowCount(); ++i) {
            m_rows[i].selected = i >= std::min(row, m_anchorRow) && i <= std::max(row, m_anchorRow);
        }
    } else {
        for (Row& record : m_rows) {
            record.selected = false;
        }
        m_rows[row].selected = true;
        m_anchorRow = row;
    }
    m_focusRow = row;
    EmitSelectionIfChanged();
    viewport()->update();
}

void CLayerListCtrl::mousePressEvent(QMouseEvent* event) {
    m_nameEditAllowed = false;
    m_pickerArmed = false;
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
    const bool hadFocus = hasFocus();
    if (hadFocus && m_rows[row].selected) {
        m_pickerArmed = true;
    }
    if (IsPickerVisible() || m_nameEdit != nullptr) {
        HideCellEditor();
    } else {
        const Row& record = m_rows[row];
        switch (part) {
            case kPartIcon:
                if (!record.group && record.id != kNoRecord) {
                    Q_EMIT CurrentRequested(row);
                    return;
                }
                break;
            case kPartState:
                if (record.hasLayers) {
                    Q_EMIT StateClicked(
                        row, record.state >= 0 && record.state < 2 ? record.state + 1 : 0);
                }
                return;
            case kPartHide:
                if (record.hasLayers) {
                    Q_EMIT HideClicked(row, record.hide == 0 ? 1 : 0);
                }
                return;
            case kPartPrintable:
                if (record.hasLayers) {
                    Q_EMIT PrintableClicked(row, record.printable == 0 ? 1 : 0);
                }
                return;
            case kPartName:
                m_nameEditAllowed = hadFocus;
                break;
            default:
                break;
        }
    }
    setFocus(Qt::MouseFocusReason);
    m_pressPoint = event->position().toPoint();
    m_pressRow = row;
    m_pressPart = part;
    if (m_rows[row].selected && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // A press on the selection may start a drag; the click is settled on release.
        m_dragState = 1;
        return;
    }
    ClickRow(row, event->modifiers());
    m_dragState = 1;
}

void CLayerListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_dragState == 1 && (event->buttons() & Qt::LeftButton) &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        if (GetSelectedRows().empty()) {
            m_dragState = 0;
            return;
        }
        m_dragState = 2;
        m_pickerArmed = false;
        m_nameEditAllowed = false;
        m_scrollTimer->start();
    }
    if (m_dragState == 2) {
        const int position = HitTestDropTarget(point, m_dropRow);
        m_dropPosition = position;
        viewport()->setCursor(position == kDropNone ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
        viewport()->update();
    }
}

void CLayerListCtrl::EndDrag(bool drop, const QPoint& point) {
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

void CLayerListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_dragState == 2) {
        EndDrag(true, point);
        return;
    }
    const bool pressed = m_dragState == 1;
    m_dragState = 0;
    if (!pressed || m_pressRow < 0 || m_pressRow >= GetRowCount()) {
        return;
    }
    if (!m_pickerArmed) {
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            ClickRow(m_pressRow, event->modifiers());
        }
        return;
    }
    // A second click on an already selected row: pickers and the name edit.
    int row = -1;
    const int part = HitTestPart(point, row);
    const std::vector<int> selected = GetSelectedRows();
    if (selected.size() > 1) {
        ClickRow(m_pressRow, event->modifiers());
        return;
    }
    if (row == m_pressRow && selected.size() == 1 && selected.front() == row &&
        part >= kPartColor && part <= kPartLineWidth && m_rows[row].hasLayers) {
        OpenPicker(row, part);
    } else if (row == m_pressRow && part == kPartName && m_nameEditAllowed) {
        // Slow second click: the edit opens unless a double click follows.
        m_nameEditTimer->start(QApplication::doubleClickInterval());
    }
}

void CLayerListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    m_nameEditTimer->stop();
    m_nameEditAllowed = false;
    int row = -1;
    const int part = HitTestPart(event->position().toPoint(), row);
    if (row < 0) {
        return;
    }
    if (IsPickerVisible() || m_nameEdit != nullptr) {
        HideCellEditor();
        return;
    }
    if (m_rows[row].group) {
        Q_EMIT GroupDoubleClicked(row);
    } else if (m_arrangement != 0 || part == kPartName) {
        Q_EMIT CurrentRequested(row);
    }
}

void CLayerListCtrl::MoveFocus(int row, Qt::KeyboardModifiers modifiers) {
    if (GetRowCount() == 0) {
        return;
    }
    row = std::clamp(row, 0, GetRowCount() - 1);
    if (modifiers & Qt::ControlModifier) {
        m_focusRow = row;
        viewport()->update();
    } else {
        ClickRow(row, modifiers & Qt::ShiftModifier);
    }
    EnsureRowVisible(row);
}

void CLayerListCtrl::keyPressEvent(QKeyEvent* event) {
    const int perLine = m_arrangement == 0 ? 1 : GetItemsPerLine();
    const int page =
        m_arrangement == 0 ? std::max(1, viewport()->height() / GetRowHeight()) : perLine;
    switch (event->key()) {
        case Qt::Key_Escape:
            if (IsPickerVisible()) {
                HideCellEditor();
            } else if (m_dragState != 0) {
                EndDrag(false, QPoint());
            }
            return;
        case Qt::Key_F2:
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
                ClickRow(m_focusRow, Qt::ControlModifier);
            }
            return;
        case Qt::Key_A:
            if (event->modifiers() & Qt::ControlModifier) {
                for (Row& record : m_rows) {
                    record.selected = true;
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

void CLayerListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    QPoint global = event->globalPos();
    if (keyboard) {
        const QRect rect =
            m_focusRow >= 0 && m_rows[m_focusRow].selected
                ? (m_arrangement == 0 ? GetIconRect(m_focusRow) : GetRowRect(m_focusRow))
                : QRect(0, 0, 1, 1);
        global = viewport()->mapToGlobal(rect.center());
    } else {
        int row = HitTestRow(viewport()->mapFromGlobal(global));
        if (row >= 0 && !m_rows[row].selected) {
            ClickRow(row, Qt::NoModifier);
        }
    }
    Q_EMIT ContextMenuRequested(global, keyboard);
}

void CLayerListCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CLayerListCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CLayerListCtrl::EnsureRowVisible(int row) {
    if (row < 0 || row >= GetRowCount()) {
        return;
    }
    if (m_arrangement == 0) {
        const int visibleRows = std::max(1, viewport()->height() / GetRowHeight());
        if (row < verticalScrollBar()->value()) {
            verticalScrollBar()->setValue(row);
        } else if (row >= verticalScrollBar()->value() + visibleRows) {
            verticalScrollBar()->setValue(row - visibleRows + 1);
        }
        return;
    }
    const QRect rect = GetRowRect(row);
    if (rect.top() < 0) {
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

void CLayerListCtrl::OnAutoScroll() {
    if (m_dragState != 2) {
        m_scrollTimer->stop();
        return;
    }
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    const int step = m_arrangement == 0 ? 1 : GetRowHeight();
    if (point.y() < kLayerEdgeScroll) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - step);
    } else if (point.y() > viewport()->height() - kLayerEdgeScroll) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
    }
    if (point.x() < kLayerEdgeScroll) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - GetRowHeight());
    } else if (point.x() > viewport()->width() - kLayerEdgeScroll) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + GetRowHeight());
    }
}

bool CLayerListCtrl::IsPickerVisible() const {
    return m_picker != nullptr && m_picker->isVisible();
}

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
        const int overhang = cell.left() < 0 ? cell.left() : cell.right() - viewport()->width();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + overhang);
        cell = GetCellRect(row, 3 + (part - kPartColor));
    }
    const Row& record = m_rows[row];
    if (m_picker == nullptr) {
        m_pickerKind = part;
        if (part == kPartColor) {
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
    m_pickerRow = row;
}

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

void CLayerListCtrl::HideCellEditor() {
    if (m_picker != nullptr && m_picker->isVisible()) {
        m_picker->hide();
        setFocus();
    }
    m_pickerRow = -1;
    if (m_nameEdit != nullptr) {
        FinishNameEdit(false);
    }
}

bool CLayerListCtrl::EditFocusRowName() {
    if (!m_nameEditAllowed || m_focusRow < 0 || m_focusRow >= GetRowCount() ||
        m_nameEdit != nullptr) {
        return false;
    }
    m_nameEditAllowed = false;
    EnsureRowVisible(m_focusRow);
    m_nameEditRow = m_focusRow;
    m_nameEdit = new QLineEdit(viewport());
    m_nameEdit->setObjectName(QStringLiteral("layerNameEdit"));
    m_nameEdit->setText(m_rows[m_focusRow].name);
    m_nameEdit->selectAll();
    QRect rect = GetLabelRect(m_focusRow);
    if (m_arrangement == 0) {
        rect.setRight(std::min(rect.right(), viewport()->width() - 1));
    }
    m_nameEdit->setGeometry(rect);
    m_nameEdit->installEventFilter(this);
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] { FinishNameEdit(true); });
    m_nameEdit->show();
    m_nameEdit->setFocus();
    viewport()->update();
    return true;
}

void CLayerListCtrl::FinishNameEdit(bool store) {
    if (m_nameEdit == nullptr) {
        return;
    }
    QLineEdit* edit = m_nameEdit;
    const int row = m_nameEditRow;
    m_nameEdit = nullptr;
    m_nameEditRow = -1;
    const QString text = edit->text();
    edit->removeEventFilter(this);
    edit->disconnect(this);
    edit->setObjectName(QString());
    edit->hide();
    edit->deleteLater();
    setFocus();
    viewport()->update();
    if (store && !text.isEmpty() && row >= 0 && row < GetRowCount()) {
        Q_EMIT NameEdited(row, text);
    }
}

bool CLayerListCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (m_nameEdit != nullptr && watched == m_nameEdit) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            FinishNameEdit(false);
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            FinishNameEdit(true);
        }
    } else if (watched == m_header->viewport() && event->type() == QEvent::MouseButtonPress) {
        HideCellEditor();
    } else if (watched == m_header->viewport() && event->type() == QEvent::MouseButtonRelease) {
        Q_EMIT ColumnWidthsChanged();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
