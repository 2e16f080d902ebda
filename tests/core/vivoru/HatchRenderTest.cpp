/*
 * Renders hatched areas into small off-screen pictures and checks their pixels. Helpers build
 * closed regions and draw a list of features through a FeatureRenderer with antialiasing off, so
 * that colours can be compared exactly. The tests then probe chosen points, compare two renderings
 * that must be equal, or hold a picture against a named reference. Line and shape patterns must be
 * added to the document first, because the hatch refers to them by the record ID that this
 * returns.
 */
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "core/vivoru/view/DrawingManager.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/GraphicManager.h"
#include "core/vivoru/view/RenderStyle.h"
#include "tests/core/vivoru/ReferenceImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <bit>
#include <set>

namespace {

constexpr double kScale = 2.0;  // pixels per mm

// Returns a region bounded by one closed outline; the first point is repeated at the end to close
// it. With y up, the default order runs counterclockwise, and clockwise gives the same outline
// walked the other way.
Region2dFeature Rectangle(double x0, double y0, double x1, double y1, bool clockwise = false) {
    Region2dFeature region;
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (clockwise) {
        polyline->SetPointArray({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
    } else {
        polyline->SetPointArray({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    }
    region.AddFeature(std::move(polyline));
    return region;
}

Region2dFeature Disc(double x, double y, double r) {
    Region2dFeature region;
    region.AddFeature(std::make_unique<Circle2dFeature>(TqGePnt2d(x, y), r));
    return region;
}

FeatureRenderer::Settings Exact() {
    FeatureRenderer::Settings settings;
    settings.antialias = false;
    settings.lineWidthDisplayMode = 1;
    return settings;
}

// Draws into a width x height picture at 2 px per mm, y up, the world
// origin at device (dx, height - dy); localToWorld for features of a layout.
// With ownStyle each feature is handed its resolved style, as the views'
// tiles do.
QImage Render(const Draw2dDocument& document, const std::vector<const Feature2dBase*>& features,
              int width = 160, int height = 120, double dx = 0.0, double dy = 0.0,
              const QTransform& localToWorld = QTransform(), bool ownStyle = false) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // World y points up and device y down, hence the negative scale and the offset by the height.
    // With the defaults the world point (10, 10) lands at device (20, 100) in a picture 120 px
    // high.
    const QTransform worldToDevice(kScale, 0, 0, -kScale, dx, height - dy);
    TqGeBndBox2d view;
    // The view is the picture's rectangle mapped back into world units, so it must be changed
    // together with worldToDevice. For a 256 px tile with dx = -256 it runs from x = 128 to 256.
    view.Set(-dx / kScale, -dy / kScale, (width - dx) / kScale, (height - dy) / kScale);
    {
        FeatureRenderer renderer(document, painter, worldToDevice, kScale, view, Exact());
        renderer.SetLocalTransform(localToWorld, 1.0);
        for (const Feature2dBase* feature : features) {
            if (ownStyle) {
                const RenderStyle style = renderer.ResolveStyle(*feature);
                renderer.Draw(*feature, &style);
            } else {
                renderer.Draw(*feature);
            }
        }
    }
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Works for pictures drawn with dx = dy = 0. In a picture 120 px high, (40, 30) reads column 80
// and row 119 - 60 = 59.
QRgb PixelAt(const QImage& image, double x, double y) {
    return image.pixel(static_cast<int>(x * kScale),
                       image.height() - 1 - static_cast<int>(y * kScale));
}

QRgb ColorOf(const Draw2dDocument& document, int number) {
    return ColorRefToQColor(document.GetColorFeatureTable()->GetColorRef(number)).rgb();
}

}  // namespace

// Probes a solid area with a round hole: (40, 30) is the hole's centre, (20, 20) lies about 22 mm
// from it and so beyond its 12 mm radius, and (75, 30) is right of the area's edge at 70.
TEST(HatchRenderTest, SolidFillLeavesItsIslandAndRunsEitherWayAlike) {
    Draw2dDocument document;
    Hatch2dFeature hatch;
    hatch.SetOuterRegion(Rectangle(10, 10, 70, 50));
    hatch.AddInnerRegions(Disc(40, 30, 12));
    hatch.SetHatchType(0);
    hatch.SetSolidColorNo(4);
    hatch.SetRegionDisplayMode(1);
    const QImage image = Render(document, {&hatch});
    reference::ExpectMatchesReference(image, QStringLiteral("hatch_solid_island"));
    EXPECT_EQ(PixelAt(image, 40, 30), qRgb(255, 255, 255)) << "the island stays open";
    EXPECT_EQ(PixelAt(image, 20, 20), ColorOf(document, 4));
    EXPECT_EQ(PixelAt(image, 75, 30), qRgb(255, 255, 255));

    Hatch2dFeature clockwise = hatch;
    clockwise.SetOuterRegion(Rectangle(10, 10, 70, 50, true));
    EXPECT_EQ(Render(document, {&clockwise}), image);

    // Handed its own style it is not overridden: its fill colour, not its
    // line colour at half strength.
    Hatch2dFeature red = hatch;
    red.SetColorNo(2);
    EXPECT_EQ(Render(document, {&red}, 160, 120, 0, 0, QTransform(), true),
              Render(document, {&red}));
    EXPECT_EQ(PixelAt(Render(document, {&red}, 160, 120, 0, 0, QTransform(), true), 20, 20),
              ColorOf(document, 4));

    // Half transparent over a black band: half way to white beside it.
    Hatch2dFeature band;
    band.SetOuterRegion(Rectangle(0, 15, 80, 25));
    band.SetHatchType(0);
    Hatch2dFeature veil = hatch;
    veil.SetSolidColorNo(0);  // by layer: black without a layer
    veil.SetTransparency(0.5f);
    // The features are drawn in list order, so the veil lies over the band. (30, 20) is inside
    // both; (20, 40) is above the band with just white beneath it, giving 255 / 2, about 128.
    const QImage veiled = Render(document, {&band, &veil});
    EXPECT_NEAR(qRed(PixelAt(veiled, 30, 20)), 0, 2) << "black under half black stays black";
    EXPECT_NEAR(qRed(PixelAt(veiled, 20, 40)), 128, 2) << "half black on white";

    // Selected: the fill half in the selection colour, so what lies under
    // stays readable, and the boundary in it.
    QImage selected(160, 120, QImage::Format_RGB32);
    selected.fill(Qt::white);
    {
        QPainter painter(&selected);
        TqGeBndBox2d view;
        view.Set(0, 0, 80, 60);
        FeatureRenderer renderer(document, painter, QTransform(kScale, 0, 0, -kScale, 0, 120),
                                 kScale, view, Exact());
        RenderStyle selection;
        selection.color = QColor(255, 0, 0);
        renderer.Draw(veil, &selection);
    }
    EXPECT_NEAR(qGreen(PixelAt(selected, 20, 40)), 128, 2);
    EXPECT_EQ(qRed(PixelAt(selected, 20, 40)), 255);
    EXPECT_EQ(PixelAt(selected, 40, 30), qRgb(255, 255, 255));
    // The area's corner (10, 10) is column 20 and row 119 - 20 = 99; full red there shows that the
    // boundary is not drawn half transparent like the fill.
    EXPECT_EQ(selected.pixel(20, 119 - 20), qRgb(255, 0, 0)) << "the boundary corner";
}

// A pattern that began anew at a device corner would show seams between tiles or crawl over the
// drawing when panned.
TEST(HatchRenderTest, StandardPatternsStayFixedToTheDrawingAcrossTiles) {
    Draw2dDocument document;
    Hatch2dFeature hatch;
    hatch.SetOuterRegion(Rectangle(10, 10, 240, 240));
    hatch.SetPatternType(4);  // Cross
    // Islands across all four tiles and inside single ones.
    ASSERT_EQ(hatch.AddInnerRegions(Disc(128, 128, 20)), 1);
    ASSERT_EQ(hatch.AddInnerRegions(Disc(60, 190, 10)), 1);
    ASSERT_EQ(hatch.AddInnerRegions(Disc(190, 60, 10)), 1);
    const QImage whole = Render(document, {&hatch}, 512, 512);
    // The device centres of the islands: (60, 190) maps to (120, 512 - 380 = 132). A 25 px square
    // reaches about 17 px to its corners, which fits inside the smallest radius of 10 mm, or 20
    // px.
    for (const QPoint island : {QPoint(256, 256), QPoint(120, 132), QPoint(380, 392)}) {
        const QImage inside = whole.copy(QRect(island - QPoint(12, 12), QSize(25, 25)));
        for (int y = 0; y < inside.height(); ++y) {
            for (int x = 0; x < inside.width(); ++x) {
                ASSERT_EQ(inside.pixel(x, y), qRgb(255, 255, 255)) << "island left open";
            }
        }
    }
    // Pattern and ground both by layer: the ground is left out, or the hatch
    // would be one block.
    EXPECT_EQ(whole.pixel(101, 101), qRgb(255, 255, 255));
    EXPECT_EQ(whole.pixel(101, 96), qRgb(0, 0, 0));

    // The same picture drawn as four tiles, each with its own painter.
    QImage tiled(512, 512, QImage::Format_RGB32);
    QPainter joiner(&tiled);
    for (int ty = 0; ty < 2; ++ty) {
        for (int tx = 0; tx < 2; ++tx) {
            // ty counts down from the top, while dy follows the world upwards, hence 1 - ty. For
            // the top row dy = -256 puts world y = 128 at the tile's bottom edge.
            const QImage tile =
                Render(document, {&hatch}, 256, 256, -256.0 * tx, -256.0 * (1 - ty));
            joiner.drawImage(256 * tx, 256 * ty, tile);
        }
    }
    joiner.end();
    EXPECT_EQ(tiled, whole) << "no seams";

    // Panned by 3 px: the pattern moves with the drawing.
    const QImage panned = Render(document, {&hatch}, 512, 512, 3.0, 0.0);
    EXPECT_EQ(panned.copy(103, 100, 200, 200), whole.copy(100, 100, 200, 200));
    reference::ExpectMatchesReference(whole.copy(0, 384, 128, 128),
                                      QStringLiteral("hatch_standard_cross"));
}

// There are 53 bitmaps, numbered 0 to 52, each 8 rows of 8 bits. insert() reports false for a
// bitmap already in the set, so two equal patterns fail.
TEST(HatchRenderTest, StandardPatternBitmaps) {
    std::set<std::array<std::uint8_t, 8>> seen;
    for (int i = 0; i < 53; ++i) {
        EXPECT_TRUE(seen.insert(GraphicManager::GetStandardPatternBits(i)).second) << i;
    }
    // Set bits out of 64 for patterns 6 to 17, growing steadily denser: pattern 9 has 16, a
    // quarter, and pattern 12 has 32, a half.
    const int shares[] = {3, 6, 13, 16, 19, 26, 32, 38, 45, 48, 51, 58};
    for (int i = 6; i <= 17; ++i) {
        int count = 0;
        for (const std::uint8_t row : GraphicManager::GetStandardPatternBits(i)) {
            count += std::popcount(row);
        }
        EXPECT_EQ(count, shares[i - 6]) << i;
    }
    EXPECT_THROW(GraphicManager::GetStandardPatternBits(53), std::out_of_range);
    EXPECT_THROW(GraphicManager::GetStandardPatternBits(-1), std::out_of_range);
}

TEST(HatchRenderTest, LinePatternThroughARotatedLayoutIsClippedToTheArea) {
    Draw2dDocument document;
    LineHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Cross"));
    LineHatchPatternLineItem item;
    item.SetAngle(0.0);
    item.SetSpace(3.0);
    item.SetColorNo(4);
    pattern.AddLineItem(item);
    item.SetAngle(60.0);
    item.SetSpace(5.0);
    item.SetColorNo(2);
    pattern.AddLineItem(item);
    const RecordId id = document.AddHatchPattern(pattern);
    Hatch2dFeature hatch;
    hatch.SetOuterRegion(Rectangle(0, 0, 40, 25));
    hatch.AddInnerRegions(Disc(20, 12.5, 6));
    hatch.SetHatchType(2);
    hatch.SetPatternID(static_cast<int>(id));
    hatch.SetRegionDisplayMode(1);
    QTransform layout;
    // QTransform applies the last call first, so a point is turned by 20 degrees and then moved.
    // The island's centre (20, 12.5) goes to about (14.5, 18.6) and then to (44.5, 26.6), where
    // the picture must be white.
    layout.translate(30, 8);
    layout.rotate(20);
    const QImage image = Render(document, {&hatch}, 160, 120, 0.0, 0.0, layout);
    reference::ExpectMatchesReference(image, QStringLiteral("hatch_line_rotated_layout"));
    const QPointF island = layout.map(QPointF(20, 12.5));
    EXPECT_EQ(PixelAt(image, island.x(), island.y()), qRgb(255, 255, 255));
}

TEST(HatchRenderTest, ShapePatternTilesTheArea) {
    Draw2dDocument document;
    ShapeHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Rings"));
    pattern.SetSpace1(8.0);
    pattern.SetSpace2(6.0);
    pattern.SetAngle(0.0, 60.0);
    Circle2dFeature ring(TqGePnt2d(0, 0), 2.0);
    ring.SetColorNo(2);
    pattern.AddFeature(ring);
    const RecordId id = document.AddHatchPattern(pattern);
    Hatch2dFeature hatch;
    hatch.SetOuterRegion(Disc(40, 30, 25));
    hatch.SetHatchType(2);
    hatch.SetPatternID(static_cast<int>(id));
    hatch.GetUserDefinedHatchFormat()->SetPatternAngle(15.0);
    hatch.SetPoint(TqGePnt2d(40, 30));
    const QImage image = Render(document, {&hatch});
    reference::ExpectMatchesReference(image, QStringLiteral("hatch_shape_rings"));
    EXPECT_EQ(PixelAt(image, 5, 5), qRgb(255, 255, 255)) << "nothing outside the area";
}

TEST(HatchRenderTest, PatternThumbnails) {
    Draw2dDocument document;
    LineHatchPattern empty;
    empty.SetPatternName(QStringLiteral("Empty"));
    const QImage plain =
        DrawingManager::CreateHatchPatternImage(document, empty, kNoRecord, 48, 32, 0xFFFFFF);
    ASSERT_EQ(plain.size(), QSize(48, 32));
    // QImage counts pictures of different formats as unequal, so the white one takes over the
    // format of the thumbnail.
    QImage white(48, 32, plain.format());
    white.fill(Qt::white);
    EXPECT_EQ(plain, white);
    EXPECT_TRUE(
        DrawingManager::CreateHatchPatternImage(document, empty, kNoRecord, 0, 32, 0).isNull());
    EXPECT_TRUE(
        DrawingManager::CreateHatchPatternImage(document, empty, kNoRecord, 16385, 32, 0).isNull());

    LineHatchPattern lines = empty;
    lines.AddLineItem(LineHatchPatternLineItem());
    const QImage drawn =
        DrawingManager::CreateHatchPatternImage(document, lines, kNoRecord, 48, 48, 0xFFFFFF);
    int dark = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            dark += qRed(drawn.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    // A few diagonal lines across the picture, not a blot.
    EXPECT_GT(dark, 48);
    EXPECT_LT(dark, 48 * 48 / 4);
}
