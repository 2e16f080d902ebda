// The item painters as the pickers, lists and property cells use them:
// where a line type's dashes fall at the item's width, how thick a width's
// stroke is, where numbers, samples and names go, and which state colours
// an item takes; in both languages, whose labels differ in width.

#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineWidthFeature.h"
#include "platform/LoadResString.h"
#include "tests/controls/BothLanguagesSuite.h"
#include "tests/support/PixelTools.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// 96 dots per inch, so that millimetres map to known pixels.
QImage PainterImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

bool IsDark(QRgb pixel) {
    return qGray(pixel) < 100;
}

// Anti-aliased strokes included.
bool IsInk(QRgb pixel) {
    return qGray(pixel) < 200;
}

// The runs [first, last] of dark pixels along a row.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (!IsDark(image.pixel(x, y))) {
            continue;
        }
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    return runs;
}

LineTypeFeature MakeLineType(int number, const char* name, const std::vector<double>& segments) {
    LineTypeFeature lineType;
    lineType.SetLineType(static_cast<std::int16_t>(number), QString::fromLatin1(name), segments);
    return lineType;
}

// A line type item in the test palette and font; the rest as the pickers
// paint it.
LineItemPaintInfo LineTypeInfo(QPainter& painter, const QFont& font, const QPalette& palette,
                               const QRect& rect, int number, const LineTypeFeature* lineType) {
    LineItemPaintInfo info;
    info.painter = &painter;
    info.font = &font;
    info.rect = rect;
    info.number = number;
    info.lineType = lineType;
    info.palette = &palette;
    return info;
}

class ItemPainters : public BothLanguagesSuite {
protected:
    QPalette palette = PixelTestPalette();
    QFont font = QFont(QStringLiteral("DejaVu Sans"), 9);
};

TEST_P(ItemPainters, LineTypeSampleSpansWholePatternsAtTheItemsWidth) {
    // A pattern longer than twice the sample shrinks to two whole repeats:
    // half dash, gap, dash, gap, half dash, ending at the right edge.
    const int width = 190;  // about 50 mm
    const LineTypeFeature longDash = MakeLineType(20, "Long", {60.0, 20.0});
    QImage image = PainterImage(200, 16);
    {
        QPainter painter(&image);
        DrawLineTypeSample(painter, Qt::black, QRect(5, 0, width, 16), &longDash);
    }
    const auto runs = DarkRuns(image, 8);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs.front().first, 5);
    EXPECT_EQ(runs.back().second, 5 + width - 1);
    const int half = runs[0].second - runs[0].first + 1;
    EXPECT_NEAR(runs[1].second - runs[1].first + 1, 2 * half, 2);
    EXPECT_NEAR(runs[2].second - runs[2].first + 1, half, 2);
    // Three quarters of each pattern is dash.
    EXPECT_NEAR(runs[1].first - runs[0].second - 1, (2 * half) / 3, 2);
    EXPECT_EQ(image.pixel(5, 7), qRgb(255, 255, 255)) << "one pixel high";

    // A short pattern repeats as often as it fits; a solid one is one run.
    const LineTypeFeature dashed = MakeLineType(2, "Dashed", {4.0, 1.5});
    const LineTypeFeature solid = MakeLineType(1, "Continuous", {});
    image = PainterImage(200, 16);
    {
        QPainter painter(&image);
        DrawLineTypeSample(painter, Qt::black, QRect(0, 0, width, 8), &dashed);
        DrawLineTypeSample(painter, Qt::black, QRect(0, 8, width, 8), &solid);
    }
    // 50 mm over 2.75 mm halves: 18 repeats, 19 dashes.
    EXPECT_EQ(DarkRuns(image, 4).size(), 19u);
    EXPECT_EQ(DarkRuns(image, 12), (std::vector<std::pair<int, int>>{{0, width - 1}}));
}

TEST_P(ItemPainters, LineWidthStrokeIsAsThickAsTheWidthWithinTheItem) {
    struct Case {
        double millimetres;
        int rows;  // 96 dpi x mm x 1.8 / 25.4, at least a hairline, at most height - 2
    };
    const Case cases[] = {{0.13, 1}, {0.5, 3}, {1.0, 6}, {2.0, 13}, {5.0, 14}};
    for (const Case& c : cases) {
        const LineWidthFeature lineWidth(1, c.millimetres);
        QImage image = PainterImage(60, 16);
        {
            QPainter painter(&image);
            DrawLineWidthSample(painter, Qt::black, QRect(10, 0, 40, 16), &lineWidth);
        }
        const QRect ink = testsupport::InkBox(image, IsDark);
        EXPECT_EQ(ink.height(), c.rows) << c.millimetres;
        EXPECT_EQ(ink.left(), 10) << "flat ends";
        EXPECT_EQ(ink.right(), 49);
        EXPECT_NEAR(ink.center().y(), 8, 1) << c.millimetres;
    }
}

TEST_P(ItemPainters, LineItemNumberColumnAndSampleFollowTheListMode) {
    const LineTypeFeature dashed = MakeLineType(3, "Dashed fine", {2.0, 1.0});
    const QFontMetrics metrics(font);
    struct Case {
        bool listMode;
        const char* measure;
    };
    for (const Case& c : {Case{false, "8:"}, Case{true, "88:"}}) {
        QImage image = PainterImage(300, 18);
        QPainter painter(&image);
        LineItemPaintInfo info = LineTypeInfo(painter, font, palette, QRect(0, 0, 300, 18), 3, &dashed);
        info.listMode = c.listMode;
        DrawLineTypeItem(info);
        painter.end();
        // The sample starts 5 pixels after the number column and runs 95.
        const int sampleLeft = metrics.horizontalAdvance(QString::fromLatin1(c.measure)) + 5;
        const auto runs = DarkRuns(image, 9);
        const auto first = std::find_if(
            runs.begin(), runs.end(), [&](const auto& run) { return run.first >= sampleLeft - 1; });
        ASSERT_NE(first, runs.end());
        EXPECT_EQ(first->first, sampleLeft) << c.measure;
        const QRect number = testsupport::InkBox(image, IsDark, QRect(0, 0, sampleLeft - 5, 18));
        ASSERT_FALSE(number.isNull());
        if (c.listMode) {
            EXPECT_GE(number.left(),
                      sampleLeft - 5 - metrics.horizontalAdvance(QStringLiteral("3:")))
                << "right-aligned";
        } else {
            EXPECT_LE(number.left(), 2) << "left-aligned";
        }
        // The name follows 5 pixels after the sample.
        const QRect name = testsupport::InkBox(image, IsDark, QRect(sampleLeft + 91, 0, 300, 18));
        ASSERT_FALSE(name.isNull());
        EXPECT_NEAR(name.left(), sampleLeft + 95, 3);
    }
}

TEST_P(ItemPainters, LayerEntriesShowTheirLabelAndWhatTheLayerHas) {
    // The line type layer entry: the label, then the layer's line type in
    // parentheses; the name is drawn where the label says, its width is the
    // language's.
    const QFontMetrics metrics(font);
    const LineTypeFeature dashed = MakeLineType(2, "Dashed", {4.0, 1.5});
    const ColorFeature red(2, ColorFeature::MakeColorRef(255, 0, 0), QStringLiteral("Red"));
    QImage image = PainterImage(320, 36);
    QPainter painter(&image);
    DrawLineTypeItem(LineTypeInfo(painter, font, palette, QRect(0, 0, 320, 18), 0, &dashed));
    ColorItemPaintInfo color;
    color.painter = &painter;
    color.font = &font;
    color.rect = QRect(0, 18, 320, 18);
    color.number = 0;
    color.color = &red;
    color.palette = &palette;
    DrawColorItem(color);
    painter.end();

    // No number for the layer entry: the sample starts after the "8:" room.
    const QString lineLabel = LoadResString(10393) + QStringLiteral(" (Dashed)");
    const auto runs = DarkRuns(image, 9);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().first, 5);
    const int sampleRight = metrics.horizontalAdvance(QStringLiteral("8:")) + 95;
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(),
                            [&](const auto& run) { return run.second == sampleRight - 1; }));
    const QRect lineText = testsupport::InkBox(image, IsDark, QRect(sampleRight + 1, 0, 320, 18));
    ASSERT_FALSE(lineText.isNull());
    EXPECT_NEAR(lineText.width(), metrics.horizontalAdvance(lineLabel), 6);

    // The colour's label is right-aligned; the swatch runs up to it.
    const QString colorLabel = LoadResString(10373) + QStringLiteral(" (Red)");
    const int labelLeft = 320 - metrics.horizontalAdvance(colorLabel);
    const QRect colorText = testsupport::InkBox(image, IsDark, QRect(labelLeft - 1, 18, 320, 18));
    ASSERT_FALSE(colorText.isNull());
    EXPECT_NEAR(colorText.left(), labelLeft, 3);
    const QRect swatch = testsupport::InkBox(
        image, [](QRgb p) { return p == qRgb(255, 0, 0); }, QRect(0, 18, 320, 18));
    EXPECT_EQ(swatch.left(), 5 - 2 + 1) << "the frame is 1 pixel, 2 left of the swatch's room";
    EXPECT_EQ(swatch.right(), labelLeft - 5 - 1 - 2);
}

TEST_P(ItemPainters, ColourItemsTakeTheirStateColours) {
    const ColorFeature red(2, ColorFeature::MakeColorRef(255, 0, 0), QStringLiteral("Red"));
    const ColorFeature user(100, ColorFeature::MakeColorRef(0, 200, 0), QStringLiteral("Mine"));
    const QFontMetrics metrics(font);
    auto paint = [&](int number, const ColorFeature* color, bool selected, bool focused,
                     bool disabled) {
        QImage image = PainterImage(200, 18);
        QPainter painter(&image);
        ColorItemPaintInfo info;
        info.painter = &painter;
        info.font = &font;
        info.rect = QRect(0, 0, 200, 18);
        info.number = number;
        info.color = color;
        info.selected = selected;
        info.focused = focused;
        info.disabled = disabled;
        info.drawFocusRect = true;
        info.palette = &palette;
        DrawColorItem(info);
        return image;
    };
    // Selected and focused: highlight behind; selected alone: button face.
    EXPECT_EQ(paint(2, &red, true, true, false).pixel(1, 1), QColor(0, 0, 200).rgb());
    EXPECT_EQ(paint(2, &red, true, false, false).pixel(1, 1), QColor(200, 200, 200).rgb());
    EXPECT_EQ(paint(2, &red, false, false, false).pixel(1, 1), qRgb(255, 255, 255));
    // Disabled: the swatch at alpha 100 over the face.
    const QImage disabled = paint(2, &red, false, false, true);
    const QColor faded = disabled.pixel(40, 9);
    EXPECT_NEAR(faded.red(), (255 * 100 + 200 * 155) / 255, 2);
    EXPECT_NEAR(faded.green(), (200 * 155) / 255, 2);
    // 0x7FFF: the background and the focus frame only.
    const QImage none = paint(0x7FFF, &red, true, true, false);
    const QRect frame = testsupport::InkBox(none, [](QRgb p) { return p != qRgb(0, 0, 200); });
    EXPECT_EQ(frame, QRect(0, 0, 200, 18)) << "only the focus frame on the highlight";
    EXPECT_EQ(none.pixel(100, 9), QColor(0, 0, 200).rgb());

    // Colour 100: measured on "888:", no name; the swatch runs to the edge.
    const QImage numbered = paint(100, &user, false, false, false);
    const QRect swatch = testsupport::InkBox(numbered, [](QRgb p) { return p == qRgb(0, 200, 0); });
    EXPECT_EQ(swatch.left(), metrics.horizontalAdvance(QStringLiteral("888:")) + 5 - 2 + 1);
    EXPECT_EQ(swatch.right(), 200 - 5 - 1 - 2);
}

TEST_P(ItemPainters, ArrowAndToleranceItemsDrawTheirGlyphs) {
    // Kind 0 of the arrows is the label alone, kinds beyond 13 the number
    // alone; a drawn arrow reaches close to the item's right edge.
    auto paintArrow = [&](int kind) {
        QImage image = PainterImage(120, 20);
        QPainter painter(&image);
        DrawArrowItem(painter, &font, QRect(0, 0, 120, 20), kind, false, false, true, true,
                      &palette);
        return image;
    };
    const QFontMetrics metrics(font);
    const QRect label = testsupport::InkBox(paintArrow(0), IsInk);
    ASSERT_FALSE(label.isNull());
    EXPECT_NEAR(label.width(), metrics.horizontalAdvance(LoadResString(10397)), 4);
    const QRect numberOnly = testsupport::InkBox(paintArrow(14), IsInk);
    EXPECT_LT(numberOnly.right(), 2 + metrics.horizontalAdvance(QStringLiteral("14:")) + 2);
    for (int kind = 1; kind <= 13; ++kind) {
        const QRect ink = testsupport::InkBox(paintArrow(kind), IsInk);
        EXPECT_GT(ink.right(), 100) << kind;
    }
    // Tolerance kind 0 has no glyph: its name starts after the glyph box.
    auto paintTolerance = [&](int kind) {
        QImage image = PainterImage(200, 20);
        QPainter painter(&image);
        DrawToleranceItem(painter, &font, QRect(0, 0, 200, 20), kind, false, false, true, &palette);
        return image;
    };
    const double glyph = 0.8 * 20;
    EXPECT_GE(testsupport::InkBox(paintTolerance(0), IsInk).left(), glyph + 8 - 1);
    for (int kind = 1; kind <= 14; ++kind) {
        const QRect box = testsupport::InkBox(paintTolerance(kind), IsInk,
                                              QRect(0, 0, static_cast<int>(glyph) + 6, 20));
        EXPECT_TRUE(box.isValid()) << kind;
    }
}

INSTANTIATE_IN_BOTH_LANGUAGES(ItemPainters);

}  // namespace
