#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/view/DrawingManager.h"
#include "core/vivoru/view/RenderStyle.h"
#include "tests/support/PixelTools.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// COLORREF values: red in the low byte.
using testsupport::kRed;
constexpr ColorRef kGreen = 0x00FF00;
using testsupport::kBlue;
constexpr ColorRef kBack = 0xFBF2EE;
const QRgb kSheetEdge = qRgb(128, 128, 128);
// Graphics mode without smoothing: every drawn pixel has the feature's colour.
constexpr int kPlain = 2;

QRgb Rgb(ColorRef color) {
    return ColorRefToQColor(color).rgb();
}

using testsupport::InkBox;

QRect ColourBox(const QImage& image, ColorRef color) {
    return InkBox(image, [rgb = Rgb(color)](QRgb pixel) { return pixel == rgb; });
}

// The pixel box covers the expected rectangle (picture coordinates) to within
// a pixel at each side.
void ExpectCovers(const QRect& box, const QRectF& expected) {
    ASSERT_FALSE(box.isNull());
    EXPECT_NEAR(box.left(), expected.left(), 1.0);
    EXPECT_NEAR(box.right() + 1, expected.right(), 1.0);
    EXPECT_NEAR(box.top(), expected.top(), 1.0);
    EXPECT_NEAR(box.bottom() + 1, expected.bottom(), 1.0);
}

// The new document's A3 landscape paper (420 x 297) with a red line across
// the middle on one layer and a blue circle in the lower right quarter on
// another.
class DrawingManagerTest : public ::testing::Test {
protected:
    DrawingManagerTest() {
        paper = document.GetActiveDrawingID();
        lineLayer = document.AddLayer(QStringLiteral("Lines"));
        circleLayer = document.AddLayer(QStringLiteral("Circles"));
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(42, 148.5), TqGePnt2d(378, 148.5));
        Add(line, kRed, lineLayer, paper);
        Circle2dFeature circle(TqGePnt2d(315, 74.25), 30);
        Add(circle, kBlue, circleLayer, paper);
    }

    RecordId Add(Feature2dBase& feature, ColorRef color, RecordId layer, RecordId drawing) {
        feature.SetColorNo(-1);
        feature.SetColor(color);
        feature.SetLayerID(layer);
        return document.AddFeature(&feature, drawing, 1);
    }

    // Where the fixture's features land in a 200 x 200 picture of the sheet:
    // 200 / 420 px per mm, the sheet centred from top to bottom.
    static constexpr double kScale = 200.0 / 420.0;
    static constexpr double kTop = (200.0 - 297.0 * kScale) / 2.0;
    static QRectF Landed(double xmin, double ymin, double xmax, double ymax, double top = kTop) {
        return QRectF(QPointF(xmin * kScale, top + (297.0 - ymax) * kScale),
                      QPointF(xmax * kScale, top + (297.0 - ymin) * kScale));
    }

    QImage DrawingImage(int flag, const std::vector<RecordId>& ids = {}) const {
        return DrawingManager::CreateDrawingFeatureImage(
            document, ids.empty() ? std::vector<RecordId>{paper} : ids, kPlain, 200, 200, kBack,
            flag);
    }
    QImage LayerImage(const std::vector<RecordId>& layers) const {
        return DrawingManager::CreateLayerFeatureImage(document, layers, kPlain, paper, 200, 200,
                                                       kBack, 1);
    }

    Draw2dDocument document;
    RecordId paper = kNoRecord;
    RecordId lineLayer = kNoRecord;
    RecordId circleLayer = kNoRecord;
};

}  // namespace

TEST_F(DrawingManagerTest, DrawingImageFitsTheSheetAspectKeptAndCentred) {
    const QImage exact = DrawingImage(1);
    ASSERT_EQ(exact.size(), QSize(200, 200));
    // Letterboxed above and below the sheet on the background; the sheet's
    // edge in grey.
    EXPECT_EQ(exact.pixel(100, 5), Rgb(kBack));
    EXPECT_EQ(exact.pixel(100, 194), Rgb(kBack));
    EXPECT_EQ(exact.pixel(100, static_cast<int>(std::round(kTop))), kSheetEdge);
    EXPECT_EQ(exact.pixel(0, 100), kSheetEdge);
    ExpectCovers(ColourBox(exact, kRed), Landed(42, 148.5, 378, 148.5).adjusted(0, -0.5, 0, 0.5));
    ExpectCovers(ColourBox(exact, kBlue), Landed(285, 44.25, 345, 104.25));

    // Flag 0 cuts the picture to the sheet: the same drawing, no letterbox.
    const QImage cut = DrawingImage(0);
    ASSERT_EQ(cut.size(), QSize(200, static_cast<int>(std::round(297.0 * kScale))));
    EXPECT_EQ(cut.pixel(0, 70), kSheetEdge);
    EXPECT_EQ(cut.pixel(199, 70), kSheetEdge);
    EXPECT_EQ(cut.pixel(100, 0), kSheetEdge);
    EXPECT_EQ(cut.pixel(100, cut.height() - 1), kSheetEdge);
    ExpectCovers(ColourBox(cut, kBlue), Landed(285, 44.25, 345, 104.25, 0.0));
}

TEST_F(DrawingManagerTest, LayerImageShowsOnlyItsLayersInTheDrawingsFrame) {
    const QRect line = ColourBox(DrawingImage(1), kRed);
    const QImage lines = LayerImage({lineLayer});
    EXPECT_EQ(ColourBox(lines, kRed), line);
    EXPECT_TRUE(ColourBox(lines, kBlue).isNull());
    const QImage circles = LayerImage({circleLayer});
    EXPECT_TRUE(ColourBox(circles, kRed).isNull());
    EXPECT_FALSE(ColourBox(circles, kBlue).isNull());

    // A hidden layer leaves the drawing's picture but keeps its thumbnail.
    ASSERT_EQ(document.SetLayerHide(lineLayer, 1), 1);
    EXPECT_TRUE(ColourBox(DrawingImage(1), kRed).isNull());
    EXPECT_EQ(ColourBox(LayerImage({lineLayer}), kRed), line);

    // No layers: the empty frame.
    const QImage empty = LayerImage({});
    ASSERT_EQ(empty.size(), QSize(200, 200));
    EXPECT_TRUE(ColourBox(empty, kRed).isNull());
    EXPECT_TRUE(ColourBox(empty, kBlue).isNull());
    EXPECT_EQ(empty.pixel(0, 100), kSheetEdge);
}

// Off while FeatureRenderer's style tables cannot be built for a document
// that holds a layer group (they ask for plain layers by the index of every
// entry): every picture of such a document comes back null.
TEST_F(DrawingManagerTest, LayerImageOfAGroupShowsTheLayersBelowIt) {
    const RecordId group = document.AddLayerGroup(QStringLiteral("Group"));
    ASSERT_EQ(document.MoveInLayer(circleLayer, group), 1);
    const QImage grouped = LayerImage({group});
    ASSERT_FALSE(grouped.isNull());
    EXPECT_TRUE(ColourBox(grouped, kRed).isNull());
    EXPECT_FALSE(ColourBox(grouped, kBlue).isNull());
}

TEST_F(DrawingManagerTest, PartDrawingsShowThroughTheirLayoutsClippedToTheRegion) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Detail"));
    Line2dFeature local;
    local.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(100, 0));
    Add(local, kGreen, lineLayer, part);
    const RecordId layoutId = document.AddPartLayout(paper, part, QString());
    ASSERT_GT(layoutId, 0);
    // Twice the size at (50, 50); the region keeps local x 0..50.
    PartDrawingLayout layout = *document.GetPartLayoutByID(layoutId);
    layout.SetOrigin(TqGePnt2d(50, 50));
    ASSERT_EQ(layout.SetScale(2, 1, 0, 1, 1), 1);
    ASSERT_EQ(layout.SetRectangleRegion(TqGePnt2d(0, -10), TqGePnt2d(50, 10)), 1);
    ASSERT_EQ(document.SetPartLayout(layout), 1);

    ExpectCovers(ColourBox(DrawingImage(1), kGreen),
                 Landed(50, 50, 150, 50).adjusted(0, -0.5, 0, 0.5));
    // The part drawing's own picture is its features' box, unclipped.
    const QImage own =
        DrawingManager::CreateDrawingFeatureImage(document, {part}, kPlain, 200, 200, kBack, 1);
    EXPECT_NEAR(ColourBox(own, kGreen).width(), 200.0 / 1.1, 1.0);

    ASSERT_EQ(document.SetDrawingState(part, kDrawingStateHidden), 1);
    EXPECT_TRUE(ColourBox(DrawingImage(1), kGreen).isNull());
    EXPECT_TRUE(ColourBox(LayerImage({lineLayer}), kGreen).isNull());
}

TEST_F(DrawingManagerTest, SeveralDrawingsStandSideBySideInTheGivenOrder) {
    const RecordId second = document.AddPaperFeature(QStringLiteral("Second"));
    Line2dFeature upright;
    upright.SetPoint(TqGePnt2d(210, 20), TqGePnt2d(210, 277));
    Add(upright, kGreen, lineLayer, second);

    const auto image = [&](const std::vector<RecordId>& ids) {
        return DrawingManager::CreateDrawingFeatureImage(document, ids, kPlain, 400, 150, kBack, 1);
    };
    const QImage ordered = image({paper, second});
    ASSERT_EQ(ordered.size(), QSize(400, 150));
    EXPECT_LT(ColourBox(ordered, kRed).right(), 200);
    EXPECT_GT(ColourBox(ordered, kGreen).left(), 200);
    // Both sheets at one height: the two lines share their middle row.
    EXPECT_NEAR(ColourBox(ordered, kRed).center().y(), ColourBox(ordered, kGreen).center().y(),
                1.0);
    const QImage swapped = image({second, paper});
    EXPECT_GT(ColourBox(swapped, kRed).left(), 200);
    EXPECT_LT(ColourBox(swapped, kGreen).right(), 200);
}

TEST_F(DrawingManagerTest, DrawDrawingFeatureDrawsTheAreaWhereTheOutlineSays) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    // Upright through the area and beyond it at both ends.
    Line2dFeature upright;
    upright.SetPoint(TqGePnt2d(50, -50), TqGePnt2d(50, 100));
    upright.SetLineWidthNo(-1);
    upright.SetLineWidth(2.0);
    Add(upright, kRed, lineLayer, part);

    const QRgb ground = qRgb(255, 0, 255);
    const auto draw = [&](int widthMode, TqArrayOfGePnt2d& outline, int* result = nullptr) {
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        QPainter painter(&image);
        painter.translate(20, 10);  // the caller's placement of the picture
        // Corners in either order.
        const int drawn =
            DrawingManager::DrawDrawingFeature(painter, document, part, TqGePnt2d(100, 50),
                                               TqGePnt2d(0, 0), 256, 256, widthMode, 1, outline);
        if (result != nullptr) {
            *result = drawn;
        }
        return image;
    };
    TqArrayOfGePnt2d outline;
    int result = 0;
    const QImage thin = draw(1, outline, &result);
    EXPECT_NE(result, 0);
    // 2.56 px per mm: the 100 x 50 area is 256 x 128, centred top to bottom.
    const double expected[][2] = {{0, 64}, {256, 64}, {256, 192}, {0, 192}, {0, 64}};
    ASSERT_EQ(outline.Length(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(outline[i].X(), expected[i][0], 1e-9) << i;
        EXPECT_NEAR(outline[i].Y(), expected[i][1], 1e-9) << i;
    }
    // No background of its own, and the line cut to the area.
    EXPECT_EQ(thin.pixel(5, 5), ground);
    const QRect line = InkBox(thin, [ground](QRgb pixel) { return pixel != ground; });
    EXPECT_NEAR(line.top(), 10 + 64, 1);
    EXPECT_NEAR(line.bottom() + 1, 10 + 192, 1);
    EXPECT_NEAR(line.center().x(), 20 + 128, 1);
    EXPECT_LE(line.width(), 2);

    // Width mode 0: the 2 mm width at 2.56 px per mm.
    const QImage wide = draw(0, outline);
    EXPECT_GE(InkBox(wide, [ground](QRgb pixel) { return pixel != ground; }).width(), 5);
}

TEST_F(DrawingManagerTest, FeatureListImageFitsTheSamplesWithTheirMargin) {
    ASSERT_EQ(document.SetLayerColorNo(lineLayer, 5), 1);
    const QRgb layerColour =
        ColorRefToQColor(document.GetColorFeatureTable()->GetColorRef(5)).rgb();
    Feature2dList sample;
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(100, 0));
    line.SetLayerID(lineLayer);  // by layer
    line.SetLineWidthNo(-1);
    line.SetLineWidth(1.0);
    sample.AddFeature(&line, 1);

    // A line along x: its length and the margin decide the scale, 200 / 120.
    const QImage image =
        DrawingManager::CreateFeatureListImage(document, sample, 200, 100, kBack, 0, 0.1);
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixel(5, 5), Rgb(kBack));
    EXPECT_EQ(image.pixel(100, 50), layerColour);
    const QRect drawn = InkBox(image, [](QRgb pixel) { return pixel != Rgb(kBack); });
    // Round caps reach half the width beyond the ends.
    EXPECT_NEAR(drawn.left(), 200.0 / 12.0, 3.0);
    EXPECT_NEAR(drawn.right() + 1, 200.0 - 200.0 / 12.0, 3.0);
    // 1 mm at screen size (about 3.8 px), not at the picture's 1.7 px per mm.
    EXPECT_GE(drawn.height(), 4);
    EXPECT_LE(drawn.height(), 6);

    // A circle of radius 10 with a tenth around: 24 mm square. Flag 0 gives
    // the square; an endless line through it neither moves the fit nor stops
    // at the area.
    Feature2dList round;
    Circle2dFeature circle(TqGePnt2d(0, 0), 10);
    round.AddFeature(&circle, 1);
    InfiniteLine2dFeature endless(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    round.AddFeature(&endless, 1);
    const QImage cut =
        DrawingManager::CreateFeatureListImage(document, round, 200, 100, kBack, 0, 0.1);
    ASSERT_EQ(cut.size(), QSize(100, 100));
    EXPECT_NE(cut.pixel(0, 50), Rgb(kBack));
    EXPECT_NE(cut.pixel(99, 50), Rgb(kBack));
    const QImage exact =
        DrawingManager::CreateFeatureListImage(document, round, 200, 100, kBack, 1, 0.1);
    ASSERT_EQ(exact.size(), QSize(200, 100));
    const QRect ring = InkBox(exact, [](QRgb pixel) { return pixel != Rgb(kBack); }) &
                       QRect(0, 0, 200, 45);  // above the endless line
    EXPECT_NEAR(ring.center().x(), 100, 1);
    EXPECT_NEAR(ring.top(), 50 - 100.0 * 10 / 24, 2);

    const QImage nothing =
        DrawingManager::CreateFeatureListImage(document, Feature2dList(), 60, 40, kBack, 0, 0.1);
    ASSERT_EQ(nothing.size(), QSize(60, 40));
    EXPECT_TRUE(InkBox(nothing, [](QRgb pixel) { return pixel != Rgb(kBack); }).isNull());
}

TEST_F(DrawingManagerTest, BadInputGivesNoPicture) {
    const RecordId unknown = 9999;
    struct Case {
        const char* what;
        std::vector<RecordId> ids;
        int width;
        int height;
    };
    const Case cases[] = {
        {"unknown drawing", {unknown}, 100, 100},
        {"no record", {kNoRecord}, 100, 100},
        {"id 0", {0}, 100, 100},
        {"one of two unknown", {paper, unknown}, 100, 100},
        {"no drawing", {}, 100, 100},
        {"zero width", {paper}, 0, 100},
        {"negative height", {paper}, 100, -5},
        {"too large", {paper}, DrawingManager::kMaxImageSide + 1, 10},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(DrawingManager::CreateDrawingFeatureImage(document, c.ids, 0, c.width, c.height,
                                                              kBack, 1)
                        .isNull())
            << c.what;
        if (c.ids.size() == 1) {
            EXPECT_TRUE(DrawingManager::CreateLayerFeatureImage(document, {lineLayer}, 0, c.ids[0],
                                                                c.width, c.height, kBack, 1)
                            .isNull())
                << c.what;
        }
    }
    Feature2dList sample;
    sample.AddFeature(std::make_unique<Circle2dFeature>(TqGePnt2d(0, 0), 1));
    for (const double margin : {-0.1, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(
            DrawingManager::CreateFeatureListImage(document, sample, 50, 50, kBack, 1, margin)
                .isNull());
    }
    EXPECT_TRUE(
        DrawingManager::CreateFeatureListImage(document, sample, 0, 50, kBack, 1, 0.1).isNull());

    QImage target(64, 64, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    const TqGePnt2d origin(0, 0);
    const TqGePnt2d corner(100, 100);
    TqArrayOfGePnt2d outline;
    outline.Add(origin);
    EXPECT_EQ(DrawingManager::DrawDrawingFeature(painter, document, unknown, origin, corner, 64, 64,
                                                 1, 1, outline),
              0);
    EXPECT_EQ(outline.Length(), 0);
    EXPECT_EQ(DrawingManager::DrawDrawingFeature(painter, document, paper, origin, corner, 64, 0, 1,
                                                 1, outline),
              0);
    EXPECT_EQ(DrawingManager::DrawDrawingFeature(painter, document, paper, origin, origin, 64, 64,
                                                 1, 1, outline),
              0);
    EXPECT_EQ(DrawingManager::DrawDrawingFeature(painter, document, paper, origin, corner, 64, 64,
                                                 3, 1, outline),
              0);
    EXPECT_EQ(DrawingManager::DrawDrawingFeature(
                  painter, document, paper, origin,
                  TqGePnt2d(std::numeric_limits<double>::infinity(), 1), 64, 64, 1, 1, outline),
              0);
}
