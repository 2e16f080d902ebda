#pragma once

#include "core/tqplot/TqPlotExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <functional>
#include <utility>

class Draw2dDocument;
class PlotSetting;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;

// Draws one sheet of a drawing as it prints: the drawing's range placed on
// the paper at the document's PlotSetting, through the views' renderer.
//
// What the PlotSetting decides:
// - range mode 0 the paper's sheet (papers only; a part drawing takes 1),
//   1 everything the drawing shows (the box of its shown features), 2 the
//   drawing's print range (none set: nothing to plot, 0);
// - scale mode 0 fits the range into the paper's printable area, aspect
//   kept; 1 draws it at the scale factor (1: a millimetre of the drawing is
//   a millimetre of paper);
// - the range is centred in the printable area, then moved by the offset
//   (millimetres on the paper, x to the right, y upwards); only the range
//   prints (range mode 1: the printable area), clipped to the printable
//   area;
// - colour conversion 1 draws every colour black (pictures keep theirs);
// - line widths printable: widths in millimetres on the paper, whatever the
//   plot scale; off, every line is as thin as the device draws (one device
//   pixel); dash lengths follow the document's pitch mode, its fixed-size
//   mode as millimetres on the paper;
// - point markers printable: off leaves point markers off the sheet.
// Pictures (image features) print as bitmaps, in their own colours; texts
// are drawn as text, so a PDF embeds their fonts and keeps them searchable.
// The paper comes from the caller (the printer's page layout); the paper
// code of the setting is the program's business (PlotDevice).
//
// Runs on the calling thread and reads the document while it draws.
class TQPLOT_API PlotManager {
public:
    // Where a sheet goes on the paper.
    struct Placement {
        QTransform worldToPaper;  // drawing's world (y up) -> paper mm (y down)
        QRectF range;             // the plotted range, world
        QRectF clip;              // paper mm
        double scale = 1.0;       // paper mm per drawing mm
    };
    // Asked now and then with the count of features drawn and the count in
    // all; false abandons the sheet.
    using KeepGoing = std::function<bool(std::size_t drawn, std::size_t total)>;

    static constexpr int kCancelled = -100;

    // The placement of the drawing's sheet on a paper of the page layout
    // (full sheet in millimetres, margins the unprintable border). 0 for an
    // unknown drawing, an empty range (mode 2 without a print range, mode 1
    // with nothing shown) or a paper without printable area.
    static int ComputePlacement(const Draw2dDocument& document, RecordId drawingId,
                                const PlotSetting& setting, const QPageLayout& page,
                                Placement& placement);

    // Draws the sheet with the document's PlotSetting. The painter's
    // coordinates on entry: millimetres on the paper, its top-left corner
    // at the origin, y down (a preview scales to its page, a picture of
    // the paper scales by its pixels per millimetre). The painter's state is
    // kept. 1 drawn; kCancelled when keepGoing abandoned it; 0 as
    // ComputePlacement, or for data the drawing cannot be drawn from.
    int PlotOut(const Draw2dDocument& document, RecordId drawingId, QPainter& painter,
                const QPageLayout& page);
    // On a printer or PDF writer that the painter paints on: the device's
    // page layout is the paper and its resolution sets millimetres (the
    // painter's origin is where the device's paintable area starts).
    int PlotOut(const Draw2dDocument& document, RecordId drawingId, QPainter& painter,
                QPagedPaintDevice& device);
    // The same with a setting of the caller's instead of the document's
    // (the PDF converter's).
    int PlotOut(const Draw2dDocument& document, RecordId drawingId, QPainter& painter,
                const QPageLayout& page, const PlotSetting& setting);
    int PlotOut(const Draw2dDocument& document, RecordId drawingId, QPainter& painter,
                QPagedPaintDevice& device, const PlotSetting& setting);

    void SetKeepGoing(KeepGoing keepGoing) { m_keepGoing = std::move(keepGoing); }
    // The progress of each sheet goes to function (begin, range, steps,
    // end); its 0 on a step abandons the sheet. Null: none.
    void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) {
        m_progressFunction = function;
        m_progressData = userData;
    }
    // Graphics mode as the views': 0 antialiased (the default), 2 without
    // smoothing.
    void SetGraphicsMode(int mode) { m_graphicsMode = mode; }

private:
    KeepGoing m_keepGoing;
    NotifyProgressFunction m_progressFunction = nullptr;
    void* m_progressData = nullptr;
    int m_graphicsMode = 0;
};
