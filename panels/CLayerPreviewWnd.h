#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QImage>
#include <QWidget>

#include <vector>

class Draw2dDocument;

// The large picture of the selected layers above the thumbnail strip: one
// image of their content in one drawing, kept until something that changes
// it is set or the window is resized.
class CLayerPreviewWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 1074;

    explicit CLayerPreviewWnd(QWidget* parent = nullptr);

    void SetDocument(Draw2dDocument* document);
    void SetLayer(RecordId id);
    void SetLayers(const std::vector<RecordId>& ids);
    void SetDrawingId(RecordId id);
    void SetThumbnailMode(int mode);
    // Nothing happens when the colour does not change.
    void SetBackColor(ColorRef color);
    void Refresh();

    // How many images were made so far, for tests and measurement.
    int GetRenderCount() const { return m_renderCount; }
    const QImage& GetImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Invalidate();
    void RenderImage();

    Draw2dDocument* m_document = nullptr;
    std::vector<RecordId> m_layerIds;
    RecordId m_drawingId = kNoRecord;
    int m_thumbnailMode = 2;
    ColorRef m_backColor = 0xFFFFFF;
    QImage m_image;
    bool m_imageValid = false;
    int m_renderCount = 0;
};
