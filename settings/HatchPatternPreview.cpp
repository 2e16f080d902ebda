#include "settings/HatchPatternPreview.h"

#include "core/vivoru/view/DrawingManager.h"

#include <QPainter>

HatchPatternPreview::HatchPatternPreview(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void HatchPatternPreview::SetPattern(const Draw2dDocument* document,
                                     const HatchPatternBase* pattern, RecordId layerId) {
    m_document = document;
    m_pattern = pattern;
    m_layerId = layerId;
    MarkDirty();
}

void HatchPatternPreview::MarkDirty() {
    m_dirty = true;
    update();
}

const QImage& HatchPatternPreview::GetImage() {
    if (m_dirty || m_image.size() != size()) {
        m_dirty = false;
        m_image = QImage();
        if (m_document != nullptr && m_pattern != nullptr) {
            m_image = DrawingManager::CreateHatchPatternImage(*m_document, *m_pattern, m_layerId,
                                                              width(), height(), 0xFFFFFF);
        }
        if (m_image.isNull() && !size().isEmpty()) {
            m_image = QImage(size(), QImage::Format_ARGB32);
            m_image.fill(Qt::white);
        }
    }
    return m_image;
}

void HatchPatternPreview::paintEvent(QPaintEvent*) {
    const QImage& image = GetImage();
    QPainter painter(this);
    painter.drawImage(QPointF((width() - image.width()) * 0.5, (height() - image.height()) * 0.5),
                      image);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
