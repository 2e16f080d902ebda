#include "core/converters/jw/JWSetting.h"
#include "core/converters/jw/JwConverter.h"
#include "core/converters/jw/JwwData.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include "JwTestDocument.h"
#include "JwwTestFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

constexpr double kJwwTol = 1e-9;

using Placed = jwtest::Placed;

class JwwReadTest : public ::testing::Test {
protected:
    int Read(const QByteArray& bytes) { return converter.ReadJwwData(bytes, document); }
    std::vector<Placed> Features() const { return jwtest::FeaturesInOrder(document); }
    const LayerFeature* Layer(RecordId parent, const QString& name) const {
        return jwtest::ChildLayer(document, parent, name);
    }

    Draw2dDocument document;
    JwConverter converter;
};

// Two groups: group 0 drawn 1:1 with named layers, group 1 at 1:100.
jwwtest::Header TwoGroupHeader(std::uint32_t version) {
    jwwtest::Header header;
    header.version = version;
    header.paper = 2;  // A2
    header.writeGroup = 1;
    header.groups[0].name = QStringLiteral("平面図");
    header.groups[0].layerNames[0] = QStringLiteral("壁");
    header.groups[0].layerStates[3] = 0;  // hidden
    header.groups[1].scale = 100.0;
    return header;
}

// Every kind the reader builds, from files of old and new versions (the
// pen width and the SXF tables come and go with the version), in the file's
// order, with class references after the first of each kind.
TEST_F(JwwReadTest, EachEntityKindLandsOnItsLayerAndDrawing) {
    for (const std::uint32_t version : {230u, 351u, 600u, 700u}) {
        SCOPED_TRACE(version);
        document.InitDocument();
        jwwtest::File file(TwoGroupHeader(version));
        const jwwtest::Pen wall{0, 0, 2};
        const jwwtest::Pen hidden{0, 3, 8};
        const jwwtest::Pen site{1, 5, 2};
        file.Line(wall, -10, -20, 30, 40)
            .Arc(wall, 5, 5, 2, 0, 6.283185307179586, true)
            .Arc(site, 100, 0, 50, 0, 1.5707963267948966, false)
            .Line(site, 0, 0, 1000, 0)
            .Point(hidden, 1, 2)
            .Text(wall, 10, 10, 5, 30, QStringLiteral("日本語の文字"))
            .Arc(wall, 0, 0, 4, 0, 3.141592653589793, false, 0.5)
            .Point(jwwtest::Pen{0, 0, 2, 100}, 3, 3);
        ASSERT_EQ(Read(file.Data()), JWConvert::kDone);

        const RecordId paper = document.GetActiveDrawingID();
        const auto* sheet =
            dynamic_cast<const Paper2dFeature*>(document.ChangeDrawingFeature(paper));
        ASSERT_NE(sheet, nullptr);
        EXPECT_DOUBLE_EQ(sheet->GetPaperWidth(), 594.0);
        EXPECT_DOUBLE_EQ(sheet->GetPaperHeight(), 420.0);

        const std::vector<Placed> features = Features();
        ASSERT_EQ(features.size(), 8u);
        // 1:1 entities sit on the paper, moved from its centre to its corner.
        const auto* line = dynamic_cast<const Line2dFeature*>(features[0].feature);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(features[0].drawing, paper);
        EXPECT_NEAR(line->GetStartPoint().X(), 297 - 10, kJwwTol);
        EXPECT_NEAR(line->GetEndPoint().Y(), 210 + 40, kJwwTol);
        const auto* circle = dynamic_cast<const Circle2dFeature*>(features[1].feature);
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->GetRadius(), 2, kJwwTol);
        // 1:100 entities, kept on the paper, come to true size on a part
        // drawing laid out at 1:100: 100 mm on the paper is 10 m.
        const auto* arc = dynamic_cast<const Arc2dFeature*>(features[2].feature);
        ASSERT_NE(arc, nullptr);
        EXPECT_NE(features[2].drawing, paper);
        EXPECT_EQ(features[3].drawing, features[2].drawing);
        EXPECT_NEAR(arc->GetCenterPoint().X(), 10000, kJwwTol);
        EXPECT_NEAR(arc->GetRadius(), 5000, kJwwTol);
        EXPECT_NEAR(arc->GetStartAngle(), 0, 1e-7);
        EXPECT_NEAR(arc->GetEndAngle(), 90, 1e-7);
        const PartDrawingLayout* layout =
            sheet->GetPartLayoutCount() > 0 ? sheet->GetPartLayout(sheet->GetPartLayoutCount() - 1)
                                            : nullptr;
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->GetDrawingID(), features[2].drawing);
        EXPECT_NEAR(layout->GetScaleX(), 0.01, kJwwTol);
        EXPECT_NEAR(layout->GetOrigin().X(), 297, kJwwTol);

        const auto* point = dynamic_cast<const PointMarker2dFeature*>(features[4].feature);
        ASSERT_NE(point, nullptr);
        EXPECT_NEAR(point->GetPoint().Y(), 212, kJwwTol);
        EXPECT_EQ(point->GetMarkerType(), PointMarker2dFeature::kDotMarkerType);
        const auto* text = dynamic_cast<const Text2dFeature*>(features[5].feature);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), QStringLiteral("日本語の文字"));
        EXPECT_NEAR(text->GetAngle(), 30, 1e-9);
        EXPECT_NEAR(text->GetTextSetting().GetTextHeight(), 5, 1e-9);
        const auto* ellipse = dynamic_cast<const EllipseArc2dFeature*>(features[6].feature);
        ASSERT_NE(ellipse, nullptr);
        EXPECT_NEAR(ellipse->GetMinorRadius(), 2, kJwwTol);
        EXPECT_NE(dynamic_cast<const PointMarker2dFeature*>(features[7].feature), nullptr);

        // Layers: the group's name and the layer's where the file has them,
        // else the group and layer numbers; hidden ones stay hidden.
        const LayerFeature* plan = Layer(-1, QStringLiteral("平面図"));
        ASSERT_NE(plan, nullptr);
        const LayerFeature* walls = Layer(plan->GetLayerID(), QStringLiteral("壁"));
        ASSERT_NE(walls, nullptr);
        EXPECT_EQ(features[0].feature->GetLayerID(), walls->GetLayerID());
        const LayerFeature* third = Layer(plan->GetLayerID(), QStringLiteral("0-3"));
        ASSERT_NE(third, nullptr);
        EXPECT_TRUE(third->IsHide());
        EXPECT_EQ(features[4].feature->GetLayerID(), third->GetLayerID());
        const LayerFeature* siteGroup = Layer(-1, QStringLiteral("1"));
        ASSERT_NE(siteGroup, nullptr);
        const LayerFeature* siteLayer = Layer(siteGroup->GetLayerID(), QStringLiteral("1-5"));
        ASSERT_NE(siteLayer, nullptr);
        EXPECT_EQ(features[2].feature->GetLayerID(), siteLayer->GetLayerID());
        // Pen 8 draws red.
        EXPECT_EQ(features[4].feature->GetColor(), 0x0000FFu);
        // The file's write group and its write layer become current.
        const LayerFeature* written = Layer(siteGroup->GetLayerID(), QStringLiteral("1-0"));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(document.GetCurrentLayerID(), written->GetLayerID());
    }
}

// A block insert brings its definition's features, moved, turned and
// scaled; a nested insert is mapped through both; an insert of a missing or
// self-containing definition stops without hanging.
TEST_F(JwwReadTest, BlockInsertsBringTheirDefinitionsFeatures) {
    jwwtest::File inner;
    inner.Line({}, 0, 0, 1, 0);
    jwwtest::File outer;
    outer.Line({}, 0, 0, 0, 2).Block({}, 10, 0, 1, 1, 0, 1);
    jwwtest::File self;
    self.Block({}, 1, 1, 1, 1, 0, 3).Block({}, 2, 2, 1, 1, 0, 3).Point({}, 0, 0);
    jwwtest::File file;
    file.Block({}, 100, 50, 2, 2, 1.5707963267948966, 2)  // outer at (100, 50), 2x, 90 degrees
        .Block({}, 0, 0, 1, 1, 0, 99)                     // no such definition
        .Block({}, 0, 0, 1, 1, 0, 3)
        .Definition(1, QStringLiteral("線"), inner)
        .Definition(2, QStringLiteral("組"), outer)
        .Definition(3, QStringLiteral("自分"), self);
    ASSERT_EQ(Read(file.Data()), JWConvert::kDone);
    std::vector<const Line2dFeature*> lines;
    int points = 0;
    for (const Placed& placed : Features()) {
        if (const auto* line = dynamic_cast<const Line2dFeature*>(placed.feature)) {
            lines.push_back(line);
        }
        points += dynamic_cast<const PointMarker2dFeature*>(placed.feature) != nullptr;
    }
    ASSERT_EQ(lines.size(), 2u);
    // (0,0)-(0,2) scaled 2x and turned 90 degrees: from (100,50) to (96,50),
    // on the A3 paper moved by its centre (210, 148.5).
    EXPECT_NEAR(lines[0]->GetStartPoint().X(), 310, 1e-9);
    EXPECT_NEAR(lines[0]->GetEndPoint().X(), 306, 1e-9);
    EXPECT_NEAR(lines[0]->GetEndPoint().Y(), 198.5, 1e-9);
    // The nested (0,0)-(1,0) at (10,0) in the outer block: (100,70)-(100,72).
    EXPECT_NEAR(lines[1]->GetStartPoint().X(), 310, 1e-9);
    EXPECT_NEAR(lines[1]->GetStartPoint().Y(), 218.5, 1e-9);
    EXPECT_NEAR(lines[1]->GetEndPoint().Y(), 220.5, 1e-9);
    // The self-inserting block places its point once a level, 2^k times at
    // level k, until the depth bound.
    EXPECT_GT(points, 0);
    EXPECT_LT(points, 1000);
}

// Solids fill their corners with the table's colour of the solid's own
// colour or pen; a solid without area is left out.
TEST_F(JwwReadTest, SolidsBecomeFilledHatches) {
    jwwtest::File file;
    file.Solid({0, 0, 10}, {0, 0, 10, 0, 10, 10, 0, 10}, 0x0000FF)   // red, a square
        .Solid({0, 0, 6}, {0, 0, 10, 0, 5, 8, 5, 8}, 0)              // pen 6 (blue), a triangle
        .Solid({0, 0, 2}, {1, 1, 1, 1, 1, 1, 1, 1}, 0)               // no area
        .Solid({0, 0, 10}, {0, 0, 10, 0, 10, 10, 0, 10}, 0x00F800);  // not in the table
    ASSERT_EQ(Read(file.Data()), JWConvert::kDone);
    const std::vector<Placed> features = Features();
    ASSERT_EQ(features.size(), 3u);
    const ColorFeatureTable& colors = *document.GetColorFeatureTable();
    // A colour the table lacks takes its nearest: green, not black.
    const std::uint32_t expected[] = {0x0000FF, 0xFF0000, 0x00FF00};
    for (std::size_t i = 0; i < features.size(); ++i) {
        const auto* hatch = dynamic_cast<const Hatch2dFeature*>(features[i].feature);
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
        EXPECT_EQ(colors.GetColorRef(hatch->GetSolidColorNo()), expected[i]) << i;
        TqGeBndBox2d box;
        ASSERT_TRUE(hatch->GetBox(box));
        EXPECT_NEAR(box.GetMaxPoint().X() - box.GetMinPoint().X(), 10, 1e-9);
    }
}

// Dimensions measure their line between the projection lines' far ends; a
// value that only groups thousands differently stays live, any other is
// kept as the drafter typed it.
// Round solids come in as solid hatches bounded by their curve: a disc, an
// elliptical disc, a sector and a segment; rings are left out.
TEST_F(JwwReadTest, RoundSolidsBecomeHatchesOfTheirCurves) {
    constexpr double kPi = 3.141592653589793;
    const jwwtest::Pen round{0, 0, 10, 101};
    jwwtest::File file;
    file.RoundSolid(round, {0, 0, 10, 1, 0, 0, 2 * kPi, 100}, 0x0000FF)
        .RoundSolid(round, {50, 0, 20, 0.5, kPi / 2, 0, 2 * kPi, 100}, 0x0000FF)
        .RoundSolid(round, {100, 0, 10, 1, 0, 0, kPi / 2, 0}, 0x0000FF)
        .RoundSolid(round, {150, 0, 10, 1, 0, 0, kPi, 5}, 0x0000FF)
        .RoundSolid({0, 0, 10, 105}, {200, 0, 10, 1, 0, 0, 2 * kPi, 5}, 0x0000FF);
    ASSERT_EQ(Read(file.Data()), JWConvert::kDone);
    const std::vector<Placed> features = Features();
    ASSERT_EQ(features.size(), 4u);
    struct Expected {
        const char* what;
        int curves;  // members of the outline
        double minX, minY, maxX, maxY;
    };
    // Around the A3 sheet's centre (210, 148.5).
    const Expected expected[] = {
        {"disc", 1, -10, -10, 10, 10},
        {"ellipse turned upright", 1, 40, -20, 60, 20},
        {"quarter sector", 3, 100, 0, 110, 10},
        {"half segment", 2, 140, 0, 160, 10},
    };
    for (std::size_t i = 0; i < features.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        const auto* hatch = dynamic_cast<const Hatch2dFeature*>(features[i].feature);
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
        EXPECT_EQ(hatch->GetOuterRegion()->GetFeatureCount(), expected[i].curves);
        TqGeBndBox2d box;
        ASSERT_TRUE(hatch->GetBox(box));
        EXPECT_NEAR(box.GetMinPoint().X(), expected[i].minX + 210, 1e-6);
        EXPECT_NEAR(box.GetMinPoint().Y(), expected[i].minY + 148.5, 1e-6);
        EXPECT_NEAR(box.GetMaxPoint().X(), expected[i].maxX + 210, 1e-6);
        EXPECT_NEAR(box.GetMaxPoint().Y(), expected[i].maxY + 148.5, 1e-6);
    }

    // Values no curve takes are left out, the rest of the file read.
    const std::array<double, 8> hostile[] = {
        {0, 0, -5, 1, 0, 0, 2 * kPi, 100},  // a negative radius
        {0, 0, 0, 1, 0, 0, kPi, 0},         // no radius
        {0, 0, 10, 0, 0, 0, 2 * kPi, 100},  // no flatness
        {0, 0, 10, -2, 0, 0, kPi, 5},       // a negative flatness
        {0, 0, 10, 1, 0, 0, 0, 0},          // no sweep
        {0, 0, 1e300, 1, 0, 0, 1e300, 0},   // beyond any sheet
    };
    for (const std::array<double, 8>& values : hostile) {
        document.InitDocument();
        jwwtest::File bad;
        bad.RoundSolid(round, values, 0x0000FF).Line({}, 0, 0, 10, 0);
        ASSERT_EQ(Read(bad.Data()), JWConvert::kDone);
        const std::vector<Placed> read = Features();
        ASSERT_GE(read.size(), 1u);
        EXPECT_NE(dynamic_cast<const Line2dFeature*>(read.back().feature), nullptr);
        for (const Placed& placed : read) {
            if (const auto* hatch = dynamic_cast<const Hatch2dFeature*>(placed.feature)) {
                EXPECT_NE(hatch->IsValidRegion(), 0);
            }
        }
    }
}

TEST_F(JwwReadTest, DimensionsBecomeLinearDimensions) {
    struct Case {
        const char* what;
        std::uint32_t version;
        double x2, y2;
        QString text;
        double offset1, offset2;
        bool swapped;
        double angle;
        QString shown;
        bool typed;
    };
    const Case cases[] = {
        {"horizontal", 600, 100, 0, QStringLiteral("100"), 20, 30, false, 0, "100", false},
        {"listed end first", 700, 100, 0, QStringLiteral("100"), 20, 30, true, 0, "100", false},
        {"below, vertical", 600, 0, 1000, QStringLiteral("1,000"), -5, -5, false, 90, "1000",
         false},
        {"own text", 600, 100, 0, QStringLiteral("約100"), 10, 10, false, 0, "約100", true},
        {"other number", 600, -60, 80, QStringLiteral("99"), 10, 0, false, 126.86989764584402, "99",
         true},
        {"before projection lines", 351, 100, 0, QStringLiteral("100"), 0, 0, false, 0, "100",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document.InitDocument();
        jwwtest::Header header;
        header.version = c.version;
        jwwtest::File file(header);
        file.Dimension({0, 0, 3}, 10, 10, 10 + c.x2, 10 + c.y2, c.text, c.offset1, c.offset2,
                       c.swapped);
        ASSERT_EQ(Read(file.Data()), JWConvert::kDone);
        const std::vector<Placed> features = Features();
        ASSERT_EQ(features.size(), 1u);
        const auto* dimension = dynamic_cast<const LinearDimension2dFeature*>(features[0].feature);
        ASSERT_NE(dimension, nullptr);
        EXPECT_NEAR(dimension->GetMeasuredValue(), std::hypot(c.x2, c.y2), 1e-9);
        EXPECT_NEAR(dimension->GetDimensionAngle(), c.angle, 1e-9);
        EXPECT_EQ(dimension->GetValueText(), c.shown);
        EXPECT_EQ(dimension->GetValueTextManualMode(), c.typed ? 1 : 0);
        // The measured points sit the projection lengths off the feet.
        const TqGePnt2d foot1 = dimension->GetFirstFoot();
        const TqGePnt2d foot2 = dimension->GetSecondFoot();
        EXPECT_NEAR(foot2.Distance(foot1), std::hypot(c.x2, c.y2), 1e-9);
        EXPECT_NEAR(dimension->GetStartPoint().Distance(foot1), std::abs(c.offset1), 1e-9);
        EXPECT_NEAR(dimension->GetEndPoint().Distance(foot2), std::abs(c.offset2), 1e-9);
        EXPECT_EQ(dimension->GetColor(), Jww::PenColor(3));
    }
    // A line of no length measures nothing: its value comes in as text.
    document.InitDocument();
    jwwtest::Header header;
    header.version = 600;
    jwwtest::File file(header);
    file.Dimension({}, 5, 5, 5, 5, QStringLiteral("0"), 10, 10);
    ASSERT_EQ(Read(file.Data()), JWConvert::kDone);
    const std::vector<Placed> features = Features();
    ASSERT_EQ(features.size(), 1u);
    const auto* text = dynamic_cast<const Text2dFeature*>(features[0].feature);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), QStringLiteral("0"));
}

// A dimension's value stays where the file shows it: the middle of its
// baseline becomes the value's point, held there.
TEST_F(JwwReadTest, DimensionValuesStayWhereTheFileShowsThem) {
    jwwtest::File file;
    // The value "100", 2.5 high, starts at the line's middle (60, 10).
    file.Dimension({0, 0, 3}, 10, 10, 110, 10, QStringLiteral("100"), 20, 20);
    ASSERT_EQ(Read(file.Data()), JWConvert::kDone);
    const std::vector<Placed> features = Features();
    ASSERT_EQ(features.size(), 1u);
    const auto* dimension = dynamic_cast<const LinearDimension2dFeature*>(features[0].feature);
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->GetValueTextPosFreeMode(), 1);
    const TqGePnt2d expected(60 + 2.5 * 3 / 2 + 210, 10 + 148.5);
    EXPECT_TRUE(dimension->GetValueTextPoint().IsEqual(expected, 1e-9));
    EXPECT_TRUE(dimension->GetLayout().textAnchor.IsEqual(expected, 1e-9));
    EXPECT_EQ(dimension->GetValueText(), QStringLiteral("100")) << "still the live measure";
}

TEST_F(JwwReadTest, RefusesFilesOfOtherKindsAndUnknownClasses) {
    EXPECT_EQ(Read(QByteArray()), JWConvert::kNotJwFile);
    EXPECT_EQ(Read(QByteArray("JwsData.\x58\x02\0\0", 12)), JWConvert::kNotJwFile);
    EXPECT_EQ(Read(QByteArray("0\nSECTION\n")), JWConvert::kNotJwFile);
    // A class the reader does not know cannot be stepped over.
    QByteArray bytes = jwwtest::File().Line({}, 0, 0, 1, 1).Data();
    const qsizetype at = bytes.indexOf("CDataSen");
    ASSERT_GT(at, 0);
    bytes.replace(at, 8, "CDataXyz");
    EXPECT_EQ(Read(bytes), JWConvert::kDamaged);
    EXPECT_EQ(document.GetFeatureCount(), 0);
}

// Every prefix of a good file, and the file with each count or length
// pushed to its largest, is refused without a crash, a hang or a large
// allocation (the sanitizers watch), and leaves the document empty.
TEST_F(JwwReadTest, DamagedFilesAreRefusedWhole) {
    jwwtest::File file;
    const jwwtest::Pen pen;
    for (int i = 0; i < 20; ++i) {
        file.Line(pen, i, 0, i, 10).Text(pen, i, 0, 3, 0, QStringLiteral("文字%1").arg(i));
    }
    const QByteArray good = file.Data();
    ASSERT_EQ(Read(good), JWConvert::kDone);
    const qsizetype entities = good.indexOf("CDataSen") - 8;  // the list's count word
    for (qsizetype size = 0; size < good.size() - 4; size += size < entities ? 97 : 7) {
        Draw2dDocument fresh;
        const int result = converter.ReadJwwData(good.left(size), fresh);
        ASSERT_TRUE(result == JWConvert::kDamaged || result == JWConvert::kNotJwFile) << size;
        EXPECT_EQ(fresh.GetFeatureCount(), 0) << size;
    }
    struct Poke {
        const char* what;
        qsizetype offset;
        QByteArray bytes;
    };
    const Poke pokes[] = {
        {"entity count", entities, QByteArray("\xff\xff\xff\xff\xff\x7f", 6)},
        {"memo length", 12, QByteArray("\xff\xff\xff\xff\xff\xff\x7f", 7)},
        {"class name length", entities + 6, QByteArray("\xff\xff", 2)},
        {"class reference", good.indexOf(QByteArray("\x01\x80", 2)), QByteArray("\x7f\x80", 2)},
        {"layer number", entities + 16 + 9, QByteArray("\x40\x00", 2)},
        {"not a number", entities + 16 + 15, QByteArray("\x00\x00\x00\x00\x00\x00\xf8\x7f", 8)},
    };
    for (const Poke& poke : pokes) {
        SCOPED_TRACE(poke.what);
        ASSERT_GT(poke.offset, 0);
        QByteArray bad = good;
        bad.replace(poke.offset, poke.bytes.size(), poke.bytes);
        Draw2dDocument fresh;
        EXPECT_EQ(converter.ReadJwwData(bad, fresh), JWConvert::kDamaged);
        EXPECT_EQ(fresh.GetFeatureCount(), 0);
    }
}

TEST_F(JwwReadTest, ReadsFromAFileAndReportsProgress) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("図面.jww"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(jwwtest::File().Line({}, 0, 0, 5, 5).Data());
    out.close();
    struct Calls {
        int steps = 0;
        bool cancel = false;
    } calls;
    converter.SetNotifyProgressFunction(
        [](NotifyProgressInfo* info, void* data) -> std::int32_t {
            auto* c = static_cast<Calls*>(data);
            c->steps += info->m_stage == NotifyProgressInfo::kStageStep;
            return c->cancel ? 0 : 1;
        },
        &calls);
    QString error;
    EXPECT_EQ(converter.ReadJWWFile(path, &document, error, 0), JWConvert::kDone);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_GE(calls.steps, 1);
    EXPECT_EQ(document.GetFeatureCount(), 1);

    calls.cancel = true;
    Draw2dDocument other;
    EXPECT_EQ(converter.ReadJWWFile(path, &other, error, 0), JWConvert::kCancelled);
    EXPECT_EQ(converter.ReadJWWFile(folder.filePath(QStringLiteral("none.jww")), &other, error, 0),
              JWConvert::kOpenFailed);
}

}  // namespace

// Figure files go into the open document's active drawing as they stand:
// all onto the chosen (else the current) layer, or onto layers of their own
// groups in the second layer mode; several files in one call.
TEST_F(JwwReadTest, FigureFilesInsertIntoTheOpenDocument) {
    QTemporaryDir folder;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile out(folder.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    jwwtest::File door;
    door.Line({}, 0, 0, 900, 0);
    jwwtest::File figure;
    figure.Arc({0, 2, 5}, 10, 20, 5, 0, 0, true)
        .Block({}, 100, 0, 1, 1, 0, 7)
        .Definition(7, "D", door);
    write(QStringLiteral("扉.jws"), figure.FigureData());
    write(QStringLiteral("line.jws"), jwwtest::File().Line({}, 1, 2, 3, 4).FigureData());
    write(QStringLiteral("drawing.jws"), jwwtest::File().Line({}, 0, 0, 1, 1).Data());
    write(QStringLiteral("cut.jws"), figure.FigureData().chopped(9));

    const RecordId existing = document.AddLayer(QStringLiteral("既存"), kNoRecord, 0);
    ASSERT_NE(existing, kNoRecord);
    document.SetCurrentLayerID(existing, 0);
    const RecordId drawing = document.GetActiveDrawingID();
    JWSetting setting;
    const QStringList both = {QStringLiteral("扉.jws"), QStringLiteral("line.jws")};
    ASSERT_EQ(converter.ReadJWSFile(folder.path(), both, &document, &setting), JWConvert::kDone);
    std::vector<Placed> placed = Features();
    ASSERT_EQ(placed.size(), 3u);
    for (const Placed& p : placed) {
        EXPECT_EQ(p.drawing, drawing);
        EXPECT_EQ(p.feature->GetLayerID(), existing);
    }
    const auto* circle = dynamic_cast<const Circle2dFeature*>(placed[0].feature);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetCenterPoint().X(), 10, kJwwTol);  // not moved to a paper centre
    const auto* doorLine = dynamic_cast<const Line2dFeature*>(placed[1].feature);
    ASSERT_NE(doorLine, nullptr);
    EXPECT_NEAR(doorLine->GetStartPoint().X(), 100, kJwwTol);
    EXPECT_NEAR(doorLine->GetEndPoint().X(), 1000, kJwwTol);

    const RecordId chosen = document.AddLayer(QStringLiteral("選択"), kNoRecord, 0);
    setting.TargetLayerID = chosen;
    ASSERT_EQ(
        converter.ReadJWSFile(folder.path(), {QStringLiteral("line.jws")}, &document, &setting),
        JWConvert::kDone);
    EXPECT_EQ(Features().back().feature->GetLayerID(), chosen);

    setting.LayerMode = 1;
    ASSERT_EQ(converter.ReadJWSFile(folder.path(), {QStringLiteral("扉.jws")}, &document, &setting),
              JWConvert::kDone);
    placed = Features();
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_NE(placed[4].feature->GetLayerID(), existing);
    EXPECT_NE(placed[4].feature->GetLayerID(), chosen);

    const int before = document.GetFeatureCount();
    for (const auto& [name, code] : {std::pair{"drawing.jws", JWConvert::kNotJwFile},
                                     std::pair{"cut.jws", JWConvert::kDamaged},
                                     std::pair{"none.jws", JWConvert::kOpenFailed}}) {
        EXPECT_EQ(
            converter.ReadJWSFile(folder.path(), {QString::fromUtf8(name)}, &document, &setting),
            code)
            << name;
    }
    EXPECT_EQ(document.GetFeatureCount(), before);
}
