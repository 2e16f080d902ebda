#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/view/FeatureRenderer.h"

#include <QRect>
#include <QSize>
#include <QTransform>

#include <functional>
#include <memory>

class Draw2dView;
class QPainter;

// One picture of a view to render: a snapshot of what the view shows, taken
// on the UI thread (transform, shown drawings and layouts with their clip
// regions, layer order and states, style tables, the selection), that any
// thread may then render piece by piece while the document's render gate
// holds. The base picture is the background, grid, features, layout frames
// and print range; the selection picture the selected features in the
// selection colour on a transparent ground.
class VIVORU_API RenderJob {
public:
    enum Layer : int {
        kBaseLayer = 0,
        kSelectionLayer = 1,
    };
    // Asked every 256 features; false abandons the rendering.
    using ContinueCheck = std::function<bool()>;

    // How the view draws: the document's width and pitch display modes for
    // its kind of drawing, cap and join, and antialiasing.
    static FeatureRenderer::Settings GetRenderSettings(const Draw2dView& view);
    // Null when the view shows nothing (no document or drawing, no size).
    static std::shared_ptr<const RenderJob> Create(const Draw2dView& view, Layer layer);
    ~RenderJob();
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    Layer GetLayer() const;
    // Device pixels of the whole picture.
    QSize GetDeviceSize() const;

    // Paints the device rectangle of the picture onto painter, the
    // rectangle's top-left corner at the painter's origin. False when
    // continueCheck abandoned it (the painting is then incomplete).
    bool Render(QPainter& painter, const QRect& deviceRect,
                const ContinueCheck& continueCheck = nullptr) const;

private:
    struct Data;
    struct Item;
    explicit RenderJob(std::unique_ptr<Data> data);
    void PaintBackground(QPainter& painter, const QRect& deviceRect) const;
    void PaintGrid(QPainter& painter, const QRect& deviceRect) const;
    void PaintFrames(QPainter& painter, const QRect& deviceRect) const;
    bool CollectItems(const QRect& deviceRect, std::vector<Item>& items,
                      const ContinueCheck& continueCheck) const;

    std::unique_ptr<Data> m_data;
};
