#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SxfConverter.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <memory>
#include <vector>

namespace {

// SXF files of the STEP AP202 form, laid out by hand. The entity chains are
// those the public JACIC SXF library writes (its line, circle, arc,
// polyline, layer, colour, line type, width and sheet mappings): a styled
// item (a complex instance ending in STYLED_ITEM, or a plain one) names a
// presentation style assignment of a curve style (font, width as a length
// measure, colour) and its geometry; a layer assignment lists its items; a
// presentation size gives the sheet revision its planar box; the drawing's
// name is its title's. The entity attributes follow ISO 10303-42/-46.
QByteArray Ap202File(const QByteArray& instances) {
    return QByteArray(
               "ISO-10303-21;\nHEADER;\n"
               "FILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\n"
               "FILE_NAME('t.p21','2026-12-19T10:00:00',('a'),('b'),"
               "'SCADEC_API_Ver3.30$$2.0','test','');\n"
               "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n") +
           instances + "ENDSEC;\nEND-ISO-10303-21;\n";
}

constexpr const char* kAp202Occurrence =
    "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
    "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')";

// A3 landscape titled 平面図; layers 外形 and notes; a red continuous 0.35
// line, an orange circle dashed spaced, a clockwise arc on a turned
// placement, a teal polyline on a user line type 0.6 wide, an ellipse and a
// text (kinds not read yet).
QByteArray Ap202Drawing() {
    const QByteArray occurrence = kAp202Occurrence;
    return Ap202File(
        "#1=DRAUGHTING_PRE_DEFINED_COLOUR('red');\n"
        "#2=COLOUR_RGB('$$SXF_orange',1.,0.50196,0.);\n"
        "#3=COLOUR_RGB('',0.,0.50196,0.50196);\n"
        "#4=DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');\n"
        "#5=CURVE_STYLE_FONT_PATTERN(3.,1.5);\n"
        "#6=CURVE_STYLE_FONT_PATTERN(0.5,1.5);\n"
        "#7=CURVE_STYLE_FONT('my chain',(#5,#6));\n"
        "#8=CURVE_STYLE_FONT('$$dashed spaced_',(#5));\n"
        "#9=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.35),#99);\n"
        "#10=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.6),#99);\n"
        "#11=CURVE_STYLE('',#4,#9,#1);\n"
        "#12=PRESENTATION_STYLE_ASSIGNMENT((#11));\n"
        "#13=CURVE_STYLE('',#7,#10,#3);\n"
        "#14=PRESENTATION_STYLE_ASSIGNMENT((#13));\n"
        "#15=CURVE_STYLE('',#8,#9,#2);\n"
        "#16=PRESENTATION_STYLE_ASSIGNMENT((#15));\n"
        "/* a line */\n"
        "#20=CARTESIAN_POINT('',(110.,20.));\n"
        "#21=CARTESIAN_POINT('',(10.,20.));\n"
        "#22=DIRECTION('',(100.,0.));\n"
        "#23=VECTOR('',#22,1.);\n"
        "#24=LINE('',#21,#23);\n"
        "#25=TRIMMED_CURVE('',#24,(#21),(#20),.T.,.CARTESIAN.);\n"
        "#26=(" +
        occurrence +
        "STYLED_ITEM((#12),#25));\n"
        "#30=CARTESIAN_POINT('',(50.,60.));\n"
        "#31=AXIS2_PLACEMENT_2D('',#30,$);\n"
        "#32=CIRCLE('',#31,12.5);\n"
        "#33=(" +
        occurrence +
        "STYLED_ITEM((#16),#32));\n"
        "/* a quarter arc from 90 to 0 degrees, clockwise, measured from the y axis */\n"
        "#40=CARTESIAN_POINT('',(0.,0.));\n"
        "#41=DIRECTION('',(0.,1.));\n"
        "#42=AXIS2_PLACEMENT_2D('',#40,#41);\n"
        "#43=CIRCLE('',#42,5.);\n"
        "#44=TRIMMED_CURVE('',#43,(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(-1.5707963267948966)),"
        ".F.,.PARAMETER.);\n"
        "#45=STYLED_ITEM('',(#12),#44);\n"
        "#50=CARTESIAN_POINT('',(0.,0.));\n"
        "#51=CARTESIAN_POINT('',(30.,40.));\n"
        "#52=CARTESIAN_POINT('',(60.,0.));\n"
        "#53=POLYLINE('',(#50,#51,#52));\n"
        "#54=(" +
        occurrence +
        "STYLED_ITEM((#14),#53));\n"
        "#60=ELLIPSE('',#31,10.,5.);\n"
        "#61=(" +
        occurrence +
        "STYLED_ITEM((#12),#60));\n"
        "#62=TEXT_LITERAL_WITH_EXTENT('','\\X2\\56F3\\X0\\',#31,'',.LEFT.,#98);\n"
        "#63=STYLED_ITEM('',(#12),#62);\n"
        "#70=PRESENTATION_LAYER_ASSIGNMENT('\\X2\\59165F62\\X0\\','',(#26,#33,#45));\n"
        "#71=PRESENTATION_LAYER_ASSIGNMENT('notes','',(#54,#61,#63));\n"
        "#81=DRAUGHTING_TITLE((#82),'JAPANESE','\\X2\\5E73976256F3\\X0\\');\n"
        "#83=PLANAR_BOX('',420.,297.,#84);\n"
        "#85=DRAWING_SHEET_REVISION('A3_horizontal',(#26,#33),#86,'01');\n"
        "#87=PRESENTATION_SIZE(#85,#83);\n");
}

struct Ap202Read {
    int result = 0;
    QString error;
    std::unique_ptr<Draw2dDocument> document;
    SXFSetting setting;
};

Ap202Read ReadAp202(const QByteArray& bytes) {
    Ap202Read read;
    read.document = std::make_unique<Draw2dDocument>();
    read.document->InitDocument();
    read.result = SxfConverter().ReadP21Data(bytes, *read.document, read.error, &read.setting);
    return read;
}

std::vector<const Feature2dBase*> Ap202Features(const Draw2dDocument& document) {
    std::vector<const Feature2dBase*> features;
    for (RecordId id = document.GetNextFeatureRecordID(-1, 0); id != -1;
         id = document.GetNextFeatureRecordID(id, 0)) {
        features.push_back(document.GetFeature(id));
    }
    return features;
}

TEST(Ap202ReaderTest, OpensTheSheetLayersStylesAndCurvesOfAnotherProgramsFile) {
    const Ap202Read read = ReadAp202(Ap202Drawing());
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const auto* paper =
        static_cast<const Paper2dFeature*>(read.document->GetActiveDrawingFeature());
    EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("平面図"));
    EXPECT_EQ(paper->GetPaperSizeType(), kPaperA3);
    EXPECT_EQ(paper->GetPaperOrientation(), kPaperLandscape);

    const std::vector<const Feature2dBase*> features = Ap202Features(*read.document);
    ASSERT_EQ(features.size(), 4u);
    const LayerFeatureTable& layers = *read.document->GetLayerTable();
    const ColorFeatureTable& colors = *read.document->GetColorFeatureTable();
    const LineTypeFeatureTable& lineTypes = *read.document->GetLineTypeFeatureTable();
    const auto bgr = [&](const Feature2dBase& feature) {
        return colors.GetColorRef(feature.GetColorNo()) & 0xFFFFFF;
    };

    ASSERT_EQ(features[0]->GetFeatureType(), kFeatureLine);
    const auto& line = static_cast<const Line2dFeature&>(*features[0]);
    EXPECT_EQ(line.GetStartPoint(), TqGePnt2d(10, 20));
    EXPECT_EQ(line.GetEndPoint(), TqGePnt2d(110, 20));
    EXPECT_EQ(layers.GetLayerName(line.GetLayerID()), QStringLiteral("外形"));
    EXPECT_EQ(bgr(line), 0x0000FFu);
    EXPECT_EQ(line.GetLineTypeNo(), 1);
    EXPECT_EQ(line.GetLineWidthNo(), 4);  // 0.35, the fourth fixed width

    ASSERT_EQ(features[1]->GetFeatureType(), kFeatureCircle);
    const auto& circle = static_cast<const Circle2dFeature&>(*features[1]);
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 12.5);
    EXPECT_EQ(bgr(circle), 0x0080FFu);     // the pre-defined orange, given as RGB
    EXPECT_EQ(circle.GetLineTypeNo(), 4);  // dashed spaced, named "$$..._"

    ASSERT_EQ(features[2]->GetFeatureType(), kFeatureArc);
    const auto& arc = static_cast<const Arc2dFeature&>(*features[2]);
    EXPECT_NEAR(arc.GetStartPoint().X(), 0.0, 1e-9);
    EXPECT_NEAR(arc.GetStartPoint().Y(), 5.0, 1e-9);
    EXPECT_NEAR(arc.GetEndPoint().X(), 5.0, 1e-9);
    EXPECT_NEAR(arc.GetEndPoint().Y(), 0.0, 1e-9);

    ASSERT_EQ(features[3]->GetFeatureType(), kFeaturePolyline);
    const auto& polyline = static_cast<const Polyline2dFeature&>(*features[3]);
    ASSERT_EQ(polyline.GetPointSize(), 3);
    EXPECT_EQ(polyline.GetPoint(1), TqGePnt2d(30, 40));
    EXPECT_EQ(layers.GetLayerName(polyline.GetLayerID()), QStringLiteral("notes"));
    EXPECT_EQ(bgr(polyline), 0x808000u);
    EXPECT_EQ(lineTypes.GetLineTypeName(polyline.GetLineTypeNo()), QStringLiteral("my chain"));
    EXPECT_NE(polyline.GetLineWidthNo(), line.GetLineWidthNo());

    const std::vector<SXFSetting::SkippedKind>& skipped = read.setting.GetSkippedKinds();
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0].name, QStringLiteral("ellipse"));
    EXPECT_EQ(skipped[0].count, 1);
    EXPECT_EQ(skipped[1].name, QStringLiteral("text_literal_with_extent"));
    EXPECT_EQ(skipped[1].count, 1);
}

// References to missing entities or entities of the wrong kind, loops and
// duplicate numbers are damage, named with their place; an AP202 header
// over nothing drawn is no drawing.
TEST(Ap202ReaderTest, RefusesBrokenEntityChainsWithTheirPlace) {
    struct Case {
        const char* what;
        QByteArray from;
        QByteArray to;
        int result;
        const char* errorHas;
    };
    const std::vector<Case> cases = {
        {"a style naming a missing colour", "CURVE_STYLE('',#4,#9,#1)", "CURVE_STYLE('',#4,#9,#97)",
         SxfFileConverter::kMalformed, "styled_item"},
        {"a colour that is a point", "CURVE_STYLE('',#4,#9,#1)", "CURVE_STYLE('',#4,#9,#20)",
         SxfFileConverter::kMalformed, "styled_item"},
        {"a line trimmed by a missing point", "(#21),(#20)", "(#21),(#96)",
         SxfFileConverter::kMalformed, "trimmed_curve"},
        {"a curve trimmed from itself", "TRIMMED_CURVE('',#43,", "TRIMMED_CURVE('',#44,",
         SxfFileConverter::kMalformed, "trimmed_curve"},
        {"a placement at a direction", "AXIS2_PLACEMENT_2D('',#30,$)",
         "AXIS2_PLACEMENT_2D('',#41,$)", SxfFileConverter::kMalformed, "circle"},
        {"a polyline point missing", "(#50,#51,#52)", "(#50,#51,#95)", SxfFileConverter::kMalformed,
         "polyline"},
        {"two entities of one number", "#52=CARTESIAN_POINT", "#51=CARTESIAN_POINT",
         SxfFileConverter::kMalformed, "cartesian_point"},
        {"an arc with no sense", ".F.,.PARAMETER.", "$,.PARAMETER.", SxfFileConverter::kMalformed,
         "trimmed_curve"},
        {"a styled item with no item", "STYLED_ITEM('',(#12),#44)", "STYLED_ITEM('',(#12),#94)",
         SxfFileConverter::kMalformed, "styled_item"},
    };
    const QByteArray good = Ap202Drawing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(good.contains(c.from));
        QByteArray bytes = good;
        bytes.replace(c.from, c.to);
        const Ap202Read read = ReadAp202(bytes);
        EXPECT_EQ(read.result, c.result);
        EXPECT_TRUE(read.error.contains(QLatin1String(c.errorHas))) << read.error.toStdString();
        EXPECT_TRUE(Ap202Features(*read.document).empty());
    }
    EXPECT_EQ(ReadAp202(Ap202File("#1=CARTESIAN_POINT('',(0.,0.));\n")).result,
              SxfFileConverter::kNotSxf);
}

TEST(Ap202ReaderTest, SurvivesEveryTruncationAndByteDamageOfAGoodFile) {
    const QByteArray good = Ap202Drawing();
    const qsizetype whole = static_cast<qsizetype>(Ap202Features(*ReadAp202(good).document).size());
    ASSERT_EQ(whole, 4);
    const qsizetype end = good.indexOf("END-ISO-10303-21;") + 17;
    for (qsizetype length = 0; length < end; length += 3) {
        const Ap202Read read = ReadAp202(good.left(length));
        EXPECT_LT(read.result, 0) << "cut at " << length;
        EXPECT_TRUE(Ap202Features(*read.document).empty());
    }
    const qsizetype dataStart = good.indexOf("DATA;");
    for (qsizetype at = dataStart; at < good.size(); ++at) {
        for (const char bad : {'#', ')', '\'', '9'}) {
            QByteArray damaged = good;
            damaged[at] = bad;
            const Ap202Read read = ReadAp202(damaged);
            EXPECT_TRUE(read.result == SxfFileConverter::kDone || read.result < 0)
                << at << " " << bad;
            EXPECT_LE(static_cast<qsizetype>(Ap202Features(*read.document).size()), whole);
        }
    }
}

}  // namespace
