/*
 * Tests how a balloon lays out its leader, circle and texts, how it transforms and archives, and
 * how it looks when drawn. Balloons are built through FeatureCreator from a setting with a fixed
 * font and, by default, a radius of 5, from which the expected coordinates follow. The layout
 * tests read the finished parts straight after creation, while the last one paints a balloon and
 * compares the pixels with a reference image.
 */
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "tests/core/vivoru/FeatureArchive.h"
#include "tests/core/vivoru/ReferenceImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using testsupport::kTol;

// Size is the diameter, so the default 10 gives radius 5. The font is fixed because text widths
// depend on it.
BalloonSetting BalloonSettingOf(int type = 0, double size = 10.0) {
    BalloonSetting setting;
    setting.SetType(type);
    setting.SetSize(size);
    TextSetting font;
    font.SetFontName(QStringLiteral("DejaVu Sans"));
    font.SetTextHeight(3.0);
    setting.SetTextFont(font);
    return setting;
}

// Null is a possible answer, as for an empty point list or an unset size, so callers test the
// pointer first.
std::unique_ptr<Balloon2dFeature> MakeBalloon(const QString& text, const TqArrayOfGePnt2d& points,
                                              const BalloonSetting& setting = BalloonSettingOf()) {
    return FeatureCreator::CreateBalloonFeature(nullptr, text, points, &setting);
}

std::vector<QString> Texts(const Balloon2dFeature& balloon) {
    std::vector<QString> texts;
    for (const Text2dFeature& text : balloon.GetTextFeatures()) {
        texts.push_back(text.GetText());
    }
    return texts;
}

}  // namespace

TEST(BalloonLayout, CentreBesideTheLastPointOrAtTheOnlyOne) {
    struct Case {
        const char* name;
        TqArrayOfGePnt2d points;
        TqGePnt2d center;
        int leadPoints;
    };
    // The circle touches the last lead point sideways, one radius along x, on the side the leader
    // runs to: from x 10 to 0 it runs left, so the centre is at -5. A vertical leader puts it on
    // the right. Two equal points collapse into one, which is then the centre itself.
    const std::vector<Case> cases = {
        {"lead running right", {{-10, -7}, {0, 0}}, {5, 0}, 2},
        {"lead running left", {{10, 7}, {0, 0}}, {-5, 0}, 2},
        {"lead straight up", {{0, -10}, {0, 0}}, {5, 0}, 2},
        {"a single point", {{3, 4}}, {3, 4}, 1},
        {"points merged", {{3, 4}, {3, 4}}, {3, 4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto balloon = MakeBalloon(QStringLiteral("A1"), c.points);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLeadPointSize(), c.leadPoints);
        EXPECT_TRUE(balloon->GetCenterPoint().IsEqual(c.center, kTol));
        TqArrayOfGePnt2d points;
        balloon->GetFeaturePoints(points);
        EXPECT_TRUE(points.Last().IsEqual(c.center, kTol));
        // The single point has no leader: the circle comes first.
        EXPECT_EQ(balloon->GetParts().front()->GetFeatureType(),
                  c.leadPoints == 1 ? kFeatureCircle : kFeatureArrow);
    }
    EXPECT_EQ(MakeBalloon(QStringLiteral("A"), {}), nullptr);
    BalloonSetting gathered = BalloonSettingOf();
    gathered.SetSize(kUnsetSettingDouble);
    EXPECT_EQ(MakeBalloon(QStringLiteral("A"), {{0, 0}}, gathered), nullptr);
}

TEST(BalloonLayout, DividerSplitsUpperAndLowerTexts) {
    struct Case {
        const char* name;
        QString text;
        int type;
        bool divided;
        std::vector<QString> texts;
    };
    // The divider is a backslash followed by a bar. Only the first one splits the text, and an
    // empty half produces no text feature, so a balloon can be divided and still hold one text.
    const std::vector<Case> cases = {
        {"one text", QStringLiteral("A1"), 0, false, {QStringLiteral("A1")}},
        {"upper and lower",
         QStringLiteral("A\\|B"),
         0,
         true,
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"upper only", QStringLiteral("A\\|"), 0, true, {QStringLiteral("A")}},
        {"a second divider stays below",
         QStringLiteral("A\\|B\\|C"),
         0,
         true,
         {QStringLiteral("A"), QStringLiteral("B\\|C")}},
        {"type 1 divides without a divider", QStringLiteral("A"), 1, true, {QStringLiteral("A")}},
        {"empty", QString(), 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto balloon = MakeBalloon(c.text, {{0, 0}}, BalloonSettingOf(c.type));
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->IsDivided(), c.divided);
        EXPECT_EQ(Texts(*balloon), c.texts);
        if (c.divided) {
            // With the centre at the origin, the upper text sits half a radius above it: 5 / 2 =
            // 2.5. The lower one mirrors it at -2.5.
            EXPECT_NEAR(balloon->GetTextFeatures().front().GetPoint().Y(), 2.5, kTol);
        }
    }
    // Changing the text lays the balloon out at once.
    auto balloon = MakeBalloon(QStringLiteral("A"), {{0, 0}});
    ASSERT_EQ(balloon->SetText(QStringLiteral("1\\|2")), 1);
    EXPECT_EQ(Texts(*balloon), (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_NEAR(balloon->GetTextFeatures().back().GetPoint().Y(), -2.5, kTol);
}

TEST(BalloonLayout, ALongTextIsNarrowedToFit) {
    const auto balloon = MakeBalloon(QStringLiteral("ABCDEFGHIJ"), {{0, 0}});
    ASSERT_NE(balloon, nullptr);
    const Text2dFeature& text = balloon->GetTextFeatures().front();
    // The text may take 8 of the 10 units of diameter. Only the width factor shrinks to reach
    // that; the height stays 3.
    EXPECT_LE(text.GetLayoutWidth(), 8.0 + 1e-6);
    EXPECT_LT(text.GetTextSetting().GetWidthFactor(), 1.0);
    EXPECT_NEAR(text.GetTextSetting().GetTextHeight(), 3.0, kTol);
    // (3, 3) is about 4.24 from the centre, inside radius 5, so its distance is 0. (5.2, 0) lies
    // 0.2 outside the rim, within the 0.5 tolerance.
    EXPECT_EQ(balloon->HitTest(TqGePnt2d(3, 3), 0.1), 0.0) << "inside the circle";
    EXPECT_NEAR(balloon->HitTest(TqGePnt2d(5.2, 0), 0.5), 0.2, 1e-9);
}

TEST(BalloonFeature, TransformsSizesAndArchive) {
    BalloonSetting setting = BalloonSettingOf(1);
    setting.SetLeadColorDifferentBalloon(1);
    setting.SetLeadColorNo(4);
    const auto original = MakeBalloon(QStringLiteral("12\\|3"), {{0, 0}, {10, 10}}, setting);
    ASSERT_NE(original, nullptr);
    // Paper-size copies: there and back.
    Balloon2dFeature sized = *original;
    const TqGeGTrsf2d identity;
    // The second argument scales the size apart from the matrix. The leader still ends at (10,
    // 10), the radius drops from 5 to 2.5, and the centre moves from x 15 to 12.5 to keep touching
    // it.
    ASSERT_TRUE(sized.Transform(identity, 0.5));
    EXPECT_NEAR(sized.GetRadius(), 2.5, kTol);
    EXPECT_TRUE(sized.GetCenterPoint().IsEqual(TqGePnt2d(12.5, 10), kTol));
    ASSERT_TRUE(sized.Transform(identity, 2.0));
    EXPECT_TRUE(sized.IsEqual(*original));
    // An uneven scale keeps the circle a circle.
    TqGeGTrsf2d uneven;
    uneven.SetScale(TqGePnt2d(0, 0), 2.0, 1.0);
    Balloon2dFeature stretched = *original;
    // The lead point follows the matrix from (10, 10) to (20, 10), but the radius takes only the
    // size factor: 5 * 2 = 10.
    ASSERT_TRUE(stretched.Transform(uneven, 2.0));
    EXPECT_NEAR(stretched.GetRadius(), 10.0, kTol);
    EXPECT_TRUE(stretched.GetLeadPoint(1).IsEqual(TqGePnt2d(20, 10), kTol));
    // The leader takes its own colour.
    EXPECT_EQ(original->GetParts()[1]->GetColorNo(), 4);

    const std::unique_ptr<Feature2dBase> back = featurearchive::ExpectRoundTrip(*original);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Texts(static_cast<const Balloon2dFeature&>(*back)), Texts(*original));
}

TEST(BalloonPictures, ABalloonOnItsLeader) {
    BalloonSetting setting = BalloonSettingOf(0, 16);
    TextSetting font = setting.GetTextFont();
    font.SetTextHeight(6);
    setting.SetTextFont(font);
    const auto balloon = MakeBalloon(QStringLiteral("A1"), {{5, 5}, {30, 20}}, setting);
    ASSERT_NE(balloon, nullptr);
    QImage image(160, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw2dDocument document;
    FeatureRenderer::Settings settings;
    settings.antialias = false;
    {
        // The matrix maps x to 2x and y to 60 - 2y, because y points down in the image. The centre
        // (38, 20) lands on pixel (76, 20). The inner scope destroys the renderer before its
        // painter is ended.
        FeatureRenderer renderer(document, painter, QTransform(2, 0, 0, -2, 0, 60), 2,
                                 TqGeBndBox2d(0, 0, 80, 30), settings);
        renderer.Draw(*balloon);
    }
    painter.end();
    reference::ExpectMatchesReference(image.convertToFormat(QImage::Format_RGB32),
                                      QStringLiteral("text_balloon"));
}
