#include "core/converters/sxf/P21InstanceParser.h"
#include "core/converters/sxf/P21Writer.h"
#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SxfConverter.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/converters/sxf/SxfTables.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// P21 files are laid out here by hand, as the standard writes them and as
// other writers vary them (spaces, line breaks, comments, lower case).
QByteArray P21File(const QByteArray& instances) {
    return QByteArray(
               "ISO-10303-21;\nHEADER;\n"
               "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\n"
               "FILE_NAME('t.p21','2026-12-19T10:00:00',('a'),('b'),"
               "'SCADEC_API_Ver3.30$$2.0','test','');\n"
               "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n") +
           instances + "ENDSEC;\nEND-ISO-10303-21;\n";
}

std::vector<SxfRecord> ParseAll(const QByteArray& bytes,
                                const SxfTextCodec& codec = SxfTextCodec(false)) {
    std::vector<SxfRecord> records;
    P21InstanceParser parser(codec);
    EXPECT_EQ(parser.Parse(bytes,
                           [&](const SxfRecord& record) {
                               records.push_back(record);
                               return true;
                           }),
              SfcFeatureParser::kOk);
    return records;
}

struct P21Read {
    int result = 0;
    QString error;
    std::unique_ptr<Draw2dDocument> document;
    SXFSetting setting;
};

P21Read ReadP21(const QByteArray& bytes) {
    P21Read read;
    read.document = std::make_unique<Draw2dDocument>();
    read.document->InitDocument();
    read.result = SxfConverter().ReadP21Data(bytes, *read.document, read.error, &read.setting);
    return read;
}

std::vector<const Feature2dBase*> FeaturesIn(const Draw2dDocument& document) {
    std::vector<const Feature2dBase*> features;
    for (RecordId id = document.GetNextFeatureRecordID(-1, 0); id != -1;
         id = document.GetNextFeatureRecordID(id, 0)) {
        features.push_back(document.GetFeature(id));
    }
    return features;
}

// Each kind of value comes out as the SFC form would give it to the builder.
TEST(P21ReaderTest, ReadsEveryKindOfValueAsTheFeatureCommentFormHoldsIt) {
    struct Case {
        const char* what;
        QByteArray instance;
        QByteArray name;
        std::vector<QByteArray> arguments;
        std::vector<bool> texts;
    };
    const std::vector<Case> cases = {
        {"integers, reals and signs",
         "#1=LINE_FEATURE(1,-2,+3,2.,1.5E2,-0.25,1.E-3);",
         "line_feature",
         {"1", "-2", "3", "2", "150", "-0.25", "0.001"},
         {false, false, false, false, false, false, false}},
        {"unset and derived values, references, enumerations",
         "#2 = ITEM ( $ , * , #12 , .T. , .UNKNOWN_KIND. ) ;",
         "item",
         {"$", "$", "#12", "T", "UNKNOWN_KIND"},
         {false, false, false, false, false}},
        {"a quote and a backslash in a text",
         "#3=T('it''s a\\\\b','');",
         "t",
         {"it's a\\b", ""},
         {true, true}},
        {"Japanese in \\X2\\ escapes and a letter past the BMP in \\X4\\",
         "#4=T('\\X2\\5E73976256F3\\X0\\ No.1','\\X4\\0001F600\\X0\\');",
         "t",
         {QStringLiteral("平面図 No.1").toUtf8(), QStringLiteral("\U0001F600").toUtf8()},
         {true, true}},
        {"the upper half of the code page",
         "#5=T('\\S\\d\\X\\E9\\PA\\x');",
         "t",
         {QStringLiteral("äéx").toUtf8()},
         {true}},
        {"lists, nested and empty, with texts in them",
         "#6=L((1.,2.5,3),((1,2),()),('a''b',$));",
         "l",
         {"(1,2.5,3)", "((1,2),())", "('a''b',$)"},
         {false, false, false}},
        {"typed values give the value inside",
         "#7=D(LENGTH_MEASURE(5.),POSITIVE_RATIO('x'));",
         "d",
         {"5", "x"},
         {false, true}},
        {"binary values and no arguments", "#8=B(\"3FA\");#9=EMPTY();", "b", {"3FA"}, {false}},
        {"a complex instance names its parts",
         "#10=(PART_A(1)PART_B('x',2));",
         "part_a+part_b",
         {"1", "x", "2"},
         {false, true, false}},
        {"comments and line breaks anywhere",
         "/* a */#11\n=\n/* b */ lower_case(\n1 /* c */,\n2);",
         "lower_case",
         {"1", "2"},
         {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SxfRecord> records = ParseAll(P21File(c.instance));
        ASSERT_GE(records.size(), 1u);
        EXPECT_EQ(records[0].name, c.name);
        EXPECT_EQ(records[0].arguments, c.arguments);
        EXPECT_EQ(records[0].textArguments, c.texts);
    }
    // Instance numbers as written; DATA sections may name a schema and repeat.
    const std::vector<SxfRecord> records = ParseAll(
        "ISO-10303-21;HEADER;FILE_SCHEMA(('X'));ENDSEC;DATA(('s'),('X'));#7=A();ENDSEC;"
        "DATA;#900000000000=B();ENDSEC;END-ISO-10303-21;");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].instanceId, 7);
    EXPECT_EQ(records[1].instanceId, 900000000000LL);
}

// The writer types each value of a record, and the reader gives back what the
// builder needs: every value and the escapes at their edges.
TEST(P21ReaderTest, ReadsBackEveryValueTheWriterTypes) {
    SxfRecord record;
    record.instanceId = 42;
    record.name = "some_feature";
    record.arguments = {"7", "-3", "+4", "1e-05", "1.5e+20", ".5", "-.25", "$", "#12", "(1,2.5)",
                        "()", "inf", "x'y", "a\\b",
                        // Texts as the SFC writer leaves them: Shift-JIS bytes.
                        "\x95\xC7 'q' \\ 1", ""};
    record.textArguments.assign(record.arguments.size(), false);
    record.textArguments[14] = true;
    record.textArguments[15] = true;
    const QByteArray instance = P21Writer::InstanceText(record, SxfTextCodec(false));
    EXPECT_EQ(instance,
              "#42=SOME_FEATURE(7,-3,4,1.E-05,1.5E+20,0.5,-0.25,$,#12,(1,2.5),(),'inf','x''y',"
              "'a\\\\b','\\X2\\58C1\\X0\\ ''q'' \\\\ 1','');\r\n");
    const std::vector<SxfRecord> read = ParseAll(P21File(instance));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].instanceId, 42);
    EXPECT_EQ(read[0].name, "some_feature");
    const std::vector<QByteArray> expected = {
        "7",   "-3",    "4",   "1e-05", "1.5e+20",
        "0.5", "-0.25", "$",   "#12",   "(1,2.5)",
        "()",  "inf",   "x'y", "a\\b",  QStringLiteral("壁 'q' \\ 1").toUtf8(),
        ""};
    EXPECT_EQ(read[0].arguments, expected);
    std::vector<bool> texts(expected.size(), false);
    for (const std::size_t text : {11, 12, 13, 14, 15}) {
        texts[text] = true;
    }
    EXPECT_EQ(read[0].textArguments, texts);
}

// Raw Shift-JIS inside a text is outside the standard, but Japanese writers
// put it there: it is read as Shift-JIS, a trail byte 0x5C not taken for an
// escape.
TEST(P21ReaderTest, ReadsRawShiftJisTextsWithTheirTrailBackslashes) {
    const QByteArray bytes = P21File("#1=T('\x83\x5C\x83\x74\x83\x67\x95\x5C');");
    const std::vector<SxfRecord> records = ParseAll(bytes, SxfTextCodec::ForFile(bytes));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(records[0].arguments[0]), QStringLiteral("ソフト表"));
}

// A drawing as another program writes it: the sheet, layers, a user colour,
// features and a Japanese text become the same document the SFC form gives.
TEST(P21ReaderTest, OpensADrawingAnotherWriterLaidOut) {
    const QByteArray instances =
        "#10 = DRAWING_SHEET_FEATURE('\\X2\\5E73976256F3\\X0\\', 2, 1, 0., 0.);\n"
        "#20 = LAYER_FEATURE('\\X2\\59165F62\\X0\\', 1);\n"
        "#30 = LAYER_FEATURE('notes', 0);\n"
        "#40 = USER_DEFINED_COLOUR_FEATURE(0, 128, 128);\n"
        "/* the features */\n"
        "#50 = LINE_FEATURE(1, 17, 1, 1, 10., 10., 200., 150.);\n"
        "#60 = CIRCLE_FEATURE(1, 2, 1, 1, 50., 50., 12.5);\n"
        "#70 = TEXT_STRING_FEATURE(2, 1, 1, '\\X2\\5BFE7B56\\X0\\ 1:100', 20., 20., 5., 35., 0., "
        "0., 0., 1, 1);\n";
    const P21Read read = ReadP21(P21File(instances));
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const auto* paper =
        static_cast<const Paper2dFeature*>(read.document->GetActiveDrawingFeature());
    EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("平面図"));
    EXPECT_EQ(paper->GetPaperSizeType(), kPaperA2);
    EXPECT_EQ(paper->GetPaperOrientation(), kPaperLandscape);

    const std::vector<const Feature2dBase*> features = FeaturesIn(*read.document);
    ASSERT_EQ(features.size(), 3u);
    const LayerFeatureTable& layers = *read.document->GetLayerTable();
    ASSERT_EQ(features[0]->GetFeatureType(), kFeatureLine);
    const auto& line = static_cast<const Line2dFeature&>(*features[0]);
    EXPECT_EQ(line.GetEndPoint(), TqGePnt2d(200, 150));
    EXPECT_EQ(layers.GetLayerName(line.GetLayerID()), QStringLiteral("外形"));
    EXPECT_EQ(read.document->GetColorFeatureTable()->GetColorRef(line.GetColorNo()) & 0xFFFFFF,
              0x808000u);
    ASSERT_EQ(features[1]->GetFeatureType(), kFeatureCircle);
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature&>(*features[1]).GetRadius(), 12.5);
    ASSERT_EQ(features[2]->GetFeatureType(), kFeatureText);
    const auto& text = static_cast<const Text2dFeature&>(*features[2]);
    EXPECT_EQ(text.GetText(), QStringLiteral("対策 1:100"));
    EXPECT_EQ(layers.GetLayerName(text.GetLayerID()), QStringLiteral("notes"));
    EXPECT_TRUE(layers.IsLayerHide(text.GetLayerID()));
    EXPECT_TRUE(read.setting.GetSkippedKinds().empty());
}

// Damaged and hostile files are refused with their code and place; a STEP
// file of another schema holds no drawing of this form.
TEST(P21ReaderTest, RefusesDamagedAndForeignFilesWithTheirCodeAndPlace) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int result;
        const char* errorHas;
    };
    const QByteArray line = "#30=LINE_FEATURE(1,1,1,1,0.,0.,1.,1.);\n";
    const QByteArray deep = QByteArray("(").repeated(40) + QByteArray(")").repeated(40);
    const std::vector<Case> cases = {
        {"empty file", QByteArray(), SxfFileConverter::kNotSxf, ""},
        {"not a STEP file", "LINE 0 0 1 1\n", SxfFileConverter::kNotSxf, ""},
        {"no header", "ISO-10303-21;\nDATA;\n" + line + "ENDSEC;\nEND-ISO-10303-21;\n",
         SxfFileConverter::kMalformed, "line 2"},
        {"cut inside an instance", P21File(line).left(P21File("").indexOf("DATA;") + 20),
         SxfFileConverter::kMalformed, "line 8"},
        {"cut before the end of the file", P21File(line).chopped(20), SxfFileConverter::kMalformed,
         "line"},
        {"a text that never ends", P21File("#30=LAYER_FEATURE('abc,1);\n" + line),
         SxfFileConverter::kMalformed, "line 8"},
        {"a broken \\X2\\ escape", P21File("#30=LAYER_FEATURE('\\X2\\5E7\\X0\\',1);\n"),
         SxfFileConverter::kMalformed, "line 8"},
        {"an unknown escape", P21File("#30=LAYER_FEATURE('\\Q\\',1);\n"),
         SxfFileConverter::kMalformed, "line 8"},
        {"a comment that never ends", P21File("/* " + line), SxfFileConverter::kMalformed, ""},
        {"no ';' after an instance", P21File("#30=LAYER_FEATURE('a',1)\n" + line),
         SxfFileConverter::kMalformed, "line 8"},
        {"lists nested past the bound", P21File("#30=LAYER_FEATURE(" + deep + ");\n"),
         SxfFileConverter::kMalformed, "line 8"},
        {"more arguments than any feature has",
         P21File("#30=LINE_FEATURE(" + QByteArray("1,").repeated(80) + "1);\n"),
         SxfFileConverter::kMalformed, "line 8"},
        {"a name past the bound", P21File("#30=" + QByteArray("A").repeated(80) + "(1);\n"),
         SxfFileConverter::kMalformed, "line 8"},
        {"an instance the builder refuses", P21File("#30=LINE_FEATURE(1,1,1,1,0.,'x',1.,1.);\n"),
         SxfFileConverter::kMalformed, "line 8: line_feature"},
        {"a number that is none", P21File("#30=LINE_FEATURE(1,1,1,1,0.,1.E,1.,1.);\n"),
         SxfFileConverter::kMalformed, "line 8"},
        {"the AP202 form named in the header, whatever follows",
         P21File(line).replace("feature_mode", "AP202_mode"), SxfFileConverter::kNotSxf, ""},
        {"another schema's entities",
         P21File("#1=CARTESIAN_POINT('',(0.,0.));\n#2=DIRECTION('',(1.,0.));\n"
                 "#3=(GEOMETRIC_REPRESENTATION_CONTEXT(2)REPRESENTATION_CONTEXT('',''));\n"),
         SxfFileConverter::kNotSxf, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const P21Read read = ReadP21(c.bytes);
        EXPECT_EQ(read.result, c.result);
        EXPECT_TRUE(read.error.contains(QLatin1String(c.errorHas))) << read.error.toStdString();
        if (c.result != SxfFileConverter::kDone) {
            EXPECT_TRUE(FeaturesIn(*read.document).empty());
        }
    }
}

// The file's name does not choose the reader: its content does.
TEST(P21ReaderTest, ReadFileTellsTheFormsApartByTheirContent) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.sfc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(P21File("#30=LINE_FEATURE(1,1,1,1,0.,0.,5.,1.);\n"));
    file.close();
    Draw2dDocument document;
    document.InitDocument();
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    SXFSetting setting;
    QString error;
    ASSERT_EQ(converter->ReadFile(path, &document, &setting, error), SxfFileConverter::kDone)
        << error.toStdString();
    EXPECT_EQ(FeaturesIn(document).size(), 1u);
}

// Every cut of a good file and every byte of it replaced by one that means
// something to the tokenizer: each read ends with a result (under the
// sanitizers: without a fault), and a cut file is never taken for a whole one.
TEST(P21ReaderTest, SurvivesEveryTruncationAndByteDamageOfAGoodFile) {
    const QByteArray good = P21File(
        "#10=DRAWING_SHEET_FEATURE('\\X2\\5E73976256F3\\X0\\',3,0,0.,0.);\n"
        "#20=LAYER_FEATURE('a''b',1);\n"
        "#30=POLYLINE_FEATURE(1,1,1,1,3,(0.,1.,2.),(0.,5.,0.));\n"
        "#40=TEXT_STRING_FEATURE(1,1,1,'\\S\\d\\X\\E9',1.,1.,3.,9.,0.,0.,0.,1,1);\n"
        "#50=(A(1)B(#30,.T.,$,*));\n"
        "#60=ARC_FEATURE(1,1,1,1,0.,0.,5.,1,0.,90.);\n");
    ASSERT_EQ(ReadP21(good).result, SxfFileConverter::kDone);
    const qsizetype whole = static_cast<qsizetype>(FeaturesIn(*ReadP21(good).document).size());
    const qsizetype end = good.indexOf("END-ISO-10303-21;") + 17;
    for (qsizetype length = 0; length < end; ++length) {
        const P21Read read = ReadP21(good.left(length));
        EXPECT_LT(read.result, 0) << "cut at " << length;
        EXPECT_LE(static_cast<qsizetype>(FeaturesIn(*read.document).size()), whole);
    }
    const qsizetype dataStart = good.indexOf("DATA;");
    for (qsizetype at = dataStart; at < good.size(); ++at) {
        for (const char bad : {'\'', '\\', '(', ')', ',', '#', ';', '.', '\x83'}) {
            QByteArray damaged = good;
            damaged[at] = bad;
            const int result = ReadP21(damaged).result;
            EXPECT_TRUE(result == SxfFileConverter::kDone || result < 0) << at << " " << int(bad);
        }
    }
}

// SXF files of the STEP AP202 form, laid out by hand. The entity chains are
// those the public JACIC SXF library writes (its line, circle, arc,
// polyline, layer, colour, line type, width and sheet mappings): a styled
// item (a complex instance ending in STYLED_ITEM, or a plain one) names a
// presentation style assignment of a curve style (font, width as a length
// measure, colour) and its geometry; a layer assignment lists its items; a
// presentation size gives the sheet revision its planar box; the drawing's
// name is its title's. The entity attributes follow ISO 10303-42/-46.
QByteArray Ap202File(const QByteArray& instances) {
    return P21File(instances).replace("feature_mode", "AP202_mode");
}

constexpr const char* kAp202Occurrence =
    "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
    "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')";

// A3 landscape titled 平面図; layers 外形 and notes; a red continuous 0.35
// line, an orange circle dashed spaced, a clockwise arc on a turned
// placement, a teal polyline on a user line type 0.6 wide, an ellipse and an
// elliptic arc, and two texts. The texts are laid out as the public
// JACIC SXF library writes them: the literal named "$$SXF_" and its base
// point, placed on its baseline, its extent the string's width and height;
// the style one complex instance of text style, box characteristics (slant in
// radians) and spacing; the font external, named with its ascent and descent.
QByteArray Ap202Drawing() {
    const QByteArray occurrence = kAp202Occurrence;
    const QByteArray textOccurrence =
        "ANNOTATION_OCCURRENCE()ANNOTATION_TEXT_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
        "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')";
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
        "/* an elliptic arc from its parameter 0 to a point at parameter 90 degrees, upright */\n"
        "#120=ELLIPSE('',#42,10.,5.);\n"
        "#121=CARTESIAN_POINT('',(-5.,0.));\n"
        "#122=TRIMMED_CURVE('',#120,(PARAMETER_VALUE(0.)),(#121),.T.,.PARAMETER.);\n"
        "#123=(" +
        occurrence +
        "STYLED_ITEM((#12),#122));\n"
        "#100=EXTERNAL_SOURCE(IDENTIFIER('scadec'));\n"
        "#101=EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER('\\X2\\30B730C330AF\\X0\\-15-3'),#100);\n"
        "#102=TEXT_STYLE_FOR_DEFINED_FONT(#3);\n"
        "#103=(TEXT_STYLE('',#102)TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(3.6),"
        "BOX_WIDTH(2.88),BOX_SLANT_ANGLE(0.2617993877991494),BOX_ROTATE_ANGLE(1.5707963267948966)))"
        "TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(0.5)));\n"
        "#104=PRESENTATION_STYLE_ASSIGNMENT((#103));\n"
        "/* topline centre, turned upright: the baseline lies 3.6 * 15 / 18 below the top */\n"
        "#105=CARTESIAN_POINT('',(100.,50.));\n"
        "#106=DIRECTION('',(0.,1.));\n"
        "#107=AXIS2_PLACEMENT_2D('',#105,#106);\n"
        "#108=PLANAR_EXTENT('',12.,3.6);\n"
        "#109=TEXT_LITERAL_WITH_EXTENT('$$SXF_topline centre','\\X2\\56F3\\X0\\ A-1',#107,"
        "'baseline centre',.RIGHT.,#101,#108);\n"
        "#110=(" +
        textOccurrence +
        "STYLED_ITEM((#104),#109));\n"
        "/* baseline left in a font of no metrics, a plain text style */\n"
        "#111=EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER('MS Mincho'),#100);\n"
        "#112=TEXT_STYLE_FOR_DEFINED_FONT(#1);\n"
        "#113=TEXT_STYLE('',#112);\n"
        "#114=PRESENTATION_STYLE_ASSIGNMENT((#113));\n"
        "#115=CARTESIAN_POINT('',(20.,82.5));\n"
        "#116=AXIS2_PLACEMENT_2D('',#115,$);\n"
        "#117=PLANAR_EXTENT('',20.,5.);\n"
        "#118=TEXT_LITERAL_WITH_EXTENT('$$SXF_baseline left','notes',#116,'baseline left',"
        ".RIGHT.,#111,#117);\n"
        "#119=(" +
        textOccurrence +
        "STYLED_ITEM((#114),#118));\n"
        "#70=PRESENTATION_LAYER_ASSIGNMENT('\\X2\\59165F62\\X0\\','',(#26,#33,#45));\n"
        "#71=PRESENTATION_LAYER_ASSIGNMENT('notes','',(#54,#61,#110,#119));\n"
        "#81=DRAUGHTING_TITLE((#82),'JAPANESE','\\X2\\5E73976256F3\\X0\\');\n"
        "#83=PLANAR_BOX('',420.,297.,#84);\n"
        "#85=DRAWING_SHEET_REVISION('A3_horizontal',(#26,#33),#86,'01');\n"
        "#87=PRESENTATION_SIZE(#85,#83);\n");
}

TEST(Ap202ReaderTest, OpensTheSheetLayersStylesAndCurvesOfAnotherProgramsFile) {
    const P21Read read = ReadP21(Ap202Drawing());
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    const auto* paper =
        static_cast<const Paper2dFeature*>(read.document->GetActiveDrawingFeature());
    EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("平面図"));
    EXPECT_EQ(paper->GetPaperSizeType(), kPaperA3);
    EXPECT_EQ(paper->GetPaperOrientation(), kPaperLandscape);

    const std::vector<const Feature2dBase*> features = FeaturesIn(*read.document);
    ASSERT_EQ(features.size(), 8u);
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

    ASSERT_EQ(features[4]->GetFeatureType(), kFeatureEllipse);
    const auto& ellipse = static_cast<const Ellipse2dFeature&>(*features[4]);
    EXPECT_EQ(ellipse.GetCenterPoint(), TqGePnt2d(50, 60));
    EXPECT_DOUBLE_EQ(ellipse.GetMajorRadius(), 10.0);
    EXPECT_DOUBLE_EQ(ellipse.GetMinorRadius(), 5.0);
    EXPECT_NEAR(std::fmod(ellipse.GetAngle(), 180.0), 0.0, 1e-9);

    // On the placement turned upright, parameter 0 lies up the long axis and
    // the point given lies at the end of the short one.
    ASSERT_EQ(features[5]->GetFeatureType(), kFeatureEllipseArc);
    const auto& ellipticArc = static_cast<const EllipseArc2dFeature&>(*features[5]);
    EXPECT_NEAR(ellipticArc.GetStartPoint().X(), 0.0, 1e-9);
    EXPECT_NEAR(ellipticArc.GetStartPoint().Y(), 10.0, 1e-9);
    EXPECT_NEAR(ellipticArc.GetEndPoint().X(), -5.0, 1e-9);
    EXPECT_NEAR(ellipticArc.GetEndPoint().Y(), 0.0, 1e-9);
    EXPECT_EQ(ellipticArc.GetDirection(), 0);

    // The base points: the top centre lies the font's ascent above the
    // baseline, across the turned text; the bottom left half the height
    // below it, as SXF writers place a font of no metrics.
    ASSERT_EQ(features[6]->GetFeatureType(), kFeatureText);
    const auto& upright = static_cast<const Text2dFeature&>(*features[6]);
    EXPECT_EQ(upright.GetText(), QStringLiteral("図 A-1"));
    EXPECT_NEAR(upright.GetPoint().X(), 97.0, 1e-9);
    EXPECT_NEAR(upright.GetPoint().Y(), 50.0, 1e-9);
    EXPECT_NEAR(upright.GetAngle(), 90.0, 1e-9);
    const TextSetting uprightSetting = upright.GetTextSetting();
    EXPECT_DOUBLE_EQ(uprightSetting.GetTextHeight(), 3.6);
    EXPECT_NEAR(uprightSetting.GetSlantAngle(), 15.0, 1e-9);
    EXPECT_DOUBLE_EQ(uprightSetting.GetCharSpacing(), 0.5);
    EXPECT_EQ(uprightSetting.GetAlignment(), sxftables::AlignmentOfBasePoint(8));
    EXPECT_EQ(bgr(upright), 0x808000u);
    EXPECT_EQ(layers.GetLayerName(upright.GetLayerID()), QStringLiteral("notes"));

    ASSERT_EQ(features[7]->GetFeatureType(), kFeatureText);
    const auto& plain = static_cast<const Text2dFeature&>(*features[7]);
    EXPECT_EQ(plain.GetPoint(), TqGePnt2d(20, 80));
    EXPECT_EQ(plain.GetAngle(), 0.0);
    EXPECT_EQ(plain.GetTextSetting().GetSlantAngle(), 0.0);
    EXPECT_EQ(plain.GetAlignment(), sxftables::AlignmentOfBasePoint(1));
    EXPECT_EQ(bgr(plain), 0x0000FFu);

    EXPECT_TRUE(read.setting.GetSkippedKinds().empty());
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
        {"an ellipse with one semi-axis", "ELLIPSE('',#42,10.,5.)", "ELLIPSE('',#42,10.)",
         SxfFileConverter::kMalformed, "ellipse"},
        {"an elliptic arc trimmed by a colour", "(PARAMETER_VALUE(0.)),(#121)",
         "(PARAMETER_VALUE(0.)),(#1)", SxfFileConverter::kMalformed, "trimmed_curve"},
        {"a text with no extent", "#101,#108)", "#101,#93)", SxfFileConverter::kMalformed,
         "text_literal_with_extent"},
        {"a text style coloured by a point", "TEXT_STYLE_FOR_DEFINED_FONT(#3)",
         "TEXT_STYLE_FOR_DEFINED_FONT(#20)", SxfFileConverter::kMalformed, "styled_item"},
    };
    const QByteArray good = Ap202Drawing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(good.contains(c.from));
        QByteArray bytes = good;
        bytes.replace(c.from, c.to);
        const P21Read read = ReadP21(bytes);
        EXPECT_EQ(read.result, c.result);
        EXPECT_TRUE(read.error.contains(QLatin1String(c.errorHas))) << read.error.toStdString();
        EXPECT_TRUE(FeaturesIn(*read.document).empty());
    }
    EXPECT_EQ(ReadP21(Ap202File("#1=CARTESIAN_POINT('',(0.,0.));\n")).result,
              SxfFileConverter::kNotSxf);
}

TEST(Ap202ReaderTest, SurvivesEveryTruncationAndByteDamageOfAGoodFile) {
    const QByteArray good = Ap202Drawing();
    const qsizetype whole = static_cast<qsizetype>(FeaturesIn(*ReadP21(good).document).size());
    ASSERT_EQ(whole, 8);
    const qsizetype end = good.indexOf("END-ISO-10303-21;") + 17;
    for (qsizetype length = 0; length < end; length += 3) {
        const P21Read read = ReadP21(good.left(length));
        EXPECT_LT(read.result, 0) << "cut at " << length;
        EXPECT_TRUE(FeaturesIn(*read.document).empty());
    }
    const qsizetype dataStart = good.indexOf("DATA;");
    for (qsizetype at = dataStart; at < good.size(); ++at) {
        for (const char bad : {'#', ')', '\'', '9'}) {
            QByteArray damaged = good;
            damaged[at] = bad;
            const P21Read read = ReadP21(damaged);
            EXPECT_TRUE(read.result == SxfFileConverter::kDone || read.result < 0)
                << at << " " << bad;
            EXPECT_LE(static_cast<qsizetype>(FeaturesIn(*read.document).size()), whole);
        }
    }
}

}  // namespace
