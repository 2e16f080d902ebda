/*
 * Tests how DIMENSION and LEADER entities are read into dimension and lead features. Small files
 * are built from strings, or written by ezdxf or by DxfWriter, and then read into a document whose
 * features are checked for kind, measured value, points, text and style. Further tests cover the
 * dimension's own block: it is taken when breaking up is asked for or when no feature can be made,
 * and must not be drawn besides a feature. The setting is shared by the fixture, so a test that
 * wants breaking up changes it before reading.
 */
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/ParallelDimension2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include "DxfEzdxf.h"
#include "DxfTestFeatures.h"
#include "DxfTestFiles.h"

#include <gtest/gtest.h>

#include <numbers>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <vector>

namespace {

using dxftest::DxfFile;
using dxftest::DxfFileWithBlocks;

// A dimension's picture as another program draws it: its lines, a filled
// arrow, its value and its definition points.
const QByteArray kDimensionBlock =
    "0 BLOCK|2 *D1|70 1|10 0|20 0"
    "|0 LINE|8 0|62 0|10 0|20 0|11 0|21 3|0 LINE|8 0|62 0|10 10|20 0|11 10|21 3"
    "|0 LINE|8 0|62 0|10 0|20 3|11 10|21 3"
    "|0 SOLID|8 0|62 0|10 0|20 3|11 1|21 3.2|12 1|22 2.8|13 1|23 2.8"
    "|0 MTEXT|8 0|62 0|10 5|20 3.2|40 0.25|71 8|1 10.00"
    "|0 POINT|8 Defpoints|10 0|20 0|0 POINT|8 Defpoints|10 10|20 0"
    "|0 ENDBLK";

// A horizontal dimension of (0, 0)-(10, 0) with its line at y = 3.
QByteArray LinearDimension(const QByteArray& text, const QByteArray& block = "*D1") {
    // 70 32 is type 0, a rotated dimension, plus the flag 32. Groups 13 and 14 are the measured
    // points, 10 lies on the dimension line and 50 is its angle. The block name is written whether
    // or not the file holds such a block.
    return "0 DIMENSION|8 Dims|62 3|2 " + block + "|10 0|20 3|11 5|21 3.2|70 32|1 " + text +
           "|13 0|23 0|14 10|24 0|50 0";
}

class DxfDimensionReadTest : public ::testing::Test {
protected:
    std::vector<const Feature2dBase*> Read(const QByteArray& data) {
        EXPECT_EQ(DxfReader(document, setting).ReadData(data), AcadConvert::kDone);
        return dxftest::Features(document);
    }
    // Comparing the whole map also proves that no further kind came in. Calling count() on it
    // tells whether a kind is present, not how many features it has.
    static std::map<int, int> Kinds(const std::vector<const Feature2dBase*>& features) {
        std::map<int, int> kinds;
        for (const Feature2dBase* feature : features) {
            ++kinds[feature->GetFeatureType()];
        }
        return kinds;
    }

    Draw2dDocument document;
    // The features themselves are looked at: read into the paper.
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
};

using testsupport::kTol;

TEST_F(DxfDimensionReadTest, EachKindBecomesItsFeatureMeasuringWhatTheFileShows) {
    struct Case {
        const char* name;
        QByteArray groups;
        int kind;
        double measured;
    };
    // The vertical one measures 4, the difference in y of (0, 0) and (10, 4), since its angle is
    // 90. With three points the centre is group 15, and the point in group 10 picks the arc: (2,
    // 2) gives 90 degrees, (-2, -2) the other 270. An arc length goes by the radius 4 of the
    // measured points, not by the dimension line at 6: a quarter is 4 * pi / 2 = 2 pi, the outer
    // arc three times that.
    const Case cases[] = {
        {"rotated", LinearDimension("<>"), kFeatureLinearDimension, 10.0},
        {"vertical measures the height",
         "0 DIMENSION|10 -2|20 0|11 -2|21 2|70 0|13 0|23 0|14 10|24 4|50 90",
         kFeatureLinearDimension, 4.0},
        {"aligned", "0 DIMENSION|10 -3|20 4|11 0|21 0|70 1|13 0|23 0|14 3|24 4|1 ",
         kFeatureParallelDimension, 5.0},
        {"two lines",
         "0 DIMENSION|10 0|20 5|11 0|21 0|70 2|13 0|23 0|14 5|24 0|15 0|25 0|16 3|26 3",
         kFeatureAngularDimension, 90.0},
        {"diameter", "0 DIMENSION|10 -4|20 0|11 0|21 0|70 3|15 4|25 0", kFeatureDiameterDimension,
         8.0},
        {"radius", "0 DIMENSION|10 1|20 1|11 0|21 0|70 4|15 1|25 4", kFeatureRadiusDimension, 3.0},
        {"three points", "0 DIMENSION|10 2|20 2|11 0|21 0|70 5|13 5|23 0|14 0|24 5|15 0|25 0",
         kFeatureAngularDimension, 90.0},
        {"three points, outer arc",
         "0 DIMENSION|10 -2|20 -2|11 0|21 0|70 5|13 5|23 0|14 0|24 5|15 0|25 0",
         kFeatureAngularDimension, 270.0},
        // Its own flags repeat 70 and 71 after the dimension's.
        {"arc length",
         "0 ARC_DIMENSION|100 AcDbDimension|10 0|20 6|11 4|21 4|70 40|71 5|1 <>"
         "|100 AcDbArcDimension|13 4|23 0|14 0|24 4|15 0|25 0|40 0|41 0|70 0|71 0",
         kFeatureArcDimension, 2.0 * std::numbers::pi},
        {"arc length, outer arc",
         "0 ARC_DIMENSION|10 -6|20 0|11 0|21 0|70 8|13 4|23 0|14 0|24 4|15 0|25 0|70 0",
         kFeatureArcDimension, 6.0 * std::numbers::pi},
    };
    for (const Case& c : cases) {
        Draw2dDocument fresh;
        ASSERT_EQ(DxfReader(fresh, setting).ReadData(DxfFile(c.groups)), AcadConvert::kDone);
        // Starting from -1 gives the first feature, and going on from its id must give -1, so the
        // file made exactly one.
        const RecordId id = fresh.GetNextFeatureRecordID(-1, 0);
        ASSERT_NE(id, -1) << c.name;
        EXPECT_EQ(fresh.GetNextFeatureRecordID(id, 0), -1) << c.name;
        const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(fresh.GetFeature(id));
        ASSERT_NE(dimension, nullptr) << c.name;
        EXPECT_EQ(dimension->GetFeatureType(), c.kind) << c.name;
        EXPECT_NEAR(dimension->GetMeasuredValue(), c.measured, 1e-7) << c.name;
        // A group 1 that is absent, empty or <> counts as no typed text, and the text must then be
        // filled from the measured value.
        EXPECT_EQ(dimension->GetValueTextManualMode(), 0) << c.name;
        EXPECT_FALSE(dimension->GetValueText().isEmpty()) << c.name;
    }
}

TEST_F(DxfDimensionReadTest, DefinitionPointsLandWhereTheFileHasThem) {
    const std::vector<const Feature2dBase*> features =
        Read(DxfFile(LinearDimension("<>") +
                     // Below its points, so the projection lines run down.
                     "|0 DIMENSION|10 0|20 -2|11 5|21 -2|70 0|13 0|23 0|14 10|24 0|50 0"
                     "|0 DIMENSION|10 1|20 1|11 0|21 0|70 4|15 1|25 4"
                     // Projection lines slanted to 60 degrees.
                     "|0 DIMENSION|10 0|20 3|11 5|21 3|70 0|13 0|23 0|14 10|24 0|50 0|52 60"));
    ASSERT_EQ(features.size(), 4u);
    const auto* above = dynamic_cast<const LinearDimension2dFeature*>(features[0]);
    ASSERT_NE(above, nullptr);
    // The dimension line passes through (0, 3) at angle 0, so the feet lie straight above the
    // measured points, at (0, 3) and (10, 3).
    EXPECT_NEAR(above->GetFirstFoot().Y(), 3, kTol);
    EXPECT_NEAR(above->GetSecondFoot().X(), 10, kTol);
    EXPECT_EQ(above->GetLayerID(),
              document.GetLayerTable()->GetLayerIDFromName(-1, QStringLiteral("Dims")));
    const auto* below = dynamic_cast<const LinearDimension2dFeature*>(features[1]);
    ASSERT_NE(below, nullptr);
    EXPECT_NEAR(below->GetFirstFoot().Y(), -2, kTol);
    EXPECT_NEAR(below->GetSecondFoot().Y(), -2, kTol);
    const auto* radius = dynamic_cast<const RadiusDimension2dFeature*>(features[2]);
    ASSERT_NE(radius, nullptr);
    // The file gives the centre in group 10 and the point on the curve in group 15; the feature
    // holds the curve point as its start and the centre as its end.
    EXPECT_EQ(radius->GetEndPoint(), TqGePnt2d(1, 1)) << "the centre";
    EXPECT_EQ(radius->GetStartPoint(), TqGePnt2d(1, 4)) << "on the curve";
    const auto* oblique = dynamic_cast<const LinearDimension2dFeature*>(features[3]);
    ASSERT_NE(oblique, nullptr);
    EXPECT_NEAR(oblique->GetProjectionAngle(), 60, kTol);
    // A projection line at 60 degrees that rises by 3 moves 3 / tan 60 = 3 / sqrt 3, about 1.73,
    // to the right. Both feet move alike, so the measured value stays 10.
    EXPECT_NEAR(oblique->GetFirstFoot().X(), 3 / std::sqrt(3.0), 1e-7);
    EXPECT_NEAR(oblique->GetFirstFoot().Y(), 3, 1e-7);
    EXPECT_NEAR(oblique->GetMeasuredValue(), 10, 1e-7);
}

TEST_F(DxfDimensionReadTest, TypedTextsStandInsteadOfTheValue) {
    struct Case {
        QByteArray text;
        int manual;
        QString shown;  // %1 the measured text
    };
    // Empty and <> leave the text automatic. In 4x <> EQ the mark gives way to the measured text,
    // and the result counts as typed. In the last case the font code and its braces go and \P
    // becomes a line break.
    const Case cases[] = {
        {"", 0, QStringLiteral("%1")},
        {"<>", 0, QStringLiteral("%1")},
        {"Typ.", 1, QStringLiteral("Typ.")},
        {"4x <> EQ", 1, QStringLiteral("4x %1 EQ")},
        {"{\\fArial;A}\\PB", 1, QStringLiteral("A\nB")},
    };
    for (const Case& c : cases) {
        Draw2dDocument fresh;
        ASSERT_EQ(DxfReader(fresh, setting).ReadData(DxfFile(LinearDimension(c.text))),
                  AcadConvert::kDone);
        const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(
            fresh.GetFeature(fresh.GetNextFeatureRecordID(-1, 0)));
        ASSERT_NE(dimension, nullptr) << c.text.constData();
        // The expected value text comes from a dimension over the same two points with the new
        // document's setting, so the test does not depend on how that setting formats 10.
        LinearDimension2dFeature measured;
        measured.SetDimensionSetting(*fresh.GetDimensionSetting());
        measured.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        EXPECT_EQ(dimension->GetValueTextManualMode(), c.manual) << c.text.constData();
        QString shown = c.shown;
        EXPECT_EQ(dimension->GetValueText(),
                  shown.replace(QStringLiteral("%1"), measured.GetValueText()))
            << c.text.constData();
    }
}

// A typed text and a moved text are applied to the dimension in one layout
// each; the result is the one their setters, laying it out one by one, make.
TEST_F(DxfDimensionReadTest, TypedAndMovedTextsLayOutAsTheSettersOneByOne) {
    struct Case {
        QByteArray text;
        bool moved;
    };
    const Case cases[] = {{"Typ.", false}, {"", true}, {"4x <> EQ", true}};
    // 160 is 128 + 32, and 128 says that the text was placed by hand. The point (20, 8) in group
    // 11 is written either way but should count in the moved variant alone.
    const auto dimension = [](const QByteArray& text, bool moved) -> QByteArray {
        return "0 DIMENSION|10 0|20 3|11 20|21 8|70 " + QByteArray(moved ? "160" : "32") + "|1 " +
               text + "|13 0|23 0|14 10|24 0|50 0";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.constData());
        // plain gets the dimension without a typed or moved text. A clone of it goes through the
        // setters step by step and is compared with changed, which the reader made at once.
        Draw2dDocument plain;
        Draw2dDocument changed;
        ASSERT_EQ(DxfReader(plain, setting).ReadData(DxfFile(dimension("", false))),
                  AcadConvert::kDone);
        ASSERT_EQ(DxfReader(changed, setting).ReadData(DxfFile(dimension(c.text, c.moved))),
                  AcadConvert::kDone);
        const auto* made = dynamic_cast<const Dimension2dFeatureBase*>(
            changed.GetFeature(changed.GetNextFeatureRecordID(-1, 0)));
        const auto* created = dynamic_cast<const Dimension2dFeatureBase*>(
            plain.GetFeature(plain.GetNextFeatureRecordID(-1, 0)));
        ASSERT_NE(made, nullptr);
        ASSERT_NE(created, nullptr);
        const std::unique_ptr<Feature2dBase> copy = created->Clone();
        auto& stepwise = static_cast<Dimension2dFeatureBase&>(*copy);
        if (!c.text.isEmpty()) {
            QString text = QString::fromLatin1(c.text);
            // The mark is filled from the clone before SetValueText, while the clone still shows
            // its measured text.
            text.replace(QStringLiteral("<>"), stepwise.GetValueText());
            stepwise.SetValueText(text);
            stepwise.SetValueTextManualMode(1);
        }
        if (c.moved) {
            // The file gives the middle of the text, the feature holds a point half a text height
            // below it, at right angles to the text. At text angle 0 the direction is -90 degrees
            // and the point becomes (20, 8 - half).
            const double half = 0.5 * stepwise.GetDimensionSetting().GetDimTextHight();
            const double down = (stepwise.GetLayout().textAngle - 90.0) * std::numbers::pi / 180.0;
            stepwise.SetValueTextPosFreeMode(1);
            stepwise.SetValueTextPoint(
                TqGePnt2d(20 + half * std::cos(down), 8 + half * std::sin(down)));
        }
        EXPECT_TRUE(made->IsEqual(stepwise, 1e-12));
        EXPECT_EQ(made->GetValueText(), stepwise.GetValueText());
        EXPECT_TRUE(made->GetValueTextPoint().IsEqual(stepwise.GetValueTextPoint(), 1e-12));
        // The layout is compared piece by piece as well, so that lines or texts left over from an
        // earlier layout would show. The sizes are asserted first because the loops index both
        // sides.
        const DimensionLayout& held = made->GetLayout();
        const DimensionLayout& laid = stepwise.GetLayout();
        EXPECT_TRUE(held.textAnchor.IsEqual(laid.textAnchor, 1e-12));
        EXPECT_DOUBLE_EQ(held.textAngle, laid.textAngle);
        ASSERT_EQ(held.lines.size(), laid.lines.size());
        for (std::size_t i = 0; i < held.lines.size(); ++i) {
            EXPECT_TRUE(held.lines[i].start.IsEqual(laid.lines[i].start, 1e-12));
            EXPECT_TRUE(held.lines[i].end.IsEqual(laid.lines[i].end, 1e-12));
        }
        ASSERT_EQ(held.texts.size(), laid.texts.size());
        for (std::size_t i = 0; i < held.texts.size(); ++i) {
            EXPECT_EQ(held.texts[i].text, laid.texts[i].text);
            EXPECT_TRUE(held.texts[i].point.IsEqual(laid.texts[i].point, 1e-12));
        }
    }
}

TEST_F(DxfDimensionReadTest, AMovedTextKeepsItsPlace) {
    // Flag 128: the text was placed by hand, its middle at (20, 8).
    const std::vector<const Feature2dBase*> features =
        Read(DxfFile("0 DIMENSION|10 0|20 3|11 20|21 8|70 160|13 0|23 0|14 10|24 0|50 0"
                     "|0 DIMENSION|10 0|20 3|11 20|21 8|70 32|13 0|23 0|14 10|24 0|50 0"));
    // The two dimensions differ in group 70 alone, 160 against 32. Without the flag 128 the point
    // in group 11 does not place the text.
    ASSERT_EQ(features.size(), 2u);
    const auto* moved = static_cast<const Dimension2dFeatureBase*>(features[0]);
    const double half = 0.5 * moved->GetDimensionSetting().GetDimTextHight();
    EXPECT_EQ(moved->GetValueTextPosFreeMode(), 1);
    EXPECT_NEAR(moved->GetValueTextPoint().X(), 20, kTol);
    EXPECT_NEAR(moved->GetValueTextPoint().Y(), 8 - half, kTol);
    const auto* placed = static_cast<const Dimension2dFeatureBase*>(features[1]);
    EXPECT_EQ(placed->GetValueTextPosFreeMode(), 0) << "the setting places it";
}

TEST_F(DxfDimensionReadTest, TheDimensionStyleGivesSizesAndDecimalsScaledByItsOverallScale) {
    // BIG finds the style Big, since case does not count. The overall scale in group 40 multiplies
    // the sizes: text 5 * 2 = 10, arrows 4 * 2 = 8, extension 2 * 2 = 4, offset 1 * 2 = 2. The
    // decimals in 271 are a count and stay 1.
    const std::vector<const Feature2dBase*> features = Read(DxfFile(
        LinearDimension("<>") + "|3 BIG|" + LinearDimension("<>") + "|3 Unknown",
        "0 TABLE|2 DIMSTYLE|0 DIMSTYLE|2 Big|70 0|40 2|41 4|42 1|44 2|140 5|271 1|0 ENDTAB"));
    ASSERT_EQ(features.size(), 2u);
    const auto* styled = dynamic_cast<const Dimension2dFeatureBase*>(features[0]);
    const auto* plain = dynamic_cast<const Dimension2dFeatureBase*>(features[1]);
    ASSERT_TRUE(styled != nullptr && plain != nullptr);
    const DimensionSetting& big = styled->GetDimensionSetting();
    // The style's text height is met by the height of the font's capitals, so the font is measured
    // here.
    EXPECT_NEAR(dxftest::CapitalHeight(big.GetDimTextFont()), 10, 1e-9);
    EXPECT_DOUBLE_EQ(big.GetArrowSize1(), 8);
    EXPECT_DOUBLE_EQ(big.GetArrowSize2(), 8);
    EXPECT_DOUBLE_EQ(big.GetProjectionExtension1(), 4);
    EXPECT_DOUBLE_EQ(big.GetProjectionOffsetOrLineLength2(), 2);
    EXPECT_EQ(big.GetPrecision(), 1);
    // An unknown style leaves the document's own setting.
    const DimensionSetting* own = document.GetDimensionSetting();
    EXPECT_DOUBLE_EQ(plain->GetDimensionSetting().GetDimTextHight(), own->GetDimTextHight());
    EXPECT_DOUBLE_EQ(plain->GetDimensionSetting().GetArrowSize1(), own->GetArrowSize1());
}

// ezdxf's EZDXF style: text 0.25, arrows 0.175, offset 0.125, extension
// 0.375, gap 0.1, two decimals.
TEST_F(DxfDimensionReadTest, ADimensionsOwnStyleChangesTakeThePlaceOfItsStyles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("overrides.dxf"));
    ASSERT_TRUE(dxftest::WriteWithEzdxf(R"PY(
def dim(y, **override):
    msp.add_linear_dim(base=(0, y + 5), p1=(0, y), p2=(30, y), dimstyle='EZDXF',
                       override=override).render()
dim(0, dimtxt=2.5, dimasz=1.5, dimexo=0.8, dimexe=1.2, dimgap=0.9, dimdec=3)
dim(20, dimtxt=2.5, dimasz=1.5, dimexo=0.8, dimexe=1.2, dimgap=0.9, dimdec=3)
dim(40)
dim(60, dimscale=2, dimtxt=2)
dim(80, dimblk='OPEN')
)PY",
                                        path, QStringLiteral("R2010")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // Checks the test's own input: the changes travel as extended data marked DSTYLE, and without
    // them the file would have nothing to override.
    ASSERT_TRUE(data.contains("DSTYLE"));
    const std::vector<const Feature2dBase*> features = Read(data);
    ASSERT_EQ(features.size(), 5u);
    struct Expected {
        double text, arrow, offset, extension, gap;
        int decimals;
    };
    // Both with the same changes; the style as it stands (the changes of
    // the one before stay its own); a scale of its own scales the style's
    // sizes too; a change that is not read leaves the style.
    const Expected expected[] = {{2.5, 1.5, 0.8, 1.2, 0.9, 3},
                                 {2.5, 1.5, 0.8, 1.2, 0.9, 3},
                                 {0.25, 0.175, 0.125, 0.375, 0.1, 2},
                                 {4, 0.35, 0.25, 0.75, 0.2, 2},
                                 {0.25, 0.175, 0.125, 0.375, 0.1, 2}};
    // The fourth dimension sets scale 2 and text 2, so its text is 2 * 2 = 4, and the style's own
    // sizes double with it: arrows 0.175 * 2 = 0.35, offset 0.125 * 2 = 0.25, gap 0.1 * 2 = 0.2.
    // The measured 30 is not scaled.
    for (std::size_t i = 0; i < features.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(features[i]);
        ASSERT_TRUE(dimension != nullptr);
        const DimensionSetting& got = dimension->GetDimensionSetting();
        EXPECT_NEAR(dxftest::CapitalHeight(got.GetDimTextFont()), expected[i].text, 1e-9);
        EXPECT_DOUBLE_EQ(got.GetArrowSize1(), expected[i].arrow);
        EXPECT_DOUBLE_EQ(got.GetArrowSize2(), expected[i].arrow);
        // Offset 1 and extension 2 are checked here, offset 2 and extension 1 in the test of the
        // style above, so the two tests together cover both sides.
        EXPECT_DOUBLE_EQ(got.GetProjectionOffsetOrLineLength1(), expected[i].offset);
        EXPECT_DOUBLE_EQ(got.GetProjectionExtension2(), expected[i].extension);
        EXPECT_DOUBLE_EQ(got.GetDistance(), expected[i].gap);
        EXPECT_EQ(got.GetPrecision(), expected[i].decimals);
        EXPECT_NEAR(dimension->GetMeasuredValue(), 30, 1e-9);
    }
}

TEST_F(DxfDimensionReadTest, BreakingUpTakesTheBlocksPiecesInTheDimensionsStyle) {
    setting.ResolveDimensionRead = 1;
    std::vector<const Feature2dBase*> features = Read(DxfFileWithBlocks(
        LinearDimension("<>") + "|0 LINE|8 Dims|62 3|10 50|20 50|11 60|21 60", kDimensionBlock));
    // The line written last has the dimension's layer and colour set directly, so it supplies the
    // values the block's pieces must take over. It is dropped from the list because it is not a
    // piece itself.
    const Feature2dBase* green = features.back();
    features.pop_back();
    // Three lines, the arrow filled, the value; no definition points.
    EXPECT_EQ(Kinds(features),
              (std::map<int, int>{{kFeatureLine, 3}, {kFeatureHatch, 1}, {kFeatureText, 1}}));
    for (const Feature2dBase* feature : features) {
        EXPECT_EQ(feature->GetLayerID(), green->GetLayerID()) << "layer 0 takes the dimension's";
        EXPECT_EQ(feature->GetColorNo(), green->GetColorNo()) << "by block";
    }
    const auto* arrow = dynamic_cast<const Hatch2dFeature*>(features[3]);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
    // The SOLID has its third and fourth corners both at (1, 2.8), so the region gets three sides
    // and not four. Index 3 follows the order of the entities in the block: three lines, then the
    // arrow.
    EXPECT_EQ(arrow->GetOuterRegion()->GetFeatureCount(), 3) << "a triangle";
    EXPECT_EQ(static_cast<const Text2dFeature*>(features[4])->GetText(), QStringLiteral("10.00"));
}

TEST_F(DxfDimensionReadTest, WithoutAFeatureTheBlockIsTakenAndWithoutEitherNothing) {
    const std::vector<const Feature2dBase*> features = Read(DxfFileWithBlocks(
        // Ordinate (of x, flag 64): no such feature.
        "0 DIMENSION|2 *D1|10 0|20 0|11 5|21 3|70 70|13 0|23 0|14 10|24 3"
        // Both points the same: no dimension to measure.
        "|0 DIMENSION|2 *D1|10 0|20 3|11 5|21 3|70 0|13 4|23 0|14 4|24 0|50 0"
        // Neither a feature nor a block.
        "|0 DIMENSION|2 *D9|10 0|20 3|70 0|13 4|23 0|14 4|24 0|50 0"
        "|0 DIMENSION|10 0|20 3|70 6|13 4|23 0|14 4|24 0"
        "|0 LINE|8 After|10 0|20 0|11 1|21 1",
        kDimensionBlock));
    // The first two dimensions fall back on *D1 and bring three lines, an arrow and a value each.
    // The third names a block the file does not hold and the fourth names none, so they add
    // nothing. The seventh line is the one on layer After.
    EXPECT_EQ(
        Kinds(features),
        (std::map<int, int>{{kFeatureLine, 2 * 3 + 1}, {kFeatureHatch, 2}, {kFeatureText, 2}}));
}

TEST_F(DxfDimensionReadTest, BreakingUpWithoutABlockDrawsTheFeaturesPieces) {
    // The file has no block *D9, so the pieces are made from the dimension itself. How many lines
    // that takes is left open.
    setting.ResolveDimensionRead = 1;
    const std::map<int, int> kinds = Kinds(Read(DxfFile(LinearDimension("<>", "*D9"))));
    EXPECT_EQ(kinds.count(kFeatureLinearDimension), 0u);
    EXPECT_GE(kinds.count(kFeatureLine), 1u);
    EXPECT_EQ(kinds.count(kFeatureText), 1u);
}

TEST_F(DxfDimensionReadTest, ADimensionInABlockComesWithEachInsert) {
    // Part holds a linear dimension, which becomes a feature, and an ordinate one, for which the
    // pieces of *D1 are taken.
    const QByteArray blocks = kDimensionBlock + "|0 BLOCK|2 Part|70 0|10 0|20 0|" +
                              LinearDimension("<>") +
                              "|0 DIMENSION|2 *D1|10 0|20 0|70 6|13 0|23 0|14 10|24 3|0 ENDBLK";
    const std::vector<const Feature2dBase*> placed =
        Read(DxfFileWithBlocks("0 INSERT|2 Part|10 100|20 0|0 INSERT|2 Part|10 200|20 0", blocks));
    EXPECT_EQ(Kinds(placed), (std::map<int, int>{{kFeatureComponent, 2}}));
    const dxftest::Resolved resolved = dxftest::ResolveComponents(placed);
    const std::vector<const Feature2dBase*>& features = resolved.features;
    // The ordinate dimension brings three lines per insert. More than 6 would mean that the linear
    // dimension's block was drawn as well.
    EXPECT_EQ(Kinds(features).at(kFeatureLine), 2 * 3) << "the ordinate's block, once per insert";
    std::vector<double> feet;
    for (const Feature2dBase* feature : features) {
        if (const auto* linear = dynamic_cast<const LinearDimension2dFeature*>(feature)) {
            feet.push_back(linear->GetFirstFoot().X());
        }
    }
    // The first foot is at x = 0 inside Part, so the inserts at 100 and 200 put it there, in the
    // order of the file.
    EXPECT_EQ(feet, (std::vector<double>{100, 200}));
}

TEST_F(DxfDimensionReadTest, LeadersBecomeLeadsWithOrWithoutTheirArrow) {
    // The vertex count is wrong on purpose: the vertices count.
    const std::vector<const Feature2dBase*> features =
        Read(DxfFile("0 LEADER|8 Notes|71 1|73 0|76 9|10 0|20 0|10 5|20 5|10 8|20 5"
                     "|0 LEADER|71 0|76 2|10 0|20 0|10 0|20 4"
                     "|0 MTEXT|10 8.5|20 5|40 1|1 NOTE"));
    ASSERT_EQ(features.size(), 3u);
    const auto* lead = dynamic_cast<const Lead2dFeature*>(features[0]);
    ASSERT_NE(lead, nullptr);
    ASSERT_EQ(lead->GetPointSize(), 3);
    EXPECT_EQ(lead->GetPoint(0), TqGePnt2d(0, 0)) << "the arrow's end";
    EXPECT_EQ(lead->GetPoint(2), TqGePnt2d(8, 5));
    // Group 71 is the arrow flag: with 1 the lead gets a type other than 0, with 0 the type is 0.
    // The MTEXT remains a feature of its own, so the lead's text is empty.
    EXPECT_NE(lead->GetLeadSetting().GetType(), 0);
    EXPECT_TRUE(lead->GetText().isEmpty());
    EXPECT_EQ(lead->GetLayerID(),
              document.GetLayerTable()->GetLayerIDFromName(-1, QStringLiteral("Notes")));
    const auto* bare = dynamic_cast<const Lead2dFeature*>(features[1]);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetLeadSetting().GetType(), 0);
    EXPECT_EQ(static_cast<const Text2dFeature*>(features[2])->GetText(), QStringLiteral("NOTE"));
}

TEST_F(DxfDimensionReadTest, BrokenUpLeadersAreTheirLineAndArrow) {
    setting.ResolveLeader = 1;
    const std::vector<const Feature2dBase*> features =
        Read(DxfFile("0 LEADER|8 Notes|71 1|76 3|10 0|20 0|10 5|20 5|10 8|20 5"
                     "|0 LEADER|71 0|76 2|10 0|20 0|10 0|20 4"));
    const std::map<int, int> kinds = Kinds(features);
    EXPECT_EQ(kinds.count(kFeatureLead), 0u);
    EXPECT_EQ(kinds.count(kFeatureArrow), 0u);
    // The path ends at (8, 5); the arrowless one is a line on its own.
    bool pathFound = false;
    // The path is known by its last point, since a piece of the arrow could be a polyline too.
    for (const Feature2dBase* feature : features) {
        if (const auto* path = dynamic_cast<const Polyline2dFeature*>(feature)) {
            pathFound = pathFound || path->GetPoint(path->GetPointSize() - 1) == TqGePnt2d(8, 5);
        }
    }
    EXPECT_TRUE(pathFound);
    // Two vertices without an arrow leave a single line, and it comes last because its leader is
    // last in the file. It and the path make two features, so the rest belong to the arrow.
    const auto* last = dynamic_cast<const Line2dFeature*>(features.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetStartPoint(), TqGePnt2d(0, 0));
    EXPECT_EQ(last->GetEndPoint(), TqGePnt2d(0, 4));
    EXPECT_GT(features.size(), 2u) << "the arrow's pieces";
}

TEST_F(DxfDimensionReadTest, HostileDimensionsAndLeadersLoseOnlyThemselves) {
    // The count says 3 but 20000 vertices follow; this leader is expected to yield no feature,
    // like the others here.
    QByteArray manyVertices = "0 LEADER|76 3";
    for (int i = 0; i < 20000; ++i) {
        manyVertices += "|10 " + QByteArray::number(i) + "|20 0";
    }
    // In order: a point that is not a number, one at 1e300, the types 7 and -1, two parallel
    // lines, three points in one place, and a radius dimension with a text of 5000 characters but
    // no points. Then come leaders that state 2000000000 vertices and have one, state 5 and have
    // none, or have an unreadable one.
    const std::vector<const Feature2dBase*> features = Read(
        DxfFile("0 DIMENSION|10 0|20 3|70 0|13 nan|23 0|14 10|24 0|50 0"
                "|0 DIMENSION|10 0|20 3|70 0|13 1e300|23 0|14 10|24 0|50 0"
                "|0 DIMENSION|10 0|20 3|70 7|13 0|23 0|14 10|24 0"
                "|0 DIMENSION|10 0|20 3|70 -1|13 0|23 0|14 10|24 0"
                "|0 DIMENSION|10 5|20 1|70 2|13 0|23 0|14 5|24 0|15 0|25 1|16 3|26 3"
                "|0 DIMENSION|10 0|20 0|70 5|13 0|23 0|14 0|24 0|15 0|25 0"
                "|0 DIMENSION|70 4|1 " +
                QByteArray(5000, '<') +
                "|0 LEADER|76 2000000000|10 1|0 LEADER|76 5|0 LEADER|76 -4|10 nan|20 0|10 1|20 1|" +
                manyVertices + "|0 LINE|10 0|20 0|11 1|21 1"));
    // Only the line: the rest have unreadable values, no kind, no geometry
    // (parallel lines, an angle of nothing, zero radius) or no vertices.
    ASSERT_EQ(features.size(), 1u) << features[0]->GetFeatureType();
    // The line stands last in the file, so finding it shows that reading went on past the entities
    // before it.
    EXPECT_EQ(features[0]->GetFeatureType(), kFeatureLine);
}

TEST_F(DxfDimensionReadTest, DimensionsAnotherProgramWroteComeInMeasured) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("dims.dxf"));
    QProcess python;
    // render() makes ezdxf write the dimension's block too, so the file holds every picture twice:
    // once as a dimension and once as the pieces in its block.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000', setup=True)
msp = doc.modelspace()
msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0), dxfattribs={'layer': 'D'}).render()
msp.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=2).render()
msp.add_radius_dim(center=(0, 0), radius=5, angle=45).render()
msp.add_diameter_dim(center=(0, 0), radius=4, angle=30).render()
msp.add_angular_dim_3p(base=(3, 3), center=(0, 0), p1=(5, 0), p2=(0, 5)).render()
msp.add_leader([(0, 0), (5, 5), (8, 5)])
doc.saveas(sys.argv[1])
)PY"),
                                                      path});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<const Feature2dBase*> features = Read(file.readAll());
    std::vector<std::pair<int, double>> measured;
    int leads = 0;
    for (const Feature2dBase* feature : features) {
        if (const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(feature)) {
            // Rounding to six decimals lets the pairs be compared exactly, although the values
            // come out of arithmetic: 4.9999999999 becomes 5.
            measured.emplace_back(dimension->GetFeatureType(),
                                  std::round(dimension->GetMeasuredValue() * 1e6) / 1e6);
        }
        leads += feature->GetFeatureType() == kFeatureLead ? 1 : 0;
    }
    // ezdxf writes an aligned dimension as one rotated to its points.
    EXPECT_EQ(measured, (std::vector<std::pair<int, double>>{{kFeatureLinearDimension, 10.0},
                                                             {kFeatureLinearDimension, 5.0},
                                                             {kFeatureRadiusDimension, 5.0},
                                                             {kFeatureDiameterDimension, 8.0},
                                                             {kFeatureAngularDimension, 90.0}}));
    EXPECT_EQ(leads, 1);
    EXPECT_EQ(features.size(), 6u) << "the blocks are not drawn besides";
}

TEST_F(DxfDimensionReadTest, DimensionsTheWriterKeepsComeBackAsDimensions) {
    Draw2dDocument source;
    const RecordId paper = source.GetActiveDrawingID();
    // The expected values below follow the order in which DimensionOfEachKind gives its features,
    // so writing and reading must both keep that order.
    for (const auto& feature : dxftest::DimensionOfEachKind()) {
        ASSERT_NE(source.AddFeature(feature.get(), paper, 0), kNoRecord);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dims.dxf"));
    ACadConvSetting writing;
    writing.InitTqToDwgOptions(&source);
    ASSERT_EQ(DxfWriter(source, writing).Write(path), AcadConvert::kDone);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    const std::vector<const Feature2dBase*> features = Read(file.readAll());
    const struct {
        int kind;
        double measured;
    } expected[] = {{kFeatureLinearDimension, 30},
                    {kFeatureParallelDimension, 50},
                    {kFeatureRadiusDimension, 10},
                    {kFeatureDiameterDimension, 24},
                    {kFeatureAngularDimension, 90}};
    ASSERT_EQ(features.size(), 5u) << "the dimensions alone, not their blocks besides";
    for (std::size_t i = 0; i < features.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(features[i]->GetFeatureType(), expected[i].kind);
        const auto* dimension = static_cast<const Dimension2dFeatureBase*>(features[i]);
        EXPECT_NEAR(dimension->GetMeasuredValue(), expected[i].measured, 1e-7);
    }
    // The diameter's typed text comes back although its measured value is still 24.
    EXPECT_EQ(static_cast<const Dimension2dFeatureBase*>(features[3])->GetValueText(),
              QStringLiteral("PIPE"));
}

}  // namespace
