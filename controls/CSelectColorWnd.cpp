/*
 * Two popup windows that offer the numbers of a colour table: the 16 standard colours with an
 * optional layer button and a bottom button, and a grid of 240 user colours which that bottom
 * button can open. The first window is in charge: it passes mouse events over the second one on to
 * it, and a choice in either, a cancel or a hide from outside ends in its ClosePopup, which
 * reports to the picker once. Both paint a cached picture of the idle items with the hot one on
 * top, so a change to the idle look has to drop m_cache.
 */
#include "controls/CSelectColorWnd.h"

#include "controls/CSelectColorComboBox.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "platform/LoadResString.h"
#include "platform/RectEdges.h"
#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace {

using platform::SysColor;

// The layer button's label and the bottom button's two labels.
constexpr unsigned kIdsPopupLayerColor = 10373;
constexpr unsigned kIdsPopupOtherColor = 10374;
constexpr unsigned kIdsPopupUserColors = 10375;

constexpr int kPopupCell = CColorCellsCtrl::kCellSize;
constexpr int kStandardColorCount = 16;
// Numbers 1 to 16 belong to the first popup and 17 to 256 to the second: 17 + 240 - 1 = 256.
constexpr int kFirstUserColor = 17;
constexpr int kUserColorCount = 240;

QColor PopupSysColor(SysColor color) {
    return platform::GetSysColor(color);
}

// Shadow above and left, highlight below and right; raised the other way.
void DrawEdgeFrame(QPainter& painter, const QRect& rect, bool sunken) {
    const QColor topLeft = PopupSysColor(sunken ? SysColor::kBtnShadow : SysColor::kBtnHighlight);
    const QColor bottomRight =
        PopupSysColor(sunken ? SysColor::kBtnHighlight : SysColor::kBtnShadow);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

// The checked look of the current item: alternating pixels of face and
// highlight.
QBrush DitherBrush() {
    QImage pattern(8, 8, QImage::Format_RGB32);
    const QRgb face = PopupSysColor(SysColor::kBtnFace).rgb();
    const QRgb light = PopupSysColor(SysColor::kBtnHighlight).rgb();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            pattern.setPixel(x, y, (x + y) % 2 == 0 ? face : light);
        }
    }
    return QBrush(pattern);
}

// A 2-pixel etched line two pixels below the rectangle.
void DrawEtchedSeparator(QPainter& painter, const QRect& rect) {
    const int y = BottomOf(rect) + 2;
    painter.fillRect(QRect(rect.left(), y, rect.width(), 1), PopupSysColor(SysColor::kBtnShadow));
    painter.fillRect(QRect(rect.left(), y + 1, rect.width(), 1),
                     PopupSysColor(SysColor::kBtnHighlight));
}

struct PopupItem {
    QRect rect;
    int number = 0;
    bool pressed = false;
    bool hot = false;
    // The item the popup started with: drawn checked and sunken.
    bool current = false;
    // The bottom button while the user colours are open.
    bool held = false;
    QString label;
};

void DrawPopupItem(QPainter& painter, const PopupItem& item, const ColorFeatureTable* table) {
    // The current item keeps its sunken edge in each state; hovering shows only in the fill, which
    // turns from the dither to plain face. For the others, pressed counts only together with hot,
    // while held needs neither.
    if (item.current) {
        painter.fillRect(item.rect,
                         item.hot ? QBrush(PopupSysColor(SysColor::kBtnFace)) : DitherBrush());
        DrawEdgeFrame(painter, item.rect, true);
    } else {
        painter.fillRect(item.rect, PopupSysColor(SysColor::kBtnFace));
        if (item.held || (item.hot && item.pressed)) {
            DrawEdgeFrame(painter, item.rect, true);
        } else if (item.hot) {
            DrawEdgeFrame(painter, item.rect, false);
        }
    }
    if (!item.label.isEmpty()) {
        painter.setPen(PopupSysColor(SysColor::kWindowText));
        painter.drawText(item.rect, Qt::AlignCenter | Qt::TextSingleLine, item.label);
    } else if (table != nullptr && item.number > 0) {
        DrawColorCellColor(painter, item.rect, *table, item.number);
    }
}

// Cells of 18 pixels from the grid's corner, numbered from first, lines of
// perLine cells running across (rows) or down (columns).
std::vector<ColorCellFeature> LayOutPopupCells(const QRect& grid, int first, int count, int perLine,
                                               bool rows) {
    // With first 17 and perLine 8, i = 10 is number 27. Counted from 0, it sits in column 2 of row
    // 1 when the lines are rows, and in column 1, row 2 when they are columns.
    std::vector<ColorCellFeature> cells;
    for (int i = 0; i < count; ++i) {
        ColorCellFeature cell;
        cell.number = first + i;
        const int across = rows ? i % perLine : i / perLine;
        const int down = rows ? i / perLine : i % perLine;
        cell.rect = QRect(grid.left() + across * kPopupCell, grid.top() + down * kPopupCell,
                          kPopupCell, kPopupCell);
        cells.push_back(cell);
    }
    return cells;
}

// Where a popup of that size goes beside the anchor: left-aligned, or
// right-aligned when it would leave the work area; below, or above when it
// would leave the work area and is taller than the anchor.
QPoint PlacePopup(const QRect& anchor, const QSize& size) {
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect work = screen != nullptr ? screen->availableGeometry() : QRect();
    int left = anchor.left();
    // With a work area ending at 1920, an anchor at 1764 that is 155 wide and a popup 160 wide,
    // 1764 + 160 = 1924 is too far, so left becomes 1919 - 160 = 1759. An anchor wider than the
    // popup keeps the left edge, since right-aligning would push the popup further right.
    if (anchor.width() < size.width() && left + size.width() > RightOf(work)) {
        left = RightOf(anchor) - size.width();
    }
    int top = BottomOf(anchor);
    if (size.height() > anchor.height() && top + size.height() > BottomOf(work)) {
        top = anchor.top() - size.height();
    }
    return QPoint(left, top);
}

// The client point and the cells share one coordinate system; clientOrigin moves the cell's
// rectangle back to that of the popup widget, which showText expects. The tip goes away once the
// mouse leaves that rectangle.
void ShowCellToolTip(QWidget* popup, const QHelpEvent* help, const QPoint& client,
                     const std::vector<ColorCellFeature>& cells, const ColorFeatureTable* table,
                     bool showNumber, bool showName, const QPoint& clientOrigin) {
    const ColorCellFeature* cell = HitTestColorCells(cells, client);
    if (cell == nullptr || table == nullptr) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(help->globalPos(),
                       ColorCellToolTip(*table, cell->number, showNumber, showName), popup,
                       cell->rect.translated(clientOrigin));
}

}  // namespace

// The colour popup

CSelectColorWnd::CSelectColorWnd(bool autoDelete)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose, autoDelete);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Moves have to arrive with no button down, or nothing would turn hot before a press.
    setMouseTracking(true);
}

CSelectColorWnd::~CSelectColorWnd() = default;

// Item rectangles count from inside the frame, kFrame pixels in from the widget's corner, so mouse
// points go through here before a hit test.
QPoint CSelectColorWnd::ClientOf(const QPointF& widgetPoint) const {
    return widgetPoint.toPoint() - QPoint(kFrame, kFrame);
}

QPoint CSelectColorWnd::MapClientToGlobal(const QPoint& client) const {
    return mapToGlobal(client + QPoint(kFrame, kFrame));
}

// Needs m_columns and m_layerButton set before. The columns have to divide 16: 8 give 2 rows,
// while 5 would give 3 and leave the 16th cell below the grid. The extra height follows from the
// rectangles: with the layer button the grid starts at 31, the bottom button ends 29 below it and
// 2 pixels remain, which makes 62; without it, 2 + 29 + 2 = 33.
void CSelectColorWnd::Layout() {
    m_rows = kStandardColorCount / m_columns;
    m_clientHeight = m_rows * kPopupCell + (m_layerButton ? 62 : 33);
    m_layerRect = m_layerButton ? RectLtrb(2, 2, 150, 26) : QRect();
    const int gridTop = m_layerButton ? 31 : 2;
    m_gridRect = RectLtrb(2, gridTop, 156, gridTop + m_rows * kPopupCell);
    m_bottomRect = RectLtrb(2, BottomOf(m_gridRect) + 5, 150, BottomOf(m_gridRect) + 29);
    m_cells = LayOutPopupCells(m_gridRect, 1, kStandardColorCount, m_columns, true);
}

bool CSelectColorWnd::CreatePopup(const QRect& pickerRect, CSelectColorComboBox* owner,
                                  const ColorFeatureTable* table) {
    m_owner = owner;
    m_table = table;
    m_resultNumber = m_currentNumber;
    Layout();
    const QSize size(kClientWidth + 2 * kFrame, m_clientHeight + 2 * kFrame);
    // Passing the flags again keeps this a window; setParent without them would embed it in the
    // picker. setParent also hides the widget, so show has to come after it.
    if (owner != nullptr) {
        // A child of the picker's window, so that it counts as the picker's.
        setParent(owner, windowFlags());
        setFont(owner->font());
    }
    setGeometry(QRect(PlacePopup(pickerRect, size), size));
    show();
    return true;
}

// Draws each item without a hot or pressed look. The pixmap is sized in device pixels to stay
// sharp on a scaled screen: 160 by 100 at ratio 2 becomes 320 by 200. The outer frame is drawn in
// widget coordinates, the items after the shift by kFrame.
void CSelectColorWnd::BuildCache() {
    m_cache = QPixmap(size() * devicePixelRatio());
    m_cache.setDevicePixelRatio(devicePixelRatio());
    m_cache.fill(PopupSysColor(SysColor::kBtnFace));
    QPainter painter(&m_cache);
    DrawEdgeFrame(painter, QRect(QPoint(0, 0), size()), false);
    painter.translate(kFrame, kFrame);
    if (m_layerButton) {
        DrawItem(painter, m_layerRect, 0, false, false);
        DrawEtchedSeparator(painter, m_layerRect);
    }
    for (const ColorCellFeature& cell : m_cells) {
        DrawItem(painter, cell.rect, cell.number, false, false);
    }
    DrawEtchedSeparator(painter, m_gridRect);
    DrawItem(painter, m_bottomRect, kBottomButton, false, false);
}

void CSelectColorWnd::DrawItem(QPainter& painter, const QRect& rect, int number, bool pressed,
                               bool hot) const {
    PopupItem item;
    item.rect = rect;
    item.number = number;
    item.pressed = pressed;
    item.hot = hot;
    item.current = number == m_currentNumber;
    // Follows the user popup's visibility and has no flag of its own, so the cache has to be
    // dropped when that popup opens.
    item.held = number == kBottomButton && m_userPopup != nullptr && m_userPopup->isVisible();
    if (number == 0) {
        item.label = LoadResString(kIdsPopupLayerColor);
    } else if (number == kBottomButton) {
        item.label = LoadResString(m_customColorButton ? kIdsPopupOtherColor : kIdsPopupUserColors);
    }
    DrawPopupItem(painter, item, m_table);
}

void CSelectColorWnd::paintEvent(QPaintEvent* /*event*/) {
    if (m_cache.isNull()) {
        BuildCache();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
    if (m_hotNumber == kNoHotItem) {
        return;
    }
    painter.translate(kFrame, kFrame);
    QRect rect;
    if (m_hotNumber == 0) {
        rect = m_layerRect;
    } else if (m_hotNumber == kBottomButton) {
        rect = m_bottomRect;
    } else {
        for (const ColorCellFeature& cell : m_cells) {
            if (cell.number == m_hotNumber) {
                rect = cell.rect;
            }
        }
    }
    if (!rect.isEmpty()) {
        DrawItem(painter, rect, m_hotNumber, m_hotPressed, true);
    }
}

bool CSelectColorWnd::IsOnUserPopup(const QPoint& global) const {
    return m_userPopup != nullptr && m_userPopup->isVisible() &&
           m_userPopup->geometry().contains(global);
}

// Sets m_resultNumber on each call: 0 over the layer button, the cell's number over a cell,
// otherwise the number the popup started with, also over the bottom button. It asks for a repaint
// only when the hot item or the button state changes, not for each move within a cell.
void CSelectColorWnd::Track(const QPoint& client, bool leftDown) {
    m_resultNumber = m_currentNumber;
    int hot = kNoHotItem;
    if (m_layerButton && m_layerRect.contains(client)) {
        hot = 0;
        m_resultNumber = 0;
    } else if (const ColorCellFeature* cell = HitTestColorCells(m_cells, client)) {
        hot = cell->number;
        m_resultNumber = cell->number;
    } else if (m_bottomRect.contains(client)) {
        hot = kBottomButton;
    }
    if (hot != m_hotNumber || leftDown != m_hotPressed) {
        m_hotNumber = hot;
        m_hotPressed = leftDown;
        update();
    }
}

void CSelectColorWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    // A popup window grabs the mouse, so moves over the user colours arrive here and are passed
    // on. The point (-1, -1) used below lies outside the items and so clears this window's hot
    // one.
    if (IsOnUserPopup(global)) {
        // The user colours take the mouse while it is over them.
        Track(QPoint(-1, -1), false);
        m_userPopup->Track(m_userPopup->mapFromGlobal(global));
        return;
    }
    if (m_userPopup != nullptr) {
        m_userPopup->ClearHot();
    }
    Track(ClientOf(event->position()), (event->buttons() & Qt::LeftButton) != 0);
}

void CSelectColorWnd::mousePressEvent(QMouseEvent* event) {
    // Not the base: it would close the popup without a word to the picker.
    const QPoint global = event->globalPosition().toPoint();
    // Has to come before the test for inside: the user popup can lie beyond this window's
    // rectangle, and a press there would otherwise cancel.
    if (IsOnUserPopup(global)) {
        m_userPopup->Track(m_userPopup->mapFromGlobal(global));
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && !inside) {
        ClosePopup(kCancel);
        return;
    }
    Track(ClientOf(event->position()), event->button() == Qt::LeftButton);
}

void CSelectColorWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_closing) {
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    if (IsOnUserPopup(global)) {
        m_userPopup->Release(m_userPopup->mapFromGlobal(global));
        return;
    }
    const QPoint client = ClientOf(event->position());
    // The release chooses what lies under it, wherever the button went down. Track runs first
    // because the grid case below reports the m_resultNumber it sets. A release outside the two
    // buttons and the grid leaves the popup open.
    Track(client, false);
    if (m_layerButton && m_layerRect.contains(client)) {
        ClosePopup(0);
    } else if (m_gridRect.contains(client)) {
        ClosePopup(m_resultNumber);
    } else if (m_bottomRect.contains(client)) {
        if (m_customColorButton) {
            ClosePopup(kCustomColor);
        } else {
            OpenUserPopup();
        }
    }
}

void CSelectColorWnd::OpenUserPopup() {
    // Made and placed on first use; a later click only refreshes its current number and shows it
    // again.
    if (m_userPopup == nullptr) {
        m_userPopup = new CSelectUserColorWnd(this);
        m_userPopup->m_showNumber = m_showNumber;
        m_userPopup->m_showName = false;
        m_userPopup->CreatePopup(geometry(), m_table);
    }
    m_userPopup->SetCurrentNumber(m_currentNumber);
    m_userPopup->m_cache = QPixmap();
    m_userPopup->show();
    // Makes the next paint build the picture anew, now with the bottom button drawn as held.
    m_cache = QPixmap();
    update();
}

void CSelectColorWnd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        ClosePopup(kCancel);
        return;
    }
    event->accept();
}

// m_closing is set before hide, since hide leads to hideEvent, which would otherwise report a
// cancel too. The windows are hidden before the picker is told, because the picker may run the
// colour dialog inside that call. close comes last: with WA_DeleteOnClose it schedules the
// deletion of this window, and the user popup goes with it as its child.
void CSelectColorWnd::ClosePopup(int result) {
    if (m_closing) {
        return;
    }
    m_closing = true;
    const bool cancel = result == kCancel;
    m_resultNumber = cancel ? m_currentNumber : result;
    if (m_userPopup != nullptr) {
        m_userPopup->hide();
    }
    hide();
    if (CSelectColorComboBox* owner = m_owner.data()) {
        if (cancel) {
            owner->OnColorPopupCancel(m_resultNumber);
        } else {
            owner->OnColorPopupSelect(m_resultNumber);
        }
    }
    close();
}

// The hide done by ClosePopup also lands here; m_closing tells it from one that came from
// elsewhere.
void CSelectColorWnd::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Closed from outside (another window took the screen): a cancel.
    if (!m_closing) {
        ClosePopup(kCancel);
    }
}

bool CSelectColorWnd::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Requests over the user colours can come to this window as well; they are answered from
        // that popup's cells. Those count from its own corner, hence the empty offset, while the
        // cells here need kFrame added.
        if (IsOnUserPopup(help->globalPos())) {
            ShowCellToolTip(m_userPopup, help, m_userPopup->mapFromGlobal(help->globalPos()),
                            m_userPopup->m_cells, m_table, m_userPopup->m_showNumber,
                            m_userPopup->m_showName, QPoint());
        } else {
            ShowCellToolTip(this, help, ClientOf(help->pos()), m_cells, m_table, m_showNumber,
                            m_showName, QPoint(kFrame, kFrame));
        }
        return true;
    }
    return QWidget::event(event);
}

// The user colour popup

CSelectUserColorWnd::CSelectUserColorWnd(CSelectColorWnd* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_owner(owner) {
    // As a Qt::ToolTip window and not a second Qt::Popup, it leaves the mouse grab with the colour
    // popup, which forwards what concerns it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
}

CSelectUserColorWnd::~CSelectUserColorWnd() = default;

bool CSelectUserColorWnd::CreatePopup(const QRect& colorPopupRect, const ColorFeatureTable* table) {
    m_table = table;
    // Rounds up so that a partly filled last column counts: 8 rows give 30 columns, 7 rows give 34
    // + 1 = 35.
    m_columns = kUserColorCount / m_rows + (kUserColorCount % m_rows != 0 ? 1 : 0);
    m_gridRect = QRect(2, 2, m_columns * kPopupCell, m_rows * kPopupCell);
    m_cells = LayOutPopupCells(m_gridRect, kFirstUserColor, kUserColorCount, m_rows, false);
    setFont(m_owner->font());
    setGeometry(QRect(PlacePopup(colorPopupRect, QSize(kWidth, kHeight)), QSize(kWidth, kHeight)));
    return true;
}

void CSelectUserColorWnd::paintEvent(QPaintEvent* /*event*/) {
    auto draw = [this](QPainter& painter, const ColorCellFeature& cell, bool hot) {
        PopupItem item;
        item.rect = cell.rect;
        item.number = cell.number;
        item.hot = hot;
        item.current = cell.number == m_currentNumber;
        DrawPopupItem(painter, item, m_table);
    };
    if (m_cache.isNull()) {
        m_cache = QPixmap(size() * devicePixelRatio());
        m_cache.setDevicePixelRatio(devicePixelRatio());
        m_cache.fill(PopupSysColor(SysColor::kBtnFace));
        QPainter painter(&m_cache);
        DrawEdgeFrame(painter, QRect(QPoint(0, 0), size()), false);
        for (const ColorCellFeature& cell : m_cells) {
            draw(painter, cell, false);
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
    // A hot number of 0 matches no cell, as the numbers here start at 17.
    for (const ColorCellFeature& cell : m_cells) {
        if (cell.number == m_hotNumber) {
            draw(painter, cell, true);
        }
    }
}

// Works like the colour popup's Track, but 0 stands for no hot item here and the button state
// plays no part.
void CSelectUserColorWnd::Track(const QPoint& point) {
    m_resultNumber = m_currentNumber;
    int hot = 0;
    if (const ColorCellFeature* cell = HitTestColorCells(m_cells, point)) {
        hot = cell->number;
        m_resultNumber = cell->number;
    }
    if (hot != m_hotNumber) {
        m_hotNumber = hot;
        update();
    }
}

// Called for mouse moves outside this popup, so it repaints only if something was hot.
void CSelectUserColorWnd::ClearHot() {
    if (m_hotNumber != 0) {
        m_hotNumber = 0;
        update();
    }
}

// Track comes first to bring m_resultNumber up to date; the owner's ClosePopup then closes both
// windows and reports the number to the picker.
void CSelectUserColorWnd::Release(const QPoint& point) {
    Track(point);
    if (m_gridRect.contains(point)) {
        m_owner->ClosePopup(m_resultNumber);
    }
}

void CSelectUserColorWnd::mouseMoveEvent(QMouseEvent* event) {
    Track(event->position().toPoint());
}

void CSelectUserColorWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Release(event->position().toPoint());
    }
}

bool CSelectUserColorWnd::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowCellToolTip(this, help, help->pos(), m_cells, m_table, m_showNumber, m_showName,
                        QPoint());
        return true;
    }
    return QWidget::event(event);
}
