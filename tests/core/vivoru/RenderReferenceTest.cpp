/*
 * Draws one set of shapes in four line styles and compares each picture with a stored one.
 * Styles() pairs renderer settings with a builder; Render() runs the builder, draws the features
 * onto a white image and returns it, and ExpectMatchesReference() finds the stored picture by the
 * style's name. All styles share the shapes, so a changed coordinate affects all four pictures.
 */
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "tests/core/vivoru/ReferenceImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One small fixture per drawing style, rendered at 2 px per mm into 160 x 120
// pixels and compared with its stored picture.
struct Style {
    // Doubles as the file name of the stored picture, so a renamed style needs a picture under the
    // new name.
    std::string name;
    FeatureRenderer::Settings settings;
    std::function<void(std::vector<std::unique_ptr<Feature2dBase>>&)> build;
};

// The number -1 for colour and width selects the direct value set right after it, so the result
// does not depend on a layer. The line type stays a plain number.
std::unique_ptr<Feature2dBase> Styled(std::unique_ptr<Feature2dBase> feature, ColorRef color,
                                      double widthMm, std::int16_t lineType = 0) {
    feature->SetColorNo(-1);
    feature->SetColor(color);
    feature->SetLineWidthNo(-1);
    feature->SetLineWidth(widthMm);
    feature->SetLineTypeNo(lineType);
    return feature;
}

void Shapes(std::vector<std::unique_ptr<Feature2dBase>>& out, std::int16_t lineType, double width) {
    auto line = std::make_unique<Line2dFeature>();
    line->SetPoint(TqGePnt2d(5, 5), TqGePnt2d(75, 55));
    out.push_back(Styled(std::move(line), 0x0000FF, width, lineType));
    auto polyline = std::make_unique<Polyline2dFeature>();
    polyline->SetPointArray({{5, 50}, {25, 30}, {45, 50}, {65, 30}});
    out.push_back(Styled(std::move(polyline), 0x008000, width, lineType));
    out.push_back(Styled(std::make_unique<Circle2dFeature>(TqGePnt2d(20, 20), 12), 0xFF0000, width,
                         lineType));
    auto arc = std::make_unique<Arc2dFeature>();
    arc->SetCenterPoint(TqGePnt2d(55, 20));
    arc->SetRadius(14);
    arc->SetDirection(kArcClockwise);
    arc->SetAngle(30, 200);
    out.push_back(Styled(std::move(arc), 0x800080, width, lineType));
    auto ellipseArc = std::make_unique<EllipseArc2dFeature>();
    ellipseArc->SetCenterPoint(TqGePnt2d(60, 45));
    ellipseArc->SetRadius(15, 6);
    ellipseArc->SetAngle(20);
    ellipseArc->SetStartEndAngle(0, 270);
    out.push_back(Styled(std::move(ellipseArc), 0x008080, width, lineType));
    auto spline = std::make_unique<BSplineCurve2dFeature>();
    spline->SetPointArray({{5, 58}, {20, 40}, {40, 58}, {60, 45}, {78, 58}});
    out.push_back(Styled(std::move(spline), 0x404040, width, lineType));
    // The line has no ends: it enters at y = 3 on the left edge and leaves at y = 7 on the right
    // (0.05 x 80 = 4 higher).
    out.push_back(
        Styled(std::make_unique<InfiniteLine2dFeature>(TqGePnt2d(0, 3), TqGeDir2d(1, 0.05)),
               0x0080FF, width, lineType));
    // Markers of types 1 to 4 stand at x = 14, 20, 26 and 32. They keep width 0.1 and line type 0
    // in every style.
    for (int type = 1; type <= 4; ++type) {
        auto marker = std::make_unique<PointMarker2dFeature>(TqGePnt2d(8 + type * 6, 40));
        marker->SetMarkerType(type);
        marker->SetSize(3);
        out.push_back(Styled(std::move(marker), 0x000000, 0.1));
    }
}

std::vector<Style> Styles() {
    FeatureRenderer::Settings thin;
    thin.antialias = false;
    thin.lineWidthDisplayMode = 1;
    // Each settings object starts as a copy of the one before, so a change to thin also reaches
    // wide and smooth unless they override it.
    FeatureRenderer::Settings wide = thin;
    wide.lineWidthDisplayMode = 0;
    wide.lineCapMode = 2;
    wide.lineJoinMode = 1;
    FeatureRenderer::Settings smooth = wide;
    smooth.antialias = true;
    return {
        {"thin-solid", thin, [](auto& out) { Shapes(out, 1, 0.25); }},
        {"thin-dashed", thin, [](auto& out) { Shapes(out, 2, 0.25); }},
        {"wide-flat-miter", wide, [](auto& out) { Shapes(out, 1, 1.5); }},
        {"wide-antialiased", smooth, [](auto& out) { Shapes(out, 3, 1.0); }},
    };
}

QImage Render(const Draw2dDocument& document, const Style& style) {
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    const double scale = 2.0;
    // World y points up and image y down, hence the negative scale and the shift by 120: (5, 5)
    // lands on pixel (10, 110), and (0, 60) on the top left corner.
    const QTransform worldToDevice(scale, 0, 0, -scale, 0, 120);
    TqGeBndBox2d view;
    view.Set(0, 0, 80, 60);
    std::vector<std::unique_ptr<Feature2dBase>> features;
    style.build(features);
    {
        // The inner scope destroys the renderer while the painter is still active.
        FeatureRenderer renderer(document, painter, worldToDevice, scale, view, style.settings);
        for (const auto& feature : features) {
            renderer.Draw(*feature);
        }
    }
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(RenderReferenceTest, EveryStyleMatchesItsStoredPicture) {
    Draw2dDocument document;
    for (const Style& style : Styles()) {
        // The default tolerance of 0.002 on 19200 pixels lets at most 38 differ. A missing picture
        // ends only the helper, so the remaining styles are still compared.
        reference::ExpectMatchesReference(Render(document, style), QString::fromStdString(style.name));
    }
}
