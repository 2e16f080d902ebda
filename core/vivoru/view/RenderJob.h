#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/view/FeatureRenderer.h"

#include <QRect>
#include <QSize>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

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
    enum Option : int {
        // The view paints the ground itself, fixed to its window, and the
        // layout frames and print range over its pieces (so their dashes run
        // on across the pieces' edges): the base picture leaves them out
        // (transparent), so its pieces stay valid wherever the view moves.
        kWithoutGround = 1,
    };

    // The records to draw in a set of device rectangles of the picture,
    // collected once for all of them, in parts that threads may collect side
    // by side; then each rectangle renders its share.
    class Collection;

    // How the view draws: the document's width and pitch display modes for
    // its kind of drawing, cap and join, and antialiasing.
    static FeatureRenderer::Settings GetRenderSettings(const Draw2dView& view);
    // Null when the view shows nothing (no document or drawing, no size).
    static std::shared_ptr<const RenderJob> Create(const Draw2dView& view, Layer layer,
                                                   int options = 0);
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

    // A collection for rects in at most maxParts parts (fewer for few
    // records). Cheap: the records are read by CollectPart.
    std::shared_ptr<Collection> BeginCollection(std::vector<QRect> rects, int maxParts) const;
    static int GetPartCount(const Collection& collection);
    // Any thread; different parts at the same time. False when
    // continueCheck abandoned it.
    bool CollectPart(Collection& collection, int part,
                     const ContinueCheck& continueCheck = nullptr) const;
    // Paints rectangle index of a collection whose parts are all collected,
    // as Render paints a rectangle, and lets go of its share. Any thread;
    // different rectangles at the same time.
    bool Render(QPainter& painter, Collection& collection, int index,
                const ContinueCheck& continueCheck = nullptr) const;
    // Whether rectangle index of a collected collection shows nothing (a
    // transparent picture), so it need not be painted at all.
    bool IsEmpty(const Collection& collection, int index) const;
    // The layout frames and the print range of the base picture, mapped by
    // worldToPainter.
    void PaintFrames(QPainter& painter, const QTransform& worldToPainter) const;

private:
    struct Data;
    struct Item;
    explicit RenderJob(std::unique_ptr<Data> data);
    void PaintBackground(QPainter& painter, const QRect& deviceRect) const;
    void PaintGrid(QPainter& painter, const QRect& deviceRect) const;
    void CollectRange(Collection& collection, int part, const ContinueCheck& continueCheck,
                      bool& ok) const;

    std::unique_ptr<Data> m_data;
};
