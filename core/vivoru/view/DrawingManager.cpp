/*
 * Draws drawings, chosen layers, loose features and hatch patterns at a requested pixel size, into
 * a new image or through a caller's painter, and measures drawings and texts. Apart from the hatch
 * picture, the image functions work out a world area and hand MakeImage a callback, which it runs
 * once the area is fitted and the background filled. Whole drawings go through DrawDrawing, which
 * reads its orders from a DrawingPass and walks the records in display order, changing clip and
 * local transform with each change of layout. The functions keep nothing between calls; Fit and
 * DrawingPass carry what one step needs from another.
 */
#include "core/vivoru/view/DrawingManager.h"

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureRecordLayerList.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/tables/HatchPatternBase.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/RenderStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace {

// A drawing's features take this share of their box's size as a border.
constexpr double kDrawingMargin = 0.05;
// What a drawing without features shows: an A3 sheet's worth.
constexpr double kEmptyWidth = 420.0;
constexpr double kEmptyHeight = 297.0;
// A box that is a single point gets a square this wide about it.
constexpr double kPointArea = 10.0;
// Side by side drawings keep this share of the larger cell side apart.
constexpr double kCellGap = 0.05;

// Boxes beyond the model are lines and rays: they have no extent to fit.
bool IsBounded(const TqGeBndBox2d& box) {
    return box.IsWithinModel();
}

// The area around a box of content: widened by margin times its size on each
// side; a single point gets a small square.
QRectF Widened(const QRectF& box, double margin) {
    if (box.width() <= 0.0 && box.height() <= 0.0) {
        // A point at (20, 30) gives the square from (15, 25) to (25, 35), so there is an extent to
        // divide by when the scale is worked out.
        return QRectF(box.center() - QPointF(kPointArea / 2, kPointArea / 2),
                      QSizeF(kPointArea, kPointArea));
    }
    const double dx = box.width() * margin;
    const double dy = box.height() * margin;
    return box.adjusted(-dx, -dy, dx, dy);
}

// How an area lands in a picture: whole, aspect kept, centred. An axis along
// which the area has no extent (a line along the other axis) does not limit
// the scale.
struct Fit {
    QTransform areaToPicture;  // world, y up -> picture, y down
    double pixelsPerMm = 1.0;
    QRectF picture;  // where the area lands
};

// Takes the smaller of the two axis scales and centres the rest. An area of 100 x 50 at the origin
// in a 200 x 200 picture gets min(2, 4) = 2 and lands at (0, 50) with size 200 x 100. On false,
// fit is left as it was.
bool FitArea(const QRectF& area, const QSizeF& size, Fit& fit) {
    double scale = std::numeric_limits<double>::infinity();
    if (area.width() > 0.0) {
        scale = std::min(scale, size.width() / area.width());
    }
    if (area.height() > 0.0) {
        scale = std::min(scale, size.height() / area.height());
    }
    // The scale is still infinite when the area has no extent along either axis, and 0 when an
    // extent is infinite; neither gives a usable map.
    if (!std::isfinite(scale) || !(scale > 0.0)) {
        return false;
    }
    const double left = (size.width() - area.width() * scale) / 2.0;
    const double top = (size.height() - area.height() * scale) / 2.0;
    fit.pixelsPerMm = scale;
    // World y grows upward, so the area's top() is its lowest y. The term with top() + height()
    // puts the highest y at the upper edge of the picture: in the example above, y = 50 maps to
    // -100 + 50 + 100 = 50.
    fit.areaToPicture = QTransform(scale, 0, 0, -scale, left - area.left() * scale,
                                   top + (area.top() + area.height()) * scale);
    fit.picture = QRectF(left, top, area.width() * scale, area.height() * scale);
    return true;
}

// Where a drawing is clipped: its area, or the whole picture across an axis
// the area has no extent along.
QRectF ClipRect(const QRectF& landed, const QSizeF& picture) {
    // A horizontal line lands with height 0, and clipping to that would leave nothing of its
    // stroke. Opening the clip to the full picture height keeps the pen's width visible.
    QRectF clip = landed;
    if (clip.width() <= 0.0) {
        // setLeft moves the left edge alone and so changes the width; setWidth has to follow it.
        // The same holds for setTop and setHeight below.
        clip.setLeft(0.0);
        clip.setWidth(picture.width());
    }
    if (clip.height() <= 0.0) {
        clip.setTop(0.0);
        clip.setHeight(picture.height());
    }
    return clip;
}

// Both limits are inclusive and apply to each side separately.
bool IsValidSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= DrawingManager::kMaxImageSide &&
           height <= DrawingManager::kMaxImageSide;
}

const DrawingFeatureBase* FindDrawing(const Draw2dDocument& document, RecordId id) {
    // Id 0 would throw: it never names a drawing.
    return id > 0 ? document.ChangeDrawingFeature(id) : nullptr;
}

// A paper shows its sheet; any other drawing the box of its features.
QRectF DrawingArea(const Draw2dDocument& document, const DrawingFeatureBase& drawing) {
    // The sheet has its lower left corner at the world origin and gets no margin. Callers clip to
    // this area, so what lies off the sheet does not appear in their pictures.
    if (drawing.IsPaperFeature()) {
        const auto& paper = static_cast<const Paper2dFeature&>(drawing);
        return QRectF(0.0, 0.0, paper.GetPaperWidth(), paper.GetPaperHeight());
    }
    TqGeBndBox2d all;
    for (const RecordId id : drawing.GetFeatureRecordIDList()) {
        TqGeBndBox2d box;
        // A feature without a box, or an unbounded one, does not count: a single ray would
        // otherwise shrink everything else to nothing. A drawing made of rays alone ends up with
        // the empty drawing's area below.
        if (document.GetFeatureBox(id, box) && IsBounded(box)) {
            all.Add(box);
        }
    }
    if (all.IsVoid()) {
        return QRectF(0.0, 0.0, kEmptyWidth, kEmptyHeight);
    }
    return Widened(ToQRectF(all), kDrawingMargin);
}

FeatureRenderer::Settings MakeSettings(const Draw2dDocument& document, int graphicsMode,
                                       int lineWidthMode, int linePitchMode) {
    FeatureRenderer::Settings settings;
    settings.lineWidthDisplayMode = lineWidthMode;
    settings.linePitchDisplayMode = linePitchMode;
    settings.lineCapMode = document.GetLineCapMode();
    settings.lineJoinMode = document.GetLineJoinMode();
    // Mode 2 is the one value that switches smoothing off; any other draws antialiased.
    settings.antialias = graphicsMode != 2;
    return settings;
}

// Gives the painter back as it was, also when drawing throws.
class SavedPainter {
public:
    // The painter is held by reference and must outlive this object. Copying is disabled because a
    // copy would restore a second time and unbalance the painter's state stack.
    explicit SavedPainter(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~SavedPainter() { m_painter.restore(); }
    SavedPainter(const SavedPainter&) = delete;
    SavedPainter& operator=(const SavedPainter&) = delete;

private:
    QPainter& m_painter;
};

// Keeps the painter saved while one layout's clip is set.
class ClipScope {
public:
    ClipScope() = default;
    ~ClipScope() { Reset(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

    // Drops the previous layout's state first, so at most one save is open and a new clip starts
    // from the pass's clip instead of narrowing the last layout's.
    void Begin(QPainter& painter) {
        Reset();
        m_painter = &painter;
        m_painter->save();
    }
    // May be called repeatedly: the pointer is cleared after the restore, so each save is undone
    // once. Restoring is what widens the clip again, since layout clips are only ever intersected.
    void Reset() {
        if (m_painter != nullptr) {
            m_painter->restore();
            m_painter = nullptr;
        }
    }

private:
    // Not owned; null while no state is saved.
    QPainter* m_painter = nullptr;
};

// One drawing drawn into a picture.
struct DrawingPass {
    // Must be set before the pass is drawn; DrawDrawing uses it without a check.
    const DrawingFeatureBase* drawing = nullptr;
    QTransform worldToPicture;
    // Has to agree with the scale in worldToPicture, because the renderer is given both and does
    // not get one from the other here.
    double pixelsPerMm = 1.0;
    QRectF clip;  // picture
    FeatureRenderer::Settings settings;
    // The layers to draw whatever their state; null: what the drawing shows.
    const std::unordered_set<RecordId>* layers = nullptr;
    // Draws a grey frame along the sheet; has no effect on a drawing that is not a paper.
    bool sheetEdge = false;
    // When false, features of the point marker type are left out.
    bool pointMarkers = true;
    // Called with the records passed so far and their total; an answer of false abandons the
    // drawing. Borrowed, so the function must live until the pass is drawn. Null: never asked.
    const std::function<bool(std::size_t, std::size_t)>* keepGoing = nullptr;
};

// How often a sheet asks whether to go on.
constexpr std::size_t kKeepGoingEvery = 256;

// Draws in the painter's own coordinates (the picture), so a caller's
// translated or scaled painter places the picture where it wants it. False
// when the pass's keepGoing abandoned it.
bool DrawDrawing(QPainter& painter, const Draw2dDocument& document, const DrawingPass& pass) {
    FeatureRecordLayerList list;
    // With a layer set the last argument is 0 instead of 1, because the set chooses layers
    // whatever their state; the loop further down then filters by it. A drawing that yields no
    // list counts as finished, not as abandoned.
    if (!document.GetFeatureRecordListInDisplayOrder(pass.drawing->GetDrawingID(), list, nullptr, 1,
                                                     pass.layers == nullptr ? 1 : 0)) {
        return true;
    }
    // Counted only when someone asks for progress; otherwise the value is not used.
    const std::size_t total =
        pass.keepGoing != nullptr ? static_cast<std::size_t>(list.GetRecordCount()) : 0;
    std::size_t drawn = 0;
    const SavedPainter saved(painter);
    // The clip is in picture coordinates, so it must be set while the caller's transform is still
    // in place. Intersecting keeps a clip the caller already had.
    painter.setClipRect(pass.clip, Qt::IntersectClip);
    // The renderer draws in device pixels.
    const QTransform pictureToDevice = painter.worldTransform();
    // Qt applies the left factor first: world to picture, then picture to device.
    const QTransform worldToDevice = pass.worldToPicture * pictureToDevice;
    // The square root of the determinant is the mean scale of the caller's transform. A painter
    // scaled by 2 both ways has determinant 4, so 3 pixels per unit become 6. A determinant of 0
    // counts as scale 1.
    const double deviceScale = std::sqrt(std::abs(pictureToDevice.determinant()));
    const double pixelsPerMm = pass.pixelsPerMm * (deviceScale > 0.0 ? deviceScale : 1.0);
    // From here on coordinates are device pixels; the SavedPainter above brings the caller's
    // transform back on every way out.
    painter.resetTransform();

    if (pass.sheetEdge && pass.drawing->IsPaperFeature()) {
        const auto& paper = static_cast<const Paper2dFeature&>(*pass.drawing);
        const QRectF sheet =
            worldToDevice.mapRect(QRectF(0.0, 0.0, paper.GetPaperWidth(), paper.GetPaperHeight()));
        // Rounds the edges, not the width, so each side sits on the pixel nearest to its true
        // place. A sheet from 10.4 to 110.6 gives left 10 and width 111 - 10 = 101.
        const QRect pixels(qRound(sheet.left()), qRound(sheet.top()),
                           qRound(sheet.right()) - qRound(sheet.left()),
                           qRound(sheet.bottom()) - qRound(sheet.top()));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(128, 128, 128), 0));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one pixel pen covers one pixel more than the rectangle's width and
        // height. Taking 1 off makes the sheet of the example cover columns 10 to 110, its 101
        // pixels.
        painter.drawRect(pixels.adjusted(0, 0, -1, -1));
        painter.restore();
    }

    TqGeBndBox2d viewBox;
    // The part of the world the clip lets through, handed to the renderer as its view box. mapRect
    // returns an upright rectangle with positive size even though y is flipped, so top() is the
    // lowest world y. The map must be invertible, which the callers see to through FitArea or a
    // direct check.
    const QRectF viewWorld = pass.worldToPicture.inverted().mapRect(pass.clip);
    viewBox.Set(viewWorld.left(), viewWorld.top(), viewWorld.right(), viewWorld.bottom());
    {
        // Before the renderer: what it still holds is drawn under the clip.
        ClipScope inLayout;
        FeatureRenderer renderer(document, painter, worldToDevice, pixelsPerMm, viewBox,
                                 pass.settings);
        // What all records of one layout share, worked out at the first of them and kept for the
        // rest of the pass.
        struct Shown {
            bool visible = true;
            QTransform localToWorld;
            double sizeScale = 1.0;
            QPainterPath clip;  // device; empty for none
        };
        std::unordered_map<RecordId, Shown> layouts;
        // The returned reference stays valid while more layouts are added, since an unordered_map
        // does not move its elements when it grows. The loop below relies on this by keeping a
        // pointer to the entry.
        const auto shownThrough = [&](RecordId layoutId) -> const Shown& {
            const auto found = layouts.find(layoutId);
            if (found != layouts.end()) {
                return found->second;
            }
            // An id that is not positive, or that names no layout, keeps these defaults: visible,
            // no clip, local coordinates equal to world.
            Shown shown;
            const PartDrawingLayout* layout =
                layoutId > 0 ? document.GetPartLayoutByID(layoutId) : nullptr;
            // A layout of another drawing is shown only if that drawing exists and the document
            // displays it. A drawing's own layout skips this test and gets no region clip.
            if (layout != nullptr && !layout->IsSelfPartLayout()) {
                const DrawingFeatureBase* part = FindDrawing(document, layout->GetDrawingID());
                shown.visible = part != nullptr && document.IsDisplayDrawingFeature(part) != 0;
                // Mapped to device here because the painter has no transform of its own by the
                // time the path is used as a clip.
                shown.clip =
                    worldToDevice.map(FeatureRenderer::BuildLayoutRegionPath(*layout, pixelsPerMm));
            }
            if (layout != nullptr && layout->IsTransformIdentity() == 0) {
                shown.localToWorld = ToQTransform(layout->GetLocalToWorldTransform());
                shown.sizeScale = layout->GetSizeScale();
            }
            return layouts.emplace(layoutId, std::move(shown)).first->second;
        };

        RecordId current = kNoRecord;
        const Shown* shown = nullptr;
        const RecordTable& records = *document.GetFeatureRecordTable();
        for (const FeatureRecordLayerList::Entry& entry : list.Entries()) {
            if (pass.layers != nullptr && pass.layers->count(entry.layerId) == 0) {
                continue;
            }
            for (const FeatureLayout& placed : entry.records) {
                // The null test makes the first record set up its layout even when its id equals
                // kNoRecord, the value current starts with.
                if (shown == nullptr || placed.GetLayoutID() != current) {
                    // What is gathered belongs to the last layout's clip.
                    renderer.Flush();
                    inLayout.Reset();
                    current = placed.GetLayoutID();
                    shown = &shownThrough(current);
                    // Saves after the old clip is gone and before the new one is set, so the next
                    // change of layout returns to the pass's clip. A layout without a region still
                    // gets its save, which keeps the sequence the same for all.
                    inLayout.Begin(painter);
                    if (!shown->clip.isEmpty()) {
                        painter.setClipPath(shown->clip, Qt::IntersectClip);
                    }
                    renderer.SetLocalTransform(shown->localToWorld, shown->sizeScale);
                }
                // Counts before the visibility test, so records of hidden layouts and skipped
                // markers are included. With 600 records the question comes at 256 and 512, and
                // once more after the loop. Returning here still restores the painter through the
                // scopes above.
                if (pass.keepGoing != nullptr && ++drawn % kKeepGoingEvery == 0 &&
                    !(*pass.keepGoing)(drawn, total)) {
                    return false;
                }
                if (!shown->visible) {
                    continue;
                }
                const FeatureSlot* record = records.FindLive(placed.GetRecordID());
                if (record != nullptr && record->IsCompact()) {
                    // A plain line from its ends: its full value is not built.
                    renderer.DrawLine(records.GetLineStart(*record), records.GetLineEnd(*record),
                                      records.GetLineStyle(*record));
                    continue;
                }
                // Reached by records that are not stored as compact lines. An id without a feature
                // is passed over.
                if (const Feature2dBase* feature = document.GetFeature(placed.GetRecordID())) {
                    if (!pass.pointMarkers && feature->GetFeatureType() == kFeaturePointMarker) {
                        continue;
                    }
                    renderer.Draw(*feature);
                }
            }
        }
        // Draws what is still gathered while the last layout's clip is in force.
        renderer.Flush();
    }
    // Reports the full total even if the layer filter left records uncounted, so progress reaches
    // its end. An answer of false here still counts as abandoned although everything has been
    // drawn.
    if (pass.keepGoing != nullptr && !(*pass.keepGoing)(total, total)) {
        return false;
    }
    return true;
}

using PaintPicture = std::function<void(QPainter&, const Fit&, const QSizeF&)>;

// The one way every image is made: the size checked, the area fitted (and the
// image cut to it for flag 0), the background filled, then the painting.
QImage MakeImage(const QRectF* area, int width, int height, ColorRef background, int flag,
                 const PaintPicture& paint) {
    if (!IsValidSize(width, height)) {
        return QImage();
    }
    QSize size(width, height);
    Fit fit;
    // A null area, or one without any extent, is no failure: the result is then the plain
    // background at full size and paint is not called.
    bool fitted = area != nullptr && FitArea(*area, QSizeF(size), fit);
    // With flag 0, an area of 200 x 100 asked for at 300 x 300 lands as 300 x 150 and the image is
    // cut to that. Any other flag keeps 300 x 300 with 75 rows of background above and below.
    if (fitted && flag == 0) {
        // Cut along the sides the area has extent along; a line keeps the
        // picture's size across it.
        if (fit.picture.width() > 0.0) {
            // At least one pixel remains: an area so thin that it rounds to 0 would otherwise give
            // an image without a side.
            size.setWidth(std::clamp(qRound(fit.picture.width()), 1, width));
        }
        if (fit.picture.height() > 0.0) {
            size.setHeight(std::clamp(qRound(fit.picture.height()), 1, height));
        }
        // Fitted again since the cut size is rounded to whole pixels and the old offsets belonged
        // to the uncut picture.
        fitted = FitArea(*area, QSizeF(size), fit);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return QImage();
    }
    image.fill(ColorRefToQColor(background));
    if (fitted) {
        // A picture is made in paint handlers: a fault in the document's
        // data gives no picture rather than an exception through the event
        // loop.
        try {
            // Lives inside the block so that painting has ended before the image is handed back.
            QPainter painter(&image);
            paint(painter, fit, QSizeF(size));
        } catch (const std::exception&) {
            return QImage();
        }
    }
    return image;
}

// Drawing and layer images: hairlines, dashes at screen size.
constexpr int kImageLineWidthMode = 1;
constexpr int kImageLinePitchMode = 1;

}  // namespace

// Returns 1 with outline holding the closed rectangle the area landed on, in picture pixels, or 0
// with outline empty. A display mode of -1 takes the document's own setting for papers or parts; 0
// to 2 are used as given.
int DrawingManager::DrawDrawingFeature(QPainter& painter, const Draw2dDocument& document,
                                       RecordId drawingId, const TqGePnt2d& min,
                                       const TqGePnt2d& max, int width, int height,
                                       int lineWidthMode, int linePitchMode,
                                       TqArrayOfGePnt2d& outline) {
    outline.Clear();
    const DrawingFeatureBase* drawing = FindDrawing(document, drawingId);
    if (drawing == nullptr || width < 1 || height < 1 || lineWidthMode < -1 || lineWidthMode > 2 ||
        linePitchMode < -1 || linePitchMode > 2) {
        return 0;
    }
    // Normalized, so min and max may be any two opposite corners.
    const QRectF area = QRectF(QPointF(min.X(), min.Y()), QPointF(max.X(), max.Y())).normalized();
    const QSizeF size(width, height);
    Fit fit;
    // Infinite or NaN corners are refused before the fit, where they would spoil the offsets.
    if (!std::isfinite(area.left()) || !std::isfinite(area.top()) || !std::isfinite(area.width()) ||
        !std::isfinite(area.height()) || !FitArea(area, size, fit)) {
        return 0;
    }
    const bool paper = drawing->IsPaperFeature();
    if (lineWidthMode < 0) {
        lineWidthMode = paper ? document.GetPaperLineWidthDisplayMode()
                              : document.GetPartLineWidthDisplayMode();
    }
    if (linePitchMode < 0) {
        linePitchMode = paper ? document.GetPaperLinePitchDisplayMode()
                              : document.GetPartLinePitchDisplayMode();
    }
    DrawingPass pass;
    pass.drawing = drawing;
    pass.worldToPicture = fit.areaToPicture;
    pass.pixelsPerMm = fit.pixelsPerMm;
    pass.clip = ClipRect(fit.picture, size);
    pass.settings = MakeSettings(document, 0, lineWidthMode, linePitchMode);
    try {
        // The answer can be ignored: this pass has no keepGoing, so it cannot be abandoned.
        DrawDrawing(painter, document, pass);
    } catch (const std::exception&) {
        // The painter's state has been restored by now, but what was painted before the exception
        // stays on the device.
        return 0;
    }

    const QRectF& drawn = fit.picture;
    outline.Add(TqGePnt2d(drawn.left(), drawn.top()));
    outline.Add(TqGePnt2d(drawn.right(), drawn.top()));
    outline.Add(TqGePnt2d(drawn.right(), drawn.bottom()));
    outline.Add(TqGePnt2d(drawn.left(), drawn.bottom()));
    // Repeats the first corner to close the outline, which makes five points in all.
    outline.Add(TqGePnt2d(drawn.left(), drawn.top()));
    return 1;
}

// Lays the drawings out in a grid of equal cells and draws each into its own cell. One id without
// a drawing gives a null image for the whole request.
QImage DrawingManager::CreateDrawingFeatureImage(const Draw2dDocument& document,
                                                 const std::vector<RecordId>& drawingIds, int mode,
                                                 int width, int height, ColorRef background,
                                                 int flag) {
    struct Cell {
        const DrawingFeatureBase* drawing;
        QRectF area;
        QPointF offset;  // the drawing's world -> the arrangement's
    };
    if (drawingIds.empty() || !IsValidSize(width, height)) {
        return QImage();
    }
    std::vector<Cell> cells;
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    for (const RecordId id : drawingIds) {
        const DrawingFeatureBase* drawing = FindDrawing(document, id);
        if (drawing == nullptr) {
            return QImage();
        }
        const QRectF area = DrawingArea(document, *drawing);
        // Width and height are taken separately, so the cell may be as wide as one drawing and as
        // high as another.
        cellWidth = std::max(cellWidth, area.width());
        cellHeight = std::max(cellHeight, area.height());
        cells.push_back({drawing, area, QPointF()});
    }

    // Equal cells in rows, as many columns as make the drawings largest.
    const int count = static_cast<int>(cells.size());
    const double gap = count > 1 ? kCellGap * std::max(cellWidth, cellHeight) : 0.0;
    const auto arrangement = [&](int columns) {
        // Rounds up: 5 drawings in 3 columns need (5 + 3 - 1) / 3 = 2 rows. With cells of 100 x 50
        // the gap is 5 and the whole measures 310 x 105.
        const int rows = (count + columns - 1) / columns;
        return QRectF(0.0, 0.0, columns * cellWidth + (columns - 1) * gap,
                      rows * cellHeight + (rows - 1) * gap);
    };
    int columns = 1;
    double best = 0.0;
    // Tries every column count and keeps the largest scale; on a tie the smaller count stays. Two
    // cells of 100 x 50 in a 400 x 400 image give 400 / 105 = 3.81 stacked and 400 / 205 = 1.95
    // side by side, so they are stacked.
    for (int c = 1; c <= count; ++c) {
        Fit fit;
        if (FitArea(arrangement(c), QSizeF(width, height), fit) && fit.pixelsPerMm > best) {
            best = fit.pixelsPerMm;
            columns = c;
        }
    }
    const QRectF whole = arrangement(columns);
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        Cell& cell = cells[static_cast<std::size_t>(i)];
        // The first row on top; world y is up.
        const QPointF corner((i % columns) * (cellWidth + gap),
                             (rows - 1 - i / columns) * (cellHeight + gap));
        // Centres the drawing in its cell and takes off its own lower left corner. An area of 60 x
        // 50 starting at (10, 20), in a 100 x 50 cell at (0, 55), gets the offset (20 - 10, 55 -
        // 20) = (10, 35).
        cell.offset = corner +
                      QPointF((cellWidth - cell.area.width()) / 2.0,
                              (cellHeight - cell.area.height()) / 2.0) -
                      cell.area.topLeft();
    }

    const FeatureRenderer::Settings settings =
        MakeSettings(document, mode, kImageLineWidthMode, kImageLinePitchMode);
    return MakeImage(&whole, width, height, background, flag,
                     [&](QPainter& painter, const Fit& fit, const QSizeF& size) {
                         for (const Cell& cell : cells) {
                             DrawingPass pass;
                             pass.drawing = cell.drawing;
                             // The shift comes first, in world units, and the fit after it. A
                             // shift leaves the scale alone, so the fit's pixelsPerMm holds for
                             // every cell.
                             pass.worldToPicture =
                                 QTransform::fromTranslate(cell.offset.x(), cell.offset.y()) *
                                 fit.areaToPicture;
                             pass.pixelsPerMm = fit.pixelsPerMm;
                             // Clips to the drawing's own area, so features reaching beyond it do
                             // not run into the neighbouring cells.
                             pass.clip = ClipRect(pass.worldToPicture.mapRect(cell.area), size);
                             pass.settings = settings;
                             pass.sheetEdge = true;
                             DrawDrawing(painter, document, pass);
                         }
                     });
}

QImage DrawingManager::CreateLayerFeatureImage(const Draw2dDocument& document,
                                               const std::vector<RecordId>& layerIds, int mode,
                                               RecordId drawingId, int width, int height,
                                               ColorRef background, int flag) {
    const DrawingFeatureBase* drawing = FindDrawing(document, drawingId);
    if (drawing == nullptr) {
        return QImage();
    }
    const LayerFeatureTable* table = document.GetLayerTable();
    std::unordered_set<RecordId> layers;
    for (const RecordId id : layerIds) {
        // A group stands for the layers below it, so their ids go into the set in place of its
        // own. The set removes duplicates when a layer is named both directly and through its
        // group.
        if (table->IsGroup(id)) {
            std::vector<RecordId> below;
            table->GetChildLayerList(id, below, 1, 0);
            layers.insert(below.begin(), below.end());
        } else {
            layers.insert(id);
        }
    }
    // The area is that of the whole drawing, not of the chosen layers, so pictures of different
    // layers of one drawing line up with each other.
    const QRectF area = DrawingArea(document, *drawing);
    const FeatureRenderer::Settings settings =
        MakeSettings(document, mode, kImageLineWidthMode, kImageLinePitchMode);
    return MakeImage(&area, width, height, background, flag,
                     [&](QPainter& painter, const Fit& fit, const QSizeF& size) {
                         DrawingPass pass;
                         pass.drawing = drawing;
                         pass.worldToPicture = fit.areaToPicture;
                         pass.pixelsPerMm = fit.pixelsPerMm;
                         pass.clip = ClipRect(fit.picture, size);
                         pass.settings = settings;
                         // An empty set is not the same as null: it draws no features at all,
                         // leaving the background and a paper's edge.
                         pass.layers = &layers;
                         pass.sheetEdge = true;
                         DrawDrawing(painter, document, pass);
                     });
}

QImage DrawingManager::CreateFeatureListImage(const Draw2dDocument& document,
                                              const Feature2dList& features, int width, int height,
                                              ColorRef background, int flag, double margin) {
    if (!std::isfinite(margin) || margin < 0.0) {
        return QImage();
    }
    TqGeBndBox2d all;
    for (int i = 0; i < features.GetFeatureSize(); ++i) {
        TqGeBndBox2d box;
        // Unbounded features do not shape the area but are still drawn below. If nothing has a
        // usable box, the image is plain background.
        if (features.GetFeature(i)->GetBox(box) && IsBounded(box)) {
            all.Add(box);
        }
    }
    // Samples are lines as the user will see them on screen.
    const FeatureRenderer::Settings settings = MakeSettings(document, 0, 2, 1);
    const QRectF area = Widened(ToQRectF(all), margin);
    return MakeImage(all.IsVoid() ? nullptr : &area, width, height, background, flag,
                     [&](QPainter& painter, const Fit& fit, const QSizeF& size) {
                         TqGeBndBox2d viewBox;
                         // Covers the whole image instead of the fitted area, so lines and rays
                         // without an end run on to the image's edges.
                         const QRectF view =
                             fit.areaToPicture.inverted().mapRect(QRectF(QPointF(0.0, 0.0), size));
                         viewBox.Set(view.left(), view.top(), view.right(), view.bottom());
                         FeatureRenderer renderer(document, painter, fit.areaToPicture,
                                                  fit.pixelsPerMm, viewBox, settings);
                         for (int i = 0; i < features.GetFeatureSize(); ++i) {
                             renderer.Draw(*features.GetFeature(i));
                         }
                     });
}

// Returns 1 when drawn, -1 when keepGoing abandoned it and 0 when the input was refused or drawing
// threw. The caller supplies the map and all render settings, and no sheet edge is drawn.
int DrawingManager::DrawDrawingSheet(QPainter& painter, const Draw2dDocument& document,
                                     RecordId drawingId, const QTransform& worldToPicture,
                                     const QRectF& clip, const SheetOptions& options) {
    const DrawingFeatureBase* drawing = FindDrawing(document, drawingId);
    if (drawing == nullptr || !worldToPicture.isInvertible() || !clip.isValid()) {
        return 0;
    }
    DrawingPass pass;
    pass.drawing = drawing;
    pass.worldToPicture = worldToPicture;
    // One number has to stand for the scale here, even if the caller's map stretches the axes
    // differently.
    pass.pixelsPerMm = GetMeanScale(worldToPicture);
    pass.clip = clip;
    pass.settings = options.settings;
    pass.pointMarkers = options.pointMarkers;
    // Points into options, which outlives the pass. An empty function becomes null, so the drawing
    // is never interrupted.
    pass.keepGoing = options.keepGoing ? &options.keepGoing : nullptr;
    try {
        return DrawDrawing(painter, document, pass) ? 1 : -1;
    } catch (const std::exception&) {
        return 0;
    }
}

// Adds up the world boxes of the records the drawing shows, following the same visibility rules as
// DrawDrawing; the two need to change together. Layout regions are not applied, so the box can
// reach past what a region lets through. On false, box is void.
bool DrawingManager::GetShownBox(const Draw2dDocument& document, RecordId drawingId,
                                 TqGeBndBox2d& box) {
    box.SetVoid();
    const DrawingFeatureBase* drawing = FindDrawing(document, drawingId);
    FeatureRecordLayerList list;
    if (drawing == nullptr ||
        !document.GetFeatureRecordListInDisplayOrder(drawingId, list, nullptr, 1, 1)) {
        return false;
    }
    // Per layout: its local -> world map, or none when its drawing is hidden.
    struct Through {
        bool visible = true;
        bool identity = true;
        QTransform localToWorld;
    };
    std::unordered_map<RecordId, Through> layouts;
    for (const FeatureRecordLayerList::Entry& entry : list.Entries()) {
        for (const FeatureLayout& placed : entry.records) {
            const RecordId layoutId = placed.GetLayoutID();
            auto found = layouts.find(layoutId);
            if (found == layouts.end()) {
                Through through;
                const PartDrawingLayout* layout =
                    layoutId > 0 ? document.GetPartLayoutByID(layoutId) : nullptr;
                if (layout != nullptr && !layout->IsSelfPartLayout()) {
                    const DrawingFeatureBase* part = FindDrawing(document, layout->GetDrawingID());
                    through.visible =
                        part != nullptr && document.IsDisplayDrawingFeature(part) != 0;
                }
                if (layout != nullptr && layout->IsTransformIdentity() == 0) {
                    through.identity = false;
                    through.localToWorld = ToQTransform(layout->GetLocalToWorldTransform());
                }
                found = layouts.emplace(layoutId, through).first;
            }
            const Through& through = found->second;
            TqGeBndBox2d local;
            // Hidden layouts, records without a box and unbounded features add nothing; if all
            // records are like this, the result is false.
            if (!through.visible || !document.GetFeatureBox(placed.GetRecordID(), local) ||
                !IsBounded(local)) {
                continue;
            }
            // mapRect gives the upright box around the mapped one, so a rotated layout makes it
            // larger: a 10 x 10 box turned by 45 degrees adds one of about 14.1 x 14.1.
            box.Add(through.identity ? local
                                     : ToBndBox(through.localToWorld.mapRect(ToQRectF(local))));
        }
    }
    return !box.IsVoid();
}

// The size comes from the text and its setting alone, so the painter has no influence. An empty
// text returns 0 with both sizes set to 0.
int DrawingManager::GetTextSize(const Text2dFeature& text, double& width, double& height,
                                const QPainter* /*painter*/) {
    width = 0.0;
    height = 0.0;
    if (text.GetText().isEmpty()) {
        return 0;
    }
    const TextLayout::Extent extent = TextLayout::Measure(text.GetText(), text.GetTextSetting());
    width = extent.width;
    height = extent.height;
    return 1;
}

QImage DrawingManager::CreateHatchPatternImage(const Draw2dDocument& document,
                                               const HatchPatternBase& pattern, RecordId layerId,
                                               int width, int height, ColorRef background) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
        return QImage();
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(ColorRefToQColor(background));
    // The extent of one repeat, as the pattern editors show it.
    double extentX = 0.0;
    double extentY = 0.0;
    if (pattern.IsShapeHatchPattern()) {
        const auto& shape = static_cast<const ShapeHatchPattern&>(pattern);
        const double a1 = shape.GetAngle1() * 3.141592653589793 / 180.0;
        const double a2 = shape.GetAngle2() * 3.141592653589793 / 180.0;
        // Each repeat is a step of a given length at a given angle, and its parts along x and y
        // are compared. A step of 10 at 45 degrees counts as 7.07 both ways.
        extentX = std::max(std::abs(std::cos(a1) * shape.GetSpace1()),
                           std::abs(std::cos(a2) * shape.GetSpace2()));
        extentY = std::max(std::abs(std::sin(a1) * shape.GetSpace1()),
                           std::abs(std::sin(a2) * shape.GetSpace2()));
    } else {
        const auto& lines = static_cast<const LineHatchPattern&>(pattern);
        // The widest spacing among the line items decides, so the coarsest set of lines still
        // shows its repeat. A pattern without items leaves both extents at 0.
        for (int i = 0; i < lines.GetLineItemCount(); ++i) {
            const double a = lines.GetLineAngle(i) * 3.141592653589793 / 180.0;
            extentX = std::max(extentX, std::abs(std::cos(a) * lines.GetLineSpace(i)));
            extentY = std::max(extentY, std::abs(std::sin(a) * lines.GetLineSpace(i)));
        }
    }
    double extent = std::max(extentX, extentY);
    // Zero, NaN or infinity would make the scale below unusable, so the picture falls back to an
    // extent of 10.
    if (!(extent > 0.0) || !std::isfinite(extent)) {
        extent = 10.0;
    }
    // Fits three repeats along the shorter side. An image of 90 x 60 with extent 10 gets 60 / 30 =
    // 2 pixels per unit and shows x from -22.5 to 22.5 and y from -15 to 15.
    const double pixelsPerMm = std::min(width, height) / (3.0 * extent);
    // The pattern origin in the middle, y up.
    const QTransform worldToDevice(pixelsPerMm, 0, 0, -pixelsPerMm, width / 2.0, height / 2.0);
    const QRectF view = worldToDevice.inverted().mapRect(QRectF(0, 0, width, height));
    TqGeBndBox2d area;
    area.Set(view.left(), view.top(), view.right(), view.bottom());
    QPainter painter(&image);
    FeatureRenderer renderer(document, painter, worldToDevice, pixelsPerMm, area,
                             MakeSettings(document, 0, 2, 1));
    // The visible area is also the area to be hatched, so the pattern fills the image to its
    // edges.
    renderer.DrawHatchPattern(pattern, TqGeGTrsf2d(), area, layerId);
    return image;
}
