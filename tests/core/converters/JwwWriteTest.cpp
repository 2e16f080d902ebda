#include <memory>
#include "core/converters/jw/JwConverter.h"
#include "core/converters/jw/JwwReader.h"
#include "core/converters/jw/JwwWriter.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include "JwwTestFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// A feature as the comparison sees it: kind, drawing name, layer name and
// the points that fix it, rounded to a micrometre.
QString Describe(const Draw2dDocument& document, const Feature2dBase& feature, RecordId drawing) {
    QString text = QStringLiteral("%1 %2 %3")
                       .arg(feature.GetFeatureType())
                       .arg(document.ChangeDrawingFeature(drawing)->GetDrawingName(),
                            document.GetLayerTable()->GetLayerName(feature.GetLayerID()));
    const auto add = [&text](double value) { text += QStringLiteral(" %1").arg(value, 0, 'f', 3); };
    if (const auto* line = dynamic_cast<const Line2dFeature*>(&feature)) {
        add(line->GetStartPoint().X()), add(line->GetStartPoint().Y());
        add(line->GetEndPoint().X()), add(line->GetEndPoint().Y());
    } else if (const auto* circle = dynamic_cast<const Circle2dFeature*>(&feature)) {
        add(circle->GetCenterPoint().X()), add(circle->GetCenterPoint().Y()),
            add(circle->GetRadius());
    } else if (const auto* arc = dynamic_cast<const Arc2dFeature*>(&feature)) {
        add(arc->GetCenterPoint().X()), add(arc->GetRadius());
        add(arc->GetStartAngle()), add(arc->GetEndAngle());
    } else if (const auto* ellipse = dynamic_cast<const EllipseArc2dFeature*>(&feature)) {
        add(ellipse->GetMajorRadius()), add(ellipse->GetMinorRadius()), add(ellipse->GetAngle());
        add(ellipse->GetStartAngle()), add(ellipse->GetEndAngle());
    } else if (const auto* point = dynamic_cast<const PointMarker2dFeature*>(&feature)) {
        add(point->GetPoint().X()), add(point->GetPoint().Y());
    } else if (const auto* label = dynamic_cast<const Text2dFeature*>(&feature)) {
        text += u' ' + label->GetText();
        add(label->GetPoint().X()), add(label->GetAngle());
        add(label->GetTextSetting().GetTextHeight());
    }
    return text;
}

QStringList DescribeAll(const Draw2dDocument& document) {
    QStringList all;
    for (const RecordId drawing : document.GetDrawingOrderList()) {
        for (const RecordId id : document.ChangeDrawingFeature(drawing)->GetFeatureRecordIDList()) {
            all << Describe(document, *document.GetFeature(id), drawing);
        }
    }
    return all;
}

class JwwWriteTest : public ::testing::Test {
protected:
    QString Write(Draw2dDocument& document) {
        const QString path = folder.filePath(QStringLiteral("out.jww"));
        QString error;
        EXPECT_EQ(JwConverter().WriteJWWFile(path, &document, error), JWConvert::kDone);
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        written = in.readAll();
        return path;
    }
    QTemporaryDir folder;
    QByteArray written;
};

// A drawing read from a file the test writes, written again and read back,
// keeps every kind, its layers, its groups' scales and its Japanese texts;
// the written file passes a scan by the published layout alone.
TEST_F(JwwWriteTest, EveryKindAndScaledGroupSurvivesARoundTrip) {
    jwwtest::Header header;
    header.paper = 1;  // A1
    header.groups[0].layerNames[1] = QStringLiteral("通り芯");
    header.groups[3].scale = 200.0;
    header.groups[3].name = QStringLiteral("配置図");
    jwwtest::File file(header);
    file.Line({0, 1, 2}, -100, -50, 200, 75)
        .Arc({0, 1, 8}, 10, 20, 30, 0, 6.283185307179586, true)
        .Arc({0, 0, 3}, 0, 0, 15, 0.5, 2.0, false)
        .Arc({0, 0, 2}, 5, 5, 10, 0.2, 1.5, false, 0.4, 0.3)
        .Point({0, 2, 2}, 7, -7)
        .Text({0, 0, 2}, 40, 50, 4, 90, QStringLiteral("平面図 1:1"))
        .Line({3, 4, 6}, 0, 0, 20000, 10000)
        .Text({3, 4, 2}, 1000, 1000, 400, 0, QStringLiteral("敷地"));
    Draw2dDocument original;
    ASSERT_EQ(JwConverter().ReadJwwData(file.Data(), original), JWConvert::kDone);

    const QString path = Write(original);
    Draw2dDocument reread;
    QString error;
    ASSERT_EQ(JwConverter().ReadJWWFile(path, &reread, error, 0), JWConvert::kDone);
    EXPECT_EQ(DescribeAll(reread), DescribeAll(original));

    const jwwtest::Scanned scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.paper, 1u);
    EXPECT_EQ(scan.entities.size(), 8u);
    EXPECT_DOUBLE_EQ(scan.scales[1], 200.0) << "the part drawing's group";
    EXPECT_EQ(scan.groupNames[1], QStringLiteral("配置図"));
    EXPECT_NE(std::find(scan.layerNames.begin(), scan.layerNames.end(), QStringLiteral("通り芯")),
              scan.layerNames.end());
    EXPECT_EQ(scan.texts, QStringList({QStringLiteral("平面図 1:1"), QStringLiteral("敷地")}));
    // The first line in Jw_cad's coordinates: around the paper's centre.
    ASSERT_EQ(scan.entities[0].className, QByteArray("CDataSen"));
    EXPECT_NEAR(scan.entities[0].numbers[0], -100, 1e-9);
    EXPECT_NEAR(scan.entities[0].numbers[3], 75, 1e-9);
    EXPECT_EQ(scan.entities[1].color, 8) << "red stays red";
}

// Jw_cad keeps every length in millimetres on the paper, whatever its
// group's scale. Read in, a 1:50 group comes to true size with its texts'
// sizes, its dimension measuring what its value says and its block's
// members; a 1:1 group's stay as they are. Written out, both go back onto
// the paper as the file had them.
TEST_F(JwwWriteTest, ScaledGroupsKeepTheirLengthsOnThePaper) {
    jwwtest::Header header;
    header.groups[1].scale = 50.0;
    jwwtest::File window;
    window.Line({1, 0, 2}, 0, 0, 10, 0);
    jwwtest::File file(header);
    file.Text({0, 0, 2}, -100, -50, 5, 0, QStringLiteral("図面名"))
        .Text({1, 0, 2}, 20, 10, 3.5, 0, QStringLiteral("居間"))
        .Dimension({1, 0, 2}, 0, -20, 100, -20, QStringLiteral("5,000"), 8, 8)
        .Block({1, 0, 2}, 40, 40, 1, 1, 0, 1)
        .Definition(1, QStringLiteral("窓"), window);
    Draw2dDocument document;
    ASSERT_EQ(JwConverter().ReadJwwData(file.Data(), document), JWConvert::kDone);
    const RecordId paper = document.GetActiveDrawingID();
    std::vector<const Feature2dBase*> onPaper;
    std::vector<const Feature2dBase*> scaled;
    RecordId part = kNoRecord;
    for (const RecordId drawing : document.GetDrawingOrderList()) {
        for (const RecordId id : document.ChangeDrawingFeature(drawing)->GetFeatureRecordIDList()) {
            (drawing == paper ? onPaper : scaled).push_back(document.GetFeature(id));
            part = drawing == paper ? part : drawing;
        }
    }
    ASSERT_EQ(onPaper.size(), 1u);
    ASSERT_EQ(scaled.size(), 3u);
    const auto* title = dynamic_cast<const Text2dFeature*>(onPaper[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->GetTextSetting().GetTextHeight(), 5.0);
    EXPECT_TRUE(title->GetPoint().IsEqual(TqGePnt2d(110, 98.5), 1e-9)) << "A3's centre moved";
    const auto* room = dynamic_cast<const Text2dFeature*>(scaled[0]);
    ASSERT_NE(room, nullptr);
    EXPECT_DOUBLE_EQ(room->GetTextSetting().GetTextHeight(), 175.0);
    EXPECT_TRUE(room->GetPoint().IsEqual(TqGePnt2d(1000, 500), 1e-9));
    const auto* dimension = dynamic_cast<const LinearDimension2dFeature*>(scaled[1]);
    ASSERT_NE(dimension, nullptr);
    EXPECT_NEAR(dimension->GetMeasuredValue(), 5000, 1e-9);
    EXPECT_EQ(dimension->GetValueTextManualMode(), 0) << "its value is the measure";
    EXPECT_DOUBLE_EQ(dimension->GetDimensionSetting().GetDimTextFont().GetTextHeight(), 125.0);
    const auto* member = dynamic_cast<const Line2dFeature*>(scaled[2]);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(member->GetStartPoint().IsEqual(TqGePnt2d(2000, 2000), 1e-9));
    EXPECT_TRUE(member->GetEndPoint().IsEqual(TqGePnt2d(2500, 2000), 1e-9));

    // A component 5 m long placed 50 m off the part drawing's origin.
    DrawComponent2dFeatureDefine definition;
    definition.SetComponentName(QStringLiteral("窓"));
    Line2dFeature sill;
    ASSERT_EQ(sill.SetPoint({0, 0}, {5000, 0}), 1);
    definition.AddComponentFeature(sill);
    DrawComponent2dFeature placed;
    placed.SetDrawComponentDefineID(document.AddDrawComponentDefine(definition));
    ASSERT_EQ(placed.SetOrigin({50000, 0}), 1);
    ASSERT_GE(document.AddFeature(&placed, part, 0), 0);

    Write(document);
    const jwwtest::Scanned scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    EXPECT_DOUBLE_EQ(scan.scales[1], 50.0);
    ASSERT_EQ(scan.entities.size(), 5u);
    // What each entity holds first: a text's baseline start and its width,
    // height and spacing; a dimension's line, the value's height and its
    // first projection line, measured point to foot; a line's ends.
    struct Expected {
        QByteArray className;
        int group;
        std::vector<std::pair<std::size_t, double>> values;
    };
    const Expected expected[] = {
        {"CDataMoji", 0, {{0, -100}, {1, -50}, {4, 5}, {5, 5}, {6, 0}}},
        {"CDataMoji", 1, {{0, 20}, {1, 10}, {4, 3.5}, {5, 3.5}, {6, 0}}},
        {"CDataSunpou",
         1,
         {{0, 0}, {1, -20}, {2, 100}, {3, -20}, {9, 2.5}, {12, 0}, {13, -12}, {14, 0}, {15, -20}}},
        // The block came in as its members.
        {"CDataSen", 1, {{0, 40}, {1, 40}, {2, 50}, {3, 40}}},
        {"CDataBlock", 1, {{0, 1000}, {1, 0}, {2, 1}, {3, 1}}},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const jwwtest::Scanned::Entity& e = scan.entities[i];
        EXPECT_EQ(e.className, expected[i].className);
        EXPECT_EQ(e.group, expected[i].group);
        for (const auto& [index, value] : expected[i].values) {
            ASSERT_LT(index, e.all.size());
            EXPECT_NEAR(e.all[index], value, 1e-9) << index;
        }
    }
    ASSERT_EQ(scan.definitions.size(), 1u);
    ASSERT_EQ(scan.definitions[0].entities.size(), 1u);
    const std::array<double, 4> onThePaper = {0, 0, 100, 0};
    EXPECT_EQ(scan.definitions[0].entities[0].numbers, onThePaper) << "the members too";
}

// Jw_cad's line types and pen widths come in as the document's line types
// and nearest widths of its tables, and go out again as they came; a
// feature that takes them from its layer is written with the layer's.
TEST_F(JwwWriteTest, LineTypesAndWidthsMapBothWays) {
    struct Case {
        std::uint8_t style;
        std::uint16_t width;  // hundredths of a millimetre
        std::int16_t lineType;
        double millimetres;  // 0: from the layer
    };
    const Case cases[] = {
        {1, 0, 1, 0.0},     // solid, the pen colour's width
        {2, 35, 2, 0.35},   // coarse dots as dashes, a table width
        {4, 50, 5, 0.5},    // fine dots
        {5, 18, 6, 0.18},   // dash dot
        {8, 140, 10, 1.4},  // fine dash dot dot
        {6, 33, 7, 0.35},   // between widths: the nearest
    };
    jwwtest::File file;
    for (const Case& c : cases) {
        file.Line({0, 0, 2, c.style, c.width}, 0, 0, 10, 0);
    }
    Draw2dDocument document;
    ASSERT_EQ(JwConverter().ReadJwwData(file.Data(), document), JWConvert::kDone);
    const DrawingFeatureBase* paper = document.ChangeDrawingFeature(document.GetActiveDrawingID());
    const std::vector<RecordId> ids = paper->GetFeatureRecordIDList();
    ASSERT_EQ(ids.size(), std::size(cases));
    const LineWidthFeatureTable& widths = *document.GetLineWidthFeatureTable();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Feature2dBase* line = document.GetFeature(ids[i]);
        EXPECT_EQ(line->GetLineTypeNo(), cases[i].lineType);
        if (cases[i].millimetres == 0.0) {
            EXPECT_TRUE(line->IsLayerLineWidthNo());
        } else {
            EXPECT_DOUBLE_EQ(widths.GetLineWidth(line->GetLineWidthNo()), cases[i].millimetres);
        }
    }
    Line2dFeature byLayer;
    ASSERT_NE(byLayer.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(5, 5)), 0);
    const RecordId layer = document.GetFeature(ids[0])->GetLayerID();
    ASSERT_NE(document.SetLayerLineTypeNo(layer, 9, 0), 0);  // dash dot dot
    byLayer.SetLayerID(layer);
    byLayer.SetLineTypeNo(0);
    ASSERT_GE(document.AddFeature(&byLayer, paper->GetDrawingID(), 0), 0);

    Write(document);
    const jwwtest::Scanned scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.entities.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scan.entities[i].style, cases[i].style);
        EXPECT_EQ(scan.entities[i].width, std::lround(cases[i].millimetres * 100));
    }
    EXPECT_EQ(scan.entities.back().style, 7) << "the layer's line type";
}

// Kinds a JWW has no entity for go out as the pieces they are drawn with:
// a polyline as its segments, a radius, diameter or angle dimension as its
// lines, arcs, arrows and value.
TEST_F(JwwWriteTest, KindsWithoutAJwwEntityGoOutAsTheirDrawnPieces) {
    Draw2dDocument document;
    Line2dFeature line;
    ASSERT_EQ(line.SetPoint({10, 10}, {20, 20}), 1);
    Polyline2dFeature polyline;
    TqArrayOfGePnt2d points;
    points.Add({0, 0});
    points.Add({5, 5});
    points.Add({9, 0});
    ASSERT_EQ(polyline.SetPointArray(points), 1);
    ASSERT_GE(document.AddFeature(&line, document.GetActiveDrawingID(), 0), 0);
    ASSERT_GE(document.AddFeature(&polyline, document.GetActiveDrawingID(), 0), 0);
    Write(document);
    jwwtest::Scanned scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.entities.size(), 3u);
    EXPECT_EQ(scan.paper, 3u) << "the default A3 sheet";
    EXPECT_NEAR(scan.entities[0].numbers[0], 10 - 210, 1e-9);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(scan.entities[i].className, QByteArray("CDataSen")) << i;
    }
    EXPECT_NEAR(scan.entities[1].numbers[0], 0 - 210, 1e-9);
    EXPECT_NEAR(scan.entities[2].numbers[2], 9 - 210, 1e-9);

    // Radius, diameter and angle dimensions: lines, arcs and the value,
    // the value flagged with what it measures.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<Feature2dBase>(const DimensionSetting*)> make;
        const char* value;
        int flag;
    };
    const Case cases[] = {
        {"radius",
         [](const DimensionSetting* s) -> std::unique_ptr<Feature2dBase> {
             return FeatureCreator::CreateRadiusDimensionFeature({30, 0}, {0, 0}, 0, QString(), 0,
                                                                 TqGePnt2d(), s, 0);
         },
         "30", 0x0100},
        {"diameter",
         [](const DimensionSetting* s) -> std::unique_ptr<Feature2dBase> {
             return FeatureCreator::CreateDiameterDimensionFeature({-20, 0}, {20, 0}, 0, QString(),
                                                                   0, TqGePnt2d(), s, 0);
         },
         "40", 0x0200},
        {"angle of 90° at the origin",
         [](const DimensionSetting* s) -> std::unique_ptr<Feature2dBase> {
             return FeatureCreator::CreateAngularDimensionFeature({0, 0}, {50, 0}, {0, 50}, 30, 0,
                                                                  QString(), 0, TqGePnt2d(), s, 0);
         },
         "90", 0x0400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw2dDocument dimensioned;
        std::unique_ptr<Feature2dBase> dimension = c.make(dimensioned.GetDimensionSetting());
        ASSERT_NE(dimension, nullptr);
        ASSERT_GE(dimensioned.AddFeature(dimension.get(), dimensioned.GetActiveDrawingID(), 0), 0);
        Write(dimensioned);
        scan = jwwtest::Scanner(written).Scan();
        ASSERT_TRUE(scan.ok);
        // The value and its mark, as one text or two.
        const QString shown = scan.texts.join(QString());
        EXPECT_TRUE(shown.contains(QLatin1String(c.value))) << shown.toStdString();
        int lines = 0;
        for (const jwwtest::Scanned::Entity& e : scan.entities) {
            lines += e.className == QByteArray("CDataSen") ? 1 : 0;
            if (e.className == QByteArray("CDataMoji")) {
                EXPECT_EQ(e.flags & 0x0700, c.flag);
            }
        }
        EXPECT_GE(lines, 1) << "the dimension line or the arrows";
    }
}

// Linear dimensions go out as Jw_cad's own: the line foot to foot, the
// value where it is shown, the projection lines from the measured points
// and the four points; they come back with their geometry, their typed
// text and a value moved off its place.
TEST_F(JwwWriteTest, LinearDimensionsGoOutAsJwwDimensions) {
    Draw2dDocument document;
    const DimensionSetting* setting = document.GetDimensionSetting();
    // Measuring 100 from (0,0) up to (0,100), the line 20 to the right.
    std::unique_ptr<LinearDimension2dFeature> vertical(FeatureCreator::CreateLinearDimensionFeature(
        {0, 0}, {0, 100}, 20, 0, 90, 0, QString(), 0, TqGePnt2d(), 0, setting, 1, 0));
    // From (10,10) to (110,10), the line 15 above, its own text well off it.
    std::unique_ptr<LinearDimension2dFeature> typed(FeatureCreator::CreateLinearDimensionFeature(
        {10, 10}, {110, 10}, 15, 90, 0, 1, QStringLiteral("約100"), 1, TqGePnt2d(60, 40), 0,
        setting, 1, 0));
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(typed, nullptr);
    ASSERT_EQ(typed->GetValueTextPosFreeMode(), 1);
    vertical->SetLineWidthNo(3);
    const RecordId paper = document.GetActiveDrawingID();
    ASSERT_GE(document.AddFeature(vertical.get(), paper, 0), 0);
    ASSERT_GE(document.AddFeature(typed.get(), paper, 0), 0);
    const QString path = Write(document);

    const jwwtest::Scanned scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.entities.size(), 2u);
    // Jw_cad's origin is the A3 sheet's centre.
    const auto jw = [](double x, double y) { return std::array<double, 2>{x - 210, y - 148.5}; };
    {
        const jwwtest::Scanned::Entity& e = scan.entities[0];
        ASSERT_EQ(e.className, QByteArray("CDataSunpou"));
        EXPECT_EQ(e.text, QStringLiteral("100"));
        ASSERT_EQ(e.all.size(), 28u);
        const std::vector<double> expected = {
            // the line, foot to foot
            jw(20, 0)[0], jw(20, 0)[1], jw(20, 100)[0], jw(20, 100)[1],
            // the projection lines, measured point to foot
            jw(0, 0)[0], jw(0, 0)[1], jw(20, 0)[0], jw(20, 0)[1], jw(0, 100)[0], jw(0, 100)[1],
            jw(20, 100)[0], jw(20, 100)[1],
            // the feet, then the measured points
            jw(20, 0)[0], jw(20, 0)[1], jw(20, 100)[0], jw(20, 100)[1], jw(0, 0)[0], jw(0, 0)[1],
            jw(0, 100)[0], jw(0, 100)[1]};
        std::vector<double> found(e.all.begin(), e.all.begin() + 4);
        found.insert(found.end(), e.all.begin() + 12, e.all.end());
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(found[i], expected[i], 1e-9) << i;
        }
        EXPECT_DOUBLE_EQ(e.all[11], vertical->GetLayout().textAngle) << "the value's angle";
        EXPECT_GT(e.width, 0) << "the line's own width";
        EXPECT_EQ(e.word, 0u) << "the text's settings word holds no width";
    }
    {
        const jwwtest::Scanned::Entity& e = scan.entities[1];
        EXPECT_EQ(e.text, QStringLiteral("約100"));
        // The middle of the value's baseline is the point it was moved to.
        EXPECT_NEAR((e.all[4] + e.all[6]) / 2, jw(60, 40)[0], 1e-9);
        EXPECT_NEAR((e.all[5] + e.all[7]) / 2, jw(60, 40)[1], 1e-9);
        EXPECT_GT(e.all[6] - e.all[4], 1.0) << "the baseline runs along the text";
    }

    Draw2dDocument reread;
    QString error;
    ASSERT_EQ(JwConverter().ReadJWWFile(path, &reread, error, 0), JWConvert::kDone);
    const std::vector<RecordId> ids =
        reread.ChangeDrawingFeature(reread.GetActiveDrawingID())->GetFeatureRecordIDList();
    ASSERT_EQ(ids.size(), 2u);
    const LinearDimension2dFeature* originals[] = {vertical.get(), typed.get()};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto* back = dynamic_cast<const LinearDimension2dFeature*>(reread.GetFeature(ids[i]));
        ASSERT_NE(back, nullptr);
        const LinearDimension2dFeature& original = *originals[i];
        EXPECT_TRUE(back->GetStartPoint().IsEqual(original.GetStartPoint(), 1e-9));
        EXPECT_TRUE(back->GetEndPoint().IsEqual(original.GetEndPoint(), 1e-9));
        EXPECT_TRUE(back->GetFirstFoot().IsEqual(original.GetFirstFoot(), 1e-9));
        EXPECT_NEAR(back->GetMeasuredValue(), 100, 1e-9);
        EXPECT_EQ(back->GetValueText(), original.GetValueText());
        EXPECT_EQ(back->GetValueTextManualMode(), original.GetValueTextManualMode());
        EXPECT_EQ(back->GetValueTextPosFreeMode(), original.GetValueTextPosFreeMode());
        EXPECT_TRUE(back->GetLayout().textAnchor.IsEqual(original.GetLayout().textAnchor, 1e-6));
    }
}

// Placed components go out as block inserts of one definition per
// component definition, written once however often it is placed; one
// placed with a pen of its own goes out as its pieces. Read back, every
// member lies where the placement put it.
TEST_F(JwwWriteTest, ComponentsGoOutAsBlocks) {
    Draw2dDocument document;
    DrawComponent2dFeatureDefine definition;
    definition.SetComponentName(QStringLiteral("ボルト"));
    Line2dFeature line;
    ASSERT_EQ(line.SetPoint({0, 0}, {10, 0}), 1);
    definition.AddComponentFeature(line);
    ASSERT_EQ(line.SetPoint({0, 0}, {0, 5}), 1);
    definition.AddComponentFeature(line);
    const RecordId defineId = document.AddDrawComponentDefine(definition);
    ASSERT_NE(defineId, kNoRecord);
    struct Placement {
        double x, y, degrees, scaleX, scaleY;
        bool ownColor;
    };
    const Placement placements[] = {
        {50, 50, 90, 2, 2, false},
        {100, 20, 0, -1, 1, false},  // mirrored
        {200, 100, 0, 1, 1, true},
    };
    const RecordId paper = document.GetActiveDrawingID();
    for (const Placement& p : placements) {
        DrawComponent2dFeature component;
        component.SetDrawComponentDefineID(defineId);
        ASSERT_EQ(component.SetOrigin({p.x, p.y}), 1);
        ASSERT_EQ(component.SetAngle(p.degrees), 1);
        ASSERT_EQ(component.SetScale(p.scaleX, p.scaleY), 1);
        if (p.ownColor) {
            component.SetColorNo(3);
        }
        ASSERT_GE(document.AddFeature(&component, paper, 0), 0);
    }
    // A definition holding a line and a placed bolt, placed at (300, 50).
    DrawComponent2dFeatureDefine outer;
    outer.SetComponentName(QStringLiteral("組"));
    ASSERT_EQ(line.SetPoint({0, 0}, {1, 1}), 1);
    outer.AddComponentFeature(line);
    DrawComponent2dFeature inner;
    inner.SetDrawComponentDefineID(defineId);
    ASSERT_EQ(inner.SetOrigin({5, 5}), 1);
    outer.AddComponentFeature(inner);
    DrawComponent2dFeature nested;
    nested.SetDrawComponentDefineID(document.AddDrawComponentDefine(outer));
    ASSERT_EQ(nested.SetOrigin({300, 50}), 1);
    ASSERT_GE(document.AddFeature(&nested, paper, 0), 0);
    const QString path = Write(document);

    const jwwtest::Scanned scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.definitions.size(), 2u);
    EXPECT_EQ(scan.definitions[0].name, QStringLiteral("ボルト"));
    EXPECT_EQ(scan.definitions[1].name, QStringLiteral("組"));
    ASSERT_EQ(scan.definitions[1].entities.size(), 2u);
    EXPECT_EQ(scan.definitions[1].entities[1].className, QByteArray("CDataBlock"));
    EXPECT_EQ(std::int32_t(scan.definitions[1].entities[1].word), scan.definitions[0].number)
        << "the bolt's one definition, inside the other";
    ASSERT_EQ(scan.definitions[0].entities.size(), 2u);
    EXPECT_EQ(scan.definitions[0].entities[0].className, QByteArray("CDataSen"));
    EXPECT_DOUBLE_EQ(scan.definitions[0].entities[0].numbers[2], 10) << "in its own coordinates";
    ASSERT_EQ(scan.entities.size(), 5u) << "two inserts, the third's two lines, the nested one";
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const jwwtest::Scanned::Entity& block = scan.entities[i];
        ASSERT_EQ(block.className, QByteArray("CDataBlock"));
        EXPECT_EQ(std::int32_t(block.word), scan.definitions[0].number);
        const Placement& p = placements[i];
        EXPECT_NEAR(block.all[0], p.x - 210, 1e-9);
        EXPECT_NEAR(block.all[1], p.y - 148.5, 1e-9);
        EXPECT_DOUBLE_EQ(block.all[2], p.scaleX);
        EXPECT_DOUBLE_EQ(block.all[3], p.scaleY);
        EXPECT_NEAR(block.all[4], p.degrees * std::numbers::pi / 180, 1e-12);
    }
    EXPECT_EQ(scan.entities[2].className, QByteArray("CDataSen"));

    Draw2dDocument reread;
    QString error;
    ASSERT_EQ(JwConverter().ReadJWWFile(path, &reread, error, 0), JWConvert::kDone);
    QStringList lines;
    for (const RecordId id :
         reread.ChangeDrawingFeature(reread.GetActiveDrawingID())->GetFeatureRecordIDList()) {
        const auto* member = dynamic_cast<const Line2dFeature*>(reread.GetFeature(id));
        ASSERT_NE(member, nullptr);
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(member->GetStartPoint().X(), 0, 'f', 3)
                     .arg(member->GetStartPoint().Y(), 0, 'f', 3)
                     .arg(member->GetEndPoint().X(), 0, 'f', 3)
                     .arg(member->GetEndPoint().Y(), 0, 'f', 3);
    }
    EXPECT_EQ(lines, QStringList({
                         "50.000 50.000 50.000 70.000",  // turned, twice the size
                         "50.000 50.000 40.000 50.000",
                         "100.000 20.000 90.000 20.000",  // mirrored
                         "100.000 20.000 100.000 25.000",
                         "200.000 100.000 210.000 100.000",  // as pieces
                         "200.000 100.000 200.000 105.000",
                         "300.000 50.000 301.000 51.000",  // nested
                         "305.000 55.000 315.000 55.000",
                         "305.000 55.000 305.000 60.000",
                     }));
}

// Solid fills go out as Jw_cad solids in their own colour: a convex
// four-cornered one as one solid, other outlines, holes and all, cut into
// convex pieces that cover them; a filled circle as a round solid; filled
// arrow heads as solids too.
TEST_F(JwwWriteTest, SolidFillsGoOutAsSolids) {
    Draw2dDocument document;
    HatchSetting setting = *document.GetHatchSetting();
    ASSERT_NE(setting.SetHatchType(Hatch2dFeature::kHatchTypeSolid), 0);
    const std::int16_t red =
        document.GetColorFeatureTable()->FindColorNumberByRef(ColorRef(0x0000FF));
    ASSERT_TRUE(Hatch2dFeature::IsHatchColorNo(red));
    ASSERT_NE(setting.SetSolidColorNo(red), 0);
    const RecordId paper = document.GetActiveDrawingID();
    const auto add = [&](const TqArrayOfGePnt2d& outline, const TqArrayOfGePnt2d* hole) {
        std::unique_ptr<Hatch2dFeature> hatch =
            FeatureCreator::CreateHatchFeature(outline, nullptr, nullptr, 0, &setting);
        ASSERT_NE(hatch, nullptr);
        if (hole != nullptr) {
            std::unique_ptr<Hatch2dFeature> inner =
                FeatureCreator::CreateHatchFeature(*hole, nullptr, nullptr, 0, &setting);
            ASSERT_NE(inner, nullptr);
            ASSERT_GE(hatch->AddInnerRegions(*inner->GetOuterRegion()), 0);
        }
        ASSERT_GE(document.AddFeature(hatch.get(), paper, 0), 0);
    };
    const TqArrayOfGePnt2d square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // An L of area 300, its reflex corner at (10,10).
    const TqArrayOfGePnt2d ell{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const TqArrayOfGePnt2d hole{{2, 2}, {4, 2}, {4, 4}};
    add(square, nullptr);
    add(ell, nullptr);
    add(square, &hole);
    const QString path = Write(document);

    const jwwtest::Scanned scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    // A scanned solid's corners 1 to 4 from the stored 1, 4, 2, 3: each piece
    // convex and counter-clockwise; its area.
    const auto pieceArea = [](const jwwtest::Scanned::Entity& e) {
        const std::vector<double>& v = e.all;
        const double x[] = {v[0], v[4], v[6], v[2]};
        const double y[] = {v[1], v[5], v[7], v[3]};
        double twice = 0;
        for (int k = 0; k < 4; ++k) {
            twice += x[k] * y[(k + 1) % 4] - x[(k + 1) % 4] * y[k];
            const double turn = (x[(k + 1) % 4] - x[k]) * (y[(k + 2) % 4] - y[k]) -
                                (y[(k + 1) % 4] - y[k]) * (x[(k + 2) % 4] - x[k]);
            EXPECT_GE(turn, -1e-6) << "convex, counter-clockwise";
        }
        return twice / 2;
    };
    std::vector<const jwwtest::Scanned::Entity*> solids;
    int lines = 0;
    double area = 0;
    for (const jwwtest::Scanned::Entity& e : scan.entities) {
        if (e.className == QByteArray("CDataSolid")) {
            solids.push_back(&e);
            EXPECT_EQ(e.color, 10) << "a colour of its own";
            EXPECT_EQ(e.word, 0x0000FFu) << "red";
            area += pieceArea(e);
        }
        lines += e.className == QByteArray("CDataSen") ? 1 : 0;
    }
    EXPECT_EQ(lines, 0) << "every fill as solids";
    EXPECT_NEAR(area, 100 + 300 + (100 - 2), 1e-9) << "the square, the L, the square less its hole";
    // The square whole; corners stored 1, 4, 2, 3.
    ASSERT_GE(solids.size(), 3u);
    EXPECT_EQ(solids[0]->all, std::vector<double>({0 - 210, 0 - 148.5, 0 - 210, 10 - 148.5,
                                                   10 - 210, 0 - 148.5, 10 - 210, 10 - 148.5}));

    Draw2dDocument reread;
    QString error;
    ASSERT_EQ(JwConverter().ReadJWWFile(path, &reread, error, 0), JWConvert::kDone);
    const std::vector<RecordId> ids =
        reread.ChangeDrawingFeature(reread.GetActiveDrawingID())->GetFeatureRecordIDList();
    ASSERT_EQ(ids.size(), solids.size());
    const auto* fill = dynamic_cast<const Hatch2dFeature*>(reread.GetFeature(ids[0]));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
    EXPECT_EQ(reread.GetColorFeatureTable()->GetColorRef(fill->GetSolidColorNo()),
              ColorRef(0x0000FF));
    TqArrayOfGePnt2d outline;
    ASSERT_TRUE(fill->GetOuterRegion()->GetPolygon(outline, 0.1));
    TqGeBndBox2d box;
    for (int i = 0; i < outline.Length(); ++i) {
        box.Add(outline[i]);
    }
    EXPECT_NEAR(box.GetWidth(), 10, 1e-9);
    EXPECT_NEAR(box.GetHeight(), 10, 1e-9);

    // A half disc, convex, as a fan of four-cornered pieces, and a star of
    // 600 corners as bands: together they cover both.
    {
        Draw2dDocument fans;
        Arc2dFeature rim;
        ASSERT_EQ(rim.SetCenterPoint({200, 100}), 1);
        ASSERT_EQ(rim.SetRadius(100), 1);
        ASSERT_EQ(rim.SetAngle(0, 180), 1);
        Line2dFeature base;
        ASSERT_EQ(base.SetPoint({100, 100}, {300, 100}), 1);
        Region2dFeature half;
        ASSERT_GE(half.AddFeature(rim.Clone()), 0);
        ASSERT_GE(half.AddFeature(base.Clone()), 0);
        Hatch2dFeature fill;
        ASSERT_NE(fill.SetOuterRegion(half), 0);
        ASSERT_NE(fill.SetHatchType(Hatch2dFeature::kHatchTypeSolid), 0);
        ASSERT_GE(fans.AddFeature(&fill, fans.GetActiveDrawingID(), 0), 0);
        TqArrayOfGePnt2d star;
        double starArea = 0;
        for (int i = 0; i < 600; ++i) {
            const double r = i % 2 == 0 ? 50 : 40;
            const double a = 2 * std::numbers::pi * i / 600;
            star.Add({300 + r * std::cos(a), 200 + r * std::sin(a)});
        }
        for (int i = 0; i < 600; ++i) {
            const TqGePnt2d& p = star[i];
            const TqGePnt2d& q = star[(i + 1) % 600];
            starArea += (p.X() * q.Y() - q.X() * p.Y()) / 2;
        }
        std::unique_ptr<Hatch2dFeature> spiky =
            FeatureCreator::CreateHatchFeature(star, nullptr, nullptr, 0, &setting);
        ASSERT_NE(spiky, nullptr);
        ASSERT_GE(fans.AddFeature(spiky.get(), fans.GetActiveDrawingID(), 0), 0);
        Write(fans);
        const jwwtest::Scanned fan = jwwtest::Scanner(written).Scan();
        ASSERT_TRUE(fan.ok);
        double covered = 0;
        int outline = 0;
        for (const jwwtest::Scanned::Entity& e : fan.entities) {
            outline += e.className == QByteArray("CDataSen") ? 1 : 0;
            covered += e.className == QByteArray("CDataSolid") ? pieceArea(e) : 0;
        }
        EXPECT_NEAR(covered, std::numbers::pi * 100 * 100 / 2 + starArea, 40)
            << "chords 0.1 off at most";
        EXPECT_EQ(outline, 0);
    }

    // A filled circle: one round solid that holds it exactly.
    {
        Draw2dDocument discs;
        Circle2dFeature circle;
        ASSERT_EQ(circle.SetCenterPoint({100, 50}), 1);
        ASSERT_EQ(circle.SetRadius(7), 1);
        Region2dFeature region;
        ASSERT_GE(region.AddFeature(circle.Clone()), 0);
        Hatch2dFeature disc;
        ASSERT_NE(disc.SetOuterRegion(region), 0);
        ASSERT_NE(disc.SetHatchType(Hatch2dFeature::kHatchTypeSolid), 0);
        ASSERT_NE(disc.SetSolidColorNo(red), 0);
        ASSERT_GE(discs.AddFeature(&disc, discs.GetActiveDrawingID(), 0), 0);
        const QString discPath = Write(discs);
        const jwwtest::Scanned round = jwwtest::Scanner(written).Scan();
        ASSERT_TRUE(round.ok);
        ASSERT_EQ(round.entities.size(), 1u);
        EXPECT_EQ(round.entities[0].style, 101);
        const std::vector<double> values = {100 - 210, 50 - 148.5,           7,  1, 0,
                                            0,         2 * std::numbers::pi, 100};
        EXPECT_EQ(round.entities[0].all, values);
        EXPECT_EQ(round.entities[0].word, 0x0000FFu);
        Draw2dDocument back;
        ASSERT_EQ(JwConverter().ReadJWWFile(discPath, &back, error, 0), JWConvert::kDone);
        const std::vector<RecordId> discIds =
            back.ChangeDrawingFeature(back.GetActiveDrawingID())->GetFeatureRecordIDList();
        ASSERT_EQ(discIds.size(), 1u);
        const auto* again = dynamic_cast<const Hatch2dFeature*>(back.GetFeature(discIds[0]));
        ASSERT_NE(again, nullptr);
        const auto* edge =
            dynamic_cast<const Circle2dFeature*>(again->GetOuterRegion()->GetFeature(0));
        ASSERT_NE(edge, nullptr);
        EXPECT_TRUE(edge->GetCenterPoint().IsEqual(TqGePnt2d(100, 50), 1e-9));
        EXPECT_DOUBLE_EQ(edge->GetRadius(), 7);
    }

    // A filled arrow head: a solid in the arrow's colour under its outline;
    // an open one only its strokes.
    for (const int type : {5, 1}) {
        SCOPED_TRACE(type);
        Draw2dDocument arrows;
        Arrow2dFeature arrow;
        ASSERT_EQ(arrow.SetPoint({100, 100}), 1);
        ASSERT_EQ(arrow.SetDirection(1, 0), 1);
        ASSERT_EQ(arrow.SetArrowType(type), 1);
        ASSERT_EQ(arrow.SetSize(5), 1);
        arrow.SetColorNo(-1);
        arrow.SetColor(ColorRef(0x00FF0000));  // blue
        ASSERT_GE(arrows.AddFeature(&arrow, arrows.GetActiveDrawingID(), 0), 0);
        Write(arrows);
        const jwwtest::Scanned heads = jwwtest::Scanner(written).Scan();
        ASSERT_TRUE(heads.ok);
        int filled = 0;
        int strokes = 0;
        for (const jwwtest::Scanned::Entity& e : heads.entities) {
            if (e.className == QByteArray("CDataSolid")) {
                ++filled;
                EXPECT_EQ(e.word, 0x00FF0000u);
            }
            strokes += e.className == QByteArray("CDataSen") ? 1 : 0;
        }
        EXPECT_EQ(filled > 0, Arrow2dFeature::IsFilledType(type));
        EXPECT_GE(strokes, 2);
    }
}

// Layers shown only or protected come in shown only and go out shown
// only, hidden ones hidden; texts written top to bottom and temporary
// points keep what they are both ways.
TEST_F(JwwWriteTest, LayerStatesVerticalTextsAndTemporaryPointsGoBothWays) {
    jwwtest::Header header;
    jwwtest::Group& group = header.groups[0];
    group.layerNames = {QStringLiteral("編集"), QStringLiteral("表示のみ"), QStringLiteral("保護"),
                        QStringLiteral("非表示")};
    group.layerStates[1] = 1;
    group.layerProtects[2] = 1;
    group.layerStates[3] = 0;
    // Groups shown only or protected hold their layers so.
    header.groups[1].state = 1;
    header.groups[2].protect = 1;
    jwwtest::File file(header);
    for (std::uint16_t layer = 0; layer < 4; ++layer) {
        file.Line({0, layer, 2}, 0, layer, 10, layer);
    }
    file.Line({1, 0, 2}, 0, 10, 10, 10).Line({2, 0, 2}, 0, 11, 10, 11);
    jwwtest::Pen vertical{0, 0, 2};
    vertical.flags = 0x0020;
    file.Text(vertical, 5, 5, 3, 0, QStringLiteral("縦書き"))
        .Text({0, 0, 2}, 5, 20, 3, 0, QStringLiteral("横書き"))
        .Point({0, 0, 2}, 1, 1, true)
        .Point({0, 0, 2}, 2, 2, false);
    Draw2dDocument document;
    ASSERT_EQ(JwConverter().ReadJwwData(file.Data(), document), JWConvert::kDone);

    const DrawingFeatureBase* paper = document.ChangeDrawingFeature(document.GetActiveDrawingID());
    const std::vector<RecordId> ids = paper->GetFeatureRecordIDList();
    ASSERT_EQ(ids.size(), 10u);
    const struct {
        int state;
        bool shown;
    } layers[] = {
        {LayerFeature::kStateEditableValue, true},    {LayerFeature::kStateDisplayOnlyValue, true},
        {LayerFeature::kStateDisplayOnlyValue, true}, {LayerFeature::kStateEditableValue, false},
        {LayerFeature::kStateDisplayOnlyValue, true}, {LayerFeature::kStateDisplayOnlyValue, true}};
    for (std::size_t i = 0; i < std::size(layers); ++i) {
        SCOPED_TRACE(i);
        const LayerFeature* layer =
            document.GetLayerTable()->GetLayerFeature(document.GetFeature(ids[i])->GetLayerID());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetLayerState(), layers[i].state);
        EXPECT_EQ(layer->IsDisplay(), layers[i].shown);
    }
    const auto text = [&](std::size_t i) {
        return dynamic_cast<const Text2dFeature*>(document.GetFeature(ids[i]));
    };
    ASSERT_NE(text(6), nullptr);
    ASSERT_NE(text(7), nullptr);
    EXPECT_EQ(text(6)->GetTextSetting().GetLayout(), 1) << "top to bottom";
    EXPECT_EQ(text(7)->GetTextSetting().GetLayout(), 0);
    const auto point = [&](std::size_t i) {
        return dynamic_cast<const PointMarker2dFeature*>(document.GetFeature(ids[i]));
    };
    ASSERT_NE(point(8), nullptr);
    ASSERT_NE(point(9), nullptr);
    EXPECT_TRUE(point(8)->IsVirtual());
    EXPECT_FALSE(point(9)->IsVirtual());

    Write(document);
    const jwwtest::Scanned scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.entities.size(), 10u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const jwwtest::Scanned::Entity& line = scan.entities[i];
        EXPECT_EQ(scan.layerNames[std::size_t(line.group * 16 + line.layer)], group.layerNames[i]);
        const std::uint32_t expected[] = {2, 1, 1, 0};
        EXPECT_EQ(scan.layerStates[std::size_t(line.group * 16 + line.layer)], expected[i]);
    }
    EXPECT_EQ(scan.entities[6].flags & 0x0020, 0x0020);
    EXPECT_NEAR(scan.entities[6].numbers[2], scan.entities[6].numbers[0], 1e-9);
    EXPECT_LT(scan.entities[6].numbers[3], scan.entities[6].numbers[1]) << "runs down the page";
    EXPECT_EQ(scan.entities[7].flags & 0x0020, 0);
    EXPECT_EQ(scan.entities[8].word, 1u) << "temporary";
    EXPECT_EQ(scan.entities[9].word, 0u);
}

// A class first met after the archive's map has passed a word's range is
// named by the long reference from its second object on.
TEST(JwwWriter, ClassesFirstMetLateTakeTheLongReference) {
    Jww::File file;
    file.version = JwwWriter::kVersion;
    constexpr std::uint32_t kLines = 0x8000;
    file.entities.lines.resize(kLines);
    for (std::uint32_t i = 0; i < kLines; ++i) {
        file.entities.lines[i].x2 = 1.0 + i;
        file.entities.order.push_back({Jww::Kind::Line, i});
    }
    for (const char* text : {"一", "二"}) {
        Jww::Text t;
        t.text = QString::fromUtf8(text);
        file.entities.texts.push_back(t);
        file.entities.order.push_back(
            {Jww::Kind::Text, std::uint32_t(file.entities.texts.size() - 1)});
    }
    const QByteArray bytes = JwwWriter::Write(file);
    const jwwtest::Scanned scan = jwwtest::Scanner(bytes).Scan();
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.texts, QStringList({QStringLiteral("一"), QStringLiteral("二")}));
    Jww::File back;
    ASSERT_EQ(JwwReader::Read(bytes, back), JwwReader::Result::Done);
    ASSERT_EQ(back.entities.texts.size(), 2u);
    EXPECT_EQ(back.entities.texts[1].text, QStringLiteral("二"));
    EXPECT_EQ(back.entities.lines.size(), kLines);
}

}  // namespace
