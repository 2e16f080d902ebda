#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SxfConverter.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include "SxfTestFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <vector>

namespace {

// Dimensions, labels and balloons laid out by hand as the public JACIC SXF
// library writes them in the AP202 form, each beside the SFC record of the
// same feature.

QByteArray CalloutSfc(const std::vector<QByteArray>& records) {
    QByteArray data = "/*SXF\n#1 = layer_feature('dim','1')\nSXF*/\n";
    int id = 10;
    for (const QByteArray& record : records) {
        data += "/*SXF\n#" + QByteArray::number(id++) + " = " + record + "\nSXF*/\n";
    }
    return sxftest::StepFile("feature_mode", data);
}

QByteArray N(double value) {
    QByteArray text = QByteArray::number(value, 'g', 12);
    return text.contains('.') || text.contains('e') ? text : text + '.';
}

QByteArray Ref(int id) {
    return '#' + QByteArray::number(id);
}

QByteArray Point(int id, double x, double y) {
    return Ref(id) + "=CARTESIAN_POINT(' ',(" + N(x) + ',' + N(y) + "));\n";
}

// The red continuous 0.35 curve style is #5, the text style #9, the
// terminators' symbol style #12.
QByteArray CalloutStyles() {
    return "#1=DRAUGHTING_PRE_DEFINED_COLOUR('red');\n"
           "#2=DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');\n"
           "#3=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.35),#99);\n"
           "#4=CURVE_STYLE(' ',#2,#3,#1);\n"
           "#5=PRESENTATION_STYLE_ASSIGNMENT((#4));\n"
           "#6=EXTERNAL_SOURCE(IDENTIFIER('scadec'));\n"
           "#7=EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER('MS Gothic'),#6);\n"
           "#8=(TEXT_STYLE(' ',#13)TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(3.5),"
           "BOX_WIDTH(2.8),BOX_SLANT_ANGLE(0.),BOX_ROTATE_ANGLE(0.)))"
           "TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(0.)));\n"
           "#9=PRESENTATION_STYLE_ASSIGNMENT((#8));\n"
           "#10=SYMBOL_COLOUR(#1);\n"
           "#11=SYMBOL_STYLE(' ',#10);\n"
           "#12=PRESENTATION_STYLE_ASSIGNMENT((#11));\n"
           "#13=TEXT_STYLE_FOR_DEFINED_FONT(#1);\n"
           "#14=PRESENTATION_STYLE_ASSIGNMENT((NULL_STYLE(.NULL.)));\n";
}

constexpr const char* kCalloutCurve =
    "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DIMENSION_CURVE()"
    "DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM(' ')";
constexpr const char* kCalloutLeader =
    "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
    "GEOMETRIC_REPRESENTATION_ITEM()LEADER_CURVE()REPRESENTATION_ITEM(' ')";
constexpr const char* kCalloutPlainCurve =
    "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
    "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM(' ')";

// A line from a to b on the line through o, as styled item id + 7 of kinds.
QByteArray TrimmedLine(int id, const QByteArray& kinds, double ox, double oy, double ax, double ay,
                       double bx, double by) {
    return Point(id, ax, ay) + Point(id + 1, bx, by) + Point(id + 2, ox, oy) + Ref(id + 3) +
           "=DIRECTION(' ',(" + N(bx - ax) + ',' + N(by - ay) + "));\n" + Ref(id + 4) +
           "=VECTOR(' '," + Ref(id + 3) + ",1.);\n" + Ref(id + 5) + "=LINE(' '," + Ref(id + 2) +
           ',' + Ref(id + 4) + ");\n" + Ref(id + 6) + "=TRIMMED_CURVE(' '," + Ref(id + 5) + ",(" +
           Ref(id) + "),(" + Ref(id + 1) + "),.T.,.CARTESIAN.);\n" + Ref(id + 7) + "=(" + kinds +
           "STYLED_ITEM((#5)," + Ref(id + 6) + "));\n";
}

QByteArray Projection(int id, int slot, double ox, double oy, double ax, double ay, double bx,
                      double by) {
    return TrimmedLine(id,
                       "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()"
                       "DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()"
                       "PROJECTION_CURVE()REPRESENTATION_ITEM('$$SXF_prj_" +
                           QByteArray::number(slot) + "')",
                       ox, oy, ax, ay, bx, by);
}

// An arc about (cx, cy) from a to b, counter-clockwise unless sense is .F.,
// as styled item id + 6.
QByteArray TrimmedArc(int id, double cx, double cy, double r, double ax, double ay, double bx,
                      double by, const char* sense = ".T.") {
    return Point(id, cx, cy) + Ref(id + 1) + "=AXIS2_PLACEMENT_2D(' '," + Ref(id) + ",$);\n" +
           Ref(id + 2) + "=CIRCLE(' '," + Ref(id + 1) + ',' + N(r) + ");\n" +
           Point(id + 3, ax, ay) + Point(id + 4, bx, by) + Ref(id + 5) + "=TRIMMED_CURVE(' '," +
           Ref(id + 2) + ",(" + Ref(id + 3) + "),(" + Ref(id + 4) + ")," + sense +
           ",.CARTESIAN.);\n" + Ref(id + 6) + "=(" + kCalloutCurve + "STYLED_ITEM((#5)," +
           Ref(id + 5) + "));\n";
}

// The value text, base point at (x, y) in a font of no metrics, which SXF
// writers put half its height above its baseline; styled item id + 4.
QByteArray ValueText(int id, const QByteArray& text, double x, double y, double width,
                     const char* basePoint = "baseline centre") {
    return Ref(id) + "=PLANAR_EXTENT(' '," + N(width) + ",3.5);\n" + Point(id + 1, x, y + 1.75) +
           Ref(id + 2) + "=AXIS2_PLACEMENT_2D(' '," + Ref(id + 1) + ",$);\n" + Ref(id + 3) +
           "=TEXT_LITERAL_WITH_EXTENT('$$SXF_" + basePoint + "','" + text + "'," + Ref(id + 2) +
           ",'baseline centre',.RIGHT.,#7," + Ref(id) + ");\n" + Ref(id + 4) +
           "=(ANNOTATION_OCCURRENCE()ANNOTATION_TEXT_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
           "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('dimension "
           "value')STYLED_ITEM((#9)," +
           Ref(id + 3) + "));\n";
}

// A terminator at (x, y) pointing (dx, dy) on curve, as id + 6; a
// dimension's names its end and role, a leader's does not.
QByteArray Terminator(int id, int slot, const char* symbol, double scale, double x, double y,
                      double dx, double dy, int curve) {
    const QByteArray role = slot == 1 ? ".ORIGIN." : ".TARGET.";
    return Ref(id) + "=DIRECTION(' ',(" + N(dx) + ',' + N(dy) + "));\n" + Point(id + 1, x, y) +
           Ref(id + 2) + "=AXIS2_PLACEMENT_2D(' '," + Ref(id + 1) + ',' + Ref(id) + ");\n" +
           Ref(id + 3) + "=SYMBOL_TARGET(' '," + Ref(id + 2) + ',' + N(scale) + ',' + N(scale) +
           ");\n" + Ref(id + 4) + "=PRE_DEFINED_TERMINATOR_SYMBOL('" + symbol + "');\n" +
           Ref(id + 5) + "=DEFINED_SYMBOL(' '," + Ref(id + 4) + ',' + Ref(id + 3) + ");\n" +
           Ref(id + 6) + "=(ANNOTATION_OCCURRENCE()ANNOTATION_SYMBOL_OCCURRENCE()" +
           (slot > 0 ? "DIMENSION_CURVE_TERMINATOR(" + role + ')' : QByteArray()) +
           "DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()" +
           (slot > 0 ? QByteArray() : QByteArray("LEADER_TERMINATOR()")) + "REPRESENTATION_ITEM('" +
           (slot > 0 ? "$$SXF_arw_" + QByteArray::number(slot) : QByteArray(" ")) +
           "')STYLED_ITEM((#12)," + Ref(id + 5) + ")TERMINATOR_SYMBOL(" + Ref(curve) + "));\n";
}

// The callout as id, its value holder and relationship, both placed on the
// sheet by styled items with no style.
QByteArray Callout(int id, const char* kind, const std::vector<int>& contents, int text) {
    QByteArray list;
    for (const int content : contents) {
        list += (list.isEmpty() ? "" : ",") + Ref(content);
    }
    QByteArray out = Ref(id) + '=' + kind + "(' ',(" + list + "));\n" + Ref(id + 3) +
                     "=STYLED_ITEM(' ',(#14)," + Ref(id) + ");\n";
    if (text > 0) {
        out += Ref(id + 1) + "=STRUCTURED_DIMENSION_CALLOUT(' ',(" + Ref(text) + "));\n" +
               Ref(id + 2) + "=DIMENSION_CALLOUT_RELATIONSHIP('primary',' '," + Ref(id) + ',' +
               Ref(id + 1) + ");\n" + Ref(id + 4) + "=STYLED_ITEM(' ',(#14)," + Ref(id + 1) +
               ");\n";
    }
    return out;
}

// Every kind, complete: a linear dimension with its projection lines, two
// arrows (out and in) and its value; an angle; a label whose leader runs
// from its text to its arrow; a balloon.
QByteArray CompleteCallouts() {
    return CalloutStyles() +
           // Linear: the line at y = 20 over the points (0, 0) and (100, 0).
           TrimmedLine(100, kCalloutCurve, 0, 20, 0, 20, 100, 20) +
           Projection(110, 1, 0, 0, 0, 2, 0, 22) + Projection(120, 2, 100, 0, 100, 2, 100, 22) +
           ValueText(130, "100", 50, 21, 6) +
           Terminator(140, 1, "filled arrow", 1, 0, 20, -1, 0, 107) +
           Terminator(150, 2, "open arrow", 0.8, 100, 20, -1, 0, 107) +
           Callout(160, "LINEAR_DIMENSION", {107, 117, 127, 134, 146, 156}, 134) +
           // Angular: 20 about the origin from 0 to 90 degrees, arrows in.
           TrimmedArc(200, 0, 0, 20, 20, 0, 0, 20) + Projection(210, 1, 10, 0, 10, 0, 20, 0) +
           Projection(220, 2, 0, 10, 0, 10, 0, 20) +
           ValueText(230, "90\\X2\\00B0\\X0\\", 15, 15, 5) +
           Terminator(240, 1, "blanked arrow", 1, 20, 0, 0, 1, 206) +
           Terminator(250, 2, "blanked arrow", 1, 0, 20, 1, 0, 206) +
           Callout(260, "ANGULAR_DIMENSION", {206, 217, 227, 234, 246, 256}, 234) +
           // A label: the leader written from its text end.
           Point(300, 30, 10) + Point(301, 10, 10) + Point(302, 0, 0) +
           "#303=POLYLINE(' ',(#300,#301,#302));\n#304=(" + kCalloutLeader +
           "STYLED_ITEM((#5),#303));\n" +
           ValueText(310, "\\X2\\6CE88A18\\X0\\", 30, 10, 10, "baseline left") +
           Terminator(320, 0, "filled dot", 0.8, 0, 0, 10, 10, 304) +
           Callout(330, "LEADER_DIRECTED_CALLOUT", {304, 314, 326}, 0) +
           // A balloon: its leader, circle, text and arrow.
           Point(400, 50, 0) + Point(401, 60, 10) + "#402=POLYLINE(' ',(#400,#401));\n#403=(" +
           kCalloutLeader + "STYLED_ITEM((#5),#402));\n" + Point(404, 65, 10) +
           "#405=AXIS2_PLACEMENT_2D(' ',#404,$);\n#406=CIRCLE(' ',#405,5.);\n#407=(" +
           kCalloutPlainCurve + "STYLED_ITEM((#5),#406));\n" +
           ValueText(410, "A1", 65, 8.25, 4, "middleline centre") +
           Terminator(420, 0, "filled arrow", 1, 50, 0, 10, 10, 403) +
           Callout(430, "LEADER_DIRECTED_CALLOUT", {403, 407, 414, 426}, 0) +
           "#500=PRESENTATION_LAYER_ASSIGNMENT('dim',' ',(#107,#206,#304,#403));\n";
}

// What the SFC form holds for the same features.
std::vector<QByteArray> CompleteCalloutRecords() {
    return {
        "linear_dim_feature('1','2','1','4','0','20','100','20','1','0','0','0','2','0','22',"
        "'1','100','0','100','2','100','22','6','1','0','20','1','9','2','100','20','0.8',"
        "'1','1',\\'100\\','50','21','3.5','6','0','0','0','2','1')",
        "angular_dim_feature('1','2','1','4','0','0','20','0','90','1','10','0','10','0','20',"
        "'0','1','0','10','0','10','0','20','1','2','20','0','1','1','2','0','20','1',"
        "'1','1',\\'90\x81\x8B\\','15','15','3.5','5','0','0','0','2','1')",
        "label_feature('1','2','1','4','3','(0,10,30)','(0,10,10)','7','0.8',"
        "'1','1',\\'\x92\x8D\x8B\x4C\\','30','10','3.5','10','0','0','0','1','1')",
        "balloon_feature('1','2','1','4','2','(50,60)','(0,10)','65','10','5','6','1',"
        "'1','1',\\'A1\\','65','10','3.5','4','0','0','0','5','1')",
    };
}

using CalloutRead = sxftest::Read;

CalloutRead ReadAp202Callouts(const QByteArray& data) {
    return sxftest::ReadData(sxftest::StepFile("AP202_mode", data), true);
}

// The records written back from a document, past the header.
QByteArray CalloutRecordsOf(Draw2dDocument& document) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again.sfc"));
    SXFSetting setting;
    setting.PaperID = document.GetActiveDrawingID();
    QString error;
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    EXPECT_EQ(converter->WriteFile(path, &document, &setting, error), SxfFileConverter::kDone);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return bytes.mid(bytes.indexOf("DATA;"));
}

std::vector<int> CalloutTypes(const CalloutRead& read) {
    std::vector<int> types;
    for (const Feature2dBase* feature : read.features) {
        types.push_back(feature->GetFeatureType());
    }
    return types;
}

// Each kind reads to the document its SFC record gives: written back, the
// two give the same records; none of the parts comes in twice as a plain
// line, arc or text.
TEST(Ap202CalloutReaderTest, ReadsDimensionsLabelsAndBalloonsAsTheirSfcRecordsDo) {
    CalloutRead fromAp202 = ReadAp202Callouts(CompleteCallouts());
    ASSERT_EQ(fromAp202.result, SxfFileConverter::kDone) << fromAp202.error.toStdString();
    CalloutRead fromSfc = sxftest::ReadData(CalloutSfc(CompleteCalloutRecords()), false);
    ASSERT_EQ(fromSfc.result, SxfFileConverter::kDone) << fromSfc.error.toStdString();
    const std::vector<int> kinds = {kFeatureLinearDimension, kFeatureAngularDimension, kFeatureLead,
                                    kFeatureBalloon};
    EXPECT_EQ(CalloutTypes(fromSfc), kinds);
    EXPECT_EQ(CalloutTypes(fromAp202), kinds);
    EXPECT_TRUE(fromAp202.setting.GetSkippedKinds().empty());
    EXPECT_EQ(CalloutRecordsOf(*fromAp202.document), CalloutRecordsOf(*fromSfc.document));

    ASSERT_EQ(fromAp202.features.size(), 4u);
    const auto& linear = static_cast<const LinearDimension2dFeature&>(*fromAp202.features[0]);
    EXPECT_EQ(linear.GetStartPoint(), TqGePnt2d(0, 0));
    EXPECT_DOUBLE_EQ(linear.GetMeasuredValue(), 100.0);
    EXPECT_EQ(linear.GetDimensionSetting().GetArrowType1(), 6);
    EXPECT_EQ(linear.GetDimensionSetting().GetArrowType2(), 9);
    EXPECT_EQ(fromAp202.document->GetLayerTable()->GetLayerName(linear.GetLayerID()),
              QStringLiteral("dim"));
    const auto& angle = static_cast<const AngularDimension2dFeature&>(*fromAp202.features[1]);
    EXPECT_NEAR(angle.GetMeasuredValue(), 90.0, 1e-9);
    EXPECT_EQ(angle.GetDimensionSetting().GetArrowPosition(), 1);
    const auto& lead = static_cast<const Lead2dFeature&>(*fromAp202.features[2]);
    EXPECT_EQ(lead.GetPointArray(), (TqArrayOfGePnt2d{{0, 0}, {10, 10}, {30, 10}}));
    EXPECT_EQ(lead.GetText(), QStringLiteral("注記"));
    EXPECT_EQ(lead.GetLeadSetting().GetType(), 7);
    const auto& balloon = static_cast<const Balloon2dFeature&>(*fromAp202.features[3]);
    EXPECT_EQ(balloon.GetText(), QStringLiteral("A1"));
    EXPECT_DOUBLE_EQ(balloon.GetRadius(), 5.0);
}

// What a callout lacks it comes in without: a radius of nothing but its
// line, a diameter with arrows and no value, an arc length whose arc runs
// clockwise in the file and whose parts carry no names, a label with no
// arrow or text, written as a complex instance, an angle whose arc is
// trimmed by typed parameters. A callout styled twice is still one.
TEST(Ap202CalloutReaderTest, ReadsIncompleteCalloutsWithWhatTheyHave) {
    const QByteArray unnamedPrj =
        "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
        "GEOMETRIC_REPRESENTATION_ITEM()PROJECTION_CURVE()REPRESENTATION_ITEM(' ')";
    const QByteArray data =
        CalloutStyles() + TrimmedLine(100, kCalloutCurve, 10, 10, 10, 10, 13, 14) +
        Callout(110, "RADIUS_DIMENSION", {107}, 0) + "#115=STYLED_ITEM(' ',(#14),#110);\n" +
        TrimmedLine(200, kCalloutCurve, -3, 4, -3, 4, 3, -4) +
        Terminator(210, 1, "filled arrow", 1, -3, 4, -0.6, 0.8, 207) +
        Terminator(220, 2, "filled arrow", 1, 3, -4, 0.6, -0.8, 207) +
        Callout(230, "DIAMETER_DIMENSION", {207, 216, 226}, 0) +
        TrimmedArc(300, 0, 0, 30, 0, 30, 30, 0, ".F.") +
        TrimmedLine(310, unnamedPrj, 20, 0, 20, 0, 30, 0) +
        TrimmedLine(320, unnamedPrj, 0, 20, 0, 20, 0, 30) +
        Terminator(330, 0, "open arrow", 2, 30, 0, 0, 1, 306) +
        Callout(340, "CURVE_DIMENSION", {306, 317, 327, 336}, 0) +
        TrimmedLine(400, kCalloutLeader, 0, 0, 0, 0, 40, 40) +
        // Written as a complex instance, its contents before its name.
        "#410=(DRAUGHTING_CALLOUT((#407))GEOMETRIC_REPRESENTATION_ITEM()LEADER_DIRECTED_CALLOUT()"
        "REPRESENTATION_ITEM('(1)'));\n#413=STYLED_ITEM(' ',(#14),#410);\n" +
        // An angle of nothing but its arc, trimmed by typed parameters.
        Point(600, 50, 50) +
        "#601=AXIS2_PLACEMENT_2D(' ',#600,$);\n#602=CIRCLE(' ',#601,10.);\n"
        "#603=TRIMMED_CURVE(' ',#602,(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(1.5707963267948966)),"
        ".T.,.PARAMETER.);\n#604=(" +
        kCalloutCurve + "STYLED_ITEM((#5),#603));\n" + Callout(610, "ANGULAR_DIMENSION", {604}, 0) +
        "#500=PRESENTATION_LAYER_ASSIGNMENT('dim',' ',(#107,#207,#306,#407,#604));\n";
    const QByteArray noValue = "'0','0',\\'\\','0','0','0','0','0','0','0','1','1'";
    const std::vector<QByteArray> records = {
        "radius_dim_feature('1','2','1','4','10','10','13','14','0','0','0','0','0'," + noValue +
            ')',
        "diameter_dim_feature('1','2','1','4','-3','4','3','-4','6','1','-3','4','1',"
        "'6','1','3','-4','1'," +
            noValue + ')',
        "curve_dim_feature('1','2','1','4','0','0','30','0','90',"
        "'1','20','0','20','0','30','0','1','0','20','0','20','0','30',"
        "'9','2','30','0','2','0','0','0','0','0'," +
            noValue + ')',
        "label_feature('1','2','1','4','2','(0,40)','(0,40)','0','0'," + noValue + ')',
        "angular_dim_feature('1','2','1','4','50','50','10','0','90','0','0','0','0','0','0','0',"
        "'0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0'," +
            noValue + ')',
    };
    CalloutRead fromAp202 = ReadAp202Callouts(data);
    ASSERT_EQ(fromAp202.result, SxfFileConverter::kDone) << fromAp202.error.toStdString();
    CalloutRead fromSfc = sxftest::ReadData(CalloutSfc(records), false);
    ASSERT_EQ(fromSfc.result, SxfFileConverter::kDone) << fromSfc.error.toStdString();
    const std::vector<int> kinds = {kFeatureRadiusDimension, kFeatureDiameterDimension,
                                    kFeatureArcDimension, kFeatureLead, kFeatureAngularDimension};
    EXPECT_EQ(CalloutTypes(fromSfc), kinds);
    EXPECT_EQ(CalloutTypes(fromAp202), kinds);
    EXPECT_EQ(CalloutRecordsOf(*fromAp202.document), CalloutRecordsOf(*fromSfc.document));
    ASSERT_EQ(fromAp202.features.size(), 5u);
    const auto& radius = static_cast<const RadiusDimension2dFeature&>(*fromAp202.features[0]);
    EXPECT_DOUBLE_EQ(radius.GetMeasuredValue(), 5.0);
    const auto& arc = static_cast<const ArcDimension2dFeature&>(*fromAp202.features[2]);
    EXPECT_DOUBLE_EQ(arc.GetStartAngle(), 0.0);
    EXPECT_DOUBLE_EQ(arc.GetEndAngle(), 90.0);
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 20.0);
}

// A part drawing lists its dimensions themselves, not through styled items;
// one of the parts it lists too. The dimension comes in inside the part,
// none of its parts as a line or text of its own, as the SFC form has it;
// placed on the sheet, the part is written back with it.
TEST(Ap202CalloutReaderTest, ReadsTheDimensionsAPartDrawingListsIntoThePart) {
    const QByteArray data =
        CalloutStyles() + TrimmedLine(100, kCalloutCurve, 0, 20, 0, 20, 100, 20) +
        Projection(110, 1, 0, 0, 0, 2, 0, 22) + ValueText(130, "100", 50, 21, 6) +
        Terminator(140, 1, "filled arrow", 1, 0, 20, -1, 0, 107) +
        "#160=LINEAR_DIMENSION(' ',(#107,#117,#134,#146));\n" + Point(170, 0, 0) +
        "#171=AXIS2_PLACEMENT_2D(' ',#170,$);\n#172=REPRESENTATION_CONTEXT(' ',' ');\n"
        "#173=DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_P_DIMS',(#160,#134,#171),#172);\n"
        "#174=SYMBOL_REPRESENTATION_MAP(#171,#173);\n" +
        Point(175, 200, 0) +
        "#176=AXIS2_PLACEMENT_2D(' ',#175,$);\n#177=SYMBOL_TARGET(' ',#176,1.,1.);\n"
        "#178=(ANNOTATION_SYMBOL()GEOMETRIC_REPRESENTATION_ITEM()MAPPED_ITEM(#174,#177)"
        "REPRESENTATION_ITEM(' '));\n#179=(ANNOTATION_OCCURRENCE()ANNOTATION_SYMBOL_OCCURRENCE()"
        "DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()"
        "REPRESENTATION_ITEM('$$SXF_P_DIMS')STYLED_ITEM((#14),#178));\n"
        "#500=PRESENTATION_LAYER_ASSIGNMENT('dim',' ',(#107,#179));\n";
    const std::vector<QByteArray> records = {
        "linear_dim_feature('1','2','1','4','0','20','100','20','1','0','0','0','2','0','22',"
        "'0','0','0','0','0','0','0','6','1','0','20','1','0','0','0','0','0',"
        "'1','1',\\'100\\','50','21','3.5','6','0','0','0','2','1')",
        "sfig_org_feature(\\'DIMS\\','4')",
        "sfig_locate_feature('1',\\'DIMS\\','200','0','0','1','1')",
    };
    CalloutRead fromAp202 = ReadAp202Callouts(data);
    ASSERT_EQ(fromAp202.result, SxfFileConverter::kDone) << fromAp202.error.toStdString();
    CalloutRead fromSfc = sxftest::ReadData(CalloutSfc(records), false);
    ASSERT_EQ(fromSfc.result, SxfFileConverter::kDone) << fromSfc.error.toStdString();
    EXPECT_EQ(CalloutTypes(fromAp202), std::vector<int>{kFeatureComponent});
    EXPECT_EQ(CalloutTypes(fromSfc), std::vector<int>{kFeatureComponent});
    EXPECT_EQ(CalloutRecordsOf(*fromAp202.document), CalloutRecordsOf(*fromSfc.document));
    const DrawComponent2dFeatureDefineTable& table = *fromAp202.document->GetComponentDefineTable();
    ASSERT_EQ(table.GetComponentDefineCount(), 1);
    const DrawComponent2dFeatureDefine* part = table.GetComponentDefineByIndex(0);
    EXPECT_EQ(part->GetComponentName(), QStringLiteral("DIMS"));
    ASSERT_EQ(part->GetRecordIdData()->size(), 1u);
    const Feature2dBase* dimension = fromAp202.document->GetFeature(part->GetRecordIdData()->at(0));
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->GetFeatureType(), kFeatureLinearDimension);
    EXPECT_EQ(fromAp202.document->GetLayerTable()->GetLayerName(dimension->GetLayerID()),
              QStringLiteral("dim"));
}

// A callout naming a missing part, or a part of the wrong kind, a
// dimension without its curve or on the wrong curve, a terminator without
// its symbol: damage, with the entity named and nothing read.
TEST(Ap202CalloutReaderTest, RefusesBrokenCalloutChains) {
    const std::vector<sxftest::DamageCase> cases = {
        {"a missing part", "(#107,#117,#127,#134,#146,#156)", "(#107,#117,#127,#134,#146,#999)",
         "linear_dimension"},
        {"a point as a part", "(#107,#117,#127,#134,#146,#156)", "(#107,#117,#127,#134,#146,#100)",
         "cartesian_point"},
        {"no dimension line", "(#107,#117,#127,#134,#146,#156)", "(#117,#127,#134,#146,#156)",
         "linear_dimension"},
        {"a linear dimension on an arc", "(#107,#117,#127,#134,#146,#156)",
         "(#206,#117,#127,#134,#146,#156)", "linear_dimension"},
        {"an angle on a line", "(#206,#217,#227,#234,#246,#256)", "(#107,#217,#227,#234,#246,#256)",
         "angular_dimension"},
        {"a terminator on no symbol", "STYLED_ITEM((#12),#145)", "STYLED_ITEM((#12),#143)",
         "terminator_symbol"},
        {"a symbol on no target", "DEFINED_SYMBOL(' ',#144,#143)", "DEFINED_SYMBOL(' ',#144,#141)",
         "terminator_symbol"},
        {"a callout of nothing", "LINEAR_DIMENSION(' ',(#107,#117,#127,#134,#146,#156))",
         "LINEAR_DIMENSION(' ',())", "linear_dimension"},
        {"a callout listing itself", "(#304,#314,#326)", "(#304,#314,#330)", "leader"},
        {"a callout listing its own styled item", "(#304,#314,#326)", "(#304,#314,#333)",
         "styled_item"},
    };
    sxftest::ExpectEachDamageRefused(CompleteCallouts(), cases, ReadAp202Callouts);
}

TEST(Ap202CalloutReaderTest, SurvivesEveryTruncationAndByteDamageOfItsCallouts) {
    const QByteArray good = sxftest::StepFile("AP202_mode", CompleteCallouts());
    ASSERT_EQ(sxftest::ReadData(good, true).features.size(), 4u);
    const qsizetype end = good.indexOf("END-ISO-10303-21;") + 17;
    for (qsizetype length = 0; length < end; length += 11) {
        const CalloutRead read = sxftest::ReadData(good.left(length), true);
        EXPECT_LT(read.result, 0) << "cut at " << length;
        EXPECT_TRUE(read.features.empty());
    }
    const qsizetype dataStart = good.indexOf("DATA;");
    // Every other byte, each of the damaging characters in turn.
    static constexpr std::array<char, 4> kBad = {'#', ')', '1', '\''};
    for (qsizetype at = dataStart; at < good.size(); at += 2) {
        const char bad = kBad[static_cast<std::size_t>(at / 2) % kBad.size()];
        QByteArray damaged = good;
        damaged[at] = bad;
        const CalloutRead read = sxftest::ReadData(damaged, true);
        EXPECT_TRUE(read.result == SxfFileConverter::kDone || read.result < 0) << at << " " << bad;
        // Parts of a callout whose kind was hit come in on their own.
        EXPECT_LE(read.features.size(), 8u) << at << " " << bad;
    }
}

}  // namespace
