/*
 * Draws features through FeatureRenderer into small images and checks the pixels: colours, widths,
 * dashes, markers, arcs and polylines. Canvas::Draw makes a new renderer for one feature, while
 * DrawTogether passes a whole list to a single renderer; comparing the two images shows whether
 * gathering features changes the picture. Two tests go below the pixels, to the chords of an arc's
 * path and to the cache of resolved styles. Most checks turn smoothing off, so that a pixel has
 * either the pen's colour or the ground's.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "tests/support/PixelTools.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::kRed;

// A 100 x 100 image showing world (0, 0) .. (100, 100) at 1 px per mm, y up.
class Canvas {
public:
    // A new QImage holds undefined pixels, so it is filled; white is also the ground that IsInk
    // compares against.
    Canvas() : image(100, 100, QImage::Format_ARGB32_Premultiplied) { image.fill(Qt::white); }

    void Draw(const Draw2dDocument& document, const Feature2dBase& feature,
              const FeatureRenderer::Settings& settings = Settings()) {
        QPainter painter(&image);
        // Maps x to x and y to 100 - y: world y 20.5 becomes 79.5, which lies in pixel row 79.
        const QTransform worldToDevice(1, 0, 0, -1, 0, 100);
        TqGeBndBox2d view;
        view.Set(0, 0, 100, 100);
        // Declared after the painter and so destroyed before it. No call here finishes the
        // drawing, so whatever the renderer still holds must reach the image while the painter is
        // active.
        FeatureRenderer renderer(document, painter, worldToDevice, 1.0, view, settings);
        renderer.Draw(feature);
    }
    static FeatureRenderer::Settings Settings() {
        FeatureRenderer::Settings settings;
        // Without smoothing a touched pixel gets the full pen colour, which lets the tests compare
        // exact values.
        settings.antialias = false;
        settings.lineWidthDisplayMode = 1;
        return settings;
    }
    // Any shade other than pure white counts, so with smoothing on a faint edge pixel is ink too.
    bool IsInk(int x, int y) const { return image.pixel(x, y) != qRgb(255, 255, 255); }
    QRgb At(int x, int y) const { return image.pixel(x, y); }
    // Counts the inked pixels of the whole row, with gaps left out, so dashes give a smaller
    // number than a solid line.
    int InkRun(int y) const {
        int ink = 0;
        for (int x = 0; x < 100; ++x) {
            ink += IsInk(x, y) ? 1 : 0;
        }
        return ink;
    }

    // Open to the tests, which compare whole images, and to DrawTogether, which paints into it.
    QImage image;
};

// The default ends take the line across x = 50, the column the tests sample. A y ending in .5 puts
// it in the middle of a pixel row, away from rounding at the edge.
Line2dFeature Horizontal(double y, double x0 = 10, double x1 = 90) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x0, y), TqGePnt2d(x1, y));
    return line;
}

}  // namespace

TEST(FeatureRendererTest, ColoursComeDirectFromTheTableOrByLayerInColorrefOrder) {
    Draw2dDocument document;
    Line2dFeature direct = Horizontal(50.5);
    // Number -1 makes the feature's own colour value count in place of a table entry.
    direct.SetColorNo(-1);
    direct.SetColor(kRed);
    Canvas canvas;
    canvas.Draw(document, direct);
    EXPECT_EQ(canvas.At(50, 49), qRgb(255, 0, 0));  // world y 50.5 is row 49

    const RecordId layer = document.AddLayer(QStringLiteral("Blue"));
    document.SetLayerColorNo(layer, 5);
    // No colour number is set here, so the colour must come from the layer.
    Line2dFeature byLayer = Horizontal(20.5);
    byLayer.SetLayerID(layer);
    // The three lines share one canvas but lie in rows 49, 79 and 19, so none covers another.
    canvas.Draw(document, byLayer);
    EXPECT_EQ(canvas.At(50, 79),
              ColorRefToQColor(document.GetColorFeatureTable()->GetColorRef(5)).rgb());
    Line2dFeature fromTable = Horizontal(80.5);
    fromTable.SetColorNo(5);
    canvas.Draw(document, fromTable);
    EXPECT_EQ(canvas.At(50, 19), canvas.At(50, 79));
    // A COLORREF keeps red in the lowest byte and blue in the third, so 0xFF0000 is blue, unlike
    // the order in qRgb.
    EXPECT_EQ(ColorRefToQColor(0xFF0000), QColor(0, 0, 255));
}

TEST(FeatureRendererTest, WidthsAndDashesFollowTheDisplayModes) {
    Draw2dDocument document;
    Line2dFeature wide = Horizontal(50);
    // As with colours, -1 makes the feature's own width count.
    wide.SetLineWidthNo(-1);
    wide.SetLineWidth(6.0);  // mm, and 1 px per mm here

    FeatureRenderer::Settings trueWidth = Canvas::Settings();
    // Mode 0 draws the true width: 6 mm at 1 px per mm is 6 rows, and the checks allow one row
    // either way for rounding.
    trueWidth.lineWidthDisplayMode = 0;
    Canvas thick;
    thick.Draw(document, wide, trueWidth);
    int rows = 0;
    for (int y = 0; y < 100; ++y) {
        rows += thick.IsInk(50, y) ? 1 : 0;
    }
    EXPECT_GE(rows, 5);
    EXPECT_LE(rows, 7);
    Canvas thin;
    thin.Draw(document, wide);  // mode 1: one pixel whatever the width
    rows = 0;
    for (int y = 0; y < 100; ++y) {
        rows += thin.IsInk(50, y) ? 1 : 0;
    }
    EXPECT_EQ(rows, 1);

    // A dashed line type leaves gaps; pitch mode 2 draws it solid.
    const LineTypeFeatureTable* types = document.GetLineTypeFeatureTable();
    // Zero stands for nothing found. The loop takes the first line type that is not solid and has
    // a positive number, and the assertion after it stops the test if the table has none.
    std::int16_t dashed = 0;
    for (int i = 0; i < types->GetLineTypeSize(); ++i) {
        if (!types->GetAt(i).IsSolid() && types->GetAt(i).GetLineTypeNo() > 0) {
            dashed = types->GetAt(i).GetLineTypeNo();
            break;
        }
    }
    ASSERT_GT(dashed, 0);
    // Runs across the full image, so a solid line inks about 100 pixels and anything clearly below
    // that means gaps.
    Line2dFeature dashes = Horizontal(50.5, 0, 100);
    dashes.SetLineTypeNo(dashed);
    FeatureRenderer::Settings zoomed = Canvas::Settings();
    Canvas dashedCanvas;
    dashedCanvas.Draw(document, dashes, zoomed);
    EXPECT_GT(dashedCanvas.InkRun(49), 10);
    EXPECT_LT(dashedCanvas.InkRun(49), 95);
    // Only the pitch mode differs from the dashed drawing, so the missing gaps come from it alone.
    zoomed.linePitchDisplayMode = 2;
    Canvas solid;
    solid.Draw(document, dashes, zoomed);
    EXPECT_GE(solid.InkRun(49), 99);
}

TEST(FeatureRendererTest, InfiniteLinesCrossTheViewAndArcsKeepTheirSense) {
    Draw2dDocument document;
    // The base point lies a million units left of the view, so the line shows only if it is
    // extended to the view's edges. World y 30.5 is row 69.
    const InfiniteLine2dFeature infinite(TqGePnt2d(-1e6, 30.5), TqGeDir2d(1, 0));
    Canvas canvas;
    canvas.Draw(document, infinite);
    EXPECT_GE(canvas.InkRun(69), 99);

    // A clockwise arc from 0° to 180° is the lower half.
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(50, 50));
    arc.SetRadius(30);
    arc.SetDirection(kArcClockwise);
    arc.SetAngle(0, 180);
    Canvas arcs;
    arcs.Draw(document, arc);
    // World y 20 falls on the border between rows 79 and 80, so either row may take the ink.
    EXPECT_TRUE(arcs.IsInk(50, 79) || arcs.IsInk(50, 80));   // world (50, 20)
    EXPECT_FALSE(arcs.IsInk(50, 19) || arcs.IsInk(50, 20));  // world (50, 80)

    PointMarker2dFeature marker(TqGePnt2d(20, 20));
    marker.SetMarkerType(1);
    // Size is the full extent: the plus reaches 3 pixels to each side of (20, 80), which takes in
    // (22, 80).
    marker.SetSize(6);
    Canvas markers;
    markers.Draw(document, marker);
    EXPECT_TRUE(markers.IsInk(20, 80));
    EXPECT_TRUE(markers.IsInk(22, 80));
}

// An arc's chords run through the points of its curve at even steps, the
// last at its end, whichever its sense, however short or long its sweep and
// however many chords it takes.
TEST(FeatureRendererTest, ArcChordsLieOnTheArcAtEvenSteps) {
    struct Case {
        int direction;
        double start, end, radius, pixelsPerMm;
    };
    // The scale matters because the chord count follows the size on screen: the radii range from 4
    // * 0.2 = 0.8 px to 2000 * 5 = 10000 px.
    const Case cases[] = {
        {kArcCounterClockwise, 10, 200, 4, 0.2},  // a few pixels: the fewest chords
        {kArcClockwise, 10, 200, 4, 0.2},
        {kArcCounterClockwise, 350, 20, 500, 3.0},  // across 0°, many chords
        {kArcClockwise, 300, 290, 2000, 5.0},       // nearly a full turn, the most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " from " << c.start
                                        << " to " << c.end << " radius " << c.radius);
        Arc2dFeature arc;
        arc.SetCenterPoint(TqGePnt2d(-70, 30));
        arc.SetRadius(c.radius);
        arc.SetDirection(c.direction);
        arc.SetAngle(c.start, c.end);
        // The reference curve is built from the values read back from the feature. It takes
        // radians, and 1 as the counter-clockwise sense.
        const TqGeArc2d curve(
            arc.GetCenterPoint(), arc.GetRadius(), arc.GetStartAngle() * TqGe::kDegToRad,
            arc.GetEndAngle() * TqGe::kDegToRad, c.direction == kArcCounterClockwise ? 1 : 0);
        QPainterPath path;
        ASSERT_TRUE(FeatureRenderer::BuildLocalPath(arc, path, TqGeBndBox2d(), c.pixelsPerMm));
        // The path has one element for its starting point and one for each chord, so n chords make
        // n + 1 elements.
        const int chords = path.elementCount() - 1;
        // Stops the test before the count is used as a divisor.
        ASSERT_GE(chords, 16);
        const double first = curve.FirstParameter();
        const double last = curve.LastParameter();
        for (int i = 0; i <= chords; ++i) {
            // Point i lies at the fraction i / chords of the sweep: with 16 chords, point 8 is
            // halfway. The signed difference last - first lets one formula serve both senses.
            const TqGePnt2d expected = curve.Value(first + (last - first) * i / chords);
            // The allowed error grows with the radius, as rounding does: 4e-9 at radius 4, 2e-6 at
            // radius 2000.
            EXPECT_NEAR(path.elementAt(i).x, expected.X(), 1e-9 * c.radius) << "point " << i;
            EXPECT_NEAR(path.elementAt(i).y, expected.Y(), 1e-9 * c.radius) << "point " << i;
        }
        // The last point is compared with the curve's own end point as well, so that the path
        // joins up with whatever starts there.
        EXPECT_EQ(QPointF(path.elementAt(chords)),
                  QPointF(curve.EndPoint().X(), curve.EndPoint().Y()));
    }
}

namespace {

// Works on its own copy of the line, so the caller's line keeps its colour.
Line2dFeature InColor(Line2dFeature line, ColorRef color) {
    line.SetColorNo(-1);
    line.SetColor(color);
    return line;
}

// Draws the features with one renderer, as a view's picture does.
void DrawTogether(Canvas& canvas, const Draw2dDocument& document,
                  const std::vector<const Feature2dBase*>& features,
                  const FeatureRenderer::Settings& settings = Canvas::Settings()) {
    QPainter painter(&canvas.image);
    const QTransform worldToDevice(1, 0, 0, -1, 0, 100);
    TqGeBndBox2d view;
    view.Set(0, 0, 100, 100);
    // Same view, scale and transform as in Canvas::Draw. They must stay equal, or the images would
    // differ for reasons other than sharing a renderer.
    FeatureRenderer renderer(document, painter, worldToDevice, 1.0, view, settings);
    for (const Feature2dBase* feature : features) {
        renderer.Draw(*feature);
    }
}

}  // namespace

// Lines of one pen and features smaller than a pixel are gathered and drawn
// together: the picture is the one drawing them one by one gives, each tiny
// feature the pixel it lies in.
// Each marker type draws the shape the settings name it by; a dot stays one
// pixel whatever its size.
TEST(FeatureRendererTest, EveryMarkerTypeDrawsTheShapeItIsNamedFor) {
    // Both lists hold image pixels, with y running down. The blank points matter as much as the
    // inked ones, since they tell similar shapes apart.
    struct Case {
        int type;
        const char* name;
        std::vector<QPoint> ink;
        std::vector<QPoint> blank;
    };
    // World (50, 50) is also pixel (50, 50), because 100 - 50 = 50.
    const QPoint centre(50, 50);
    // Size 20 reaches 10 pixels from the centre. Pixel (55, 55) is on the cross's diagonal but off
    // the plus's arms. Pixel (58, 58) is about 11.3 from the centre, so it is outside the filled
    // circle yet inside the filled square.
    const std::vector<Case> cases = {
        {0, "cross", {{55, 55}, {45, 55}}, {{55, 50}, centre + QPoint(0, 5)}},
        {1, "plus", {{55, 50}, {50, 55}}, {{55, 55}, {45, 45}}},
        {2, "dot", {centre}, {{52, 50}, {50, 52}, {60, 60}}},
        {3, "circle", {{60, 50}, {50, 40}}, {centre, {58, 58}}},
        {4, "square", {{60, 55}, {55, 40}}, {centre}},
        {5, "triangle", {{50, 37}, {45, 56}}, {centre, {58, 40}}},
        {6, "diamond", {{55, 45}, {60, 50}}, {centre, {58, 42}}},
        {7, "filled circle", {centre, {56, 50}}, {{58, 58}}},
        {8, "filled square", {centre, {58, 58}}, {{62, 62}}},
        {9, "filled triangle", {centre, {50, 40}}, {{58, 40}}},
    };
    const Draw2dDocument document;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointMarker2dFeature marker(TqGePnt2d(50, 50));
        // A refused type would leave another shape to be drawn, so the case stops here.
        ASSERT_EQ(marker.SetMarkerType(c.type), 1);
        marker.SetSize(20);
        Canvas canvas;
        canvas.Draw(document, marker);
        for (const QPoint& at : c.ink) {
            EXPECT_TRUE(canvas.IsInk(at.x(), at.y())) << at.x() << "," << at.y();
        }
        for (const QPoint& at : c.blank) {
            EXPECT_FALSE(canvas.IsInk(at.x(), at.y())) << at.x() << "," << at.y();
        }
    }
}

TEST(FeatureRendererTest, GatheredFeaturesGiveThePictureOfDrawingThemOneByOne) {
    Draw2dDocument document;
    // Owns the features while the list of plain pointers made from it is in use; it must outlive
    // both drawings.
    std::vector<std::unique_ptr<Feature2dBase>> owned;
    for (int i = 0; i < 40; ++i) {
        const double x = 5.25 + 2 * i;
        const double y = 10.25 + i;
        // A line a third of a pixel long, a circle inside one pixel, a
        // line across pixels, in turn.
        owned.push_back(std::make_unique<Line2dFeature>(
            InColor(Horizontal(y, x, x + 0.3), i % 2 == 0 ? kRed : 0x00A000)));
        // With radius 0.2 around (5.75, 50.75) the first circle spans x 5.55 to 5.95 and stays
        // inside one pixel column.
        auto dot = std::make_unique<Circle2dFeature>(TqGePnt2d(x + 0.5, y + 40.5), 0.2);
        dot->SetColorNo(-1);
        dot->SetColor(kRed);
        owned.push_back(std::move(dot));
        // These long lines run from y 95.5 down to 17.5 and cross some tiny features, so order
        // counts. The green line of i = 7 at y 17.25 lies in row 82, and the red line of i = 39 at
        // y 17.5 later covers it.
        owned.push_back(
            std::make_unique<Line2dFeature>(InColor(Horizontal(95.5 - i * 2, 3, 97), kRed)));
    }
    std::vector<const Feature2dBase*> features;
    for (const auto& feature : owned) {
        features.push_back(feature.get());
    }
    Canvas together;
    DrawTogether(together, document, features);
    Canvas apart;
    for (const Feature2dBase* feature : features) {
        apart.Draw(document, *feature);
    }
    // Two blank images would be equal too, so single pixels are checked as well.
    EXPECT_EQ(together.image, apart.image);
    // World (5.25, 10.25) lies in pixel (5, 89), (5.75, 50.75) in (5, 49).
    EXPECT_EQ(together.At(5, 89), qRgb(255, 0, 0));
    // The second tiny line starts at world (7.25, 11.25), in pixel (7, 88). Its colour 0x00A000 is
    // green 160.
    EXPECT_EQ(together.At(7, 88), qRgb(0, 160, 0));
    EXPECT_EQ(together.At(5, 49), qRgb(255, 0, 0));
}

// Curves of one pen are stroked together; each keeps its own ends, caps and
// dashes, and a curve of another colour still lies over those before it.
TEST(FeatureRendererTest, GatheredCurvesGiveThePictureOfDrawingThemOneByOne) {
    Draw2dDocument document;
    const LineTypeFeatureTable* types = document.GetLineTypeFeatureTable();
    std::int16_t dashed = 0;
    // The search ends at the first match because its condition also tests dashed.
    for (int i = 0; i < types->GetLineTypeSize() && dashed == 0; ++i) {
        if (!types->GetAt(i).IsSolid() && types->GetAt(i).GetLineTypeNo() > 0) {
            dashed = types->GetAt(i).GetLineTypeNo();
        }
    }
    ASSERT_GT(dashed, 0);
    struct Case {
        const char* name;
        bool antialias;
        int widthMode;
        double widthMm;
        std::int16_t lineType;
    };
    // Smoothing makes this strict: a partly covered pixel painted twice comes out darker than one
    // painted once, so curves that touch must blend as they do when drawn apart. The wide pen uses
    // mode 0, where 2.5 mm gives 2.5 pixels.
    const Case cases[] = {
        {"hairline", false, 1, 0.0, 0},
        {"smoothed hairline", true, 1, 0.0, 0},
        {"smoothed dashed hairline", true, 1, 0.0, dashed},
        {"dashed hairline", false, 1, 0.0, dashed},
        {"wide pen", true, 0, 2.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Feature2dBase>> owned;
        // Takes the feature over, gives it the pen of the current case and stores it. It refers to
        // this pass's case and list, so it cannot be used outside the pass.
        const auto add = [&](std::unique_ptr<Feature2dBase> feature, ColorRef color) {
            feature->SetColorNo(-1);
            feature->SetColor(color);
            feature->SetLineTypeNo(c.lineType);
            // In the other cases the feature keeps the width it was made with.
            if (c.widthMm > 0.0) {
                feature->SetLineWidthNo(-1);
                feature->SetLineWidth(c.widthMm);
            }
            owned.push_back(std::move(feature));
        };
        for (int i = 0; i < 36; ++i) {
            // Places the curves on a 6 by 6 grid with a step of 16: i = 7 lies at (24.3, 24.6).
            const double x = 8.3 + (i % 6) * 16.0;
            const double y = 8.6 + (i / 6) * 16.0;
            switch (i % 3) {
                case 0: {
                    auto arc = std::make_unique<Arc2dFeature>();
                    arc->SetCenterPoint(TqGePnt2d(x, y));
                    arc->SetRadius(1.5 + (i % 5));
                    // The added angle runs from 60° to 210°, so short and long arcs both occur,
                    // and the start keeps growing past 360°, up to 700°.
                    arc->SetAngle(20.0 * i, 20.0 * i + 60.0 + 25.0 * (i % 7));
                    add(std::move(arc), kRed);
                    break;
                }
                case 1:
                    add(std::make_unique<Circle2dFeature>(TqGePnt2d(x, y), 0.7 + (i % 4) * 1.3),
                        kRed);
                    break;
                default: {
                    auto polyline = std::make_unique<Polyline2dFeature>();
                    polyline->SetPointArray({TqGePnt2d(x - 5, y - 4), TqGePnt2d(x + 5.2, y - 3),
                                             TqGePnt2d(x - 2, y + 2.5), TqGePnt2d(x + 4, y + 5)});
                    add(std::move(polyline), kRed);
                    break;
                }
            }
            // Lines of the same pen between the curves, and now and then a
            // curve of another colour across its neighbour.
            add(std::make_unique<Line2dFeature>(Horizontal(y + 7, x - 6, x + 6)), kRed);
            // Adds eight circles, for i = 0, 5, up to 35. Blue in COLORREF order, each reaches
            // over the red curve at x and interrupts the run of one pen.
            if (i % 5 == 0) {
                add(std::make_unique<Circle2dFeature>(TqGePnt2d(x + 3, y), 4.0), 0xFF0000);
            }
        }
        std::vector<const Feature2dBase*> features;
        for (const auto& feature : owned) {
            features.push_back(feature.get());
        }
        FeatureRenderer::Settings settings = Canvas::Settings();
        settings.antialias = c.antialias;
        settings.lineWidthDisplayMode = c.widthMode;
        Canvas together;
        DrawTogether(together, document, features, settings);
        Canvas apart;
        for (const Feature2dBase* feature : features) {
            apart.Draw(document, *feature, settings);
        }
        int ink = 0;
        for (int y = 0; y < 100; ++y) {
            ink += together.InkRun(y);
        }
        // Makes sure the equal images hold a real drawing and are not both nearly empty.
        EXPECT_GT(ink, 700);
        EXPECT_EQ(together.image, apart.image);
    }
}

// A polyline draws the vertices that do not repeat the one before: the same
// picture as without the repeats, nothing when no two differ.
TEST(FeatureRendererTest, PolylinesDrawTheirDistinctVertices) {
    Draw2dDocument document;
    // Returns the feature by value; as an argument, the temporary lives until the Draw call is
    // over.
    const auto polyline = [](std::initializer_list<TqGePnt2d> points) {
        Polyline2dFeature feature;
        feature.SetPointArray(points);
        return feature;
    };
    FeatureRenderer::Settings smoothed = Canvas::Settings();
    // With smoothing on, the comparison also catches a slight change of shade at a vertex, not
    // just a moved pixel.
    smoothed.antialias = true;
    Canvas repeats;
    // Repeats occur at the start, in the middle and at the end. The middle one differs by 1e-9 and
    // still counts as a repeat, so six points come down to three.
    repeats.Draw(document,
                 polyline({{10, 10}, {10, 10}, {50, 10.5}, {50, 10.5 + 1e-9}, {50, 50}, {50, 50}}),
                 smoothed);
    Canvas plain;
    plain.Draw(document, polyline({{10, 10}, {50, 10.5}, {50, 50}}), smoothed);
    EXPECT_EQ(repeats.image, plain.image);
    // At x = 30 the first segment is at y 10.25, which is row 89. This shows that the two equal
    // images are not blank.
    EXPECT_TRUE(plain.IsInk(30, 89));
    Canvas still;
    // All three points count as one, which leaves no segment; the result is compared with a canvas
    // nobody drew on.
    still.Draw(document, polyline({{30, 30}, {30, 30}, {30, 30 + 1e-9}}), smoothed);
    Canvas empty;
    EXPECT_EQ(still.image, empty.image);
}

// A feature of another colour is drawn over what was gathered before it, and
// what comes after it over the feature.
TEST(FeatureRendererTest, ColoursKeepTheirOrderWhereFeaturesOverlap) {
    Draw2dDocument document;
    // Only 0.4 units long, it lies wholly in pixel (50, 49), where the blue line also passes.
    const Line2dFeature tinyRed = InColor(Horizontal(50.5, 50.2, 50.6), kRed);
    const Line2dFeature blueAcross = InColor(Horizontal(50.5, 0, 100), 0xFF0000);
    const Line2dFeature redAcross = InColor(Horizontal(50.5, 40, 60), kRed);
    const Line2dFeature tinyBlue = InColor(Horizontal(50.5, 45.2, 45.6), 0xFF0000);

    Canvas first;
    DrawTogether(first, document, {&tinyRed, &blueAcross});
    EXPECT_EQ(first.At(50, 49), qRgb(0, 0, 255));
    Canvas second;
    DrawTogether(second, document, {&blueAcross, &tinyRed});
    EXPECT_EQ(second.At(50, 49), qRgb(255, 0, 0));
    // Red across, a blue pixel, red across again: red on top everywhere.
    Canvas third;
    // The same line is drawn before and after the blue pixel. If both red passes were gathered
    // into the first one, pixel (45, 49) would stay blue.
    DrawTogether(third, document, {&redAcross, &tinyBlue, &redAcross});
    EXPECT_EQ(third.At(45, 49), qRgb(255, 0, 0));
    Canvas fourth;
    // Without the second red line the blue pixel shows, so the red result above comes from that
    // line.
    DrawTogether(fourth, document, {&redAcross, &tinyBlue});
    EXPECT_EQ(fourth.At(45, 49), qRgb(0, 0, 255));
}

// A view's styles resolve once for a set of style numbers and stay until the
// document's tables change.
TEST(FeatureRendererTest, TheStyleCacheHoldsUntilTheTablesChange) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("Blue"));
    document.SetLayerColorNo(layer, 5);
    const QColor ground(Qt::white);
    const QColor selection(Qt::yellow);
    // The cache is tied to a document and two colours; IsFor tells whether it still fits them
    // before it is used again.
    const FeatureRenderer::StyleCache cache(document, ground, selection);
    EXPECT_TRUE(cache.IsFor(document, ground, selection));
    // A different ground colour is enough to make the cache unfit, even with the document
    // unchanged.
    EXPECT_FALSE(cache.IsFor(document, QColor(Qt::black), selection));

    Line2dFeature byLayer = Horizontal(20.5);
    byLayer.SetLayerID(layer);
    // Holds a reference into the cache, which must stay valid through the table change further
    // down.
    const FeatureRenderer::StyleCache::Entry& entry = cache.Get(FeatureRenderer::StyleKey(byLayer));
    // The same address from a second call shows that the stored entry is returned and not resolved
    // again.
    EXPECT_EQ(&entry, &cache.Get(FeatureRenderer::StyleKey(byLayer)));
    EXPECT_EQ(entry.shown.color, ColorRefToQColor(document.GetColorFeatureTable()->GetColorRef(5)));
    // The selected style takes the selection colour in place of the layer's.
    EXPECT_EQ(entry.selected.color, selection);

    // Only the layer's colour changes here, not the line. The line takes its colour from the
    // layer, so the stored style is out of date and IsFor must say so.
    document.SetLayerColorNo(layer, 3);
    EXPECT_FALSE(cache.IsFor(document, ground, selection));
    // What the cache gave stays as it was for the pictures still drawing.
    EXPECT_EQ(entry.shown.color, ColorRefToQColor(document.GetColorFeatureTable()->GetColorRef(5)));
}
