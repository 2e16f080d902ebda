/*
 * Places one drawing on a sheet of paper and draws it there through DrawingManager.
 * ComputePlacement turns the setting's range, scale and offset into a world-to-paper transform and
 * a clip rectangle, both ending in paper millimetres. The PlotOut overloads funnel into the one
 * that takes a page layout and a setting: those without a setting fetch the document's, and the
 * device one scales the painter from dots to millimetres first. That last overload also joins the
 * two ways to cancel, m_keepGoing and the progress function, into one callback for the renderer.
 */
#include "core/tqplot/PlotManager.h"

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/settings/PlotSetting.h"
#include "core/vivoru/view/DrawingManager.h"
#include "core/vivoru/view/FeatureRenderer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const DrawingFeatureBase* FindDrawing(const Draw2dDocument& document, RecordId id) {
    // Id 0 would throw: it never names a drawing.
    return id > 0 ? document.ChangeDrawingFeature(id) : nullptr;
}

// NaN fails every ordered comparison, so the "<= 0" tests in ComputePlacement would let a NaN
// range through without this check.
bool IsFiniteRect(const QRectF& rect) {
    return std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

// The range of the drawing the setting plots, world; null when none.
QRectF PlotRange(const Draw2dDocument& document, const DrawingFeatureBase& drawing,
                 const PlotSetting& setting) {
    PlotRangeMode mode = setting.GetRangeMode();
    // Only a paper has a sheet size, so a part drawing falls back to its shown box; this also
    // keeps the static_cast below valid. ComputePlacement repeats the fallback to choose its clip,
    // and the two must stay alike.
    if (mode == kPlotRangePaper && !drawing.IsPaperFeature()) {
        mode = kPlotRangeDrawing;
    }
    TqGeBndBox2d box;
    switch (mode) {
        case kPlotRangePaper: {
            const auto& paper = static_cast<const Paper2dFeature&>(drawing);
            return QRectF(0.0, 0.0, paper.GetPaperWidth(), paper.GetPaperHeight());
        }
        case kPlotRangePrintRange:
            box = drawing.GetPrintRange();
            break;
        default:
            DrawingManager::GetShownBox(document, drawing.GetDrawingID(), box);
            break;
    }
    return box.IsVoid() ? QRectF() : ToQRectF(box);
}

// Tells the progress callback; its answer (true goes on).
class Progress {
public:
    Progress(NotifyProgressFunction function, void* data) : m_function(function), m_data(data) {
        Send(NotifyProgressInfo::kStageBegin, 0);
    }
    ~Progress() { Send(NotifyProgressInfo::kStageEnd, 0); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool Step(std::size_t drawn, std::size_t total) {
        // The range message goes out only when the total differs from the last upper bound, and
        // ahead of the step that is measured against it. Counts are capped because the bounds and
        // positions are 32-bit.
        const auto upper = static_cast<std::int32_t>(std::min<std::size_t>(total, INT32_MAX));
        if (upper != m_upper) {
            m_upper = upper;
            Send(NotifyProgressInfo::kStageRange, 0);
        }
        return Send(NotifyProgressInfo::kStageStep,
                    static_cast<std::int32_t>(std::min<std::size_t>(drawn, INT32_MAX)));
    }

private:
    bool Send(std::int32_t stage, std::int32_t position) {
        if (m_function == nullptr) {
            return true;
        }
        NotifyProgressInfo info;
        info.m_stage = stage;
        info.m_lower = 0;
        info.m_upper = m_upper;
        info.m_position = position;
        // Only a step can cancel: a 0 answered to begin, range or end still comes back as true.
        return m_function(&info, m_data) != 0 || stage != NotifyProgressInfo::kStageStep;
    }

    NotifyProgressFunction m_function;
    void* m_data;
    std::int32_t m_upper = 100;
};

}  // namespace

int PlotManager::ComputePlacement(const Draw2dDocument& document, RecordId drawingId,
                                  const PlotSetting& setting, const QPageLayout& page,
                                  Placement& placement) {
    // Reset first, so that a 0 result leaves defaults and not the values of an earlier call.
    placement = Placement();
    const DrawingFeatureBase* drawing = FindDrawing(document, drawingId);
    if (drawing == nullptr || !page.isValid()) {
        return 0;
    }
    const QRectF range = PlotRange(document, *drawing, setting);
    const QRectF printable = page.paintRect(QPageLayout::Millimeter);
    if (!IsFiniteRect(range) || (range.width() <= 0.0 && range.height() <= 0.0) ||
        !(printable.width() > 0.0) || !(printable.height() > 0.0)) {
        return 0;
    }
    double scale = setting.GetScale();
    if (setting.GetScaleMode() == kPlotScaleFit) {
        // A range along one axis (a lone line) is fitted by its length.
        scale = std::numeric_limits<double>::infinity();
        if (range.width() > 0.0) {
            scale = printable.width() / range.width();
        }
        // The smaller ratio wins, so both sides fit: a 400 by 200 range in a 190 by 277 printable
        // area gives min(0.475, 1.385) = 0.475.
        if (range.height() > 0.0) {
            scale = std::min(scale, printable.height() / range.height());
        }
    }
    if (!std::isfinite(scale) || !(scale > 0.0)) {
        return 0;
    }
    const QPointF centre = printable.center();
    const QPointF middle = range.center();
    placement.scale = scale;
    placement.range = range;
    // World y grows upwards and paper y downwards, hence -scale and the opposite signs in the y
    // term. With scale 0.475, range centre (200, 100) and printable centre (105, 148.5), the world
    // origin lands at x = 105 - 95 = 10 and y = 148.5 + 47.5 = 196, before the offset.
    placement.worldToPaper =
        QTransform(scale, 0.0, 0.0, -scale, centre.x() - middle.x() * scale + setting.GetOffsetX(),
                   centre.y() + middle.y() * scale - setting.GetOffsetY());
    PlotRangeMode mode = setting.GetRangeMode();
    if (mode == kPlotRangePaper && !drawing->IsPaperFeature()) {
        mode = kPlotRangeDrawing;
    }
    // Only the range prints; what the drawing shows is its range already,
    // so its outermost widths stay whole.
    placement.clip = mode == kPlotRangeDrawing
                         ? printable
                         : placement.worldToPaper.mapRect(range).intersected(printable);
    return 1;
}

int PlotManager::PlotOut(const Draw2dDocument& document, RecordId drawingId, QPainter& painter,
                         const QPageLayout& page) {
    const PlotSetting* setting = document.GetPlotSetting();
    return setting != nullptr ? PlotOut(document, drawingId, painter, page, *setting) : 0;
}

int PlotManager::PlotOut(const Draw2dDocument& document, RecordId drawingId, QPainter& painter,
                         QPagedPaintDevice& device) {
    const PlotSetting* setting = document.GetPlotSetting();
    return setting != nullptr ? PlotOut(document, drawingId, painter, device, *setting) : 0;
}

int PlotManager::PlotOut(const Draw2dDocument& document, RecordId drawingId, QPainter& painter,
                         const QPageLayout& page, const PlotSetting& plotSetting) {
    const PlotSetting* setting = &plotSetting;
    Placement placement;
    if (ComputePlacement(document, drawingId, *setting, page, placement) == 0) {
        return 0;
    }
    if (placement.clip.isEmpty()) {
        // Moved off the paper: a blank sheet.
        return 1;
    }
    // ComputePlacement has already found a drawing under this id, so the pointer is used below
    // without a null test.
    const DrawingFeatureBase* drawing = FindDrawing(document, drawingId);
    DrawingManager::SheetOptions options;
    FeatureRenderer::Settings& settings = options.settings;
    settings.lineWidthDisplayMode = setting->IsLineWidthPrintable() != 0 ? 2 : 1;
    settings.linePitchDisplayMode = drawing->IsPaperFeature()
                                        ? document.GetPaperLinePitchDisplayMode()
                                        : document.GetPartLinePitchDisplayMode();
    settings.lineCapMode = document.GetLineCapMode();
    settings.lineJoinMode = document.GetLineJoinMode();
    settings.antialias = m_graphicsMode != 2;
    // Device pixels per millimetre of paper.
    settings.fixedPixelsPerMm = GetMeanScale(painter.worldTransform());
    settings.monochrome = setting->GetConvertColorMode() == kPlotColorConverted;
    settings.textsAsText = true;
    settings.simplifySmallShapes = false;
    options.pointMarkers = setting->IsPointMarkerPrintable() != 0;
    std::optional<Progress> progress;
    if (m_progressFunction != nullptr) {
        // Begin is sent here and end when progress leaves scope, after a cancelled sheet too. A
        // sheet that returned early above sends neither.
        progress.emplace(m_progressFunction, m_progressData);
    }
    if (m_keepGoing || progress) {
        // m_keepGoing is asked first; once it answers false, the progress function gets no step
        // for that call.
        options.keepGoing = [this, &progress](std::size_t drawn, std::size_t total) {
            return (!m_keepGoing || m_keepGoing(drawn, total)) &&
                   (!progress || progress->Step(drawn, total));
        };
    }
    const int drawn = DrawingManager::DrawDrawingSheet(
        painter, document, drawingId, placement.worldToPaper, placement.clip, options);
    return drawn < 0 ? kCancelled : drawn;
}

int PlotManager::PlotOut(const Draw2dDocument& document, RecordId drawingId, QPainter& painter,
                         QPagedPaintDevice& device, const PlotSetting& setting) {
    const QPageLayout page = device.pageLayout();
    const QRectF printable = page.paintRect(QPageLayout::Millimeter);
    const double dotsPerMmX = device.logicalDpiX() / 25.4;
    const double dotsPerMmY = device.logicalDpiY() / 25.4;
    if (!(dotsPerMmX > 0.0) || !(dotsPerMmY > 0.0)) {
        return 0;
    }
    painter.save();
    // The painter starts at the paintable area's corner, in device dots.
    painter.scale(dotsPerMmX, dotsPerMmY);
    // Coming after scale, this shift is in millimetres. At 254 dpi (10 dots per mm) with left and
    // top margins of 10, the paper point (15, 12) lands 50 dots right of and 20 below the
    // painter's origin.
    painter.translate(-printable.left(), -printable.top());
    const int result = PlotOut(document, drawingId, painter, page, setting);
    painter.restore();
    return result;
}
