#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/view/RenderStyle.h"

#include <QPen>
#include <QTransform>

class Draw2dDocument;
class Feature2dBase;
class QPainter;
class QPainterPath;

// Draws features on a painter in world coordinates. The world-to-device map
// and its scale (device pixels per world millimetre) come from the view;
// widths and dash lengths follow the document's display modes:
// - width mode 0 true width scaled with zoom (at least 1 px), 1 always 1 px,
//   2 true width at screen size (96 dpi) regardless of zoom;
// - pitch mode 0 dash lengths in world millimetres, 1 fixed on screen
//   (96 dpi), 2 every line solid.
// Infinite lines and rays are clipped to the view box.
class VIVORU_API FeatureRenderer {
public:
    struct Settings {
        int lineWidthDisplayMode = 0;
        int linePitchDisplayMode = 0;
        int lineCapMode = 0;   // 0 round, 1 square, 2 flat, 3 round (as 0)
        int lineJoinMode = 0;  // 0 round, 1 miter, 2 bevel
        bool antialias = true;
    };

    FeatureRenderer(const Draw2dDocument& document, QPainter& painter,
                    const QTransform& worldToDevice, double pixelsPerMm,
                    const TqGeBndBox2d& viewBox, const Settings& settings);

    RenderStyle ResolveStyle(const Feature2dBase& feature) const;
    QPen MakePen(const RenderStyle& style) const;
    // Draws with the feature's own style, or with style when given (selection
    // colour, previews).
    void Draw(const Feature2dBase& feature, const RenderStyle* style = nullptr);

private:
    bool BuildPath(const Feature2dBase& feature, QPainterPath& path) const;
    void DrawMarker(const Feature2dBase& feature, const QPen& pen);

    const Draw2dDocument& m_document;
    QPainter& m_painter;
    QTransform m_worldToDevice;
    double m_pixelsPerMm;
    TqGeBndBox2d m_viewBox;
    Settings m_settings;
};
