#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SxfConverter.h"
#include "core/converters/sxf/SxfDocumentBuilder.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// SFC files are written here by hand, the way the exchange rules lay them
// out, independently of the converter: the ISO 10303-21 frame, the features
// as comments in its DATA section, texts quoted \\'...\\', numbers '...'.
QByteArray SfcFile(const QByteArray& features) {
    return QByteArray(
               "ISO-10303-21;\r\nHEADER;\r\n"
               "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\n"
               "FILE_NAME('t.sfc','2026-12-19T10:00:00',('a'),('b'),"
               "'SCADEC_API_Ver3.30$$2.0','test','');\r\n"
               "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n") +
           features + "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
}

QByteArray Comment(const QByteArray& record) {
    return "/*SXF\r\n" + record + "\r\nSXF*/\r\n";
}

struct ReadOutcome {
    int result = 0;
    QString error;
    std::unique_ptr<Draw2dDocument> document;
    std::map<int, std::vector<const Feature2dBase*>> byType;
    SXFSetting setting;
};

ReadOutcome ReadSfc(const QByteArray& bytes, const QString& name = QStringLiteral("t.sfc"),
                    NotifyProgressFunction progress = nullptr) {
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ReadOutcome outcome;
    outcome.document = std::make_unique<Draw2dDocument>();
    outcome.document->InitDocument();
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    converter->SetNotifyProgressFunction(progress, nullptr);
    outcome.result =
        converter->ReadFile(path, outcome.document.get(), &outcome.setting, outcome.error);
    const Draw2dDocument& document = *outcome.document;
    for (RecordId id = document.GetNextFeatureRecordID(-1, 0); id != -1;
         id = document.GetNextFeatureRecordID(id, 0)) {
        const Feature2dBase* feature = document.GetFeature(id);
        outcome.byType[feature->GetFeatureType()].push_back(feature);
    }
    return outcome;
}

// The drawing of a small road plan, its tables after its features as
// writers put them; Shift-JIS texts, one ending in the trail byte 0x5C.
QByteArray RoadPlanFeatures() {
    return Comment("#10 = user_defined_colour_feature('10','20','30')") +
           Comment("#20 = width_feature('0.35')") +
           Comment("#30 = line_feature('1','2','1','3','0','0','100','50')") +
           Comment("#40 = polyline_feature('2','17','2','10','3','(0,10,20)','(0,5,0)')") +
           Comment("#50 = circle_feature('1','4','1','1','50','50','12.5')") +
           Comment("#60 = arc_feature('1','1','1','1','10','20','5','1','0','90')") +
           Comment("#70 = point_marker_feature('2','1','5','6','1','0','1')") +
           // Splines by their open/closed code: 0 closed, 1 open.
           Comment("#72 = spline_feature('1','2','1','3','0','4','(0,10,10,0)','(0,0,10,10)')") +
           Comment("#74 = spline_feature('1','2','1','3','1','4','(20,30,40,50)','(0,10,0,10)')") +
           // Several features in one comment, as some writers do.
           "/*SXF\r\n#80 = text_string_feature('2','1','1',\\\\'"
           "\x83\x5C\x83\x74\x83\x67\x95\x5C"
           "\\\\','30','40','5','17.5','0.5','30','0','8','1');\r\n"
           "#90 = drawing_sheet_feature(\\\\'"
           "\x88\xEA\x94\xCA\x90\x7D"
           "\\\\','3','1','0','0');\r\n"
           "#100 = layer_feature(\\\\'"
           "\x93\xB9\x98\x48\x89\x8F"
           "\\\\','1');\r\n"
           "#110=layer_feature('hidden','0');\r\nSXF*/\r\n";
}

TEST(SxfReaderTest, ReadsSheetLayersTablesAndEveryFeatureOfAnSfcFile) {
    const ReadOutcome read = ReadSfc(SfcFile(RoadPlanFeatures()));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const Draw2dDocument& document = *read.document;

    const auto* paper = static_cast<const Paper2dFeature*>(document.GetActiveDrawingFeature());
    ASSERT_TRUE(paper->IsPaperFeature());
    EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("一般図"));
    EXPECT_EQ(paper->GetPaperSizeType(), kPaperA3);
    EXPECT_DOUBLE_EQ(paper->GetPaperWidth(), 420.0);
    EXPECT_DOUBLE_EQ(paper->GetPaperHeight(), 297.0);

    const LayerFeatureTable& layers = *document.GetLayerTable();
    const RecordId road = layers.GetLayerIDFromName(kNoRecord, QStringLiteral("道路縁"));
    const RecordId hidden = layers.GetLayerIDFromName(kNoRecord, QStringLiteral("hidden"));
    ASSERT_GT(road, 0);
    ASSERT_GT(hidden, 0);
    EXPECT_FALSE(layers.IsLayerHide(road));
    EXPECT_TRUE(layers.IsLayerHide(hidden));

    ASSERT_EQ(read.byType.at(kFeatureLine).size(), 1u);
    const auto& line = static_cast<const Line2dFeature&>(*read.byType.at(kFeatureLine)[0]);
    EXPECT_EQ(line.GetEndPoint(), TqGePnt2d(100, 50));
    EXPECT_EQ(line.GetLayerID(), road);
    // Colour 2 is red; width code 3 is 0.25 mm.
    const ColorFeatureTable& colors = *document.GetColorFeatureTable();
    EXPECT_EQ(colors.GetColorRef(line.GetColorNo()) & 0xFFFFFF, 0x0000FFu);
    EXPECT_DOUBLE_EQ(document.GetLineWidthFeatureTable()->GetLineWidth(line.GetLineWidthNo()),
                     0.25);

    ASSERT_EQ(read.byType.at(kFeaturePolyline).size(), 1u);
    const auto& polyline =
        static_cast<const Polyline2dFeature&>(*read.byType.at(kFeaturePolyline)[0]);
    ASSERT_EQ(polyline.GetPointSize(), 3);
    EXPECT_EQ(polyline.GetPoint(1), TqGePnt2d(10, 5));
    EXPECT_EQ(polyline.GetLayerID(), hidden);
    // The first user colour (17) and the first user width (10): the file's
    // own values, not a code that happens to match.
    EXPECT_EQ(colors.GetColorRef(polyline.GetColorNo()) & 0xFFFFFF, 0x1E140Au);
    EXPECT_DOUBLE_EQ(document.GetLineWidthFeatureTable()->GetLineWidth(polyline.GetLineWidthNo()),
                     0.35);
    EXPECT_NE(polyline.GetLineTypeNo(), 1);

    ASSERT_EQ(read.byType.at(kFeatureCircle).size(), 1u);
    const auto& circle = static_cast<const Circle2dFeature&>(*read.byType.at(kFeatureCircle)[0]);
    EXPECT_EQ(circle.GetCenterPoint(), TqGePnt2d(50, 50));
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 12.5);

    ASSERT_EQ(read.byType.at(kFeatureArc).size(), 1u);
    const auto& arc = static_cast<const Arc2dFeature&>(*read.byType.at(kFeatureArc)[0]);
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 5.0);
    EXPECT_DOUBLE_EQ(arc.GetEndAngle(), 90.0);
    EXPECT_EQ(arc.GetDirection(), 1);

    ASSERT_EQ(read.byType.at(kFeaturePointMarker).size(), 1u);

    const auto& splines = read.byType.at(kFeatureBSplineCurve);
    ASSERT_EQ(splines.size(), 2u);
    EXPECT_TRUE(static_cast<const BSplineCurve2dFeature&>(*splines[0]).IsClosed());
    EXPECT_FALSE(static_cast<const BSplineCurve2dFeature&>(*splines[1]).IsClosed());
    EXPECT_EQ(static_cast<const BSplineCurve2dFeature&>(*splines[1]).GetPoint(3),
              TqGePnt2d(50, 10));

    ASSERT_EQ(read.byType.at(kFeatureText).size(), 1u);
    const auto& text = static_cast<const Text2dFeature&>(*read.byType.at(kFeatureText)[0]);
    EXPECT_EQ(text.GetText(), QStringLiteral("ソフト表"));
    EXPECT_EQ(text.GetPoint(), TqGePnt2d(30, 40));
    EXPECT_DOUBLE_EQ(text.GetAngle(), 30.0);
    const TextSetting setting = text.GetTextSetting();
    EXPECT_DOUBLE_EQ(setting.GetTextHeight(), 5.0);
    // The file's width is the string's: four letters 4 wide, three spaces of 0.5.
    EXPECT_DOUBLE_EQ(setting.GetWidthFactor(), 0.8);
    // Base point 8 is the top centre.
    EXPECT_EQ(setting.GetAlignment(), 7);
    // Laid out as a typed text, so it shows at its size.
    EXPECT_EQ(text.GetAutoLayout(), 1);
    EXPECT_GT(text.GetLayoutWidth(), 10.0);
    EXPECT_GT(text.GetLayoutHeight(), 4.0);
    // Nothing of the read is left to undo.
    EXPECT_FALSE(document.CanUndo());
}

TEST(SxfReaderTest, ReadsUtf8TextsAndAFreeSheet) {
    const ReadOutcome read = ReadSfc(SfcFile(
        Comment("#10 = drawing_sheet_feature(\\\\'平面図\\\\','9','1','1000','500')") +
        Comment("#20 = layer_feature(\\\\'注記\\\\','1')") +
        Comment("#30 = text_string_feature('1','1','1',\\\\'橋梁 A-1\\\\','1','2','3','3','0','0',"
                "'0','1','1')")));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const auto* paper =
        static_cast<const Paper2dFeature*>(read.document->GetActiveDrawingFeature());
    EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("平面図"));
    EXPECT_DOUBLE_EQ(paper->GetPaperWidth(), 1000.0);
    EXPECT_DOUBLE_EQ(paper->GetPaperHeight(), 500.0);
    const auto& text = static_cast<const Text2dFeature&>(*read.byType.at(kFeatureText)[0]);
    EXPECT_EQ(text.GetText(), QStringLiteral("橋梁 A-1"));
    // Base point 1 is the bottom left.
    EXPECT_EQ(text.GetTextSetting().GetAlignment(), 0);
}

// Damaged and hostile files: each is refused with its code, and a damaged
// feature is named by its line, never a crash or a partial success.
TEST(SxfReaderTest, RefusesDamagedFilesWithTheirCodeAndPlace) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int result;
        const char* errorHas;
    };
    const QByteArray line = "#30 = line_feature('1','1','1','1','0','0','1','1')";
    const std::vector<Case> cases = {
        {"empty file", QByteArray(), SxfFileConverter::kNotSxf, ""},
        {"not an exchange file", "LINE 0 0 1 1\n", SxfFileConverter::kNotSxf, ""},
        {"no feature comment", SfcFile(""), SxfFileConverter::kNotSxf, ""},
        {"truncated record", SfcFile("").left(120) + "/*SXF\n#30 = line_feature('1','1'",
         SxfFileConverter::kMalformed, "line"},
        {"missing '='", SfcFile(Comment("#30 line_feature('1')")), SxfFileConverter::kMalformed,
         "line 9"},
        {"unterminated text", SfcFile(Comment("#30 = layer_feature(\\\\'abc,'1')")),
         SxfFileConverter::kMalformed, "line 9"},
        {"too few arguments", SfcFile(Comment("#30 = line_feature('1','1','1','1','0','0','1')")),
         SxfFileConverter::kMalformed, "line_feature"},
        {"a coordinate that is no number",
         SfcFile(Comment("#30 = line_feature('1','1','1','1','0','x','1','1')")),
         SxfFileConverter::kMalformed, "line 9: line_feature"},
        {"an infinite coordinate",
         SfcFile(Comment("#30 = circle_feature('1','1','1','1','0','0','inf')")),
         SxfFileConverter::kMalformed, "circle_feature"},
        {"a polyline longer than its count",
         SfcFile(Comment("#40 = polyline_feature('1','1','1','1','2','(0,1,2)','(0,1,2)')")),
         SxfFileConverter::kMalformed, "polyline_feature"},
        {"a polyline count beyond the bounds",
         SfcFile(Comment("#40 = polyline_feature('1','1','1','1','2000000000','(0,1)','(0,1)')")),
         SxfFileConverter::kMalformed, "polyline_feature"},
        {"a sheet of unknown type",
         SfcFile(Comment("#10 = drawing_sheet_feature('s','7','1','0','0')")),
         SxfFileConverter::kMalformed, "drawing_sheet_feature"},
        {"a colour component above 255",
         SfcFile(Comment("#10 = user_defined_colour_feature('256','0','0')") + Comment(line)),
         SxfFileConverter::kMalformed, "user_defined_colour_feature"},
        {"a line type with fewer pitches than its count",
         SfcFile(Comment("#10 = user_defined_font_feature('u','4','(1,2)')") + Comment(line)),
         SxfFileConverter::kMalformed, "user_defined_font_feature"},
        {"more arguments than any feature has",
         SfcFile(Comment("#10 = line_feature(" + QByteArray("'1',").repeated(80) + "'1')")),
         SxfFileConverter::kMalformed, "line 9"},
        {"a record outside its comment's frame", SfcFile("/*SXF\r\nline_feature()\r\nSXF*/\r\n"),
         SxfFileConverter::kMalformed, "line 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadOutcome read = ReadSfc(c.bytes);
        EXPECT_EQ(read.result, c.result);
        EXPECT_TRUE(read.error.contains(QLatin1String(c.errorHas))) << read.error.toStdString();
    }
}

TEST(SxfReaderTest, AnswersForEmptyAndMissingFilesWithoutTouchingTheDocument) {
    // Without a feature comment the frame is read as the P21 form, and an
    // empty DATA section holds no drawing.
    const ReadOutcome p21 = ReadSfc(SfcFile(""), QStringLiteral("t.p21"));
    EXPECT_EQ(p21.result, SxfFileConverter::kNotSxf);

    Draw2dDocument document;
    document.InitDocument();
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    SXFSetting setting;
    QString error;
    EXPECT_EQ(converter->ReadFile(QStringLiteral("/nonexistent/x.sfc"), &document, &setting, error),
              SxfFileConverter::kOpenFailed);
    EXPECT_EQ(converter->ReadFile(QStringLiteral("x.sfc"), nullptr, &setting, error),
              SxfFileConverter::kNoDocument);
    EXPECT_EQ(document.GetNextFeatureRecordID(-1, 0), -1);
}

// Features naming layers, colours and widths the file never declared keep
// their geometry on the document's defaults; degenerate geometry is passed
// over, not refused.
TEST(SxfReaderTest, KeepsFeaturesWithUndeclaredCodesAndSkipsDegenerateOnes) {
    const ReadOutcome read =
        ReadSfc(SfcFile(Comment("#10 = line_feature('9','200','30','16','0','0','10','0')") +
                        Comment("#20 = line_feature('1','1','1','1','5','5','5','5')") +
                        Comment("#30 = circle_feature('1','1','1','1','5','5','0')")));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    ASSERT_EQ(read.byType.at(kFeatureLine).size(), 1u);
    EXPECT_EQ(read.byType.count(kFeatureCircle), 0u);
    const Feature2dBase& line = *read.byType.at(kFeatureLine)[0];
    EXPECT_EQ(line.GetLineTypeNo(), 1);
    EXPECT_EQ(line.GetLineWidthNo(), 1);
}

// The file's x and y radii may make either axis the longer; the drawing
// keeps the same curve with its major axis turned, and an arc on a tall
// ellipse keeps its ends where they were.
TEST(SxfReaderTest, ReadsEllipsesWhicheverRadiusIsLonger) {
    const ReadOutcome read = ReadSfc(SfcFile(
        Comment("#10 = ellipse_feature('1','1','1','1','0','0','10','4','0')") +
        Comment("#20 = ellipse_feature('1','1','1','1','0','0','4','10','30')") +
        Comment("#30 = ellipse_arc_feature('1','1','1','1','0','0','4','10','0','0','0','90')") +
        Comment("#40 = ellipse_feature('1','1','1','1','0','0','0','10','0')")));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    ASSERT_EQ(read.byType.at(kFeatureEllipse).size(), 2u);
    const auto& wide = static_cast<const Ellipse2dFeature&>(*read.byType.at(kFeatureEllipse)[0]);
    EXPECT_DOUBLE_EQ(wide.GetMajorRadius(), 10.0);
    EXPECT_DOUBLE_EQ(wide.GetAngle(), 0.0);
    const auto& tall = static_cast<const Ellipse2dFeature&>(*read.byType.at(kFeatureEllipse)[1]);
    EXPECT_DOUBLE_EQ(tall.GetMajorRadius(), 10.0);
    EXPECT_DOUBLE_EQ(tall.GetMinorRadius(), 4.0);
    EXPECT_DOUBLE_EQ(tall.GetAngle(), 120.0);
    ASSERT_EQ(read.byType.at(kFeatureEllipseArc).size(), 1u);
    const auto& arc =
        static_cast<const EllipseArc2dFeature&>(*read.byType.at(kFeatureEllipseArc)[0]);
    // From the end of the x radius to the end of the y radius.
    EXPECT_NEAR(arc.GetStartPoint().Distance(TqGePnt2d(4, 0)), 0.0, 1e-9);
    EXPECT_NEAR(arc.GetEndPoint().Distance(TqGePnt2d(0, 10)), 0.0, 1e-9);
    // The flat ellipse is passed over and counted.
    EXPECT_EQ(read.setting.GetSkippedShapelessCount(), 1);
}

// A linear dimension measures between the bases of its projection lines,
// or along its own line without them; a stated value other than the
// measure stays as typed text, and a dimension line of no length is passed
// over.
TEST(SxfReaderTest, ReadsLinearDimensionsWithTheirProjectionsAndTypedValues) {
    const auto dimension = [](const QByteArray& line, const QByteArray& projections,
                              const QByteArray& value) {
        return Comment("#10 = linear_dim_feature('1','1','1','1'," + line + ',' + projections +
                       ",'1','1','0','20','1','1','1','100','20','1','1','1',\\'" + value +
                       "\\','50','21','3.5','6','0','0','0','2','1')");
    };
    const QByteArray withProjections =
        "'1','0','0','0','2','0','22','1','100','0','100','2','100','22'";
    const QByteArray withoutProjections = "'0','0','0','0','0','0','0','0','0','0','0','0','0','0'";
    const ReadOutcome read =
        ReadSfc(SfcFile(dimension("'0','20','100','20'", withProjections, "100") +
                        dimension("'0','-5','0','35'", withoutProjections, "\x95\x9D") +
                        dimension("'5','5','5','5'", withoutProjections, "0")));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    ASSERT_EQ(read.byType.at(kFeatureLinearDimension).size(), 2u);
    const auto& measured =
        static_cast<const LinearDimension2dFeature&>(*read.byType.at(kFeatureLinearDimension)[0]);
    EXPECT_DOUBLE_EQ(measured.GetMeasuredValue(), 100.0);
    EXPECT_EQ(measured.GetStartPoint(), TqGePnt2d(0, 0));
    EXPECT_NEAR(measured.GetFirstFoot().Distance(TqGePnt2d(0, 20)), 0.0, 1e-9);
    EXPECT_NEAR(measured.GetSecondFoot().Distance(TqGePnt2d(100, 20)), 0.0, 1e-9);
    EXPECT_EQ(measured.GetDimensionSetting().GetDimTextHight(), 3.5);
    const auto& typed =
        static_cast<const LinearDimension2dFeature&>(*read.byType.at(kFeatureLinearDimension)[1]);
    EXPECT_DOUBLE_EQ(typed.GetMeasuredValue(), 40.0);
    EXPECT_EQ(typed.GetValueTextManualMode(), 1);
    EXPECT_EQ(typed.GetValueText(), QStringLiteral("幅"));
    EXPECT_EQ(read.setting.GetSkippedShapelessCount(), 1);
}

// A radius runs from the centre to the curve, where its arrow is, whichever
// end of its line the file puts first; a diameter spans its line. A stated
// value other than the measure stays typed, a line of no length is passed
// over and a record one argument short is damage.
TEST(SxfReaderTest, ReadsRadiusAndDiameterDimensions) {
    const QByteArray value = "'1','1',\\'%1\\','5','5','2.5','6','0','0','0','2','1'";
    const auto radius = [&](const QByteArray& line, const QByteArray& arrow, const char* text) {
        return Comment("#10 = radius_dim_feature('1','1','1','1'," + line + ",'1','1'," + arrow +
                       ",'1'," + QByteArray(value).replace("%1", text) + ')');
    };
    const QByteArray diameter =
        "#20 = diameter_dim_feature('1','1','1','1','-3','4','3','-4','1','1','-3','4','1',"
        "'1','1','3','-4','1'," +
        QByteArray(value).replace("%1", "") + ')';
    const ReadOutcome read =
        ReadSfc(SfcFile(radius("'10','10','13','14'", "'13','14'", "R5") +
                        radius("'13','14','10','10'", "'13','14'", "\x8C\x61") +
                        radius("'10','10','10','10'", "'10','10'", "") + Comment(diameter)));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const auto& radii = read.byType.at(kFeatureRadiusDimension);
    ASSERT_EQ(radii.size(), 2u);
    for (const Feature2dBase* feature : radii) {
        const auto& dimension = static_cast<const RadiusDimension2dFeature&>(*feature);
        EXPECT_EQ(dimension.GetStartPoint(), TqGePnt2d(13, 14));
        EXPECT_EQ(dimension.GetEndPoint(), TqGePnt2d(10, 10));
        EXPECT_DOUBLE_EQ(dimension.GetMeasuredValue(), 5.0);
        EXPECT_EQ(dimension.GetDimensionSetting().GetDimTextHight(), 2.5);
    }
    // The file's "R5" is the mark the dimension draws and its measure.
    EXPECT_EQ(static_cast<const RadiusDimension2dFeature&>(*radii[0]).GetValueTextManualMode(), 0);
    const auto& typed = static_cast<const RadiusDimension2dFeature&>(*radii[1]);
    EXPECT_EQ(typed.GetValueTextManualMode(), 1);
    EXPECT_EQ(typed.GetValueText(), QStringLiteral("径"));
    ASSERT_EQ(read.byType.at(kFeatureDiameterDimension).size(), 1u);
    const auto& across = static_cast<const DiameterDimension2dFeature&>(
        *read.byType.at(kFeatureDiameterDimension)[0]);
    EXPECT_DOUBLE_EQ(across.GetMeasuredValue(), 10.0);
    EXPECT_EQ(across.GetValueTextManualMode(), 0);
    EXPECT_EQ(read.setting.GetSkippedShapelessCount(), 1);

    const ReadOutcome shortRecord = ReadSfc(SfcFile(
        Comment(QByteArray(diameter).replace("'1','1','3','-4','1',", "'1','1','3','-4',"))));
    EXPECT_EQ(shortRecord.result, SxfFileConverter::kMalformed);
    EXPECT_TRUE(shortRecord.error.contains(QLatin1String("diameter_dim_feature")))
        << shortRecord.error.toStdString();
}

// An angle is measured from its start to its end angle; each measured point
// sits on its ray at the base of its projection line, or on the arc without
// one.
TEST(SxfReaderTest, ReadsAngularDimensions) {
    const ReadOutcome read =
        ReadSfc(SfcFile(Comment("#10 = angular_dim_feature('1','1','1','1','0','0','20','0','90',"
                                "'1','10','0','10','0','20','0','0','5','5','0','0','0','0',"
                                "'1','1','20','0','1','1','1','0','20','1',"
                                "'1','1',\\'\\','10','10','2.5','6','0','0','0','2','1')")));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    ASSERT_EQ(read.byType.at(kFeatureAngularDimension).size(), 1u);
    const auto& angle =
        static_cast<const AngularDimension2dFeature&>(*read.byType.at(kFeatureAngularDimension)[0]);
    EXPECT_NEAR(angle.GetStartPoint().Distance(TqGePnt2d(10, 0)), 0.0, 1e-9);
    EXPECT_NEAR(angle.GetEndPoint().Distance(TqGePnt2d(0, 20)), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(angle.GetRadius(), 20.0);
    EXPECT_NEAR(angle.GetMeasuredValue(), 90.0, 1e-9);
}

// Kinds the reader has no feature for are counted by name for the message
// the program shows, the tables are not, and the list stays bounded however
// many kinds a file invents.
TEST(SxfReaderTest, CountsTheKindsItPassesOverWithinABound) {
    QByteArray features = Comment("#10 = layer_feature('a','1')") +
                          Comment("#20 = landmark_feature('1','1','0','0')") +
                          Comment("#30 = landmark_feature('1','1','5','0')") +
                          Comment("#40 = survey_mark_feature('1',\\'s\\','0','0')") +
                          Comment("#50 = line_feature('1','1','1','1','0','0','10','0')");
    ReadOutcome read = ReadSfc(SfcFile(features));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const std::vector<SXFSetting::SkippedKind>& kinds = read.setting.GetSkippedKinds();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].name, QStringLiteral("landmark_feature"));
    EXPECT_EQ(kinds[0].count, 2);
    EXPECT_EQ(kinds[1].name, QStringLiteral("survey_mark_feature"));
    EXPECT_EQ(kinds[1].count, 1);
    EXPECT_EQ(read.setting.GetSkippedShapelessCount(), 0);

    for (int i = 0; i < 40; ++i) {
        features += Comment("#" + QByteArray::number(100 + i) + " = made_up_" +
                            QByteArray::number(i) + "_feature('1')");
    }
    read = ReadSfc(SfcFile(features));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    ASSERT_EQ(read.setting.GetSkippedKinds().size(), 25u);
    EXPECT_TRUE(read.setting.GetSkippedKinds().back().name.isEmpty());
    EXPECT_EQ(read.setting.GetSkippedKinds().back().count, 42 - 24);
}

// Arrow codes 1..11 are the document's arrow types; the second code says
// whether the arrows point out of the dimension or in from outside, the
// scale is to the standard 2.5 mm arrow.
TEST(SxfReaderTest, ReadsTheArrowsOfDimensionsByTheirCodes) {
    struct Case {
        QByteArray arrow1;
        QByteArray arrow2;
        int type1;
        int type2;
        double size1;
        int position;
    };
    const std::vector<Case> cases = {
        {"'6','1','0','20','1'", "'6','1','100','20','1'", 6, 6, 2.5, 0},
        {"'9','2','0','20','2'", "'10','2','100','20','0.5'", 9, 10, 5.0, 1},
        {"'0','0','0','20','0'", "'0','0','100','20','0'", 0, 0, -1.0, 0},
        // A code the exchange rules lack is drawn as a filled arrow.
        {"'99','1','0','20','1'", "'-3','1','100','20','1'", 6, 6, 2.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow1.toStdString());
        const ReadOutcome read = ReadSfc(SfcFile(Comment(
            "#10 = linear_dim_feature('1','1','1','1','0','20','100','20','1','0','0','0','2','0',"
            "'22','1','100','0','100','2','100','22'," +
            c.arrow1 + ',' + c.arrow2 +
            ",'1','1',\\'100\\','50','21','3.5','6','0','0','0','2','1')")));
        ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
        const auto& dimension = static_cast<const LinearDimension2dFeature&>(
            *read.byType.at(kFeatureLinearDimension).at(0));
        const DimensionSetting& setting = dimension.GetDimensionSetting();
        EXPECT_EQ(setting.GetArrowType1(), c.type1);
        EXPECT_EQ(setting.GetArrowType2(), c.type2);
        if (c.size1 > 0) {
            EXPECT_DOUBLE_EQ(setting.GetArrowSize1(), c.size1);
        }
        EXPECT_EQ(setting.GetArrowPosition(), c.position);
        EXPECT_EQ(setting.GetAutoArrowPosition(), 0);
    }
}

// Point markers by the exchange rules' codes 1..7 (asterisk, circle, dot,
// plus, square, triangle, x) take the document's shape of that name, and go
// out again under their code, in both forms.
TEST(SxfReaderTest, ReadsAndWritesPointMarkersByTheShapeTheirCodeNames) {
    struct Case {
        int code;
        int type;
        int codeWritten;
        const char* p21Name;
    };
    const std::vector<Case> cases = {
        {1, 0, 7, "x"},
        {2, 3, 2, "circle"},
        {3, 2, 3, "dot"},
        {4, 1, 4, "plus"},
        {5, 4, 5, "square"},
        {6, 5, 6, "triangle"},
        {7, 0, 7, "x"},
        // A code the rules lack comes in as a plus.
        {0, 1, 4, "plus"},
        {99, 1, 4, "plus"},
    };
    QByteArray features;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        features += Comment("#" + QByteArray::number(10 * (i + 1)) +
                            " = point_marker_feature('1','1','" + QByteArray::number(i * 10) +
                            "','5','" + QByteArray::number(cases[i].code) + "','0','1')");
    }
    ReadOutcome read = ReadSfc(SfcFile(features));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const auto& points = read.byType.at(kFeaturePointMarker);
    ASSERT_EQ(points.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].code);
        EXPECT_EQ(static_cast<const PointMarker2dFeature&>(*points[i]).GetMarkerType(),
                  cases[i].type);
    }

    QTemporaryDir dir;
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    SXFSetting setting;
    setting.PaperID = read.document->GetActiveDrawingID();
    QString error;
    const QString sfcPath = dir.filePath(QStringLiteral("markers.sfc"));
    const QString p21Path = dir.filePath(QStringLiteral("markers.p21"));
    ASSERT_EQ(converter->WriteFile(sfcPath, read.document.get(), &setting, error),
              SxfFileConverter::kDone);
    ASSERT_EQ(converter->WriteFile(p21Path, read.document.get(), &setting, error),
              SxfFileConverter::kDone);
    QFile sfc(sfcPath);
    QFile p21(p21Path);
    ASSERT_TRUE(sfc.open(QIODevice::ReadOnly) && p21.open(QIODevice::ReadOnly));
    const QByteArray sfcText = sfc.readAll();
    const QByteArray p21Text = p21.readAll();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].code);
        const QByteArray record = "point_marker_feature('1','1','" + QByteArray::number(i * 10) +
                                  "','5','" + QByteArray::number(cases[i].codeWritten) + "'";
        const QByteArray symbol =
            QByteArray("PRE_DEFINED_POINT_MARKER_SYMBOL('") + cases[i].p21Name + "')";
        EXPECT_TRUE(sfcText.contains(record)) << record.toStdString();
        EXPECT_TRUE(p21Text.contains(symbol)) << symbol.toStdString();
    }
}

// An arc-length dimension gives its dimension arc and the bases of its
// projection lines on the measured arc; labels and balloons their points,
// the arrow at the first, and their text.
TEST(SxfReaderTest, ReadsArcLengthDimensionsLabelsAndBalloons) {
    const QByteArray noValue = "'0','1',\\'\\','0','0','0','0','0','0','0','1','1'";
    const QByteArray sjisNote = "\x92\x8D\x8B\x4C";  // 注記
    const ReadOutcome read = ReadSfc(SfcFile(
        Comment("#10 = curve_dim_feature('1','1','1','1','0','0','30','0','90',"
                "'1','20','0','20','0','30','0','1','0','20','0','20','0','30',"
                "'9','2','30','0','2','9','2','0','30','2'," +
                noValue + ")") +
        Comment("#20 = label_feature('1','2','1','1','3','(0,10,30)','(0,10,10)','7','0.8',"
                "'1','1',\\'" +
                sjisNote + "\\','30','10','5','10','0','0','0','1','1')") +
        Comment("#30 = balloon_feature('1','1','1','1','2','(50,60)','(0,10)','65','10','5',"
                "'6','1','1','1',\\'A1\\','65','10','3','4','0','0','0','5','1')") +
        // A balloon with no leader: its points are its centre.
        Comment("#40 = balloon_feature('1','1','1','1','2','(80,80)','(0,0)','80','0','4',"
                "'0','1'," +
                noValue + ")") +
        // A label of one place is no label.
        Comment("#50 = label_feature('1','2','1','1','2','(0,0)','(5,5)','7','1'," + noValue +
                ")")));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();

    const auto& arc =
        static_cast<const ArcDimension2dFeature&>(*read.byType.at(kFeatureArcDimension).at(0));
    EXPECT_EQ(arc.GetCenterPoint(), TqGePnt2d(0, 0));
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 20.0);
    EXPECT_DOUBLE_EQ(arc.GetProjectionLength(), 10.0);
    EXPECT_DOUBLE_EQ(arc.GetStartAngle(), 0.0);
    EXPECT_DOUBLE_EQ(arc.GetEndAngle(), 90.0);
    EXPECT_NEAR(arc.GetMeasuredValue(), 10.0 * std::numbers::pi, 1e-9);
    EXPECT_EQ(arc.GetDimensionSetting().GetArrowType1(), 9);
    EXPECT_DOUBLE_EQ(arc.GetDimensionSetting().GetArrowSize1(), 5.0);

    ASSERT_EQ(read.byType.at(kFeatureLead).size(), 1u);
    const auto& lead = static_cast<const Lead2dFeature&>(*read.byType.at(kFeatureLead)[0]);
    EXPECT_EQ(lead.GetPointArray(), (TqArrayOfGePnt2d{{0, 0}, {10, 10}, {30, 10}}));
    EXPECT_EQ(lead.GetText(), QStringLiteral("注記"));
    EXPECT_EQ(lead.GetLeadSetting().GetType(), 7);
    EXPECT_DOUBLE_EQ(lead.GetLeadSetting().GetSize(), 2.0);
    EXPECT_DOUBLE_EQ(lead.GetLeadSetting().GetTextFont().GetTextHeight(), 5.0);
    EXPECT_EQ(read.document->GetColorFeatureTable()->GetColorRef(lead.GetColorNo()) & 0xFFFFFF,
              0x0000FFu);

    ASSERT_EQ(read.byType.at(kFeatureBalloon).size(), 2u);
    const auto& balloon = static_cast<const Balloon2dFeature&>(*read.byType.at(kFeatureBalloon)[0]);
    EXPECT_EQ(balloon.GetText(), QStringLiteral("A1"));
    EXPECT_EQ(balloon.GetLeadPointSize(), 2);
    EXPECT_DOUBLE_EQ(balloon.GetRadius(), 5.0);
    EXPECT_EQ(balloon.GetBalloonSetting().GetLeadArrowType(), 6);
    const auto& alone = static_cast<const Balloon2dFeature&>(*read.byType.at(kFeatureBalloon)[1]);
    EXPECT_EQ(alone.GetCenterPoint(), TqGePnt2d(80, 0));
    EXPECT_DOUBLE_EQ(alone.GetRadius(), 4.0);
    EXPECT_EQ(read.setting.GetSkippedShapelessCount(), 1);
}

// A part drawing holds what the file gives before it; its placements
// become the document's components. Kinds the document has none of come in
// as the nearest it has, and are named as such.
TEST(SxfReaderTest, ReadsPartDrawingsClothoidsAndSymbols) {
    const ReadOutcome read = ReadSfc(SfcFile(
        Comment("#10 = layer_feature('a','1')") +
        Comment("#20 = line_feature('1','1','1','1','0','0','10','0')") +
        Comment("#30 = circle_feature('1','2','1','1','5','5','2')") +
        Comment("#40 = sfig_org_feature(\\'PART\\','4')") +
        Comment("#50 = line_feature('1','1','1','1','0','0','0','10')") +
        Comment("#60 = sfig_org_feature(\\'G\\','3')") +
        Comment("#70 = clothoid_feature('1','1','1','1','1','2','10','1','90','0','10')") +
        Comment("#80 = externally_defined_symbol_feature('1','1','2',\\'north\\','50','60','30',"
                "'1')") +
        Comment("#90 = sfig_locate_feature('1',\\'PART\\','100','100','90','2','2')") +
        // A drawing group stands as it is drawn, whatever its placement says.
        Comment("#100 = sfig_locate_feature('1',\\'G\\','5','5','30','3','3')") +
        Comment("#110 = sfig_locate_feature('1',\\'NONE\\','0','0','0','1','1')") +
        Comment("#120 = drawing_sheet_feature(\\'S\\','3','1','0','0')")));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const Draw2dDocument& document = *read.document;

    const DrawComponent2dFeatureDefineTable& defines = *document.GetComponentDefineTable();
    ASSERT_EQ(defines.GetComponentDefineCount(), 2);
    EXPECT_EQ(read.byType.count(kFeatureLine), 0u);
    EXPECT_EQ(read.byType.count(kFeatureCircle), 0u);
    ASSERT_EQ(read.byType.at(kFeatureComponent).size(), 2u);
    const auto& part =
        static_cast<const DrawComponent2dFeature&>(*read.byType.at(kFeatureComponent)[0]);
    const DrawComponent2dFeatureDefine* partDefine =
        defines.GetComponentDefine(part.GetDrawComponentDefineID());
    ASSERT_NE(partDefine, nullptr);
    EXPECT_EQ(partDefine->GetComponentName(), QStringLiteral("PART"));
    EXPECT_EQ(partDefine->GetRecordIdData()->size(), 2u);
    EXPECT_EQ(part.GetOrigin(), TqGePnt2d(100, 100));
    EXPECT_DOUBLE_EQ(part.GetAngle(), 90.0);
    EXPECT_DOUBLE_EQ(part.GetScaleX(), 2.0);
    const auto& group =
        static_cast<const DrawComponent2dFeature&>(*read.byType.at(kFeatureComponent)[1]);
    EXPECT_EQ(defines.GetComponentDefine(group.GetDrawComponentDefineID())->GetComponentName(),
              QStringLiteral("G"));
    EXPECT_DOUBLE_EQ(group.GetAngle(), 0.0);
    EXPECT_DOUBLE_EQ(group.GetScaleX(), 1.0);
    // The part's line from (0,0) to (10,0), placed: turned, doubled, moved.
    TqGeBndBox2d box;
    ASSERT_TRUE(part.GetBox(box));
    EXPECT_NEAR(box.GetMinPoint().Distance(TqGePnt2d(86, 100)), 0.0, 1e-9);
    EXPECT_NEAR(box.GetMaxPoint().Distance(TqGePnt2d(100, 120)), 0.0, 1e-9);

    // The clothoid turns right from (1,2) heading up; its end, worked out
    // here by the midpoint rule, is where the spline ends.
    ASSERT_EQ(read.byType.at(kFeatureBSplineCurve).size(), 1u);
    const auto& spline =
        static_cast<const BSplineCurve2dFeature&>(*read.byType.at(kFeatureBSplineCurve)[0]);
    double x = 0.0;
    double y = 0.0;
    constexpr int kSteps = 100000;
    for (int i = 0; i < kSteps; ++i) {
        const double u = (i + 0.5) * 10.0 / kSteps;
        x += std::cos(u * u / 200.0) * 10.0 / kSteps;
        y -= std::sin(u * u / 200.0) * 10.0 / kSteps;
    }
    EXPECT_EQ(spline.GetPoint(0), TqGePnt2d(1, 2));
    EXPECT_NEAR(
        spline.GetPointArray().GetAt(spline.GetPointSize() - 1).Distance(TqGePnt2d(1 - y, 2 + x)),
        0.0, 1e-9);

    ASSERT_EQ(read.byType.at(kFeaturePointMarker).size(), 1u);
    const auto& symbol =
        static_cast<const PointMarker2dFeature&>(*read.byType.at(kFeaturePointMarker)[0]);
    EXPECT_EQ(symbol.GetPoint(), TqGePnt2d(50, 60));
    EXPECT_EQ(document.GetColorFeatureTable()->GetColorRef(symbol.GetColorNo()) & 0xFFFFFF,
              0x0000FFu);

    EXPECT_EQ(read.setting.GetSkippedShapelessCount(), 1);
    const std::vector<SXFSetting::SkippedKind>& converted = read.setting.GetConvertedKinds();
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0].name, QStringLiteral("clothoid_feature"));
    EXPECT_EQ(converted[1].name, QStringLiteral("externally_defined_symbol_feature"));
    EXPECT_TRUE(read.setting.GetSkippedKinds().empty());
}

// Hatches point at composite curves by their number in the file; each
// composite curve is made of the curves just before it.
TEST(SxfReaderTest, ReadsHatchesOnTheCompositeCurvesTheyName) {
    const QByteArray square =
        "polyline_feature('0','0','0','0','5','(0,100,100,0,0)','(0,0,100,100,0)')";
    const QByteArray features =
        Comment("#10 = layer_feature('h','1')") +
        // 1: the outer square, shown in red, as two halves.
        Comment("#20 = polyline_feature('0','0','0','0','3','(0,100,100)','(0,0,100)')") +
        Comment("#30 = polyline_feature('0','0','0','0','3','(100,0,0)','(100,100,0)')") +
        Comment("#40 = composite_curve_org_feature('2','1','3','1')") +
        // 2: an island, not shown.
        Comment(
            "#50 = polyline_feature('0','0','0','0','5','(40,60,60,40,40)','(40,40,60,60,40)')") +
        Comment("#60 = composite_curve_org_feature('1','1','1','0')") +
        Comment("#70 = fill_area_style_colour_feature('1','4','1','1','(2)')") +
        // 3: a circle after a line of the drawing, with no record between.
        Comment("#80 = line_feature('1','1','1','1','300','0','400','0')") +
        Comment("#90 = circle_feature('0','0','0','0','200','50','25')") +
        Comment("#100 = composite_curve_org_feature('1','1','1','0')") +
        Comment(
            "#110 = fill_area_style_hatching_feature('1','2',"
            "'(2,1,1,0,0,2.5,45)','(3,2,1,1,0,4,-30)','3','0','()')") +
        // 4: shown and bounding no hatch: drawn as its member.
        Comment("#120 = " + square) +
        Comment("#130 = composite_curve_org_feature('5','1','1','1')") +
        // 5: an open curve, left as it is; the hatch on it is shapeless.
        Comment("#140 = polyline_feature('1','1','1','1','3','(0,10,20)','(200,210,200)')") +
        Comment("#150 = composite_curve_org_feature('1','1','1','1')") +
        Comment("#160 = fill_area_style_colour_feature('1','3','5','0','()')") +
        // A pattern known by name only, on curve 3 again, named by its instance.
        Comment(
            "#170 = externally_defined_hatch_feature('1',\\\\'sxf_hatch_x\\\\','100','0','()')");
    const ReadOutcome read = ReadSfc(SfcFile(features));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const Draw2dDocument& document = *read.document;
    const ColorFeatureTable& colors = *document.GetColorFeatureTable();

    ASSERT_EQ(read.byType.at(kFeatureHatch).size(), 3u);
    const auto& solid = static_cast<const Hatch2dFeature&>(*read.byType.at(kFeatureHatch)[0]);
    EXPECT_EQ(solid.GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
    EXPECT_EQ(colors.GetColorRef(solid.GetSolidColorNo()) & 0xFFFFFF, 0xFF0000u);  // blue
    EXPECT_EQ(solid.GetOuterRegion()->GetFeatureCount(), 2);
    ASSERT_EQ(solid.GetInnerRegionCount(), 1);
    EXPECT_EQ(solid.GetRegionDisplayMode(), 1);
    EXPECT_EQ(solid.GetOuterRegion()->IsDisplay(), 1);
    EXPECT_EQ(solid.GetInnerRegion(0)->IsDisplay(), 0);
    EXPECT_EQ(colors.GetColorRef(solid.GetRegionColorNo()) & 0xFFFFFF, 0x0000FFu);  // red
    EXPECT_DOUBLE_EQ(document.GetLineWidthFeatureTable()->GetLineWidth(solid.GetLineWidthNo()),
                     0.25);
    EXPECT_TRUE(solid.IsInsideArea({20, 20}, 0.01));
    EXPECT_FALSE(solid.IsInsideArea({50, 50}, 0.01));

    const auto& lines = static_cast<const Hatch2dFeature&>(*read.byType.at(kFeatureHatch)[1]);
    ASSERT_EQ(lines.GetHatchType(), Hatch2dFeature::kHatchTypeUser);
    const auto* pattern = static_cast<const LineHatchPattern*>(
        document.GetHatchPatternTable()->GetHatchPattern(lines.GetPatternID()));
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->GetLineItemCount(), 2);
    EXPECT_DOUBLE_EQ(pattern->GetLineSpace(0), 2.5);
    EXPECT_DOUBLE_EQ(pattern->GetLineAngle(0), 45.0);
    EXPECT_DOUBLE_EQ(pattern->GetLineSpace(1), 4.0);
    EXPECT_DOUBLE_EQ(pattern->GetLineAngle(1), 330.0);
    EXPECT_EQ(pattern->GetLineItem(1).GetPoint(), TqGePnt2d(1, 0));
    EXPECT_EQ(colors.GetColorRef(pattern->GetLineItem(1).GetColorNo()) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pattern->GetLineItem(1).GetLineTypeNo(), 2);
    EXPECT_EQ(lines.GetOuterRegion()->GetFeature(0)->GetFeatureType(), kFeatureCircle);

    // The document has no pattern of that name: one of the name is made.
    const auto& named = static_cast<const Hatch2dFeature&>(*read.byType.at(kFeatureHatch)[2]);
    ASSERT_EQ(named.GetHatchType(), Hatch2dFeature::kHatchTypeUser);
    const HatchPatternBase* byName =
        document.GetHatchPatternTable()->GetHatchPattern(named.GetPatternID());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetPatternName(), QStringLiteral("sxf_hatch_x"));
    EXPECT_TRUE(byName->IsShapeHatchPattern());

    // The drawing's line, the shown square and the open curve are on the
    // paper; the hatches' members are not.
    EXPECT_EQ(read.byType.at(kFeatureLine).size(), 1u);
    EXPECT_EQ(read.byType.count(kFeatureCircle), 0u);
    ASSERT_EQ(read.byType.at(kFeaturePolyline).size(), 2u);
    EXPECT_EQ(colors.GetColorRef(read.byType.at(kFeaturePolyline)[1]->GetColorNo()) & 0xFFFFFF,
              0x00FFFFu);  // yellow, the composite curve's colour
    EXPECT_EQ(read.setting.GetSkippedShapelessCount(), 1);
    EXPECT_TRUE(read.setting.GetSkippedKinds().empty());
}

// A file naming ever more patterns the document lacks adds a bounded number
// of them; the hatches past the bound take the nearest standard pattern.
TEST(SxfReaderTest, BoundsThePatternsMadeForNamesTheDocumentLacks) {
    QByteArray features = Comment("#10 = circle_feature('0','0','0','0','0','0','5')") +
                          Comment("#20 = composite_curve_org_feature('1','1','1','0')");
    constexpr int kNames = SxfDocumentBuilder::kMaxMadeHatchPatterns + 20;
    for (int i = 0; i < kNames; ++i) {
        features += Comment("#" + QByteArray::number(100 + i) +
                            " = externally_defined_hatch_feature('1',\\\\'p" +
                            QByteArray::number(i) + "\\\\','1','0','()')");
    }
    const ReadOutcome read = ReadSfc(SfcFile(features));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    EXPECT_EQ(read.document->GetHatchPatternTable()->GetHatchPatternCount(),
              SxfDocumentBuilder::kMaxMadeHatchPatterns);
    const std::vector<const Feature2dBase*>& hatches = read.byType.at(kFeatureHatch);
    ASSERT_EQ(hatches.size(), static_cast<std::size_t>(kNames));
    EXPECT_EQ(static_cast<const Hatch2dFeature*>(hatches.back())->GetHatchType(),
              Hatch2dFeature::kHatchTypeStandard);
}

TEST(SxfReaderTest, RefusesHatchesOnMissingCurvesOrWithDamagedLists) {
    const QByteArray closed = Comment("#10 = circle_feature('0','0','0','0','0','0','5')") +
                              Comment("#20 = composite_curve_org_feature('1','1','1','0')");
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"a curve the file does not have",
         "#30 = fill_area_style_colour_feature('1','1','2','0','()')"},
        {"a composite curve of an unknown colour code",
         "#30 = composite_curve_org_feature('999','1','1','0')"},
        {"more islands than listed", "#30 = fill_area_style_colour_feature('1','1','1','2','(1)')"},
        {"five line families",
         "#30 = fill_area_style_hatching_feature('1','5','(1,1,1,0,0,1,0)','(1,1,1,0,0,1,0)',"
         "'(1,1,1,0,0,1,0)','(1,1,1,0,0,1,0)','(1,1,1,0,0,1,0)','1','0','()')"},
        {"a family of six values",
         "#30 = fill_area_style_hatching_feature('1','1','(1,1,1,0,0,1)','1','0','()')"},
        {"tiles one argument short",
         "#30 = fill_area_style_tiles_feature('1',\\\\'t\\\\','1','0','0','1','0','1','90','1',"
         "'1','0','1','0')"},
    };
    for (const auto& [what, record] : cases) {
        SCOPED_TRACE(what);
        const ReadOutcome read = ReadSfc(SfcFile(closed + Comment(record)));
        EXPECT_EQ(read.result, SxfFileConverter::kMalformed);
        EXPECT_TRUE(read.error.contains(QLatin1String("feature"))) << read.error.toStdString();
    }
}

int CancelAtOnce(NotifyProgressInfo* info, void*) {
    return info->m_stage == NotifyProgressInfo::kStageStep ? 0 : 1;
}

TEST(SxfReaderTest, CancelFromTheProgressCallbackEndsTheRead) {
    QByteArray features;
    for (int i = 0; i < 5000; ++i) {
        features += Comment("#" + QByteArray::number(i + 1) +
                            " = line_feature('1','1','1','1','0','0','1','" +
                            QByteArray::number(i + 1) + "')");
    }
    const ReadOutcome read = ReadSfc(SfcFile(features), QStringLiteral("t.sfc"), &CancelAtOnce);
    EXPECT_EQ(read.result, SxfFileConverter::kCancelled);
}

}  // namespace

namespace {

int ReadBytes(const QByteArray& bytes, int* featureCount = nullptr) {
    Draw2dDocument document;
    document.InitDocument();
    QString error;
    const int result = SxfConverter().ReadSfcData(bytes, document, error);
    if (featureCount != nullptr) {
        *featureCount = 0;
        for (RecordId id = document.GetNextFeatureRecordID(-1, 0); id != -1;
             id = document.GetNextFeatureRecordID(id, 0)) {
            ++*featureCount;
        }
    }
    return result;
}

// Every cut of a good file and every byte of it replaced by one that means
// something to the reader: each read ends with a result (under the
// sanitizers: without a fault), and a cut inside a feature comment is never
// taken for a whole file.
TEST(SxfReaderTest, SurvivesEveryTruncationAndByteDamageOfAGoodFile) {
    const QByteArray good = SfcFile(RoadPlanFeatures());
    int whole = 0;
    ASSERT_EQ(ReadBytes(good, &whole), SxfFileConverter::kDone);
    const qsizetype dataStart = good.indexOf("DATA;");
    for (qsizetype length = 0; length < good.size(); ++length) {
        const QByteArray cut = good.left(length);
        int features = 0;
        const int result = ReadBytes(cut, &features);
        const qsizetype open = cut.lastIndexOf("/*SXF");
        const bool insideComment = open >= 0 && cut.indexOf("SXF*/", open) < 0;
        if (length > dataStart && insideComment) {
            EXPECT_EQ(result, SxfFileConverter::kMalformed) << "cut at " << length;
        } else {
            EXPECT_TRUE(result == SxfFileConverter::kDone || result < 0) << "cut at " << length;
        }
        EXPECT_LE(features, whole);
    }
    for (qsizetype at = dataStart; at < good.size(); ++at) {
        for (const char bad : {'\'', '\\', '(', ',', '\x83'}) {
            QByteArray damaged = good;
            damaged[at] = bad;
            const int result = ReadBytes(damaged);
            EXPECT_TRUE(result == SxfFileConverter::kDone || result < 0) << at << " " << int(bad);
        }
    }
}

// The fuzzer's seeds hold every kind the reader knows, part drawings and
// hatches on composite curves among them: each reads, and a cut or a
// damaged byte of one gives a document or a refusal, never a crash.
TEST(SxfReaderTest, ReadsTheFuzzSeedsAndSurvivesTheirCutsAndDamage) {
    const QDir corpus(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/sxf_corpus"));
    const QStringList seeds = corpus.entryList({QStringLiteral("*.sfc")}, QDir::Files);
    ASSERT_GE(seeds.size(), 7);
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        ASSERT_EQ(ReadBytes(good), SxfFileConverter::kDone);
        const qsizetype dataStart = good.indexOf("DATA;");
        for (qsizetype at = dataStart; at < good.size(); at += 5) {
            const int cut = ReadBytes(good.left(at));
            EXPECT_TRUE(cut == SxfFileConverter::kDone || cut < 0) << "cut at " << at;
            QByteArray damaged = good;
            damaged[at] = at % 2 == 0 ? '\'' : '(';
            const int result = ReadBytes(damaged);
            EXPECT_TRUE(result == SxfFileConverter::kDone || result < 0) << at;
        }
    }
}

}  // namespace
