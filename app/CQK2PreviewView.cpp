/*
 * Shows one sheet of paper at a chosen zoom on a scrolled background, with a toolbar and an
 * editable zoom box. The view's paper size and the zoom give the page size; from it come the
 * scroll ranges and, with the scroll positions, the rectangle that painting uses. After a change
 * of paper or zoom, UpdatePageSize must therefore run before UpdateScrollBars. The box sends its
 * choices to ZoomTo, and ZoomTo writes an accepted zoom back through ShowZoom. Mouse drags move
 * the scroll bars by way of DragPan and ScrollBy. Page setup, printing and the end of the preview
 * are handed to the view it was opened with.
 */
#include "app/CQK2PreviewView.h"

#include "app/CQK2PageSetupDialog.h"
#include "app/CQK2View.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "platform/LoadResString.h"

#include <QAction>
#include <QFocusEvent>
#include <QIcon>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

enum StringId : unsigned {
    kIdsPageSetup = 10115,
    kIdsClose = 10116,
    kIdsFitWidth = 10337,
    kIdsFitPage = 10338,
    kIdsPreviewTitle = 49928,
    kIdsZoomIn = 49929,
    kIdsZoomOut = 49930,
    kIdsPan = 49931,
    kIdsPrint = 49932,
};

// Each number is both the item's text and its data, so it must stay above zero: the negative data
// values stand for the two fits.
constexpr int kPercentages[] = {500, 200, 150, 100, 75, 50, 25, 10};
constexpr int kIconPrint = 57607;
constexpr int kIconZoomIn = 34030;
constexpr int kIconZoomOut = 34031;
constexpr int kIconPan = 34029;

constexpr double kZoomInStep = 1.2;
constexpr double kZoomOutStep = 0.8;
constexpr int kShadow = 5;
constexpr double kMillimetresPerInch = 25.4;

QString PercentText(int percent) {
    return QStringLiteral("%1%").arg(percent);
}

}  // namespace

// The choice travels as item data, so the texts can be translated freely. The activated signal
// comes from the user only, so ShowZoom can set the index without starting another zoom.
CPreviewZoomComboBox::CPreviewZoomComboBox(CQK2PreviewView* preview, QWidget* parent)
    : QComboBox(parent), m_preview(preview) {
    setObjectName(QString::number(kIdZoomCombo));
    setEditable(true);
    // Return would otherwise add the typed text to the list as a new item, one without zoom data.
    setInsertPolicy(QComboBox::NoInsert);
    for (const int percent : kPercentages) {
        addItem(PercentText(percent), percent);
    }
    addItem(LoadResString(kIdsFitWidth), kFitWidthData);
    addItem(LoadResString(kIdsFitPage), kFitPageData);
    setMaxVisibleItems(count());
    connect(lineEdit(), &QLineEdit::returnPressed, this, &CPreviewZoomComboBox::OnTextEntered);
    connect(this, &QComboBox::activated, this, &CPreviewZoomComboBox::OnSelected);
}

void CPreviewZoomComboBox::ShowZoom(int mode, double zoom) {
    if (mode == CQK2PreviewView::kZoomFitWidth || mode == CQK2PreviewView::kZoomFitPage) {
        setCurrentIndex(
            findData(mode == CQK2PreviewView::kZoomFitWidth ? kFitWidthData : kFitPageData));
        return;
    }
    // Clearing the index also empties the edit, so the text has to be set afterwards. The
    // percentage is cut, not rounded: a zoom of 1.728 shows as 172%.
    setCurrentIndex(-1);
    setEditText(PercentText(static_cast<int>(zoom * 100.0)));
}

// Turns the typed text into a whole percentage and asks for that factor: "150 %" loses its sign
// and its space, reads as 150 and gives 1.5.
void CPreviewZoomComboBox::OnTextEntered() {
    if (m_preview == nullptr) {
        return;
    }
    QString text = currentText();
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('%'))) {
        text.chop(1);
    }
    // Like wcstod: the leading number counts, whatever follows it.
    const QString trimmed = text.trimmed();
    // A sign counts only in first place. "-50" is thus read as a number and refused later by
    // SetZoom, while "abc" leaves nothing to convert.
    int end = 0;
    while (end < trimmed.size() &&
           (trimmed[end].isDigit() || trimmed[end] == QLatin1Char('.') ||
            (end == 0 && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+'))))) {
        ++end;
    }
    bool read = false;
    const double number = trimmed.left(end).toDouble(&read);
    bool overflow = false;
    // Zero stands for text that gives no number as well as for a typed 0; both are turned down
    // below.
    const int percent = read ? TqGeometryTool::DoubleToInt(number, &overflow) : 0;
    // A refused factor leaves the preview as it was, and the box shows so.
    if (percent == 0 || overflow ||
        !m_preview->ZoomTo(CQK2PreviewView::kZoomFactor, percent / 100.0)) {
        ShowZoom(m_preview->GetZoomMode(), m_preview->GetZoom());
    }
    m_preview->setFocus();
}

// Selected percentages become factors, 75 giving 0.75. Should ZoomTo refuse, the focus leaving the
// box brings its text back to the zoom in force through focusOutEvent.
void CPreviewZoomComboBox::OnSelected(int index) {
    if (m_preview == nullptr || index < 0) {
        return;
    }
    const int data = itemData(index).toInt();
    if (data == kFitWidthData) {
        m_preview->ZoomTo(CQK2PreviewView::kZoomFitWidth);
    } else if (data == kFitPageData) {
        m_preview->ZoomTo(CQK2PreviewView::kZoomFitPage);
    } else {
        m_preview->ZoomTo(CQK2PreviewView::kZoomFactor, data / 100.0);
    }
    m_preview->setFocus();
}

// Text that was typed but not confirmed with Return is dropped here, and the box shows the
// preview's zoom again.
void CPreviewZoomComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (m_preview != nullptr) {
        ShowZoom(m_preview->GetZoomMode(), m_preview->GetZoom());
    }
}

CQK2PreviewView::CQK2PreviewView(CQK2View* printView, QWidget* parent)
    : QAbstractScrollArea(parent), m_printView(printView) {
    setObjectName(QStringLiteral("PrintPreview"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before painting, so paintEvent has to cover it entirely.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // ZoomTo, ZoomIn and ZoomOut use the zoom box without a null check, so it must exist before
    // any of them is called.
    BuildToolBar();
}

CQK2PreviewView::~CQK2PreviewView() = default;

void CQK2PreviewView::BuildToolBar() {
    m_toolBar = new QToolBar(LoadResString(kIdsPreviewTitle), this);
    m_toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    m_toolBar->setMovable(false);
    // Page setup and close show their texts; the others the pictures of the
    // frame's print, zoom and pan commands.
    const auto add = [this](int id, unsigned textId, auto slot, int iconId = 0) {
        QAction* action = m_toolBar->addAction(LoadResString(textId), this, slot);
        // SetPanMode finds the pan action by this name, so the name must stay the command id.
        action->setObjectName(QString::number(id));
        if (iconId != 0) {
            action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(iconId)));
        }
        return action;
    };
    add(kIdPrint, kIdsPrint, &CQK2PreviewView::OnPrint, kIconPrint);
    m_toolBar->addSeparator();
    add(kIdPageSetup, kIdsPageSetup, &CQK2PreviewView::OnPageSetup);
    m_toolBar->addSeparator();
    add(kIdZoomIn, kIdsZoomIn, &CQK2PreviewView::ZoomIn, kIconZoomIn);
    add(kIdZoomOut, kIdsZoomOut, &CQK2PreviewView::ZoomOut, kIconZoomOut);
    // m_panMode is the state that counts; SetPanMode brings the action's check mark in line with
    // it, also when the middle button starts the pan.
    QAction* pan = add(
        kIdPan, kIdsPan, [this] { SetPanMode(!m_panMode); }, kIconPan);
    pan->setCheckable(true);
    m_zoomCombo = new CPreviewZoomComboBox(this, m_toolBar);
    m_toolBar->addWidget(m_zoomCombo);
    m_toolBar->addSeparator();
    add(kIdClose, kIdsClose, &CQK2PreviewView::OnPreviewClose);
}

// Converts millimetres to inches and then to pixels, each axis with its own resolution: 210 mm at
// 96 dots per inch is about 793.7 pixels. On failure the two outputs stay untouched.
bool CQK2PreviewView::GetPaperScreenSize(double& width, double& height) const {
    QSizeF millimetres;
    if (m_printView == nullptr || !m_printView->GetPaperMillimetres(millimetres)) {
        return false;
    }
    width = millimetres.width() / kMillimetresPerInch * logicalDpiX();
    height = millimetres.height() / kMillimetresPerInch * logicalDpiY();
    return true;
}

// When the paper can't be had, the last page size stays. Scroll ranges aren't touched, so callers
// go on to UpdateScrollBars.
void CQK2PreviewView::UpdatePageSize() {
    double width = 0.0;
    double height = 0.0;
    if (GetPaperScreenSize(width, height)) {
        m_pageSize =
            QSizeF(static_cast<float>(m_zoom * width), static_cast<float>(m_zoom * height));
    }
}

bool CQK2PreviewView::SetZoom(double zoom) {
    // Written this way round, the test also refuses NaN, which a check for "zero or below" would
    // let through.
    if (!(zoom > 0.0)) {
        return false;
    }
    // An unchanged zoom succeeds without any work. A new paper at the same zoom therefore needs
    // its own UpdatePageSize call, as in RefreshAfterPageSetup.
    if (zoom != m_zoom) {
        m_zoom = zoom;
        UpdatePageSize();
        UpdateScrollBars();
        viewport()->update();
    }
    return true;
}

// The factor counts only outside the two fit modes, but even a plain factor needs a known paper.
bool CQK2PreviewView::ZoomTo(int mode, double factor) {
    double width = 0.0;
    double height = 0.0;
    if (!GetPaperScreenSize(width, height)) {
        return false;
    }
    // The margins around the page keep their size at every zoom, so a fit
    // leaves exactly them and no scroll bar appears.
    const QSize client = viewport()->size();
    // In a viewport of 16 pixels or less this is zero or negative; a fit then gives a zoom that
    // SetZoom refuses.
    const double clientWidth = client.width() - 2 * kMargin;
    const double clientHeight = client.height() - 2 * kMargin;
    double zoom = factor;
    if (mode == kZoomFitWidth || mode == kZoomFitPage) {
        zoom = clientWidth / width;
        if (mode == kZoomFitPage) {
            zoom = std::min(zoom, clientHeight / height);
        }
        // A page that is still too tall brings the vertical bar, so its width is taken off. With a
        // client area of 800 by 584, paper of 800 by 1000 and a bar of 16, fit width drops from
        // 1.0 to 784 / 800 = 0.98.
        if (clientHeight < height * zoom) {
            zoom = (clientWidth - verticalScrollBar()->sizeHint().width()) / width;
        }
    }
    // The mode changes only with a zoom the preview takes.
    if (!SetZoom(zoom)) {
        return false;
    }
    // SetZoom also accepts the zoom already in use, so a switch from a factor to a fit of the same
    // size is still recorded and shown.
    m_zoomMode = mode;
    m_zoomCombo->ShowZoom(m_zoomMode, m_zoom);
    return true;
}

void CQK2PreviewView::UpdateScrollBars() {
    const QSize client = viewport()->size();
    const int width = TqGeometryTool::DoubleToInt(m_pageSize.width() + 2 * kMargin);
    const int height = TqGeometryTool::DoubleToInt(m_pageSize.height() + 2 * kMargin);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is the part that doesn't fit: 800 pixels of page and margins in a viewport of 600
    // give 0 to 200. A range of 0 hides the bar under the as-needed policy.
    h->setRange(0, client.width() < width ? width - client.width() : 0);
    h->setPageStep(client.width());
    h->setSingleStep(kLineStep);
    v->setRange(0, client.height() < height ? height - client.height() : 0);
    v->setPageStep(client.height());
    v->setSingleStep(kLineStep);
}

// In viewport coordinates. The page keeps to the top left margin and isn't centred; scrolled by
// 30, its left edge lies at 8 - 30 = -22.
QRectF CQK2PreviewView::GetPageRect() const {
    return QRectF(kMargin - horizontalScrollBar()->value(), kMargin - verticalScrollBar()->value(),
                  m_pageSize.width(), m_pageSize.height());
}

bool CQK2PreviewView::ScrollBy(int dx, int dy) {
    if (std::abs(dx) <= kPanThreshold && std::abs(dy) <= kPanThreshold) {
        return false;
    }
    bool moved = false;
    for (auto [bar, delta] :
         {std::pair{horizontalScrollBar(), dx}, std::pair{verticalScrollBar(), dy}}) {
        if (delta == 0) {
            continue;
        }
        const int before = bar->value();
        // Subtracting makes the paper follow the pointer: a drag of 10 to the right takes the bar
        // from 50 to 40.
        bar->setValue(std::clamp(before - delta, bar->minimum(), bar->maximum()));
        moved = moved || bar->value() != before;
    }
    if (moved) {
        viewport()->update();
    }
    // True means the move was big enough, even if both bars were already at their ends, so DragPan
    // takes the new point as its start.
    return true;
}

void CQK2PreviewView::DragPan(const QPoint& point) {
    if (!m_panMode) {
        return;
    }
    // The first move of a drag only sets the starting point.
    if (!m_lastDragPoint) {
        m_lastDragPoint = point;
        return;
    }
    if (point == *m_lastDragPoint) {
        return;
    }
    const QPoint delta = point - *m_lastDragPoint;
    // After a refused move the old point stays, so small steps add up: two moves of 3 pixels make
    // 6, which passes the threshold of 5.
    if (ScrollBy(delta.x(), delta.y())) {
        m_lastDragPoint = point;
    }
}

void CQK2PreviewView::SetPanMode(bool on) {
    m_panMode = on;
    if (!on) {
        // A point left over from this drag would make the next one jump.
        m_lastDragPoint.reset();
    }
    viewport()->setCursor(on ? Qt::ClosedHandCursor : Qt::ArrowCursor);
    if (QAction* pan = m_toolBar->findChild<QAction*>(QString::number(kIdPan))) {
        pan->setChecked(on);
    }
}

// Leaves any fit mode and multiplies the current zoom. The steps don't cancel out: in and then out
// takes 1.0 to 1.2 and then to 0.96.
void CQK2PreviewView::ZoomIn() {
    m_zoomMode = kZoomFactor;
    if (SetZoom(m_zoom * kZoomInStep)) {
        m_zoomCombo->ShowZoom(m_zoomMode, m_zoom);
    }
}

void CQK2PreviewView::ZoomOut() {
    m_zoomMode = kZoomFactor;
    if (SetZoom(m_zoom * kZoomOutStep)) {
        m_zoomCombo->ShowZoom(m_zoomMode, m_zoom);
    }
}

void CQK2PreviewView::OnPageSetup() {
    if (m_printView == nullptr) {
        return;
    }
    // The callback lets the view apply a setting for this preview without the preview handling it.
    const int result = m_printView->RunPageSetup(m_printView->GetPlotDevice(), false, false, true,
                                                 [this](PlotDevice* device, PlotSetting* setting) {
                                                     return m_printView->ApplyPreviewPlotSetting(
                                                         device, setting, this);
                                                 });
    if (result == CQK2PageSetupDialog::kResultOk) {
        RefreshAfterPageSetup();
    } else if (result == CQK2PageSetupDialog::kResultPrintRange) {
        OnPreviewClose();
    }
}

void CQK2PreviewView::RefreshAfterPageSetup() {
    // A sheet that can't be prepared closes the preview instead of leaving the old one on show.
    if (m_printView != nullptr && !m_printView->PreparePrinting(false)) {
        OnPreviewClose();
        return;
    }
    UpdatePageSize();
    UpdateScrollBars();
    viewport()->repaint();
}

void CQK2PreviewView::OnPrint() {
    // Copied first, so no member is read once the close has run.
    CQK2View* view = m_printView;
    OnPreviewClose();
    if (view != nullptr) {
        view->PostFrameCommand(CQK2View::kIdPrint);
    }
}

void CQK2PreviewView::OnPreviewClose() {
    if (m_closed) {
        return;
    }
    // Set before anyone is told, so a listener that closes again returns at once and the view
    // hears of the end only once.
    m_closed = true;
    Q_EMIT closeRequested();
    if (m_printView != nullptr) {
        m_printView->OnEndPrintPreview(this);
    }
}

void CQK2PreviewView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The zoom factor stays, even in a fit mode.
    UpdatePageSize();
    UpdateScrollBars();
}

// Everything is redrawn instead of shifted, because the background gradient stays fixed to the
// viewport while the page moves.
void CQK2PreviewView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CQK2PreviewView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        // Remembers that the middle button began this pan, so its release ends pan mode.
        m_middlePan = true;
        SetPanMode(true);
    }
    setFocus();
    QAbstractScrollArea::mousePressEvent(event);
}

void CQK2PreviewView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && m_middlePan) {
        m_middlePan = false;
        SetPanMode(false);
    } else if (m_panMode) {
        // The toolbar's pan mode outlasts the button, but the next drag must start from its own
        // first point.
        m_lastDragPoint.reset();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CQK2PreviewView::mouseMoveEvent(QMouseEvent* event) {
    const Qt::MouseButtons buttons = event->buttons();
    // Exactly one button may be held; left and middle together don't pan. Outside pan mode DragPan
    // ignores the move.
    if (buttons == Qt::LeftButton || buttons == Qt::MiddleButton) {
        DragPan(event->position().toPoint());
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Fills everything but the page, which DrawPaper covers next. With an empty page size the whole
// viewport is filled.
void CQK2PreviewView::DrawBackground(QPainter& painter) const {
    const QRect client = viewport()->rect();
    QPainterPath outside;
    outside.addRect(client);
    QPainterPath page;
    page.addRect(GetPageRect());
    QLinearGradient gradient(0, 0, 0, client.height());
    gradient.setColorAt(0, QColor(0xC0, 0xC0, 0xC0));
    gradient.setColorAt(1, QColor(0x80, 0x80, 0x80));
    painter.fillPath(outside.subtracted(page), gradient);
}

void CQK2PreviewView::DrawPaper(QPainter& painter) const {
    const QRectF page = GetPageRect();
    const int x = TqGeometryTool::DoubleToInt(page.x());
    const int y = TqGeometryTool::DoubleToInt(page.y());
    const int w = TqGeometryTool::DoubleToInt(page.width());
    const int h = TqGeometryTool::DoubleToInt(page.height());
    // The white area is one pixel smaller on each side, which leaves a black border.
    painter.fillRect(x, y, w, h, Qt::black);
    painter.fillRect(x + 1, y + 1, w - 2, h - 2, Qt::white);
    const QColor shadow = QColor::fromRgba(0x64010000);
    // The strips meet at the corner without overlapping, as the translucent colour would be darker
    // there. For a page of 100 by 200 at 8, 8 the right strip spans x 108 to 113, and the lower
    // one ends at 108.
    painter.fillRect(x + w, y + kShadow, kShadow, h, shadow);
    painter.fillRect(x + kShadow, y + h, w - kShadow, kShadow, shadow);
}

void CQK2PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    DrawBackground(painter);
    if (m_printView == nullptr || m_pageSize.isEmpty()) {
        return;
    }
    DrawPaper(painter);
    // Smoothing is switched on only after the paper, so it applies to the sheet's drawing and not
    // to the border and shadow.
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    m_printView->DrawSheet(painter, GetPageRect());
}
