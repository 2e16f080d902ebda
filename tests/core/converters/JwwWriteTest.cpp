#include <memory>
#include "core/converters/jw/JwConverter.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include "JwwTestFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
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
// a polyline as its segments, a dimension as its lines, arrows and value.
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

    // A dimension measuring 100 from (0,0) up to (0,100), its line 20 to the right.
    Draw2dDocument dimensioned;
    std::unique_ptr<Feature2dBase> dimension(FeatureCreator::CreateLinearDimensionFeature(
        {0, 0}, {0, 100}, 20, 0, 90, 0, QString(), 0, TqGePnt2d(), 0,
        dimensioned.GetDimensionSetting(), 1, 0));
    ASSERT_NE(dimension, nullptr);
    ASSERT_GE(dimensioned.AddFeature(dimension.get(), dimensioned.GetActiveDrawingID(), 0), 0);
    Write(dimensioned);
    scan = jwwtest::Scanner(written).Scan();
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.texts, QStringList({QStringLiteral("100")}));
    const auto lines = std::count_if(scan.entities.begin(), scan.entities.end(), [](const auto& e) {
        return e.className == QByteArray("CDataSen");
    });
    EXPECT_GE(lines, 3) << "the dimension line and both projection lines";
}

}  // namespace
