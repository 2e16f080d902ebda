/*
 * Draws a grid of colour cells and keeps one colour number current in it. Setup computes the cell
 * rectangles once; painting, hit testing, tips and sizeHint read that same list. The finished grid
 * is kept in m_cache, and state changes go through Rebuild, which drops the cache before
 * repainting. Mouse, key and focus handlers emit cellsNotify after m_current is set, while Setup
 * and SetFocusIndex stay silent.
 */
#include "controls/CColorCellsCtrl.h"

#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "platform/SystemColors.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

using platform::SysColor;

void FrameRect(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.setPen(QPen(color, 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle each way, so an 18 by
    // 18 cell is passed as 17 by 17 to stay within its bounds.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

}  // namespace

void DrawColorCellColor(QPainter& painter, const QRect& cell, const ColorFeatureTable& table,
                        int number) {
    // An 18-pixel cell leaves a frame of 12 by 12 pixels, and the colour fills the 10 by 10 inside
    // it.
    const QRect frame = cell.adjusted(3, 3, -3, -3);
    FrameRect(painter, frame, platform::GetSysColor(SysColor::kBtnShadow));
    painter.fillRect(frame.adjusted(1, 1, -1, -1),
                     ColorFeature::ToQColor(table.GetColorRef(number)));
}

QString ColorCellToolTip(const ColorFeatureTable& table, int number, bool showNumber,
                         bool showName) {
    const ColorFeature* color = table.GetColor(number);
    if (color == nullptr) {
        return QString();
    }
    const ColorRef ref = color->GetColorRef();
    const QString rgb = QStringLiteral("(R: %1, G: %2, B: %3)")
                            .arg(ColorFeature::GetRed(ref))
                            .arg(ColorFeature::GetGreen(ref))
                            .arg(ColorFeature::GetBlue(ref));
    if (showNumber && showName) {
        // The name goes in last and the colour values are appended afterwards, so a percent sign
        // in a name is not taken for a place marker.
        return QStringLiteral("%1: %2\n").arg(number).arg(color->GetColorName()) + rgb;
    }
    if (showNumber) {
        return QStringLiteral("%1: ").arg(number) + rgb;
    }
    return showName ? color->GetColorName() + rgb : rgb;
}

const ColorCellFeature* HitTestColorCells(const std::vector<ColorCellFeature>& cells,
                                          const QPoint& point) {
    for (const ColorCellFeature& cell : cells) {
        if (cell.rect.contains(point)) {
            return &cell;
        }
    }
    return nullptr;
}

CColorCellsCtrl::CColorCellsCtrl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Holds because paintEvent covers the whole widget, with or without a table.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CColorCellsCtrl::~CColorCellsCtrl() = default;

bool CColorCellsCtrl::Setup(const ColorFeatureTable* table, int first, int last, int perLine,
                            bool rowLayout) {
    m_first = first;
    m_last = last;
    // At least 1, because the layout below divides by it.
    m_perLine = std::max(1, perLine);
    m_rowLayout = rowLayout;
    // The table is not owned: it must live as long as the control paints from it.
    m_table = table;
    m_current = first;
    m_cells.clear();
    // A last line of a range that is no multiple of perLine is short.
    const int count = last - first + 1;
    for (int i = 0; i < count; ++i) {
        const int line = i / m_perLine;
        const int place = i % m_perLine;
        ColorCellFeature cell;
        cell.number = first + i;
        const int x = (m_rowLayout ? place : line) * kCellSize;
        const int y = (m_rowLayout ? line : place) * kCellSize;
        cell.rect = QRect(x, y, kCellSize, kCellSize);
        m_cells.push_back(cell);
    }
    Rebuild();
    updateGeometry();
    return true;
}

QSize CColorCellsCtrl::sizeHint() const {
    QRect bounds;
    for (const ColorCellFeature& cell : m_cells) {
        bounds |= cell.rect;
    }
    // QRect's right and bottom name the last pixel inside, hence the 1 added: two rows of 8 cells
    // give 144 by 36. Without cells the hint is one cell.
    return bounds.isEmpty() ? QSize(kCellSize, kCellSize)
                            : QSize(bounds.right() + 1, bounds.bottom() + 1);
}

void CColorCellsCtrl::Rebuild() {
    // A null cache is what tells paintEvent to draw the cells anew; repaint alone would show the
    // old picture.
    m_cache = QPixmap();
    repaint();
}

void CColorCellsCtrl::SetFocusIndex(int number) {
    m_current = number;
    Rebuild();
}

void CColorCellsCtrl::ShowSelection(bool show) {
    m_selectionShown = show;
    Rebuild();
}

void CColorCellsCtrl::DrawCell(QPainter& painter, const ColorCellFeature& cell) const {
    const QColor frame = platform::GetSysColor(SysColor::kActiveCaption, palette());
    const QColor light = platform::GetSysColor(SysColor::k3DLight, palette());
    if (cell.number == m_current && m_selectionShown) {
        painter.fillRect(cell.rect, Qt::white);
        FrameRect(painter, cell.rect, frame);
    } else {
        painter.fillRect(cell.rect, light);
        FrameRect(painter, cell.rect, light);
    }
    // The table is not null here, since paintEvent returns before drawing cells when there is
    // none.
    DrawColorCellColor(painter, cell.rect, *m_table, cell.number);
}

void CColorCellsCtrl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_table == nullptr) {
        painter.fillRect(rect(), platform::GetSysColor(SysColor::k3DLight, palette()));
        return;
    }
    // Also redrawn after a resize or a move to a screen of another scale, because the cache is
    // held in device pixels.
    if (m_cache.isNull() || m_cache.size() != size() * devicePixelRatio()) {
        m_cache = QPixmap(size() * devicePixelRatio());
        m_cache.setDevicePixelRatio(devicePixelRatio());
        m_cache.fill(platform::GetSysColor(SysColor::k3DLight, palette()));
        QPainter cache(&m_cache);
        for (const ColorCellFeature& cell : m_cells) {
            DrawCell(cache, cell);
        }
    }
    painter.drawPixmap(0, 0, m_cache);
}

void CColorCellsCtrl::mousePressEvent(QMouseEvent* event) {
    // A press beside the cells keeps the current number and emits nothing here, but still takes
    // the focus.
    if (const ColorCellFeature* cell = HitTestColorCells(m_cells, event->position().toPoint())) {
        m_current = cell->number;
        Q_EMIT cellsNotify();
    }
    setFocus(Qt::MouseFocusReason);
    Rebuild();
    event->accept();
}

void CColorCellsCtrl::keyPressEvent(QKeyEvent* event) {
    // In columns the neighbour to the right is a whole line away: with 8 per line, Right goes from
    // 3 to 11 and Down from 3 to 4.
    const int across = m_rowLayout ? 1 : m_perLine;
    const int down = m_rowLayout ? m_perLine : 1;
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            step = -across;
            break;
        case Qt::Key_Right:
            step = across;
            break;
        case Qt::Key_Up:
            step = -down;
            break;
        case Qt::Key_Down:
            step = down;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    const int number = m_current + step;
    // The ends of the range are the limit, not the ends of a line: in rows of 8 starting at 0,
    // Right goes from 7 to 8, the next row's first cell. A refused step is left to the base class.
    if (number < m_first || number > m_last) {
        QWidget::keyPressEvent(event);
        return;
    }
    SetFocusIndex(number);
    Q_EMIT cellsNotify();
    event->accept();
}

void CColorCellsCtrl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    Rebuild();
    Q_EMIT cellsNotify();
}

void CColorCellsCtrl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    Rebuild();
    Q_EMIT cellsNotify();
}

bool CColorCellsCtrl::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_table != nullptr) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const ColorCellFeature* cell = HitTestColorCells(m_cells, help->pos());
        // The tip's area leaves the cell's 3-pixel rim to its neighbours.
        if (cell != nullptr && cell->rect.adjusted(3, 3, -3, -3).contains(help->pos())) {
            QToolTip::showText(
                help->globalPos(),
                ColorCellToolTip(*m_table, cell->number, true,
                                 cell->number <= ColorFeatureTable::kLastFixedColorNo),
                this, cell->rect);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}
