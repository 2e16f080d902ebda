#include "panels/CRecordPreviewWnd.h"

#include <QPainter>

namespace {
constexpr QRgb kRecordPreviewBackground = 0xFFEEF2FB;
constexpr QRgb kRecordPreviewFrame = 0xFF808080;
constexpr int kRecordPreviewMargin = 10;
}  // namespace

CRecordPreviewWnd::CRecordPreviewWnd(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CRecordPreviewWnd::Invalidate() {
    m_imageValid = false;
    m_image = QImage();
    update();
}

void CRecordPreviewWnd::SetDocument(Draw2dDocument* document) {
    m_document = document;
    Invalidate();
}

void CRecordPreviewWnd::SetIds(const std::vector<RecordId>& ids) {
    m_ids = ids;
    Invalidate();
}

void CRecordPreviewWnd::SetThumbnailMode(int mode) {
    m_thumbnailMode = mode;
    Invalidate();
}

void CRecordPreviewWnd::SetBackColor(ColorRef color) {
    if (color != m_backColor) {
        m_backColor = color;
        Invalidate();
    }
}

void CRecordPreviewWnd::Refresh() {
    Invalidate();
}

void CRecordPreviewWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Invalidate();
}

void CRecordPreviewWnd::paintEvent(QPaintEvent*) {
    if (m_document == nullptr) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kRecordPreviewBackground));
    painter.setPen(QColor::fromRgba(kRecordPreviewFrame));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    if (!m_imageValid) {
        m_image = RenderImage(width() - kRecordPreviewMargin, height() - kRecordPreviewMargin);
        m_imageValid = true;
        ++m_renderCount;
    }
    if (!m_image.isNull()) {
        const int x = (width() - m_image.width()) / 2;
        const int y = (height() - m_image.height()) / 2;
        painter.drawImage(x, y, m_image);
        painter.drawRect(x, y, m_image.width() - 1, m_image.height() - 1);
    }
}
