#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QImage>
#include <QWidget>

#include <vector>

class Draw2dDocument;

// The large picture above a thumbnail strip: one image of the shown records,
// made at the first paint after anything that changes it and kept until
// then, centred and framed on a pale ground.
class CRecordPreviewWnd : public QWidget {
    Q_OBJECT

public:
    void SetDocument(Draw2dDocument* document);
    // The records shown together in the picture.
    void SetIds(const std::vector<RecordId>& ids);
    const std::vector<RecordId>& GetIds() const { return m_ids; }
    void SetThumbnailMode(int mode);
    // Nothing happens when the colour does not change.
    void SetBackColor(ColorRef color);
    void Refresh();

    // How many images were made so far, for tests and measurement.
    int GetRenderCount() const { return m_renderCount; }
    const QImage& GetImage() const { return m_image; }

protected:
    explicit CRecordPreviewWnd(QWidget* parent);

    // The picture of the records, fitting width by height.
    virtual QImage RenderImage(int width, int height) = 0;
    void Invalidate();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    Draw2dDocument* m_document = nullptr;
    // The image maker's mode: 0 quick, 2 full.
    int GetImageMode() const { return m_thumbnailMode == 2 ? 2 : 0; }
    ColorRef GetBackColor() const { return m_backColor; }

private:
    std::vector<RecordId> m_ids;
    int m_thumbnailMode = 2;
    ColorRef m_backColor = 0xFFFFFF;
    QImage m_image;
    bool m_imageValid = false;
    int m_renderCount = 0;
};
