/*
 * Tests texts and arrows from measured sizes to drawn pixels. Font, MakeText and BlockText build
 * on one another: a setting with known height and line spacing, a text created from it, and a text
 * whose measured block is replaced by a fixed one, so that the geometry tests do not depend on
 * glyph widths. RenderFeatures draws features straight through a FeatureRenderer at 2 px per mm
 * with y upwards, and the results go to reference images or to pixel counts. The last test sends
 * the same kind of content through a Draw2dView's temporary drawing instead.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/DrawingManager.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "tests/core/vivoru/FeatureArchive.h"
#include "tests/core/vivoru/ReferenceImage.h"
#include "tests/core/vivoru/TestViewHost.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using testsupport::kNaN;
using testsupport::kTol;

// The height and the line spacing are fixed so that block heights can be worked out by hand: n
// lines take n * 3.5 + (n - 1) * 1.0. The metrics test repeats both numbers as its h and ls, so a
// change here has to be made there too.
TextSetting Font(const char* family = "DejaVu Sans", double height = 3.5) {
    TextSetting setting;
    setting.SetFontName(QString::fromUtf8(family));
    setting.SetTextHeight(height);
    setting.SetLineSpacing(1.0);
    return setting;
}

// A fatal ASSERT cannot be used in a function that returns a value, so a failed creation is
// recorded and an empty text returned, which lets the caller go on without dereferencing null.
Text2dFeature MakeText(const QString& string, const TextSetting& setting,
                       const TqGePnt2d& point = TqGePnt2d(0, 0), double degrees = 0.0) {
    auto text = FeatureCreator::CreateTextFeature(string, point, degrees, &setting);
    EXPECT_NE(text, nullptr);
    return text != nullptr ? *text : Text2dFeature();
}

// A text with a block of a known size, for the geometry.
Text2dFeature BlockText(int alignment, double degrees = 0.0) {
    TextSetting setting = Font();
    setting.SetAlignment(alignment);
    Text2dFeature text = MakeText(QStringLiteral("A"), setting, TqGePnt2d(10, 20), degrees);
    // With automatic layout off, the block is the 8 x 4 given here instead of the measured size of
    // "A".
    text.SetAutoLayout(0);
    text.SetLayoutRect(8, 4);
    return text;
}

// The ASSERT leaves only this helper; the calling test runs on after it.
void ExpectBox(const Feature2dBase& feature, double xmin, double ymin, double xmax, double ymax) {
    TqGeBndBox2d box;
    ASSERT_TRUE(feature.GetBox(box));
    EXPECT_NEAR(box.GetMinPoint().X(), xmin, 1e-7);
    EXPECT_NEAR(box.GetMinPoint().Y(), ymin, 1e-7);
    EXPECT_NEAR(box.GetMaxPoint().X(), xmax, 1e-7);
    EXPECT_NEAR(box.GetMaxPoint().Y(), ymax, 1e-7);
}

}  // namespace

// ---- text metrics

TEST(TextMetrics, BlockFollowsLinesSpacingsFactorAndWritingDirection) {
    // The width of "ABC" depends on the font, so it is measured once and the expected widths are
    // written as multiples or sums of it. A single line is exactly as high as the text, with no
    // line spacing added.
    const TextSetting base = Font();
    const double h = 3.5;
    const double ls = 1.0;
    const double abc = MakeText(QStringLiteral("ABC"), base).GetLayoutWidth();
    // Guards the cases below: with a width near zero, a doubled width could hardly be told from a
    // plain one.
    ASSERT_GT(abc, 0.5);
    EXPECT_NEAR(MakeText(QStringLiteral("ABC"), base).GetLayoutHeight(), h, kTol);

    TextSetting spaced = base;
    spaced.SetCharSpacing(0.7);
    TextSetting wide = base;
    wide.SetWidthFactor(2.0);
    TextSetting vertical = base;
    vertical.SetLayout(1);
    TextSetting verticalSpaced = vertical;
    verticalSpaced.SetCharSpacing(0.5);
    verticalSpaced.SetWidthFactor(0.5);

    struct Case {
        const char* name;
        QString string;
        TextSetting setting;
        double width;
        double height;
    };
    // CRLF is one break, while a lone LF or CR is one each, and trailing breaks add empty lines:
    // "ABC\n\n" is three lines, 3 * 3.5 + 2 * 1.0 = 12.5 high. The widest line sets the width.
    // Character spacing falls only between characters, so "ABC" gains 2 * 0.7 = 1.4. In vertical
    // writing a column is one text height wide, and factor and spacing act along it: "AB" gives 2
    // * 3.5 * 0.5 + 0.5 = 4, the spacing itself not being scaled.
    const std::vector<Case> cases = {
        {"two lines by CRLF", QStringLiteral("ABC\r\nAB"), base, abc, 2 * h + ls},
        {"lines by LF and CR", QStringLiteral("AB\nABC\rA"), base, abc, 3 * h + 2 * ls},
        {"empty lines count", QStringLiteral("ABC\n\n"), base, abc, 3 * h + 2 * ls},
        {"character spacing between characters", QStringLiteral("ABC"), spaced, abc + 2 * 0.7, h},
        {"width factor scales the width", QStringLiteral("ABC"), wide, 2 * abc, h},
        {"vertical column", QStringLiteral("ABC"), vertical, h, 3 * h},
        {"vertical columns", QStringLiteral("ABC\nA"), vertical, 2 * h + ls, 3 * h},
        {"vertical spacing and factor along the column", QStringLiteral("AB"), verticalSpaced, h,
         2 * h * 0.5 + 0.5},
    };
    for (const Case& c : cases) {
        const Text2dFeature text = MakeText(c.string, c.setting);
        EXPECT_NEAR(text.GetLayoutWidth(), c.width, 1e-6) << c.name;
        EXPECT_NEAR(text.GetLayoutHeight(), c.height, 1e-6) << c.name;
        // Both sizes start at a value no text can have, so a call that left them unwritten would
        // fail the comparison.
        double w = -1.0;
        double hh = -1.0;
        EXPECT_EQ(DrawingManager::GetTextSize(text, w, hh), 1) << c.name;
        EXPECT_NEAR(w, c.width, 1e-6) << c.name;
        EXPECT_NEAR(hh, c.height, 1e-6) << c.name;
    }
    double w = -1.0;
    double hh = -1.0;
    // A text without characters gives 0, yet both outputs are still set to zero.
    EXPECT_EQ(DrawingManager::GetTextSize(Text2dFeature(), w, hh), 0);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(hh, 0.0);
}

// Each string is measured in three passes: on this thread, on a new thread in the same order, and
// on another new thread in reverse order. All three must agree exactly with one another and with a
// full TextLayout, hence EXPECT_EQ on doubles instead of a tolerance.
TEST(TextMetrics, BlockMeasuredAloneIsTheLaidOutBlockInEveryThread) {
    // Imports measure texts without laying out their glyphs, on several
    // threads with fonts and advances kept per thread: the block must be
    // the layout's to the bit, whatever was measured before.
    TextSetting bold = Font();
    bold.SetBold(1);
    TextSetting italic = Font();
    italic.SetItalic(1);
    TextSetting japanese = Font("IPAGothic");
    TextSetting spaced = Font();
    spaced.SetCharSpacing(0.3);
    spaced.SetWidthFactor(0.7);
    TextSetting vertical = japanese;
    vertical.SetLayout(1);
    vertical.SetCharSpacing(0.4);
    TextSetting atVertical = Font();
    // A leading @ is the Windows way to name a font's variant for vertical writing.
    atVertical.SetFontName(QStringLiteral("@IPAGothic"));
    const QString pair = QString::fromUcs4(U"\U00020BB7");  // outside the BMP
    // This is the first half of the surrogate pair above, without its second. It is no character
    // on its own, but measuring and laying out must still treat it alike.
    const QString lone(QChar(0xD842));
    struct Case {
        QString string;
        TextSetting setting;
    };
    // The first three entries must stay in place: the checks at the end read indices 0, 1 and 2 as
    // the regular, bold and italic form of the same string.
    const std::vector<Case> cases = {
        {QStringLiteral("Wide WWW"), Font()},
        {QStringLiteral("Wide WWW"), bold},
        {QStringLiteral("Wide WWW"), italic},
        {QStringLiteral("Wide WWW"), japanese},
        {QStringLiteral("ab\r\nabc\rx\n\n"), spaced},
        {QStringLiteral("\r\r\n"), Font()},
        {QString(), Font()},
        {QStringLiteral("φ20 ±0.1 日本") + pair + QStringLiteral("x"), Font()},
        {QStringLiteral("x") + lone + QStringLiteral("y") + pair, japanese},
        {QStringLiteral("縦書き\n") + pair + QStringLiteral("ab"), vertical},
        {QStringLiteral("AB"), atVertical},
    };
    const auto measureAll = [&] {
        std::vector<std::pair<double, double>> blocks;
        for (const Case& c : cases) {
            const TextLayout::Extent extent = TextLayout::Measure(c.string, c.setting);
            blocks.emplace_back(extent.width, extent.height);
        }
        return blocks;
    };
    const std::vector<std::pair<double, double>> here = measureAll();
    std::vector<std::pair<double, double>> fresh;
    // Joining at once means that fresh is complete before it is read, and that cases, captured by
    // reference, outlives the thread.
    std::thread([&] { fresh = measureAll(); }).join();
    std::vector<std::pair<double, double>> backwards;
    std::thread([&] {
        // The cases run last to first, so each is measured after different predecessors than in
        // the other passes. Inserting at the front puts the results back in the order of cases, so
        // index i means the same string in all three vectors.
        for (auto c = cases.rbegin(); c != cases.rend(); ++c) {
            const TextLayout::Extent extent = TextLayout::Measure(c->string, c->setting);
            backwards.emplace(backwards.begin(), extent.width, extent.height);
        }
    }).join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].string.toStdString());
        const TextLayout layout(cases[i].string, cases[i].setting);
        EXPECT_EQ(here[i].first, layout.GetWidth());
        EXPECT_EQ(here[i].second, layout.GetHeight());
        EXPECT_EQ(fresh[i], here[i]);
        EXPECT_EQ(backwards[i], here[i]);
    }
    // Bold and italic are their own fonts.
    EXPECT_GT(here[1].first, here[0].first);
    // Italic is compared with bold, not with regular, since a slanted form may keep the advances
    // of the upright one.
    EXPECT_NE(here[2].first, here[1].first);
}

TEST(TextMetrics, JapaneseAndGreekDrawInEveryFamily) {
    // A Latin family falls back to a Japanese font for the characters it
    // lacks, so nothing is drawn as empty boxes of no width.
    for (const char* family : {"IPAGothic", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        const Text2dFeature text = MakeText(QStringLiteral("日本語 φ20"), Font(family));
        // The bound, 3 * 3.5 * 0.8 = 8.4, is for the three Japanese characters alone at a little
        // less than a full text height each. The rest of the string is slack.
        EXPECT_GT(text.GetLayoutWidth(), 3 * 3.5 * 0.8);
        QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        Draw2dDocument document;
        TqGeBndBox2d view(0, 0, 60, 20);
        {
            // The renderer lives in its own block so that it is destroyed before the painter ends.
            // The transform draws 4 px per unit with y turned upwards: y = 0 falls on the lower
            // edge at 40 px and y = 10 on the upper one.
            FeatureRenderer renderer(document, painter, QTransform(4, 0, 0, -4, 0, 40), 4, view,
                                     FeatureRenderer::Settings());
            Text2dFeature placed = text;
            placed.SetPoint(TqGePnt2d(1, 2));
            renderer.Draw(placed);
        }
        painter.end();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            // The text starts at x = 1, that is at pixel 4, and a full-width character of height
            // 3.5 spans about 14 px. The first 12 columns therefore hold ink from the first
            // character only.
            for (int x = 0; x < 12; ++x) {
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 10) << "the first character draws";
    }
}

// ---- text geometry

TEST(TextGeometry, AlignmentPlacesTheBlockAroundTheBasePoint) {
    // Base point (10, 20), block 8 x 4.
    const double xs[] = {10, 6, 2};
    const double ys[] = {20, 18, 16};
    for (int alignment = 0; alignment < 9; ++alignment) {
        SCOPED_TRACE(alignment);
        const Text2dFeature text = BlockText(alignment);
        // The remainder by 3 chooses left, centre or right and the quotient chooses bottom, middle
        // or top. Alignment 5 gives x = 2 and y = 18, a block from (2, 18) to (10, 22) with the
        // base point in the middle of its right edge.
        const double x = xs[alignment % 3];
        const double y = ys[alignment / 3];
        ExpectBox(text, x, y, x + 8, y + 4);
        EXPECT_NEAR(text.GetBlockOrigin().X(), x, kTol);
        EXPECT_NEAR(text.GetBlockOrigin().Y(), y, kTol);
    }
}

TEST(TextGeometry, BoxPointsAndHitFollowTheAngle) {
    // A quarter turn about the base point (10, 20) sends the width of 8 upwards, from y = 20 to
    // 28, and the height of 4 to the left, from x = 10 to 6.
    ExpectBox(BlockText(0, 90), 6, 20, 10, 28);
    const Text2dFeature turned = BlockText(0, 30);
    const double c = std::cos(30 * TqGe::kDegToRad);
    const double s = std::sin(30 * TqGe::kDegToRad);
    // Different corners set the limits: the upper left one gives the least x, 10 - 2 = 8, the
    // lower right one the greatest x, about 16.93, and the upper right one the greatest y, 20 + 4
    // + 3.46 = 27.46.
    ExpectBox(turned, 10 - 4 * s, 20, 10 + 8 * c, 20 + 8 * s + 4 * c);

    TqArrayOfGePnt2d points;
    turned.GetFeaturePoints(points);
    ASSERT_EQ(points.Length(), 5);
    EXPECT_TRUE(points[0].IsEqual(TqGePnt2d(10, 20), kTol));
    // The far end of the bottom edge, about (16.93, 24). With alignment 0 the base point is itself
    // the lower left corner of the block.
    EXPECT_TRUE(points[2].IsEqual(TqGePnt2d(10 + 8 * c, 20 + 8 * s), kTol));

    // The centre of the block, (4, 2) in the text's own axes, turned by 30 degrees and moved to
    // the base point. A hit anywhere in the block gives 0, a point outside gives its distance, and
    // one farther away than the tolerance gives -1.
    const TqGePnt2d inside(10 + 4 * c - 2 * s, 20 + 4 * s + 2 * c);
    EXPECT_EQ(turned.HitTest(inside, 0.1), 0.0);
    // 0.5 beyond the far edge along the text's own y axis.
    const TqGePnt2d above(10 + 4 * c - 4.5 * s, 20 + 4 * s + 4.5 * c);
    EXPECT_NEAR(turned.HitTest(above, 1.0), 0.5, 1e-9);
    EXPECT_EQ(turned.HitTest(above, 0.4), -1.0);
    // An empty text is a point at its base.
    Text2dFeature empty;
    // The box has no extent here, yet GetBox still has to return true, which ExpectBox asserts.
    empty.SetPoint(TqGePnt2d(3, 4));
    ExpectBox(empty, 3, 4, 3, 4);
}

TEST(TextGeometry, TransformsMoveTurnScaleAndMirrorReadably) {
    struct Case {
        const char* name;
        TqGeGTrsf2d map;
        double sizeScale;
        double angle;
        int alignment;
        double height;
    };
    TqGeGTrsf2d move;
    move.SetTranslation(TqGeVec2d(5, -3));
    TqGeGTrsf2d rotate;
    rotate.SetRotation(TqGePnt2d(0, 0), 90 * TqGe::kDegToRad);
    TqGeGTrsf2d scale;
    scale.SetScale(TqGePnt2d(0, 0), 2.0);
    TqGeGTrsf2d mirrorY;  // about the y axis
    mirrorY.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(0, 1));
    TqGeGTrsf2d mirrorX;  // about the x axis
    mirrorX.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    // A mirror image must stay readable, so the angle remains 0 and the alignment changes sides
    // instead. Mirrored about the y axis, the base point (10, 20) goes to (-10, 20) and the block
    // to x from -18 to -10, so the base is now at the lower right, alignment 2. About the x axis,
    // the base moves to the upper left, alignment 6.
    const std::vector<Case> cases = {
        {"move", move, 1.0, 0, 0, 3.5},
        {"rotate", rotate, 1.0, 90, 0, 3.5},
        {"scale with sizes", scale, 2.0, 0, 0, 7.0},
        {"mirror left-right", mirrorY, 1.0, 0, 2, 3.5},
        {"mirror top-bottom", mirrorX, 1.0, 0, 6, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text2dFeature before = BlockText(0);
        Text2dFeature text = before;
        // The map moves the points while sizeScale alone changes the text height: for the scale
        // case both are 2, giving height 7 and a block of 16 x 8 at (20, 40). If the two
        // disagreed, the box check below would fail.
        ASSERT_TRUE(text.Transform(c.map, c.sizeScale));
        EXPECT_TRUE(text.GetPoint().IsEqual(c.map.Transform(before.GetPoint()), kTol));
        EXPECT_NEAR(text.GetAngle(), c.angle, 1e-9);
        EXPECT_EQ(text.GetAlignment(), c.alignment);
        EXPECT_NEAR(text.GetTextSetting().GetTextHeight(), c.height, kTol);
        // The block lies where the map takes the old block.
        TqArrayOfGePnt2d corners;
        before.GetCorners(corners);
        TqGeBndBox2d expected;
        // These maps turn by quarter turns at most, so the box around the mapped corners is the
        // mapped block itself.
        for (const TqGePnt2d& corner : corners) {
            expected.Add(c.map.Transform(corner));
        }
        ExpectBox(text, expected.GetMinPoint().X(), expected.GetMinPoint().Y(),
                  expected.GetMaxPoint().X(), expected.GetMaxPoint().Y());
    }
}

TEST(TextGeometry, ScaleSizeThereAndBackIsEqual) {
    TextSetting setting = Font();
    setting.SetCharSpacing(0.3);
    const Text2dFeature original = MakeText(QStringLiteral("X = 10\r\nY = 20"), setting);
    Text2dFeature text = original;
    // Text height, character spacing and block all grow by the factor, while the base point must
    // stay exactly where it was, hence the zero tolerance below.
    ASSERT_EQ(text.ScaleSize(3.0, 0), 1);
    EXPECT_NEAR(text.GetTextSetting().GetTextHeight(), 10.5, kTol);
    EXPECT_NEAR(text.GetTextSetting().GetCharSpacing(), 0.9, kTol);
    EXPECT_NEAR(text.GetLayoutWidth(), 3 * original.GetLayoutWidth(), 1e-9);
    EXPECT_TRUE(text.GetPoint().IsEqual(original.GetPoint(), 0.0));
    // One third has no exact binary form, so the sizes may come back with a rounding difference
    // that IsEqual's default tolerance has to absorb.
    ASSERT_EQ(text.ScaleSize(1.0 / 3.0, 0), 1);
    EXPECT_TRUE(text.IsEqual(original));
    // A refused factor returns 0 and leaves the text as it was, which the comparison after the
    // loop confirms. NaN is listed because it compares false with everything, so a plain test for
    // values up to zero lets it through.
    for (const double bad : {0.0, -1.0, kNaN}) {
        EXPECT_EQ(text.ScaleSize(bad, 1), 0);
    }
    EXPECT_TRUE(text.IsEqual(original));
    // A new text is measured again.
    ASSERT_EQ(text.ScaleSize(2.0, 1), 1);
    // Two lines are 2 * 3.5 + 1.0 = 8 high. Reaching 16 takes a doubled line spacing as well, 2 *
    // 7 + 2.
    EXPECT_NEAR(text.GetLayoutHeight(), 2 * original.GetLayoutHeight(), 1e-9);
}

TEST(TextFeature, CreateRefusesWhatCannotBeBuilt) {
    TextSetting gathered = Font();
    // A setting that still has an unset height cannot make a text, whereas no setting at all is
    // accepted further down and gives the defaults.
    gathered.SetTextHeight(kUnsetSettingDouble);
    EXPECT_EQ(
        FeatureCreator::CreateTextFeature(QStringLiteral("A"), TqGePnt2d(kNaN, 0), 0, nullptr),
        nullptr);
    EXPECT_EQ(
        FeatureCreator::CreateTextFeature(QStringLiteral("A"), TqGePnt2d(0, 0), kNaN, nullptr),
        nullptr);
    EXPECT_EQ(FeatureCreator::CreateTextFeature(QStringLiteral("A"), TqGePnt2d(0, 0), 0, &gathered),
              nullptr);
    // An empty string is allowed, and an angle beyond a full turn is brought back into range: 370
    // becomes 10.
    auto text = FeatureCreator::CreateTextFeature(QString(), TqGePnt2d(1, 2), 370, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->GetAngle(), 10, kTol);
    EXPECT_EQ(text->GetAutoLayout(), 1);
    EXPECT_EQ(text->GetTextSetting().GetTextHeight(), TextSetting().GetTextHeight());
}

TEST(TextFeature, SettingColourIsTheTextColour) {
    Text2dFeature text = MakeText(QStringLiteral("A"), Font());
    TextSetting red = Font();
    red.SetColorNo(2);
    ASSERT_EQ(text.SetTextSetting(red), 1);
    EXPECT_EQ(text.GetColorNo(), 2);
    // The link holds in the other direction as well: colouring the feature changes the number that
    // its setting reports.
    text.SetColorNo(5);
    EXPECT_EQ(text.GetTextSetting().GetColorNo(), 5);
    // Unset values keep what the text has.
    TextSetting partial;
    // Everything is marked unset before the height is given, so the height is the only value
    // passed on. Without this the defaults in partial would overwrite the font name and colour
    // checked below.
    partial.SetUndefined();
    partial.SetTextHeight(5.0);
    ASSERT_EQ(text.SetTextSetting(partial), 1);
    EXPECT_EQ(text.GetTextSetting().GetFontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(text.GetTextSetting().GetTextHeight(), 5.0);
    EXPECT_EQ(text.GetColorNo(), 5);
}

TEST(TextFeature, ArchiveRoundTripAndCopies) {
    TextSetting setting = Font("IPAGothic", 5.0);
    setting.SetAlignment(4);
    setting.SetSlantAngle(15);
    setting.SetBold(1);
    Text2dFeature text = MakeText(QStringLiteral("部品 A-1\r\nφ20"), setting, TqGePnt2d(3, 4), 30);
    text.SetLayerID(7);
    featurearchive::ExpectRoundTrip(text);
    // A fixed block cannot be worked out again from the string, so its size and the automatic
    // layout flag have to travel through the archive themselves.
    Text2dFeature fixed = text;
    fixed.SetAutoLayout(0);
    fixed.SetLayoutRect(40, 12);
    featurearchive::ExpectRoundTrip(fixed);
    EXPECT_FALSE(fixed.IsEqual(text));

    // Copy fills an existing empty text from the factory, while CopyObject makes a new one. Both
    // routes must end in an equal text.
    auto made = FeatureFactory::Create(kFeatureText);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->Copy(&text, 3), 1);
    EXPECT_TRUE(made->IsEqual(text));
    EXPECT_TRUE(text.CopyObject()->IsEqual(text));
}

// ---- arrows

namespace {

// The direction runs from the tip along the shaft, not the way the arrow points: (1, 0) puts the
// shaft to the right of a tip that points left.
Arrow2dFeature MakeArrow(int type, double size = 3.0) {
    Arrow2dFeature arrow;
    arrow.SetPoint(TqGePnt2d(10, 10));
    arrow.SetDirection(1, 0);
    arrow.SetArrowType(type);
    arrow.SetSize(size);
    return arrow;
}

}  // namespace

TEST(ArrowFeature, EveryTypeHasItsShaftEndExtentsAndBox) {
    // Tip (10, 10) pointing left: the shaft runs to +x. L = 3.
    struct Case {
        int type;
        double shaftEnd;
        double horizontal;
        double vertical;
        double xmin, ymin, xmax, ymax;
    };
    const double t = 1.0;  // L / 3
    // The shaft end is how far from the tip the line stops: 0 where it reaches the tip, 3 at the
    // back of a full-length head, 1.5 at the rim of a head centred on the tip. The horizontal size
    // is the reach from the tip along the shaft, the vertical one the full height. Type 1 reaches
    // 3 and is 2 high, so its box runs from (10, 9) to (13, 11); type 2 is centred and extends 1.5
    // to every side.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 10, 10, 10, 10},           {1, 3, 3, 2, 10, 10 - t, 13, 10 + t},
        {2, 1.5, 1.5, 3, 8.5, 8.5, 11.5, 11.5}, {3, 1.5, 1.5, 3, 8.5, 8.5, 11.5, 11.5},
        {4, 0, 1.5, 3, 8.5, 8.5, 11.5, 11.5},   {5, 1.5, 1.5, 3, 8.5, 8.5, 11.5, 11.5},
        {6, 0, 3, 2, 10, 10 - t, 13, 10 + t},   {7, 0, 1.5, 3, 8.5, 8.5, 11.5, 11.5},
        {8, 0, 1.5, 3, 8.5, 8.5, 11.5, 11.5},   {9, 0, 3, 2, 10, 10 - t, 13, 10 + t},
        {10, 0, 1.5, 3, 8.5, 8.5, 11.5, 11.5},  {11, 0, 3, 2, 10, 10 - t, 13, 10 + t},
        {12, 3, 3, 3, 10, 8.5, 13, 11.5},       {13, 3, 3, 3, 10, 8.5, 13, 11.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Arrow2dFeature arrow = MakeArrow(c.type);
        EXPECT_TRUE(arrow.GetShaftEndPoint().IsEqual(TqGePnt2d(10 + c.shaftEnd, 10), kTol));
        double horizontal = -1;
        double vertical = -1;
        Arrow2dFeature::GetArrowHorizonVerticalSize(c.type, 3.0, horizontal, vertical);
        EXPECT_NEAR(horizontal, c.horizontal, kTol);
        EXPECT_NEAR(vertical, c.vertical, kTol);
        ExpectBox(arrow, c.xmin, c.ymin, c.xmax, c.ymax);
        // Only type 0 has nothing to draw, and its box shrinks to the tip.
        EXPECT_EQ(arrow.GetOutlines().empty(), c.type == 0);
    }
    double horizontal = -1;
    double vertical = -1;
    // One past the last type in the table. The sizes must be overwritten with zero rather than
    // keep their -1.
    Arrow2dFeature::GetArrowHorizonVerticalSize(14, 3.0, horizontal, vertical);
    EXPECT_EQ(horizontal, 0.0);
    EXPECT_EQ(vertical, 0.0);
}

TEST(ArrowFeature, RefusesBadValuesHitsFilledInsideAndMirrorsAsymmetricHeads) {
    Arrow2dFeature arrow = MakeArrow(6);
    // Each refused value returns 0 and must leave the arrow untouched, which the comparison with a
    // new arrow shows after the last one. The direction is not quite zero, but too short to use.
    EXPECT_EQ(arrow.SetArrowType(14), 0);
    EXPECT_EQ(arrow.SetArrowType(-1), 0);
    EXPECT_EQ(arrow.SetSize(0), 0);
    EXPECT_EQ(arrow.SetSize(2.5e15), 0);
    EXPECT_EQ(arrow.SetDirection(0, 1e-20), 0);
    EXPECT_EQ(arrow.SetPoint(TqGePnt2d(kNaN, 0)), 0);
    EXPECT_TRUE(arrow.IsEqual(MakeArrow(6)));

    // A point 2 behind the tip and 0.2 off the axis lies within both heads, which are 3 long. The
    // filled type 6 counts it as a hit at distance 0, the outlined type 1 does not.
    const TqGePnt2d inside(12, 10.2);
    EXPECT_EQ(arrow.HitTest(inside, 0.01), 0.0);
    EXPECT_EQ(MakeArrow(1).HitTest(inside, 0.01), -1.0) << "an outline is hit on its edges";
    // The back of the head is at x = 13, so this point is 0.2 away from it.
    EXPECT_NEAR(MakeArrow(1).HitTest(TqGePnt2d(13.2, 10), 0.5), 0.2, 1e-9);

    // The tick leans to the other side in a mirror image.
    Arrow2dFeature tick = MakeArrow(10);
    TqGeGTrsf2d mirror;
    // The mirror line y = 10 runs along the arrow, so tip and direction come out unchanged and
    // only the mirrored flag can carry the change. The size goes from 3 to 6 through the sizeScale
    // argument, which puts the ends of the tick 3 from the tip on each axis.
    mirror.SetMirror(TqGePnt2d(0, 10), TqGeDir2d(1, 0));
    ASSERT_TRUE(tick.Transform(mirror, 2.0));
    EXPECT_TRUE(tick.IsMirrored());
    EXPECT_NEAR(tick.GetSize(), 6.0, kTol);
    const auto outline = tick.GetOutlines().front().points;
    EXPECT_TRUE(outline.First().IsEqual(TqGePnt2d(7, 7), kTol));
    EXPECT_TRUE(outline.Last().IsEqual(TqGePnt2d(13, 13), kTol));

    for (int type = 0; type < Arrow2dFeature::kArrowTypeCount; ++type) {
        Arrow2dFeature saved = MakeArrow(type);
        // Alternating by type sends both values of the flag through the archive.
        saved.SetMirrored(type % 2 == 0);
        saved.SetColorNo(3);
        featurearchive::ExpectRoundTrip(saved);
    }
}

// ---- pictures

namespace {

QImage RenderFeatures(const std::vector<const Feature2dBase*>& features,
                      FeatureRenderer::Settings settings, int width = 200, int height = 100) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double scale = 2.0;
    Draw2dDocument document;
    // The visible world follows from the image size: 200 x 100 px at 2 px per mm is 100 x 50 mm,
    // with the origin at the lower left. The renderer's block closes before the painter ends.
    TqGeBndBox2d view(0, 0, width / scale, height / scale);
    {
        FeatureRenderer renderer(document, painter, QTransform(scale, 0, 0, -scale, 0, height),
                                 scale, view, settings);
        for (const Feature2dBase* feature : features) {
            renderer.Draw(*feature);
        }
    }
    painter.end();
    // The alpha channel is dropped, so later comparisons see opaque colours only.
    return image.convertToFormat(QImage::Format_RGB32);
}

template <typename T>
T ColoredText(T feature, ColorRef color) {
    feature.SetColorNo(-1);
    feature.SetColor(color);
    return feature;
}

}  // namespace

TEST(TextPictures, TextsAtAnglesGreekedAndJapanese) {
    FeatureRenderer::Settings settings;
    settings.antialias = false;
    // The limit is in pixels. The 10 mm texts are 20 px tall and are drawn with their glyphs; only
    // the small one falls below it.
    settings.greekTextSize = 6;
    const Text2dFeature upright = ColoredText(
        MakeText(QStringLiteral("Ab"), Font("DejaVu Sans", 10), TqGePnt2d(4, 34)), 0xFF0000);
    const Text2dFeature turned = ColoredText(
        MakeText(QStringLiteral("Ab"), Font("DejaVu Sans", 10), TqGePnt2d(40, 28), 30), 0x008000);
    // 2 mm tall at 2 px per mm: 4 px, below the greek size.
    const Text2dFeature small =
        MakeText(QStringLiteral("greek"), Font("DejaVu Sans", 2), TqGePnt2d(70, 40));
    const Text2dFeature japanese =
        MakeText(QStringLiteral("日本"), Font("IPAGothic", 10), TqGePnt2d(4, 6));
    reference::ExpectMatchesReference(
        RenderFeatures({&upright, &turned, &small, &japanese}, settings),
        QStringLiteral("text_samples"));
}

TEST(TextPictures, EveryArrowTypeInARow) {
    FeatureRenderer::Settings settings;
    settings.antialias = false;
    std::vector<Arrow2dFeature> arrows;
    for (int type = 0; type < Arrow2dFeature::kArrowTypeCount; ++type) {
        Arrow2dFeature arrow;
        // The last tip is at 4 + 13 * 7 = 95, inside the 100 mm that 200 px show, and the step of
        // 7 leaves room between heads of size 5. With the shaft running down, the arrows point up.
        arrow.SetPoint(TqGePnt2d(4 + type * 7, 25));
        arrow.SetDirection(0, -1);
        arrow.SetArrowType(type);
        arrow.SetSize(5);
        arrows.push_back(arrow);
    }
    // Pointers are collected only once the vector is full, as a push_back may move its elements
    // and leave earlier pointers dangling.
    std::vector<const Feature2dBase*> features;
    for (const Arrow2dFeature& arrow : arrows) {
        features.push_back(&arrow);
    }
    reference::ExpectMatchesReference(RenderFeatures(features, settings, 200, 60),
                                      QStringLiteral("text_arrows"));
}

TEST(TextPictures, TwoLineTextsInEveryAlignment) {
    FeatureRenderer::Settings settings;
    settings.antialias = false;
    const int width = 360;
    const int height = 240;
    std::vector<Text2dFeature> texts;
    std::vector<QPointF> basePoints;
    for (int alignment = 0; alignment < TextSetting::kAlignmentCount; ++alignment) {
        TextSetting setting = Font("DejaVu Sans", 7);
        setting.SetAlignment(alignment);
        const TqGePnt2d base(30 + 60 * (alignment % 3), 20 + 40 * (alignment / 3));
        texts.push_back(MakeText(QStringLiteral("Ab\r\ncdefg"), setting, base));
        // The base point in image pixels, by the same mapping as RenderFeatures: alignment 4 has
        // its base at (90, 60), which becomes (180, 240 - 120), the middle of the picture.
        basePoints.emplace_back(base.X() * 2, height - base.Y() * 2);
    }
    std::vector<const Feature2dBase*> features;
    for (const Text2dFeature& text : texts) {
        features.push_back(&text);
    }
    QImage image = RenderFeatures(features, settings, width, height);
    // The base points, so that the picture shows where each block sits around its point.
    QPainter painter(&image);
    painter.setPen(QColor(0xFF, 0, 0));
    for (const QPointF& point : basePoints) {
        painter.drawLine(point - QPointF(4, 0), point + QPointF(4, 0));
        painter.drawLine(point - QPointF(0, 4), point + QPointF(0, 4));
    }
    painter.end();
    reference::ExpectMatchesReference(image, QStringLiteral("text_alignments"));
}

namespace {

// "H", a narrow letter and "H" a few pixels tall (an 8 px cell at 2 px per
// mm), at base moved by steps of a tenth of a pixel, and its two "H"s alone
// where the layout puts them.
struct NarrowLetterTexts {
    NarrowLetterTexts(double factor, QChar letter, double degrees, int step) {
        TextSetting setting = Font("DejaVu Sans", 4);
        setting.SetWidthFactor(factor);
        const QString wide = QStringLiteral("H");
        // The width up to the letter and the width including it bound the letter's advance. The
        // second "H" is placed at the latter, measured along the turned baseline, so that it
        // coincides with the one in the whole text.
        before = MakeText(wide, setting).GetLayoutWidth();
        through = MakeText(wide + letter, setting).GetLayoutWidth();
        radians = degrees * TqGe::kDegToRad;
        // A step of 0.05 mm is a tenth of a pixel, so steps 0 to 9 go through the positions within
        // one pixel.
        const TqGePnt2d base(10 + step * 0.05, 20);
        whole = MakeText(wide + letter + wide, setting, base, degrees);
        left = MakeText(wide, setting, base, degrees);
        right = MakeText(wide, setting,
                         TqGePnt2d(base.X() + through * std::cos(radians),
                                   base.Y() + through * std::sin(radians)),
                         degrees);
    }

    // The pixels the letter darkens (the picture of the whole text against
    // that of the two "H"s) within its advance and elsewhere; centre gives a
    // pixel's centre in world coordinates.
    template <typename Centre>
    std::pair<int, int> CountInk(const QImage& withLetter, const QImage& without,
                                 const Centre& centre) const {
        const double pixel = 0.5;
        const TqGePnt2d origin = whole.GetBlockOrigin();
        int letterInk = 0;
        int strayInk = 0;
        for (int y = 0; y < withLetter.height(); ++y) {
            for (int x = 0; x < withLetter.width(); ++x) {
                // Only pixels at least 48 grey levels darker count as ink. Those of the two "H"s
                // are the same in both pictures and cancel out.
                if (qGray(without.pixel(x, y)) - qGray(withLetter.pixel(x, y)) < 48) {
                    continue;
                }
                const TqGePnt2d at = centre(x, y);
                // Projecting the pixel's offset from the block origin onto the baseline gives its
                // distance along the text, so one range test serves every angle. A pixel of slack
                // on both sides allows for a stem rounded to the neighbouring column.
                const double along = (at.X() - origin.X()) * std::cos(radians) +
                                     (at.Y() - origin.Y()) * std::sin(radians);
                const bool inAdvance = along > before - pixel && along < through + pixel;
                ++(inAdvance ? letterInk : strayInk);
            }
        }
        return {letterInk, strayInk};
    }

    Text2dFeature whole;
    Text2dFeature left;
    Text2dFeature right;
    // Distances along the baseline from the block origin, in mm, where the letter's advance begins
    // and ends.
    double before = 0;
    double through = 0;
    double radians = 0;
};

struct NarrowLetterCase {
    double factor;
    QChar letter;
    double degrees;

    std::string Name() const {
        return QString(letter).toStdString() + " at " + std::to_string(factor) + ", " +
               std::to_string(degrees) + " degrees";
    }
};

}  // namespace

// A narrow letter between two wide ones, a few pixels tall: its stem is
// thinner than a pixel, yet the letter shows at every sub-pixel position, as
// wide as its advance puts it between the neighbours. The picture of the
// whole text is compared with that of the two neighbours alone, drawn where
// the layout puts them.
TEST(TextPictures, NarrowLettersShowAtEveryWidthFactorPositionAndAngle) {
    const NarrowLetterCase cases[] = {{1.0, u'i', 0},  {1.0, u'l', 0}, {1.0, u'1', 0},
                                      {0.7, u'i', 0},  {0.7, u'l', 0}, {0.7, u'1', 0},
                                      {0.5, u'i', 0},  {0.5, u'l', 0}, {0.5, u'1', 0},
                                      {0.7, u'i', 15}, {0.5, u'l', 30}};
    FeatureRenderer::Settings settings;
    settings.antialias = false;
    const double pixel = 0.5;  // mm at RenderFeatures' 2 px per mm
    for (const NarrowLetterCase& c : cases) {
        for (int step = 0; step < 10; ++step) {
            const NarrowLetterTexts texts(c.factor, c.letter, c.degrees, step);
            const QImage withLetter = RenderFeatures({&texts.whole}, settings);
            const QImage without = RenderFeatures({&texts.left, &texts.right}, settings);
            const auto [letterInk, strayInk] =
                texts.CountInk(withLetter, without, [&](int x, int y) {
                    // The inverse of the drawing transform, taken at the pixel's centre: in a
                    // picture 100 px high, row 0 is at y = 49.75 and row 99 at 0.25.
                    return TqGePnt2d((x + 0.5) * pixel, (withLetter.height() - y - 0.5) * pixel);
                });
            const std::string name = c.Name() + ", step " + std::to_string(step);
            // A stem of at least three pixels; nothing moved elsewhere.
            EXPECT_GE(letterInk, 3) << name;
            EXPECT_EQ(strayInk, 0) << name;
        }
    }
}

// A text being moved or placed is drawn in the overlay: its thin letters show
// there too with smoothing off, while filled arrow heads stay crisp.
TEST(TextPictures, NarrowLettersShowInTheMovingPreviewAndHeadsStayCrisp) {
    Draw2dDocument document;
    TestViewHost host;
    host.size = QSize(200, 100);
    Draw2dView view(&host);
    view.SetDrawDocument(&document);
    view.SetDrawingFeature(document.GetActiveDrawingFeature());
    view.SetPaperColor(0xFFFFFF);
    view.InitializeView(2);  // no smoothing
    // 100 x 50 mm on a client area of 200 x 100 px gives the 2 px per mm that NarrowLetterTexts
    // counts on for its steps and its pixel slack. The assertion below stops the test if the view
    // settles on another scale.
    view.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(100, 50));
    view.SetAsyncRendering(false);
    ASSERT_NEAR(view.ConvertLengthWorldToClient(1.0), 2.0, 1e-9);
    ASSERT_FALSE(view.IsAntialiased());
    RenderStyle black;
    black.color = Qt::black;
    // The view's picture with the given features as the moving preview.
    const auto preview = [&](const std::vector<const Feature2dBase*>& features) {
        EXPECT_TRUE(view.BeginDrawTemporaryFeature(nullptr));
        for (const Feature2dBase* feature : features) {
            view.DrawTemporaryFeature(*feature, &black);
        }
        view.EndDrawTemporaryFeature();
        QImage image(host.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.DrawView(painter);
        return image;
    };

    const NarrowLetterCase cases[] = {{0.5, u'i', 0}, {0.7, u'l', 0}, {0.5, u'l', 30}};
    for (const NarrowLetterCase& c : cases) {
        // The least ink over all ten positions decides, so a letter that vanishes at a single one
        // fails the case.
        int fewest = std::numeric_limits<int>::max();
        for (int step = 0; step < 10; ++step) {
            const NarrowLetterTexts texts(c.factor, c.letter, c.degrees, step);
            const auto [letterInk, strayInk] = texts.CountInk(
                preview({&texts.whole}), preview({&texts.left, &texts.right}),
                [&](int x, int y) { return view.ConvertPointClientToWorld(QPoint(x, y)); });
            fewest = std::min(fewest, letterInk);
        }
        EXPECT_GE(fewest, 3) << c.Name();
    }

    // A filled head in the same preview: ink only, no shades at its edges.
    Arrow2dFeature head;
    head.SetPoint(TqGePnt2d(30, 25));
    // The slant matters: smoothing would shade its sloping edges, whereas edges along the pixel
    // grid might show no shades either way.
    head.SetDirection(1, 0.3);
    head.SetArrowType(5);
    head.SetSize(8);
    ASSERT_TRUE(head.IsFilled());
    // An empty preview shows what the view draws by itself, so the pixels that differ from it
    // belong to the head.
    const QImage bare = preview({});
    const QImage arrow = preview({&head});
    std::set<QRgb> colors;
    for (int y = 0; y < arrow.height(); ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            if (arrow.pixel(x, y) != bare.pixel(x, y)) {
                colors.insert(arrow.pixel(x, y));
            }
        }
    }
    // Comparing with a set that holds just black fails on any shade, and also when the head drew
    // nothing and the set stayed empty.
    EXPECT_EQ(colors, std::set<QRgb>{qRgb(0, 0, 0)});
}
