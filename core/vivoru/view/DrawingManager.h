#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/view/FeatureRenderer.h"

#include <QImage>

#include <cstddef>
#include <functional>
#include <vector>

class Draw2dDocument;
class Feature2dList;
class HatchPatternBase;
class QPainter;
class QRectF;
class QTransform;
class TqGeBndBox2d;
class Text2dFeature;

// Pictures of drawings made at a set size, at once and on the calling thread:
// the document's thumbnail, the layer and drawing tables' thumbnails and
// previews, the setting dialogs' samples. Nothing here runs on a worker or
// leaves anything behind: a picture reads the document while it is drawn.
//
// Every picture fits an area into the requested size whole, aspect kept and
// centred. Features are drawn as a view draws them (layers in display order,
// records in position order, a paper's part layouts through their layouts and
// clipped to their regions), on a plain background: no grid, no layout
// frames, no selection.
//
// The image makers answer an ARGB32 premultiplied image owned by the caller,
// or a null image for a drawing the document does not hold, a size outside
// 1..kMaxImageSide, or data the picture cannot be drawn from. Their
// arguments:
// - mode: the graphics mode of the view: 0 antialiased, 2 without smoothing;
//   1 and any other value draw as 0.
// - flag 1: the image has exactly the requested size, the area letterboxed in
//   it on the background. flag 0: the image is cut to the fitted area, so it
//   is smaller than asked along one side unless the aspects agree (the
//   previews centre and frame what they get). Other values act as 1.
// Drawing and layer images draw every line one pixel wide with dashes at
// screen size (width mode 1, pitch mode 1), as the document's thumbnail does:
// true widths would blot a picture this small. A paper's sheet is edged with
// a one-pixel grey line, as in the view.
class VIVORU_API DrawingManager {
public:
    static constexpr int kMaxImageSide = 16384;

    DrawingManager() = delete;

    // Draws the drawing's world area min..max (corners in any order; a line
    // along an axis is fitted by its length) into the picture (0, 0) ..
    // (width, height) of the painter's coordinates, clipped to where the area
    // lands, antialiased. Draws no background: the caller fills the picture
    // first. Width and pitch modes 0..2 as in FeatureRenderer; -1 takes the
    // document's mode for the drawing's kind. outline receives the rectangle
    // the area was drawn in, in the picture's coordinates (y down), as five
    // points from its top-left corner clockwise and closed, so the caller can
    // frame it. Nonzero on success; 0 (outline emptied) for an unknown
    // drawing, a size not above 0, a mode outside -1..2, an area that is a
    // point or not finite, or data the drawing cannot be drawn from.
    static int DrawDrawingFeature(QPainter& painter, const Draw2dDocument& document,
                                  RecordId drawingId, const TqGePnt2d& min, const TqGePnt2d& max,
                                  int width, int height, int lineWidthMode, int linePitchMode,
                                  TqArrayOfGePnt2d& outline);

    // The drawings side by side at one scale, in the given order, in the
    // rows and columns that show them largest. Each drawing's area is its
    // sheet for a paper, else the box of its features widened by 5 % on each
    // side ((0, 0) to (420, 297) without features). Only what the drawing
    // shows: hidden layers and hidden part drawings are left out. Null for an
    // empty list or when any id is no drawing.
    static QImage CreateDrawingFeatureImage(const Draw2dDocument& document,
                                            const std::vector<RecordId>& drawingIds, int mode,
                                            int width, int height, ColorRef background, int flag);

    // The features of the given layers in one drawing, in the drawing's area
    // as above, so the images of a drawing's layers share one frame and show
    // where each layer's features lie. Groups stand for the layers below
    // them. The layers are drawn whether shown or hidden (a thumbnail tells
    // what a layer holds); hidden part drawings stay out. An empty list, or
    // layers with nothing in this drawing, give the empty frame. Null when
    // drawingId is no drawing.
    static QImage CreateLayerFeatureImage(const Draw2dDocument& document,
                                          const std::vector<RecordId>& layerIds, int mode,
                                          RecordId drawingId, int width, int height,
                                          ColorRef background, int flag);

    // Features that need not be in the document (setting samples), styled
    // through the document's tables and layers, antialiased. The area is the
    // features' box widened on each side by margin times its width and
    // height (0.1: a tenth); lines and rays reach across the picture and do
    // not count. Widths and dashes are drawn at screen size (width mode 2,
    // pitch mode 1), so the sample shows the width and line type the user
    // picks. An empty list gives the background alone. Null for a margin
    // below 0 or not finite.
    static QImage CreateFeatureListImage(const Draw2dDocument& document,
                                         const Feature2dList& features, int width, int height,
                                         ColorRef background, int flag, double margin);

    // ---- printed sheets (the plot library)
    struct SheetOptions {
        FeatureRenderer::Settings settings;
        // Point markers are drawn (or left off the sheet).
        bool pointMarkers = true;
        // Asked every 256 features with the count drawn and the count in
        // all; false abandons the drawing. None: drawn to the end.
        std::function<bool(std::size_t drawn, std::size_t total)> keepGoing;
    };
    // What the drawing shows, drawn as a view draws it (layers in display
    // order, part layouts through their layouts and clipped to their
    // regions) but with no sheet edge, grid or frames: worldToPicture maps
    // the drawing's world to the painter's coordinates, clip (painter
    // coordinates) bounds it. Nothing of the painter's state changes.
    // 1 drawn; -1 abandoned by keepGoing; 0 for an unknown drawing, a map
    // that is not invertible, or data it cannot be drawn from.
    static int DrawDrawingSheet(QPainter& painter, const Draw2dDocument& document,
                                RecordId drawingId, const QTransform& worldToPicture,
                                const QRectF& clip, const SheetOptions& options);
    // The world box of what the drawing shows: its live features on shown
    // layers and, for a paper, what its shown part layouts show, mapped
    // through them. Lines and rays do not count. False (box void) when
    // nothing bounded shows or the drawing is unknown.
    static bool GetShownBox(const Draw2dDocument& document, RecordId drawingId, TqGeBndBox2d& box);

    // The block of the text's string in drawing units, measured with its
    // setting as its automatic layout is (the painter is not used; callers
    // pass null). 1, or 0 with both sizes 0 for an empty text.
    static int GetTextSize(const Text2dFeature& text, double& width, double& height,
                           const QPainter* painter = nullptr);
    // A user hatch pattern over the whole picture on the background (editors'
    // previews and the pattern lists), scaled so that about three repeats of
    // the pattern fill the shorter side; colour, line type and width numbers
    // 0 follow the layer (black and the tables' first entries without one).
    // A pattern with nothing in it gives the plain background. Null only for
    // a size outside 1..kMaxImageSide.
    static QImage CreateHatchPatternImage(const Draw2dDocument& document,
                                          const HatchPatternBase& pattern, RecordId layerId,
                                          int width, int height, ColorRef background);
};
