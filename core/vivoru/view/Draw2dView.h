#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/ViewTransform.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <vector>

class Draw2dDocument;
class Draw2dViewHost;
class DrawingFeatureBase;
class Feature2dBase;
class GraphicManager;
class OverlayList;
class PartDrawingLayout;
class QBrush;
class QColor;
class QImage;
class QPainter;
class QPainterPath;
class QPen;
class TqArrayOfGeEntity2d;
struct RenderStyle;

// One view of a document's drawing: which drawing it shows, the layout the
// user works through, the mapping of client pixels to world and local
// coordinates, and the picture. A paper view shows the paper and its part
// layouts; a part drawing or component view shows that drawing with local =
// world.
//
// The picture is three layers: the base (background, grid, features, layout
// frames, print range), the selection (selected features in the selection
// colour) and the overlay (rubber bands, previews, marquees, snap marks, the
// cursor), composed by DrawView. The first two render on worker threads in
// tiles fixed to the drawing, with a margin of tiles around the view, and
// arrive piece by piece. A pan by whole pixels keeps every tile still in
// reach and renders only the new ones; after a zoom the last picture is
// shown scaled until the new tiles replace it. Either way the view asks for
// a repaint at once, so zoom and pan never wait. With asynchronous rendering
// off (thumbnails, printing, tests) DrawView renders on the calling thread
// and asks the break procedure every 256 features; 0 abandons the drawing
// and DrawView answers 0.
//
// The overlay changes without touching the picture: BeginDraw (or
// BeginDrawTemporaryFeature) with no painter starts recording, the Draw*
// calls add primitives, and EndDraw asks the host to repaint what changed.
// Given a painter, a session paints straight onto it instead (a host that
// redraws the overlay in its own paint handler, printing, tests).
class VIVORU_API Draw2dView {
public:
    using BreakProc = int (*)(Draw2dView*);

    // A drawing the view shows and the layout it is shown through (null: the
    // drawing's own coordinates are the world).
    struct ShownDrawing {
        const DrawingFeatureBase* drawing = nullptr;
        const PartDrawingLayout* layout = nullptr;
        RecordId layoutId = kNoRecord;
    };

    explicit Draw2dView(Draw2dViewHost* host = nullptr);
    ~Draw2dView();
    Draw2dView(const Draw2dView&) = delete;
    Draw2dView& operator=(const Draw2dView&) = delete;

    // ---- set-up
    void SetHost(Draw2dViewHost* host);
    // The window the view is shown in; null without one.
    Draw2dViewHost* GetHWnd() const { return m_host; }
    GraphicManager* GetGraphicManager() const;
    void SetDrawDocument(Draw2dDocument* document);
    Draw2dDocument* GetDrawDocument() const { return m_document; }
    void SetDrawingFeature(DrawingFeatureBase* drawing);
    DrawingFeatureBase* GetDrawingFeature() const { return m_drawing; }
    void SetActiveLayout(PartDrawingLayout* layout);
    // Looked up by id each time: the drawing's layouts move in memory when
    // one is added, and a deleted one is gone.
    PartDrawingLayout* GetActiveLayout() const;
    // The document's active drawing (null without a document).
    DrawingFeatureBase* GetActiveDrawingFeature() const;

    int IsPaperView() const;
    int IsPartView() const;
    int IsDrawComponentView() const;

    // Takes the host's size and the graphics mode. 1.
    int InitializeView(int graphicsMode);
    // 0 antialiased, 2 no smoothing; 1 (a withdrawn hardware mode) draws as
    // 0. Refuses (0) other values.
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const { return m_graphicsMode; }
    // Follows the host's client size, keeping the world centre; nonzero when
    // the size changed.
    int ResizeView();

    // COLORREF values.
    void SetPaperColor(ColorRef color);
    // The ground around the paper, a gradient from top (1) to bottom (2).
    void SetPaperBackColor(ColorRef color1, ColorRef color2);
    void SetPartBackColor(ColorRef color);
    void SetComponentEditerBackColor(ColorRef color);
    void SetSelectedFeatureColor(ColorRef color);
    ColorRef GetPaperColor() const { return m_paperColor; }
    ColorRef GetPaperBackColor1() const { return m_paperBackColor1; }
    ColorRef GetPaperBackColor2() const { return m_paperBackColor2; }
    ColorRef GetPartBackColor() const { return m_partBackColor; }
    ColorRef GetComponentEditerBackColor() const { return m_componentBackColor; }
    ColorRef GetSelectedFeatureColor() const { return m_selectedColor; }
    // 0 also switches antialiasing off.
    void SetLineSmoothMode(int mode);
    int GetLineSmoothMode() const { return m_lineSmoothMode; }
    // Whether the picture is antialiased (graphics mode and smoothing).
    bool IsAntialiased() const;
    // The frames of the part layouts on a paper.
    void SetLayoutRegionVisible(int visible);
    int IsLayoutRegionVisible() const { return m_layoutRegionVisible ? 1 : 0; }
    // Pixels; texts lower than this are drawn as their outline.
    void SetGreekTextSize(int pixels);
    int GetGreekTextSize() const { return m_greekTextSize; }
    void SetPrintRangeVisible(int visible);
    int IsPrintRangeVisible() const { return m_printRangeVisible ? 1 : 0; }
    // The view's own switch; a drawing's grid shows only when its setting
    // shows it too.
    void SetGridVisible(int visible);
    int IsGridVisible() const { return m_gridVisible ? 1 : 0; }
    void SetBreakProc(BreakProc proc) { m_breakProc = proc; }
    void SetDrawInterruptCallback(BreakProc proc) { m_breakProc = proc; }
    BreakProc GetBreakProc() const { return m_breakProc; }
    // Width and pitch display modes to draw with in place of the document's
    // (pictures made at a fixed size: thumbnails, previews); -1 keeps the
    // document's.
    void SetDisplayModeOverride(int lineWidthMode, int linePitchMode);
    int GetLineWidthModeOverride() const { return m_lineWidthModeOverride; }
    int GetLinePitchModeOverride() const { return m_linePitchModeOverride; }
    // On by default: shapes of a few pixels draw in a cheaper form of
    // nearly the same ink; off draws every shape in full.
    void SetSmallShapesSimplified(bool simplified);
    bool AreSmallShapesSimplified() const { return m_smallShapesSimplified; }
    // On by default; off renders on the thread that calls DrawView.
    void SetAsyncRendering(bool async);
    bool IsAsyncRendering() const { return m_async; }

    // ---- coordinates
    // Device pixels per client pixel (1 without a host), and the picture's
    // size in device pixels.
    qreal GetDevicePixelRatio() const;
    QSize GetDeviceSize() const;
    ViewTransform& GetTransform() { return m_transform; }
    const ViewTransform& GetTransform() const { return m_transform; }
    double GetScale() const { return m_transform.GetScale(); }
    // centre 1 takes the pixel's centre (x + 0.5, y + 0.5), 0 its corner.
    TqGePnt2d ConvertPointClientToWorld(const QPoint& client, int centre = 1) const;
    TqGePnt2d ConvertPointClientToWorld(const QPointF& client) const {
        return m_transform.ConvertPointClientToWorld(client);
    }
    QPointF ConvertPointWorldToClient(const TqGePnt2d& world) const {
        return m_transform.ConvertPointWorldToClient(world);
    }
    double ConvertLengthClientToWorld(double pixels) const {
        return m_transform.ConvertLengthClientToWorld(pixels);
    }
    double ConvertLengthWorldToClient(double length) const {
        return m_transform.ConvertLengthWorldToClient(length);
    }
    // Local coordinates of drawing seen through layout; a null layout means
    // local = world. The drawing names the space; the layout maps it.
    void ConvertPointLocalToWorld(const DrawingFeatureBase* drawing,
                                  const PartDrawingLayout* layout, const TqGePnt2d& local,
                                  TqGePnt2d& world) const;
    void ConvertPointWorldToLocal(const DrawingFeatureBase* drawing,
                                  const PartDrawingLayout* layout, const TqGePnt2d& world,
                                  TqGePnt2d& local) const;
    double ConvertLengthLocalToWorld(const DrawingFeatureBase* drawing,
                                     const PartDrawingLayout* layout, double length) const;
    double ConvertLengthWorldToLocal(const DrawingFeatureBase* drawing,
                                     const PartDrawingLayout* layout, double length) const;
    void ConvertBoxLocalToWorld(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                                const TqGeBndBox2d& local, TqGeBndBox2d& world) const;
    // A copy of a drawing's feature in world coordinates (through layout,
    // or unchanged without one); sizes 1 also scales marker sizes and other
    // non-geometric sizes by the layout scale. Null when the kind cannot
    // take the layout's map.
    std::unique_ptr<Feature2dBase> ConvertFeatureLocalToWorld(const DrawingFeatureBase* drawing,
                                                              const PartDrawingLayout* layout,
                                                              const Feature2dBase& feature,
                                                              int sizes) const;
    std::unique_ptr<Feature2dBase> ConvertFeatureWorldToLocal(const DrawingFeatureBase* drawing,
                                                              const PartDrawingLayout* layout,
                                                              const Feature2dBase& feature,
                                                              int sizes) const;

    // ---- zoom and pan: nonzero when the view changed; a change re-renders
    // The world rectangle the client area shows (lower left, upper right).
    void GetWorldSpace(TqGePnt2d& lowerLeft, TqGePnt2d& upperRight) const;
    int SetWorldSpace(const TqGePnt2d& corner1, const TqGePnt2d& corner2);
    // Scale times (1 + factor), the client point staying where it is.
    int ZoomIn(const QPoint& client, double factor);
    int ZoomIn(double factor);
    // Scale divided by (1 + factor).
    int ZoomOut(const QPoint& client, double factor);
    int ZoomOut(double factor);
    // Everything the view shows, with a margin; 0 when it shows nothing.
    int ZoomAll();
    // The paper with a margin; 0 in a view that shows no paper.
    int ZoomPaper();
    // The area the drawing is laid out in: a layout's region or the paper
    // for a paper view, for a part drawing the region of the first layout
    // showing it, else (0, 0) to (420, 297).
    int ZoomLayout();
    // Dragging by (dx, dy) pixels (dy upward) zooms by 2^(dy / 200) about the
    // centre of the view.
    int ZoomRealtime(int dx, int dy);
    // The client rectangle of the two corners fills the view.
    int ZoomWindow(const QPoint& corner1, const QPoint& corner2);
    // The drawing moves on screen by dx to the right and dy upward.
    int MoveView(int dx, int dy);
    // Brings box (world) into view: moved to the centre when it is not
    // wholly shown; fit 1 also zooms out when it does not fit.
    int EnsureVisible(const TqGeBndBox2d& box, int fit);
    // A stored view: centre (world), scale, and the drawing and layout it
    // showed. Refuses (0) a scale out of range or a drawing other than this
    // view's.
    int SetViewControlSetting(const TqGePnt2d& center, double scale, RecordId drawingId,
                              RecordId layoutId);

    // ---- what the view shows
    // The layout of that id when this view shows it, else null.
    const PartDrawingLayout* GetPartLayoutByID(RecordId layoutId) const;
    // What the view shows, in drawing order: a paper's part layouts in its
    // layout order, then the paper through its own layout; else the drawing
    // alone.
    std::vector<ShownDrawing> GetShownDrawings() const;
    // What the user can select in this view, in display order: start with
    // previousId -1; the answer is the next record (-1 after the last) and
    // layoutId the layout it is shown through. displayState as in
    // FeatureSelector. A walk lists the view as it was when it started.
    RecordId GetNextSelectableFeatureRecordID(RecordId& layoutId, RecordId previousId,
                                              int displayState) const;
    // The grid point of the drawing the user works on nearest to world,
    // when it lies within aperture (world length): 1 and out set. 0 when
    // gridMode is 0 or that drawing's grid is hidden.
    int HitGrid(const TqGePnt2d& world, TqGePnt2d& out, double aperture, int gridMode) const;
    // The grid the user works on and the map of its drawing to world; false
    // when none is shown.
    bool GetActiveGrid(const DrawingFeatureBase*& drawing, const PartDrawingLayout*& layout) const;

    // ---- picture
    // (1, 0) content changed: re-render the dirty box of the document's last
    // redraw record, or everything; (1, 1) content and transform changed;
    // (0, x) size or fit may have changed: re-render when the view moved,
    // else recompose.
    void UpdateView(int features, int moved);
    // The selection layer only (0), or with the base (nonzero).
    void UpdateSelection(int all);
    // Recomposes without re-rendering.
    void InvalidateView();
    // Paints the picture and the recorded overlay (withOverlay 0 leaves the
    // overlay out: the host draws it itself). 0 when a synchronous render was
    // abandoned by the break procedure.
    int DrawView(QPainter& painter, int withOverlay = 1);
    // Renders whatever is pending now, on this thread (thumbnails, tests);
    // 0 when the break procedure abandoned it.
    int RenderNow();
    // Asynchronous rendering: whether a render is pending or running, and a
    // wait for it (events processed meanwhile; false on timeout).
    bool IsRendering() const;
    bool WaitForRender(int timeoutMs);
    // The host shows the view again: what waited for it renders now.
    void HostShown();

    // ---- overlay
    // Opens a session of cursor marks (BeginDraw) or of temporary features
    // (BeginDrawTemporaryFeature), emptying what that session showed. false
    // without a host or painter to draw on.
    bool BeginDraw(QPainter* painter);
    void EndDraw();
    bool BeginDrawTemporaryFeature(QPainter* painter);
    void EndDrawTemporaryFeature();
    // Whether a session is open (Draw* calls are taken).
    bool IsOverlaySessionOpen() const;
    // Empties the overlay and repaints where it was.
    void RestoreView();
    // What the overlay shows now (both sessions).
    const OverlayList& GetOverlay(int temporaryFeatures) const;

    // Marquees in client pixels; part mode 1 (inside) solid, 2 (crossing)
    // dashed.
    void DrawRectangleMarquee(const QPoint& corner1, const QPoint& corner2, int partMode);
    void DrawPolygonMarquee(const std::vector<QPoint>& points, int partMode);
    void DrawLineMarquee(const QPoint& start, const QPoint& end);
    void DrawPolylineMarquee(const std::vector<QPoint>& points);
    // box: the aperture square (boxSize pixels from the point to each side);
    // cross: lines across the whole view through the point.
    void DrawMouseCursor(const QPoint& point, int box, int boxSize, int cross, ColorRef color,
                         int snapKind);
    // The mark of a snap kind (see Snap) at a world point, size pixels from
    // its centre to its sides.
    void DrawSnapMark(const TqGePnt2d& world, int size, ColorRef color, int snapKind);
    // A dotted line through base at angle + layoutAngle (degrees).
    void DrawAngularSnapLine(const TqGePnt2d& base, double angle, double layoutAngle,
                             ColorRef color);
    void DrawVirtualSnapCurve(const TqArrayOfGeEntity2d& curves, ColorRef color);
    // The snap kind's name (and the angle of an angular snap, degrees, in
    // the angle format and precision given) beside the cursor.
    void DrawSnapText(const QPoint& point, int boxSize, int snapKind, int angularFlag, double angle,
                      int angleFormat, int anglePrecision);
    // The marker of a tracker handle being hit (see FeatureTrackerBase).
    void DrawFeatureTrackerHitMark(int handle, ColorRef color);
    // A feature in world coordinates, with its own style or the one given.
    void DrawTemporaryFeature(const Feature2dBase& world, const RenderStyle* style = nullptr);
    // A feature of drawing in its local coordinates, shown through layout.
    void DrawTemporaryFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                              const Feature2dBase& local, const RenderStyle* style = nullptr);
    // How a temporary feature is drawn with its own numbers (through this
    // document's tables and layers).
    RenderStyle ResolveTemporaryStyle(const Feature2dBase& feature) const;
    // A path in client pixels.
    void DrawTemporaryPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                           bool antialias);

private:
    struct RenderState;
    struct RenderBatch;
    struct TilePictures;
    class TileTask;
    class CollectTask;
    friend class RenderJob;

    enum OverlayPart : int {
        kOverlayTemporary = 0,
        kOverlayMarks = 1,
    };
    bool BeginOverlay(OverlayPart part, QPainter* painter);
    void EndOverlay(OverlayPart part);
    // smoothAsText: smoothed also where the painter smooths text (glyphs).
    void AddOverlayPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                        bool antialias, bool smoothAsText = false);
    bool ApplyTransform(const ViewTransform& before);
    QSize GetHostSize() const;
    void RequestRepaint(const QRect& clientRect);
    void ViewChanged();
    // The transform or size changed (zoom, pan, resize): the tiles follow.
    void TransformChanged();
    bool GridFitsView() const;
    void EnsureTiles();
    QRect GetWantedTiles(bool margin) const;
    // Everything (area null) or a part of the layer's picture (grid pixels)
    // is out of date.
    void MarkContent(int layer, const QRect* area);
    void ScheduleStart();
    void StartRenders();
    void StoreTile(int layer, qint64 key, const QRect& gridRect, TilePictures pictures, bool empty);
    void TileArrived(const std::shared_ptr<RenderBatch>& batch, int index, bool ok,
                     TilePictures pictures, bool empty);
    // A zoom leaves the old grid's drawn tiles as a picture that stands in
    // for the new ones; a later zoom that lands on a grid such a picture was
    // drawn for takes it back (false when none fits).
    void KeepAsStandIn();
    bool TakeBackStandIn();
    void DropStandInsOnceComplete();
    void PaintStandIns(QPainter& painter, int layer) const;
    void BatchEnded(const std::shared_ptr<RenderBatch>& batch);
    bool IsViewComplete() const;
    // The styles the view's pictures draw with, kept while the document's
    // tables stay as they were.
    std::shared_ptr<const FeatureRenderer::StyleCache> AcquireStyleCache(
        const QColor& background, const QColor& selection) const;

    Draw2dViewHost* m_host = nullptr;
    Draw2dDocument* m_document = nullptr;
    DrawingFeatureBase* m_drawing = nullptr;
    RecordId m_layoutId = kNoRecord;
    ViewTransform m_transform;
    int m_graphicsMode = 0;
    int m_lineSmoothMode = 1;
    ColorRef m_paperColor = 0xFFFFFF;
    ColorRef m_paperBackColor1 = 0xFFFFFF;
    ColorRef m_paperBackColor2 = 0xFFBF00;
    ColorRef m_partBackColor = 0x000000;
    ColorRef m_componentBackColor = 0xC0C0C0;
    ColorRef m_selectedColor = 0xFFC057;
    bool m_layoutRegionVisible = true;
    int m_greekTextSize = 6;
    bool m_printRangeVisible = false;
    bool m_gridVisible = true;
    BreakProc m_breakProc = nullptr;
    bool m_async = true;
    bool m_smallShapesSimplified = true;
    int m_lineWidthModeOverride = -1;
    int m_linePitchModeOverride = -1;
    std::unique_ptr<RenderState> m_render;
    mutable std::vector<FeatureLayout> m_selectable;
    mutable std::size_t m_selectableNext = 0;
};
