#include "core/tqplot/PlotManager.h"

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/PlotSetting.h"
#include "core/vivoru/view/DrawingManager.h"
#include "core/vivoru/view/RenderStyle.h"
#include "tests/support/PixelTools.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;

QRgb Rgb(ColorRef color) {
    return ColorRefToQColor(color).rgb();
}

using testsupport::InkBox;

QRect ColourBox(const QImage& image, ColorRef color) {
    return InkBox(image, [rgb = Rgb(color)](QRgb pixel) { return pixel == rgb; });
}

QRect AnyInk(const QImage& image) {
    return InkBox(image, [](QRgb pixel) { return pixel != qRgb(255, 255, 255); });
}

QPageLayout Page(QPageSize::PageSizeId size, QPageLayout::Orientation orientation,
                 double margin = 0.0) {
    return QPageLayout(QPageSize(size), orientation, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Millimeter);
}

// The new document's A3 landscape paper (420 x 297) with a red line across
// the middle, a blue circle in the lower right quarter and a green point
// marker in the upper left, all drawn without smoothing so every inked
// pixel has its feature's colour.
class PlotManagerTest : public ::testing::Test {
protected:
    PlotManagerTest() {
        paper = document.GetActiveDrawingID();
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(42, 148.5), TqGePnt2d(378, 148.5));
        Add(line, kRed, paper);
        Circle2dFeature circle(TqGePnt2d(315, 74.25), 30);
        Add(circle, kBlue, paper);
        PointMarker2dFeature marker(TqGePnt2d(50, 250));
        marker.SetMarkerType(1);
        marker.SetSize(6);
        Add(marker, kGreen, paper);
        plot.SetGraphicsMode(2);
    }

    RecordId Add(Feature2dBase& feature, ColorRef color, RecordId drawing) {
        feature.SetColorNo(-1);
        feature.SetColor(color);
        return document.AddFeature(&feature, drawing, 1);
    }

    void Set(const std::function<void(PlotSetting&)>& change) {
        PlotSetting setting = *document.GetPlotSetting();
        change(setting);
        ASSERT_NE(document.SetPlotSetting(setting), 0);
    }

    // The page plotted into a white picture at pixelsPerMm.
    QImage Plot(const QPageLayout& page, double pixelsPerMm, int* result = nullptr,
                RecordId drawing = kNoRecord) {
        const QRectF sheet = page.fullRect(QPageLayout::Millimeter);
        QImage image(qRound(sheet.width() * pixelsPerMm), qRound(sheet.height() * pixelsPerMm),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(pixelsPerMm, pixelsPerMm);
        const int drawn =
            plot.PlotOut(document, drawing == kNoRecord ? paper : drawing, painter, page);
        if (result != nullptr) {
            *result = drawn;
        }
        return image;
    }

    Draw2dDocument document;
    PlotManager plot;
    RecordId paper = kNoRecord;
};

}  // namespace

TEST_F(PlotManagerTest, FullSizePlotOfThePaperIsItsScreenDrawing) {
    // Scale 1 on a paper of the drawing's own size, smoothed as the
    // pictures are: the same pixels as the drawing's picture at the same
    // pixels per millimetre.
    Set([](PlotSetting& s) {
        s.SetScaleMode(kPlotScaleFactor);
        s.SetScale(1.0);
    });
    plot.SetGraphicsMode(0);
    constexpr double kPixelsPerMm = 2.0;
    int result = 0;
    const QImage plotted = Plot(Page(QPageSize::A3, QPageLayout::Landscape), kPixelsPerMm, &result);
    EXPECT_EQ(result, 1);

    QImage screen(plotted.size(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        TqArrayOfGePnt2d outline;
        ASSERT_EQ(DrawingManager::DrawDrawingFeature(painter, document, paper, TqGePnt2d(0, 0),
                                                     TqGePnt2d(420, 297), screen.width(),
                                                     screen.height(), 0, 0, outline),
                  1);
    }
    ASSERT_FALSE(AnyInk(plotted).isNull());
    int differing = 0;
    for (int y = 0; y < plotted.height(); ++y) {
        for (int x = 0; x < plotted.width(); ++x) {
            differing += plotted.pixel(x, y) != screen.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // The line: 42 .. 378 mm across at 148.5 mm.
    const QRect red = InkBox(plotted, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 128; });
    EXPECT_NEAR(red.left(), 84, 1);
    EXPECT_NEAR(red.right() + 1, 756, 1);
    EXPECT_NEAR(red.center().y(), 297, 1);
}

TEST_F(PlotManagerTest, ScaleCentresTheRangeAndTheOffsetMovesIt) {
    // Half size on A4 portrait: the 210 x 148.5 mm sheet centred top to
    // bottom, so the line runs 21 .. 189 mm at 148.5 mm.
    Set([](PlotSetting& s) {
        s.SetScaleMode(kPlotScaleFactor);
        s.SetScale(0.5);
    });
    constexpr double kPixelsPerMm = 4.0;
    const QPageLayout a4 = Page(QPageSize::A4, QPageLayout::Portrait);
    QRect red = ColourBox(Plot(a4, kPixelsPerMm), kRed);
    EXPECT_NEAR(red.left(), 21 * kPixelsPerMm, 1);
    EXPECT_NEAR(red.right() + 1, 189 * kPixelsPerMm, 1);
    EXPECT_NEAR(red.center().y(), 148.5 * kPixelsPerMm, 1);

    // 10 mm right and 20 mm up.
    Set([](PlotSetting& s) { s.SetOffset(10, 20); });
    red = ColourBox(Plot(a4, kPixelsPerMm), kRed);
    EXPECT_NEAR(red.left(), 31 * kPixelsPerMm, 1);
    EXPECT_NEAR(red.center().y(), 128.5 * kPixelsPerMm, 1);

    PlotManager::Placement placement;
    ASSERT_EQ(
        PlotManager::ComputePlacement(document, paper, *document.GetPlotSetting(), a4, placement),
        1);
    EXPECT_DOUBLE_EQ(placement.scale, 0.5);
    // Only the range prints: the sheet's rectangle, moved with it.
    EXPECT_NEAR(placement.clip.left(), 10, 1e-9);
    EXPECT_NEAR(placement.clip.top(), 74.25 - 20, 1e-9);
    EXPECT_NEAR(placement.clip.width(), 200, 1e-9);  // cut at the paper's right edge
    EXPECT_NEAR(placement.clip.height(), 148.5, 1e-9);
}

TEST_F(PlotManagerTest, FitUsesThePrintableAreaAndTheRangeModes) {
    // Fit into A4 portrait with 10 mm margins: 190 / 420 limits.
    const QPageLayout a4 = Page(QPageSize::A4, QPageLayout::Portrait, 10.0);
    PlotManager::Placement placement;
    ASSERT_EQ(
        PlotManager::ComputePlacement(document, paper, *document.GetPlotSetting(), a4, placement),
        1);
    EXPECT_DOUBLE_EQ(placement.scale, 190.0 / 420.0);
    EXPECT_NEAR(placement.clip.left(), 10, 1e-9);
    EXPECT_NEAR(placement.clip.right(), 200, 1e-9);

    // Range 1: what the drawing shows, from the circle's bottom (44.25) to
    // the marker; 2: the print range, none yet.
    PlotSetting shown = *document.GetPlotSetting();
    shown.SetRangeMode(kPlotRangeDrawing);
    ASSERT_EQ(PlotManager::ComputePlacement(document, paper, shown, a4, placement), 1);
    EXPECT_NEAR(placement.range.left(), 42, 1e-6);
    EXPECT_NEAR(placement.range.right(), 378, 1e-6);
    EXPECT_NEAR(placement.range.top(), 44.25, 1e-6);
    EXPECT_EQ(placement.clip, a4.paintRect(QPageLayout::Millimeter));
    PlotSetting ranged = *document.GetPlotSetting();
    ranged.SetRangeMode(kPlotRangePrintRange);
    EXPECT_EQ(PlotManager::ComputePlacement(document, paper, ranged, a4, placement), 0);
    TqGeBndBox2d box;
    box.Set(0, 0, 100, 100);
    ASSERT_NE(document.SetDrawingPrintRange(paper, box), 0);
    ASSERT_EQ(PlotManager::ComputePlacement(document, paper, ranged, a4, placement), 1);
    EXPECT_DOUBLE_EQ(placement.scale, 1.9);
    EXPECT_NEAR(placement.clip.top(), (297 - 190) / 2.0, 1e-9);

    // A part drawing has no sheet: range 0 plots what it shows; with
    // nothing there is nothing to plot.
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    EXPECT_EQ(
        PlotManager::ComputePlacement(document, part, *document.GetPlotSetting(), a4, placement),
        0);
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(95, 0));
    Add(line, kRed, part);
    ASSERT_EQ(
        PlotManager::ComputePlacement(document, part, *document.GetPlotSetting(), a4, placement),
        1);
    EXPECT_DOUBLE_EQ(placement.scale, 2.0);
    int result = 0;
    const QRect red = ColourBox(Plot(a4, 2.0, &result, part), kRed);
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(red.left(), 20, 1);
    EXPECT_NEAR(red.right() + 1, 400, 1);

    EXPECT_EQ(PlotManager::ComputePlacement(document, 12345, shown, a4, placement), 0);
}

TEST_F(PlotManagerTest, ColourConversionWidthsAndMarkersFollowTheSetting) {
    Line2dFeature wide;
    wide.SetPoint(TqGePnt2d(100, 200), TqGePnt2d(300, 200));
    wide.SetLineWidthNo(-1);
    wide.SetLineWidth(2.0);
    Add(wide, kBlue, paper);
    Set([](PlotSetting& s) {
        s.SetScaleMode(kPlotScaleFactor);
        s.SetScale(0.5);  // widths stay millimetres of paper
    });
    const QPageLayout a3 = Page(QPageSize::A3, QPageLayout::Landscape);
    constexpr double kPixelsPerMm = 4.0;
    // The wide line at half scale lands at y = 148.5 + (148.5 - 200) / 2.
    const int row = qRound((148.5 - 25.75) * kPixelsPerMm);
    const auto thickness = [&](const QImage& image, QRgb ink) {
        int count = 0;
        for (int y = row - 20; y <= row + 20; ++y) {
            count += image.pixel(qRound(210 * kPixelsPerMm), y) == ink ? 1 : 0;
        }
        return count;
    };
    QImage image = Plot(a3, kPixelsPerMm);
    EXPECT_NEAR(thickness(image, Rgb(kBlue)), 2.0 * kPixelsPerMm, 1);
    EXPECT_FALSE(ColourBox(image, kGreen).isNull());

    Set([](PlotSetting& s) {
        s.SetConvertColorMode(kPlotColorConverted);
        s.SetLineWidthPrintable(0);
        s.SetPointMarkerPrintable(0);
    });
    image = Plot(a3, kPixelsPerMm);
    // Everything black, every line one pixel, no marker.
    EXPECT_TRUE(ColourBox(image, kBlue).isNull());
    EXPECT_TRUE(ColourBox(image, kRed).isNull());
    const QRect ink = AnyInk(image);
    EXPECT_EQ(InkBox(image, [](QRgb p) { return p != qRgb(255, 255, 255) && p != qRgb(0, 0, 0); }),
              QRect());
    EXPECT_EQ(thickness(image, qRgb(0, 0, 0)), 1);
    // The marker sat above everything else (y 250 mm).
    EXPECT_NEAR(ink.top(), (148.5 - 25.75) * kPixelsPerMm, 1);
}

TEST_F(PlotManagerTest, KeepGoingCanAbandonTheSheet) {
    for (int i = 0; i < 600; ++i) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(10, 10 + i * 0.4), TqGePnt2d(400, 10 + i * 0.4));
        Add(line, kRed, paper);
    }
    std::size_t lastTotal = 0;
    int calls = 0;
    plot.SetKeepGoing([&](std::size_t drawn, std::size_t total) {
        lastTotal = total;
        ++calls;
        return drawn < 512;
    });
    int result = 0;
    Plot(Page(QPageSize::A4, QPageLayout::Landscape), 1.0, &result);
    EXPECT_EQ(result, PlotManager::kCancelled);
    EXPECT_EQ(lastTotal, 603u);
    EXPECT_EQ(calls, 2);

    plot.SetKeepGoing([](std::size_t, std::size_t) { return true; });
    Plot(Page(QPageSize::A4, QPageLayout::Landscape), 1.0, &result);
    EXPECT_EQ(result, 1);
}
