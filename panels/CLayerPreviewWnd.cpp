#include "panels/CLayerPreviewWnd.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/view/DrawingManager.h"

#include <QPainter>

namespace {
constexpr QRgb kPreviewBackground = 0xFFEEF2FB;
constexpr QRgb kPreviewFrame = 0xFF808080;
constexpr int kPreviewMargin = 10;
}  // namespace

CLayerPreviewWnd::CLayerPreviewWnd(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CLayerPreviewWnd::Invalidate() {
    m_imageValid = false;
    m_image = QImage();
    update();
}

void CLayerPreviewWnd::SetDocument(Draw2dDocument* document) {
    m_document = document;
    Invalidate();
}

void CLayerPreviewWnd::SetLayer(RecordId id) {
    m_layerIds.assign(1, id);
    Invalidate();
}

void CLayerPreviewWnd::SetLayers(const std::vector<RecordId>& ids) {
    m_layerIds = ids;
    Invalidate();
}

void CLayerPreviewWnd::SetDrawingId(RecordId id) {
    m_drawingId = id;
    Invalidate();
}

void CLayerPreviewWnd::SetThumbnailMode(int mode) {
    m_thumbnailMode = mode;
    Invalidate();
}

void CLayerPreviewWnd::SetBackColor(ColorRef color) {
    if (color != m_backColor) {
        m_backColor = color;
        Invalidate();
    }
}

void CLayerPreviewWnd::Refresh() {
    Invalidate();
}

void CLayerPreviewWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Invalidate();
}

void CLayerPreviewWnd::RenderImage() {
    std::vector<RecordId> ids;
    const LayerFeatureTable* table = m_document->GetLayerTable();
    for (const RecordId id : m_layerIds) {
        if (table->IsGroup(id)) {
            table->GetChildLayerList(id, ids, 1, 0);
        } else {
            ids.push_back(id);
        }
    }
    m_image = DrawingManager::CreateLayerFeatureImage(
        *m_document, ids, m_thumbnailMode == 1 ? 0 : (m_thumbnailMode == 2 ? 2 : 0), m_drawingId,
        width() - kPreviewMargin, height() - kPreviewMargin, m_backColor, 0);
    m_imageValid = true;
    ++m_renderCount;
}

void CLayerPreviewWnd::paintEvent(QPaintEvent*) {
    if (m_document == nullptr) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kPreviewBackground));
    painter.setPen(QColor::fromRgba(kPreviewFrame));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    if (!m_imageValid) {
        RenderImage();
    }
    if (!m_image.isNull()) {
        const int x = (width() - m_image.width()) / 2;
        const int y = (height() - m_image.height()) / 2;
        painter.drawImage(x, y, m_image);
        painter.drawRect(x, y, m_image.width() - 1, m_image.height() - 1);
    }
}
