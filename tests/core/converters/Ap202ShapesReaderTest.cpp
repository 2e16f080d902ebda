/*
 * Builds SXF drawings as text and reads them back, checking that the STEP AP202 form yields the
 * same document as an SFC file of the same features. Small builder functions return fragments of
 * numbered STEP instances, and a test joins them into one data section, so the fragments share one
 * space of # numbers and lean on instances defined by one another. sxftest::ReadData turns the
 * bytes into a result code, an error text, a document, its features and the converter setting,
 * which the tests inspect. One large drawing serves three tests: the comparison with its SFC twin,
 * the table of targeted damage, and the sweep of cuts and byte changes, so an edit to it must keep
 * all three in step.
 */
#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SxfConverter.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"

#include "SxfTestFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// Files of the STEP AP202 form of SXF, laid out by hand as the public JACIC
// SXF library writes them, each beside the SFC file of the same features,
// written by the exchange rules: both must read to the same document.
QByteArray ShapesSfcFile(const std::vector<QByteArray>& records) {
    QByteArray features;
    int number = 10;
    for (const QByteArray& record : records) {
        features += "/*SXF\n#" + QByteArray::number(number) + " = " + record + "\nSXF*/\n";
        number += 10;
    }
    return sxftest::StepFile("feature_mode", features);
}

using ShapesRead = sxftest::Read;

// Counterpart of ShapesSfcFile for STEP instances. The text passes through unchanged, so callers
// must supply the # numbers and the closing semicolons themselves.
QByteArray ShapesAp202(const QByteArray& instances) {
    return sxftest::StepFile("AP202_mode", instances);
}

// The styled item heads of the occurrences SXF writers give.
QByteArray CurveOccurrence(int id, const char* styles, const char* item) {
    // The styles argument lands inside the list parentheses, so a reference is given bare:
    // CurveOccurrence(408, "#12", "#407") ends in STYLED_ITEM((#12),#407)). The sum starts from a
    // QByteArray, which lets the const char* arguments be appended with +.
    return "#" + QByteArray::number(id) +
           "=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()"
           "DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()"
           "REPRESENTATION_ITEM('')STYLED_ITEM((" +
           styles + ")," + item + "));\n";
}

// Takes one reference more than CurveOccurrence: point goes into the
// ANNOTATION_FILL_AREA_OCCURRENCE part, while area names the ANNOTATION_FILL_AREA that lists the
// boundary curves.
QByteArray FillOccurrence(int id, const char* point, const char* styles, const char* area) {
    return "#" + QByteArray::number(id) + "=(ANNOTATION_FILL_AREA_OCCURRENCE(" + point +
           ")ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
           "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')STYLED_ITEM((" +
           styles + ")," + area + "));\n";
}

// Serves both defined symbols and placements of part drawings, since symbol may refer to a
// DEFINED_SYMBOL or to a mapped item. PlacedPart passes names such as $$SXF_P_PART; an empty name
// is read too, as the nested part drawings show.
QByteArray SymbolOccurrence(int id, const char* name, const char* styles, const char* symbol) {
    return "#" + QByteArray::number(id) +
           "=(ANNOTATION_OCCURRENCE()ANNOTATION_SYMBOL_OCCURRENCE()"
           "DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()"
           "REPRESENTATION_ITEM('" +
           name + "')STYLED_ITEM((" + styles + ")," + symbol + "));\n";
}

// The styles: red continuous 0.35, yellow continuous 0.13, blue dashed 0.13.
QByteArray ShapesStyles() {
    // Curve occurrences refer to the assignments #12 and #14, while the line hatches refer to the
    // curve styles #11 and #15 directly. #17 is the null style given to placements, whose parts
    // bring their own styles, and #18 is the external source shared by named hatches, symbols and
    // the text font. A drawing that starts with this text must not define these numbers again.
    return "#1=DRAUGHTING_PRE_DEFINED_COLOUR('red');\n"
           "#2=DRAUGHTING_PRE_DEFINED_COLOUR('blue');\n"
           "#3=DRAUGHTING_PRE_DEFINED_COLOUR('yellow');\n"
           "#4=DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');\n"
           "#5=DRAUGHTING_PRE_DEFINED_CURVE_FONT('dashed');\n"
           "#8=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.13),#99);\n"
           "#9=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.35),#99);\n"
           "#11=CURVE_STYLE('',#4,#9,#1);\n"
           "#12=PRESENTATION_STYLE_ASSIGNMENT((#11));\n"
           "#13=CURVE_STYLE('',#4,#8,#3);\n"
           "#14=PRESENTATION_STYLE_ASSIGNMENT((#13));\n"
           "#15=CURVE_STYLE('',#5,#8,#2);\n"
           "#16=PRESENTATION_STYLE_ASSIGNMENT((#15));\n"
           "#17=PRESENTATION_STYLE_ASSIGNMENT((NULL_STYLE(.NULL.)));\n"
           "#18=EXTERNAL_SOURCE(IDENTIFIER('scadec'));\n";
}

// The part drawing #321 maps, placed at (100, 100), turned 90 degrees and
// scaled 2, by the name given.
QByteArray PlacedPart(const char* name) {
    // The caller must define the map #321 and the style #17. Direction #327 is the turned x axis,
    // so the part's point (10, 0) is scaled to (20, 0), turned to (0, 20) and moved to (100, 120).
    return "#327=DIRECTION('',(0.,1.));\n"
           "#328=CARTESIAN_POINT('',(100.,100.));\n"
           "#329=AXIS2_PLACEMENT_2D('',#328,#327);\n"
           "#331=SYMBOL_TARGET('',#329,2.,2.);\n"
           "#332=(ANNOTATION_SYMBOL()GEOMETRIC_REPRESENTATION_ITEM()MAPPED_ITEM(#321,#331)"
           "REPRESENTATION_ITEM(''));\n" +
           SymbolOccurrence(330, name, "#17", "#332");
}

// Composite curve #408: the square from #300 (the origin) to (100, 100), red.
QByteArray SquareComposite() {
    // The caller must define #300, which is also repeated as the last point to close the square.
    // The chain runs from polyline #405 over segment #406 and composite curve #407 to occurrence
    // #408: a hatch names #407 as its boundary, while a part drawing or a layer lists #408.
    return "#401=CARTESIAN_POINT('',(100.,0.));\n"
           "#402=CARTESIAN_POINT('',(100.,100.));\n"
           "#403=CARTESIAN_POINT('',(0.,100.));\n"
           "#405=POLYLINE('',(#300,#401,#402,#403,#300));\n"
           "#406=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#405);\n"
           "#407=COMPOSITE_CURVE('',(#406),.F.);\n" +
           CurveOccurrence(408, "#12", "#407");
}

// Part drawings (a drawing group placing a part, listed before the part),
// composite curves under hatches of every kind (solid with a hidden island,
// two line families, a pattern by name, tiles of a symbol), an SXF spline, a
// clothoid, a symbol known by name, a pre-defined marker, and the group
// placed on the sheet.
QByteArray ShapesDrawing() {
    // References may point forward: group #310 lists occurrence #330 long before PlacedPart
    // defines it, so instances have to be resolved by number, not by position. The clothoid's axis
    // reuses direction #327 from PlacedPart, and #300 serves the parts, the square and a hatch
    // base point. The notes inside the strings are STEP comments and belong to the file that is
    // read. Layer list #700 names each occurrence except #499, the symbol inside the tiles. The
    // damage test quotes snippets of this text, so renumbering or respacing an instance can mean
    // changing its table.
    return ShapesAp202(
        ShapesStyles() +
        "#300=CARTESIAN_POINT('',(0.,0.));\n"
        "#301=AXIS2_PLACEMENT_2D('',#300,$);\n"
        "#302=REPRESENTATION_CONTEXT('','');\n"
        "#310=DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_G_GROUP',(#330,#301),#302);\n"
        "#311=SYMBOL_REPRESENTATION_MAP(#301,#310);\n"
        "#320=DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_P_PART',(#326,#301),#302);\n"
        "#321=SYMBOL_REPRESENTATION_MAP(#301,#320);\n"
        "#322=CARTESIAN_POINT('',(10.,0.));\n"
        "#324=POLYLINE('',(#300,#322));\n" +
        CurveOccurrence(326, "#12", "#324") + PlacedPart("$$SXF_P_PART") +
        "/* composite curves: A, the outer square, shown */\n" + SquareComposite() +
        "/* B, its island, hidden */\n"
        "#410=CARTESIAN_POINT('',(40.,40.));\n"
        "#411=CARTESIAN_POINT('',(60.,40.));\n"
        "#412=CARTESIAN_POINT('',(60.,60.));\n"
        "#413=CARTESIAN_POINT('',(40.,60.));\n"
        "#415=POLYLINE('',(#410,#411,#412,#413,#410));\n"
        "#416=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#415);\n"
        "#417=COMPOSITE_CURVE('',(#416),.F.);\n" +
        CurveOccurrence(418, "#14", "#417") +
        "/* C, a hidden circle */\n"
        "#420=CARTESIAN_POINT('',(200.,50.));\n"
        "#421=AXIS2_PLACEMENT_2D('',#420,$);\n"
        "#422=CIRCLE('',#421,25.);\n"
        "#423=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#422);\n"
        "#424=COMPOSITE_CURVE('',(#423),.F.);\n" +
        CurveOccurrence(425, "#12", "#424") +
        "#419=INVISIBILITY((#418,#425));\n"
        "/* D, a square of two halves */\n"
        "#430=CARTESIAN_POINT('',(300.,0.));\n"
        "#431=CARTESIAN_POINT('',(400.,0.));\n"
        "#432=CARTESIAN_POINT('',(400.,100.));\n"
        "#433=CARTESIAN_POINT('',(300.,100.));\n"
        "#434=POLYLINE('',(#430,#431,#432));\n"
        "#435=POLYLINE('',(#432,#433,#430));\n"
        "#436=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#434);\n"
        "#437=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#435);\n"
        "#438=COMPOSITE_CURVE('',(#436,#437),.F.);\n" +
        CurveOccurrence(439, "#14", "#438") +
        "/* E, for tiles */\n"
        "#440=CARTESIAN_POINT('',(500.,0.));\n"
        "#441=CARTESIAN_POINT('',(600.,0.));\n"
        "#442=CARTESIAN_POINT('',(600.,100.));\n"
        "#443=CARTESIAN_POINT('',(500.,100.));\n"
        "#444=POLYLINE('',(#440,#441,#442,#443,#440));\n"
        "#445=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#444);\n"
        "#446=COMPOSITE_CURVE('',(#445),.F.);\n" +
        CurveOccurrence(447, "#12", "#446") +
        "/* blue on A around B */\n"
        "#450=ANNOTATION_FILL_AREA('',(#407,#417));\n"
        "#451=FILL_AREA_STYLE_COLOUR('',#2);\n"
        "#452=FILL_AREA_STYLE('',(#451));\n"
        "#453=PRESENTATION_STYLE_ASSIGNMENT((#452));\n"
        "#454=CARTESIAN_POINT('',(10.,10.));\n" +
        FillOccurrence(455, "#454", "#453", "#450") +
        "/* two line families on C, the last first */\n"
        "#461=DIRECTION('',(-0.7071067811865476,0.7071067811865476));\n"
        "#462=VECTOR('',#461,2.5);\n"
        "#463=ONE_DIRECTION_REPEAT_FACTOR('',#462);\n"
        "#464=FILL_AREA_STYLE_HATCHING('',#11,#463,#300,#300,0.7853981633974483);\n"
        "#465=CARTESIAN_POINT('',(1.,0.));\n"
        "#466=DIRECTION('',(0.5,0.8660254037844386));\n"
        "#467=VECTOR('',#466,4.);\n"
        "#468=ONE_DIRECTION_REPEAT_FACTOR('',#467);\n"
        "#469=FILL_AREA_STYLE_HATCHING('',#15,#468,#465,#465,"
        "PLANE_ANGLE_MEASURE(-0.5235987755982988));\n"
        "#470=FILL_AREA_STYLE('',(#469,#464));\n"
        "#471=PRESENTATION_STYLE_ASSIGNMENT((#470));\n"
        "#472=ANNOTATION_FILL_AREA('',(#424));\n" +
        FillOccurrence(473, "#420", "#471", "#472") +
        "/* a pattern by its name on D */\n"
        "#481=EXTERNALLY_DEFINED_HATCH_STYLE(IDENTIFIER('sxf_hatch_x'),#18,'');\n"
        "#482=FILL_AREA_STYLE('',(#481));\n"
        "#483=PRESENTATION_STYLE_ASSIGNMENT((#482));\n"
        "#484=ANNOTATION_FILL_AREA('',(#438));\n" +
        FillOccurrence(485, "#430", "#483", "#484") +
        "/* tiles of a yellow symbol on E, 10 along and 5 up, scaled 2 by 3 */\n"
        "#491=DIRECTION('',(1.,0.));\n"
        "#492=AXIS2_PLACEMENT_2D('',#440,#491);\n"
        "#493=SYMBOL_TARGET('',#492,2.,3.);\n"
        "#494=EXTERNALLY_DEFINED_SYMBOL(IDENTIFIER('tile'),#18);\n"
        "#495=DEFINED_SYMBOL('',#494,#493);\n"
        "#496=SYMBOL_COLOUR(#3);\n"
        "#497=SYMBOL_STYLE('',#496);\n"
        "#498=PRESENTATION_STYLE_ASSIGNMENT((#497));\n" +
        SymbolOccurrence(499, "", "#498", "#495") +
        "#500=FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE('',#499);\n"
        "#502=VECTOR('',#491,10.);\n"
        "#503=DIRECTION('',(0.,1.));\n"
        "#504=VECTOR('',#503,5.);\n"
        "#505=TWO_DIRECTION_REPEAT_FACTOR('',#504,#502);\n"
        "#506=FILL_AREA_STYLE_TILES('',#505,(#500),1.);\n"
        "#507=FILL_AREA_STYLE('',(#506));\n"
        "#508=PRESENTATION_STYLE_ASSIGNMENT((#507));\n"
        "#509=ANNOTATION_FILL_AREA('',(#446));\n" +
        FillOccurrence(510, "#440", "#508", "#509") +
        "/* an SXF spline, open */\n"
        "#600=CARTESIAN_POINT('',(0.,10.));\n"
        "#601=CARTESIAN_POINT('',(10.,20.));\n"
        "#602=CARTESIAN_POINT('',(20.,10.));\n"
        "#603=CARTESIAN_POINT('',(30.,20.));\n"
        "#604=CARTESIAN_POINT('',(40.,10.));\n"
        "#605=BEZIER_CURVE('',3,(#600,#601,#602,#603,#604),.UNSPECIFIED.,.F.,.U.);\n" +
        CurveOccurrence(606, "#12", "#605") +
        "/* a clothoid turning right, based at (1,2) heading up */\n"
        "#620=CARTESIAN_POINT('',(1.,2.));\n"
        "#622=AXIS2_PLACEMENT_2D('',#620,#327);\n"
        "#623=CLOTHOID('1',#622,10.);\n"
        "#624=TRIMMED_CURVE('0.000000,10.000000',#623,(PARAMETER_VALUE(0.)),"
        "(PARAMETER_VALUE(10.)),.T.,.PARAMETER.);\n" +
        CurveOccurrence(625, "#12", "#624") +
        "/* a red symbol named north, turned 30 degrees */\n"
        "#630=CARTESIAN_POINT('',(50.,60.));\n"
        "#631=DIRECTION('',(0.8660254037844387,0.5));\n"
        "#632=AXIS2_PLACEMENT_2D('',#630,#631);\n"
        "#633=SYMBOL_TARGET('',#632,1.,1.);\n"
        "#634=EXTERNALLY_DEFINED_SYMBOL(IDENTIFIER('north'),#18);\n"
        "#635=DEFINED_SYMBOL('',#634,#633);\n"
        "#636=SYMBOL_COLOUR(#1);\n"
        "#637=SYMBOL_STYLE('',#636);\n"
        "#638=PRESENTATION_STYLE_ASSIGNMENT((#637));\n" +
        SymbolOccurrence(639, "", "#638", "#635") +
        "/* a blue plus marker */\n"
        "#640=CARTESIAN_POINT('',(5.,6.));\n"
        "#641=AXIS2_PLACEMENT_2D('',#640,$);\n"
        "#642=SYMBOL_TARGET('',#641,1.,1.);\n"
        "#643=PRE_DEFINED_POINT_MARKER_SYMBOL('plus');\n"
        "#644=DEFINED_SYMBOL('',#643,#642);\n"
        "#646=SYMBOL_COLOUR(#2);\n"
        "#645=SYMBOL_STYLE('',#646);\n"
        "#647=PRESENTATION_STYLE_ASSIGNMENT((#645));\n" +
        SymbolOccurrence(648, "", "#647", "#644") +
        "/* the group on the sheet */\n"
        "#340=CARTESIAN_POINT('',(5.,5.));\n"
        "#341=AXIS2_PLACEMENT_2D('',#340,$);\n"
        "#342=SYMBOL_TARGET('',#341,1.,1.);\n"
        "#343=(ANNOTATION_SYMBOL()GEOMETRIC_REPRESENTATION_ITEM()MAPPED_ITEM(#311,#342)"
        "REPRESENTATION_ITEM(''));\n" +
        SymbolOccurrence(344, "$$SXF_G_GROUP", "#17", "#343") +
        "#700=PRESENTATION_LAYER_ASSIGNMENT('L','',(#326,#330,#344,#408,#418,#425,#439,#447,"
        "#455,#473,#485,#510,#606,#625,#639,#648));\n");
}

// The same drawing in the SFC form: part drawings first, then the composite
// curves (each after its members), then the rest in the file's order.
std::vector<QByteArray> ShapesSfcRecords() {
    // A composite curve is known by its turn among the composite records: A to E are 1 to 5. The
    // solid hatch thus has outer curve 1 and inner list (2), the line hatch lies on 3, the named
    // pattern on 4 and the tiles on 5, so adding or moving a composite record shifts those
    // numbers. Pen values match the STEP styles: '2','1','4' is #12, red continuous 0.35, and
    // '5','1','1' is #14, yellow continuous 0.13. The last value of a composite record is 0 for B
    // and C, which #419 hides in the STEP form.
    return {
        "layer_feature('L','1')",
        "polyline_feature('1','2','1','4','2','(0,10)','(0,0)')",
        "sfig_org_feature(\\'PART\\','4')",
        "sfig_locate_feature('1',\\'PART\\','100','100','90','2','2')",
        "sfig_org_feature(\\'GROUP\\','3')",
        "polyline_feature('1','2','1','4','5','(0,100,100,0,0)','(0,0,100,100,0)')",
        "composite_curve_org_feature('2','1','4','1')",
        "polyline_feature('1','5','1','1','5','(40,60,60,40,40)','(40,40,60,60,40)')",
        "composite_curve_org_feature('5','1','1','0')",
        "circle_feature('1','2','1','4','200','50','25')",
        "composite_curve_org_feature('2','1','4','0')",
        "polyline_feature('1','5','1','1','3','(300,400,400)','(0,0,100)')",
        "polyline_feature('1','5','1','1','3','(400,300,300)','(100,100,0)')",
        "composite_curve_org_feature('5','1','1','1')",
        "polyline_feature('1','2','1','4','5','(500,600,600,500,500)','(0,0,100,100,0)')",
        "composite_curve_org_feature('2','1','4','1')",
        "fill_area_style_colour_feature('1','4','1','1','(2)')",
        "fill_area_style_hatching_feature('1','2','(2,1,4,0,0,2.5,45)','(4,2,1,1,0,4,-30)','3',"
        "'0','()')",
        "externally_defined_hatch_feature('1',\\'sxf_hatch_x\\','4','0','()')",
        "fill_area_style_tiles_feature('1',\\'tile\\','5','500','0','10','0','5','90','2','3','0',"
        "'5','0','()')",
        "spline_feature('1','2','1','4','1','5','(0,10,20,30,40)','(10,20,10,20,10)')",
        "clothoid_feature('1','2','1','4','1','2','10','1','90','0','10')",
        "externally_defined_symbol_feature('1','1','2',\\'north\\','50','60','30','1')",
        "point_marker_feature('1','4','5','6','4','0','1')",
        "sfig_locate_feature('1',\\'GROUP\\','5','5','0','1','1')",
    };
}

// Compares the two readings pair by pair, then checks the STEP reading against fixed values,
// because two readings that are wrong in the same way would still agree.
TEST(Ap202ShapesReaderTest, ReadsPartsCompositeCurvesHatchesSplinesAndSymbolsAsTheirSfcForm) {
    // The flag must match the bytes: true for the STEP AP202 form, false for the SFC form.
    const ShapesRead step = sxftest::ReadData(ShapesDrawing(), true);
    ASSERT_EQ(step.result, SxfFileConverter::kDone) << step.error.toStdString();
    const ShapesRead sfc = sxftest::ReadData(ShapesSfcFile(ShapesSfcRecords()), false);
    ASSERT_EQ(sfc.result, SxfFileConverter::kDone) << sfc.error.toStdString();

    // The loop below indexes both lists with i, so unequal sizes have to end the test here.
    ASSERT_EQ(step.features.size(), sfc.features.size());
    // Features are paired by position, so their order counts as well as their content. The
    // tolerance takes up rounding between the forms: STEP gives a line family's angle as
    // 0.7853981633974483 radians and the symbol's turn as the direction (0.8660254037844387, 0.5),
    // where the SFC records say 45 and 30 degrees.
    for (std::size_t i = 0; i < step.features.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(step.features[i]->GetFeatureType(), sfc.features[i]->GetFeatureType());
        EXPECT_TRUE(step.features[i]->IsEqual(*sfc.features[i], 1e-6));
    }
    // Searches the definitions one by one and gives null when none has the name. The cast on the
    // last return gives both returns the same type, which the lambda's deduced return type
    // requires.
    const auto definitionOf = [](const ShapesRead& read, const char* name) {
        const DrawComponent2dFeatureDefineTable& table = *read.document->GetComponentDefineTable();
        for (int i = 0; i < table.GetComponentDefineCount(); ++i) {
            const DrawComponent2dFeatureDefine* define = table.GetComponentDefineByIndex(i);
            if (define->GetComponentName() == QLatin1String(name)) {
                return define;
            }
        }
        return static_cast<const DrawComponent2dFeatureDefine*>(nullptr);
    };
    // The STEP names $$SXF_P_PART and $$SXF_G_GROUP are expected without their prefixes. Each
    // definition has one member, the polyline #326 in PART and the placement #330 in GROUP, so a
    // part placed inside a group stays a placement.
    for (const char* name : {"PART", "GROUP"}) {
        const DrawComponent2dFeatureDefine* ours = definitionOf(step, name);
        const DrawComponent2dFeatureDefine* theirs = definitionOf(sfc, name);
        ASSERT_NE(ours, nullptr) << name;
        ASSERT_NE(theirs, nullptr) << name;
        EXPECT_EQ(ours->GetRecordIdData()->size(), 1u) << name;
    }

    // What the comparison stands on: four hatches (the tile's symbol is no
    // symbol of its own), the group placed, the markers where they stand.
    std::map<int, int> kinds;
    // The composite curves add nothing to this count, since each of the five bounds a hatch. A
    // kind that is absent reads as 0 from the map, so a missing feature fails its check below.
    for (const Feature2dBase* feature : step.features) {
        ++kinds[feature->GetFeatureType()];
    }
    EXPECT_EQ(kinds[kFeatureHatch], 4);
    EXPECT_EQ(kinds[kFeatureComponent], 1);
    // One is the plus marker, the other the symbol named north, which is read as a marker and
    // therefore turns up among the converted kinds below.
    EXPECT_EQ(kinds[kFeaturePointMarker], 2);
    EXPECT_EQ(kinds[kFeatureBSplineCurve], 2);  // the spline and the clothoid
    // The solid hatch comes first because its occurrence #455 is the first in the file that is
    // neither inside a part drawing nor the boundary of a hatch.
    const auto& solid = static_cast<const Hatch2dFeature&>(*step.features.front());
    ASSERT_EQ(solid.GetFeatureType(), kFeatureHatch);
    EXPECT_EQ(solid.GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
    // Island B is hidden by #419 and still bounds the fill: it is kept as an inner region that is
    // not displayed.
    ASSERT_EQ(solid.GetInnerRegionCount(), 1);
    EXPECT_EQ(solid.GetInnerRegion(0)->IsDisplay(), 0);
    // (20, 20) lies in square A and outside island B, which spans 40 to 60 both ways. (50, 50)
    // lies within B, so the fill must not cover it.
    EXPECT_TRUE(solid.IsInsideArea({20, 20}, 0.01));
    EXPECT_FALSE(solid.IsInsideArea({50, 50}, 0.01));
    const auto& lines = static_cast<const Hatch2dFeature&>(*step.features[1]);
    ASSERT_EQ(lines.GetHatchType(), Hatch2dFeature::kHatchTypeUser);
    // The hatch itself gives only a pattern id; its line families are looked up in the hatch
    // pattern table of the same document.
    const auto* pattern = static_cast<const LineHatchPattern*>(
        step.document->GetHatchPatternTable()->GetHatchPattern(lines.GetPatternID()));
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->GetLineItemCount(), 2);
    // Style #470 lists the families as (#469,#464) and the pattern holds them the other way round.
    // Item 0 is #464 with its spacing of 2.5; item 1 is #469, whose -30 degrees are kept as 330
    // and whose base point is #465 at (1, 0).
    EXPECT_DOUBLE_EQ(pattern->GetLineSpace(0), 2.5);
    EXPECT_NEAR(pattern->GetLineAngle(1), 330.0, 1e-9);
    EXPECT_EQ(pattern->GetLineItem(1).GetPoint(), TqGePnt2d(1, 0));
    // Reading a feature as its nearest kind does not count as skipping it, so this list stays
    // empty although two conversions are reported below.
    EXPECT_TRUE(step.setting.GetSkippedKinds().empty());
    // The clothoid and the symbol are named as read as the nearest kind.
    const auto& converted = step.setting.GetConvertedKinds();
    // Both sizes are settled before the loop, which indexes the two lists together.
    ASSERT_EQ(converted.size(), sfc.setting.GetConvertedKinds().size());
    ASSERT_EQ(converted.size(), 2u);
    for (std::size_t i = 0; i < converted.size(); ++i) {
        EXPECT_EQ(converted[i].name, sfc.setting.GetConvertedKinds()[i].name);
        EXPECT_EQ(converted[i].count, 1);
    }
}

// B-splines other writers give: by their knots where the document's splines
// can hold them, weighted or of a higher degree as a polyline along them.
// A part drawing's shown composite curve that bounds none of its hatches
// is drawn in the part, where the file puts it, not on the paper.
TEST(Ap202ShapesReaderTest, AShownCompositeCurveOfAPartBoundingNoHatchIsDrawnInThePart) {
    // No fill area is defined here, so the square #408 is used by part drawing #320 alone. The
    // part must be mapped by #321, the number PlacedPart refers to.
    const QByteArray step =
        ShapesAp202(ShapesStyles() +
                    "#300=CARTESIAN_POINT('',(0.,0.));\n"
                    "#301=AXIS2_PLACEMENT_2D('',#300,$);\n"
                    "#302=REPRESENTATION_CONTEXT('','');\n"
                    "#320=DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_P_FRAME',(#408,#301),#302);\n"
                    "#321=SYMBOL_REPRESENTATION_MAP(#301,#320);\n" +
                    SquareComposite() + PlacedPart("$$SXF_P_FRAME"));
    // A part takes the records that stand before its sfig_org_feature, so the composite curve has
    // to precede FRAME's record to become its member.
    const QByteArray sfc = ShapesSfcFile({
        "polyline_feature('1','2','1','4','5','(0,100,100,0,0)','(0,0,100,100,0)')",
        "composite_curve_org_feature('2','1','4','1')",
        "sfig_org_feature(\\'FRAME\\','4')",
        "sfig_locate_feature('1',\\'FRAME\\','100','100','90','2','2')",
    });
    // Both forms must meet the same expectations. The value of p21 picks the bytes and the reading
    // flag together, so the two cannot get out of step.
    for (const bool p21 : {true, false}) {
        SCOPED_TRACE(p21 ? "P21" : "SFC");
        const ShapesRead read = sxftest::ReadData(p21 ? step : sfc, p21);
        ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
        // The placement is all the sheet may hold; a second feature would mean that the square was
        // also drawn on the paper.
        ASSERT_EQ(read.features.size(), 1u);
        EXPECT_EQ(read.features[0]->GetFeatureType(), kFeatureComponent);
        const DrawComponent2dFeatureDefineTable& table = *read.document->GetComponentDefineTable();
        ASSERT_EQ(table.GetComponentDefineCount(), 1);
        const DrawComponent2dFeatureDefine& frame = *table.GetComponentDefineByIndex(0);
        ASSERT_EQ(frame.GetRecordIdData()->size(), 1u);
        // The definition keeps record ids, so the member has to be fetched from the document. The
        // composite curve of one closed polyline segment comes back as a polyline.
        const Feature2dBase* member = read.document->GetFeature(frame.GetRecordIdData()->front());
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetFeatureType(), kFeaturePolyline);
    }
}

// The three curves take different ways: the plain spline keeps its degree, points and knots, the
// weighted one becomes a polyline, and the BEZIER_CURVE marked closed becomes a closed spline.
TEST(Ap202ShapesReaderTest, ReadsBSplinesByTheirKnotsAndWeightedOnesAlongTheirCurve) {
    // The knots of #614 fit: their multiplicities 3, 1 and 3 make 7, which is 4 points plus degree
    // 2 plus 1. In #620 the middle weight is the cosine of 45 degrees, which makes the quadratic
    // curve an exact circular arc, so the polyline read from it can be checked by distance from
    // the origin.
    const QByteArray file = ShapesAp202(
        ShapesStyles() +
        "#610=CARTESIAN_POINT('',(0.,200.));\n"
        "#611=CARTESIAN_POINT('',(10.,220.));\n"
        "#612=CARTESIAN_POINT('',(20.,200.));\n"
        "#613=CARTESIAN_POINT('',(30.,220.));\n"
        "#614=B_SPLINE_CURVE_WITH_KNOTS('',2,(#610,#611,#612,#613),.UNSPECIFIED.,.F.,.U.,"
        "(3,1,3),(0.,0.5,1.),.UNSPECIFIED.);\n" +
        CurveOccurrence(615, "#12", "#614") +
        "/* a quarter of the circle of radius 10 about the origin */\n"
        "#621=CARTESIAN_POINT('',(10.,0.));\n"
        "#622=CARTESIAN_POINT('',(10.,10.));\n"
        "#623=CARTESIAN_POINT('',(0.,10.));\n"
        "#620=(BOUNDED_CURVE()B_SPLINE_CURVE(2,(#621,#622,#623),.CIRCULAR_ARC.,.F.,.F.)"
        "B_SPLINE_CURVE_WITH_KNOTS((3,3),(0.,1.),.PIECEWISE_BEZIER_KNOTS.)CURVE()"
        "GEOMETRIC_REPRESENTATION_ITEM()RATIONAL_B_SPLINE_CURVE((1.,0.7071067811865476,1.))"
        "REPRESENTATION_ITEM(''));\n" +
        CurveOccurrence(624, "#14", "#620") +
        "/* an SXF spline, closed */\n"
        "#630=BEZIER_CURVE('',3,(#610,#611,#612,#613),.UNSPECIFIED.,.T.,.U.);\n" +
        CurveOccurrence(631, "#12", "#630"));
    const ShapesRead read = sxftest::ReadData(file, true);
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    // The features follow the order of the occurrences: #615 gives the first, #624 the second and
    // #631 the third.
    ASSERT_EQ(read.features.size(), 3u);
    ASSERT_EQ(read.features[0]->GetFeatureType(), kFeatureBSplineCurve);
    const auto& spline = static_cast<const BSplineCurve2dFeature&>(*read.features[0]);
    // On no layer of the file: on the current one, where it shows.
    EXPECT_EQ(spline.GetLayerID(), read.document->GetCurrentLayerID());
    EXPECT_EQ(spline.GetDegree(), 2);
    ASSERT_EQ(spline.GetPointSize(), 4);
    EXPECT_EQ(spline.GetPoint(3), TqGePnt2d(30, 220));
    ASSERT_TRUE(spline.HasKnots());
    std::vector<double> knots;
    std::vector<int> multiplicities;
    // GetKnots fills two lists in step, the distinct knot values and how often each one occurs,
    // the same shape as in the file.
    ASSERT_TRUE(spline.GetKnots(knots, multiplicities));
    EXPECT_EQ(knots, (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(multiplicities, (std::vector<int>{3, 1, 3}));

    ASSERT_EQ(read.features[1]->GetFeatureType(), kFeaturePolyline);
    const auto& arc = static_cast<const Polyline2dFeature&>(*read.features[1]);
    // The two end points alone would lie on the circle too, so a minimum count makes sure that the
    // curve between them is followed.
    ASSERT_GE(arc.GetPointSize(), 9);
    EXPECT_EQ(arc.GetPoint(0), TqGePnt2d(10, 0));
    EXPECT_NEAR(arc.GetPoint(arc.GetPointSize() - 1).X(), 0.0, 1e-9);
    // Points computed without the weights would fail here: halfway along, equal weights give (7.5,
    // 7.5), about 10.61 from the origin instead of 10.
    for (int i = 0; i < arc.GetPointSize(); ++i) {
        const TqGePnt2d& p = arc.GetPoint(i);
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), 10.0, 1e-9) << i;
    }
    ASSERT_EQ(read.features[2]->GetFeatureType(), kFeatureBSplineCurve);
    // The .T. after the curve form in #630 marks it closed, while the same place in #614 holds .F.
    EXPECT_TRUE(static_cast<const BSplineCurve2dFeature&>(*read.features[2]).IsClosed());
    EXPECT_FALSE(spline.IsClosed());
}

// A text box's values are told by their types, not their places.
TEST(Ap202ShapesReaderTest, ReadsTextBoxValuesByTheirTypesInAnyOrder) {
    // The box values come as slant, height, rotation and width, and all four differ, so a value
    // taken from the wrong place shows up in the checks below.
    const QByteArray file = ShapesAp202(
        ShapesStyles() +
        "#101=EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER('MS Mincho'),#18);\n"
        "#102=TEXT_STYLE_FOR_DEFINED_FONT(#1);\n"
        "#103=(TEXT_STYLE('',#102)TEXT_STYLE_WITH_BOX_CHARACTERISTICS(("
        "BOX_SLANT_ANGLE(0.2617993877991494),BOX_HEIGHT(3.6),BOX_ROTATE_ANGLE(0.5),"
        "BOX_WIDTH(2.88))));\n"
        "#104=PRESENTATION_STYLE_ASSIGNMENT((#103));\n"
        "#105=CARTESIAN_POINT('',(20.,80.));\n"
        "#106=AXIS2_PLACEMENT_2D('',#105,$);\n"
        "#107=PLANAR_EXTENT('',12.,3.6);\n"
        "#108=TEXT_LITERAL_WITH_EXTENT('$$SXF_baseline left','slanted',#106,'baseline left',"
        ".RIGHT.,#101,#107);\n"
        "#109=(ANNOTATION_OCCURRENCE()ANNOTATION_TEXT_OCCURRENCE()"
        "DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()"
        "REPRESENTATION_ITEM('')STYLED_ITEM((#104),#108));\n");
    const ShapesRead read = sxftest::ReadData(file, true);
    ASSERT_EQ(read.result, SxfFileConverter::kDone) << read.error.toStdString();
    ASSERT_EQ(read.features.size(), 1u);
    ASSERT_EQ(read.features[0]->GetFeatureType(), kFeatureText);
    const auto& text = static_cast<const Text2dFeature&>(*read.features[0]);
    // 0.2617993877991494 radians is pi over 12, or 15 degrees. The rotation value 0.5 taken in its
    // place would give about 28.6.
    EXPECT_NEAR(text.GetTextSetting().GetSlantAngle(), 15.0, 1e-9);
    EXPECT_DOUBLE_EQ(text.GetTextSetting().GetTextHeight(), 3.6);
}

// Broken chains of these kinds are damage, named with their entity; a part
// drawing that places itself has no end and is damage too.
TEST(Ap202ShapesReaderTest, RefusesBrokenChainsWithTheirPlace) {
    // Each row holds a label, the text to replace, its replacement and the entity the error should
    // name. #995 to #999 are defined nowhere in the drawing; several other rows point to an
    // existing instance of the wrong kind, such as the point #300 or the vector #462. In the row
    // where a part places itself, #332 is made to map #311, so group #310 leads through #330 and
    // #332 back to #310.
    const std::vector<sxftest::DamageCase> cases = {
        {"a segment of a missing curve", ".T.,#405)", ".T.,#999)", "composite_curve"},
        {"a segment that is a point", ".T.,#405)", ".T.,#300)", "cartesian_point"},
        {"a hatch on a missing boundary", "(#407,#417)", "(#407,#998)", "annotation_fill_area"},
        {"a hatch on a circle, not a composite curve", "(#407,#417)", "(#407,#422)",
         "annotation_fill_area"},
        {"a fill area style missing", "FILL_AREA_STYLE('',(#451))", "FILL_AREA_STYLE('',(#997))",
         "fill_area_style"},
        {"hatching without its repeat", "('',#11,#463,", "('',#11,#462,",
         "fill_area_style_hatching"},
        {"a tile that is a point", "SYMBOL_WITH_STYLE('',#499)", "SYMBOL_WITH_STYLE('',#300)",
         "fill_area_style_tiles"},
        {"a symbol with no target", "DEFINED_SYMBOL('',#634,#633)", "DEFINED_SYMBOL('',#634,#996)",
         "defined_symbol"},
        {"a part drawing placing itself", "MAPPED_ITEM(#321,#331)", "MAPPED_ITEM(#311,#331)",
         "draughting_subfigure_representation"},
        {"a placement of no part drawing", "MAPPED_ITEM(#311,#342)", "MAPPED_ITEM(#300,#342)",
         "mapped_item"},
        {"a spline point missing", "(#600,#601,#602", "(#600,#995,#602", "bezier_curve"},
        {"a spline of degree 0", "BEZIER_CURVE('',3,", "BEZIER_CURVE('',0,", "bezier_curve"},
        {"a clothoid with no parameter", "CLOTHOID('1',#622,10.)", "CLOTHOID('1',#622)",
         "clothoid"},
    };
    sxftest::ExpectEachDamageRefused(ShapesDrawing(), cases, [](const QByteArray& bytes) {
        return sxftest::ReadData(bytes, true);
    });
    // Knots that do not fit their points, and weights that are no weights.
    const QByteArray spline =
        "#610=CARTESIAN_POINT('',(0.,0.));\n#611=CARTESIAN_POINT('',(1.,1.));\n"
        "#612=CARTESIAN_POINT('',(2.,0.));\n";
    // The first curve's multiplicities 3 and 1 make 4, where three points of degree 2 need 6. The
    // second curve's make 6, but its knots run down from 1 to 0. The third has fitting knots and a
    // middle weight of 0.
    for (const QByteArray& curve : {
             QByteArray("B_SPLINE_CURVE_WITH_KNOTS('',2,(#610,#611,#612),.UNSPECIFIED.,.F.,.U.,"
                        "(3,1),(0.,1.),.UNSPECIFIED.)"),
             QByteArray("B_SPLINE_CURVE_WITH_KNOTS('',2,(#610,#611,#612),.UNSPECIFIED.,.F.,.U.,"
                        "(3,3),(1.,0.),.UNSPECIFIED.)"),
             QByteArray("(BOUNDED_CURVE()B_SPLINE_CURVE(2,(#610,#611,#612),.UNSPECIFIED.,.F.,.F.)"
                        "B_SPLINE_CURVE_WITH_KNOTS((3,3),(0.,1.),.UNSPECIFIED.)CURVE()"
                        "GEOMETRIC_REPRESENTATION_ITEM()RATIONAL_B_SPLINE_CURVE((1.,0.,1.))"
                        "REPRESENTATION_ITEM(''))"),
         }) {
        SCOPED_TRACE(curve.toStdString());
        // The curve becomes #613 in an otherwise complete drawing with its own occurrence, so that
        // the reader actually reaches it.
        const ShapesRead read =
            sxftest::ReadData(ShapesAp202(ShapesStyles() + spline + "#613=" + curve + ";\n" +
                                          CurveOccurrence(614, "#12", "#613")),
                              true);
        EXPECT_EQ(read.result, SxfFileConverter::kMalformed);
        // A refused file must hand over no features at all, not those read before the damage was
        // met.
        EXPECT_TRUE(read.features.empty());
    }
}

// Every cut of the drawing is refused; byte damage reads or is refused. A
// damaged file may draw a little more than the whole (a hatch left without
// its boundary shows the boundary's curves), never much more.
TEST(Ap202ShapesReaderTest, SurvivesEveryTruncationAndByteDamageOfAGoodFile) {
    const QByteArray good = ShapesDrawing();
    const std::size_t whole = sxftest::ReadData(good, true).features.size();
    // This count sets the limit for damaged files below at 18, so adding a feature to the drawing
    // means changing it here as well.
    ASSERT_EQ(whole, 9u);
    // Both sweeps start at the DATA section, so the header before it stays whole.
    const qsizetype dataStart = good.indexOf("DATA;");
    // Each cut keeps the first length bytes, the shortest ending just before DATA. The sweep stops
    // 20 bytes short of the end, so losing only the closing bytes is not tried.
    for (qsizetype length = dataStart; length < good.size() - 20; length += 7) {
        const ShapesRead read = sxftest::ReadData(good.left(length), true);
        // Any negative result counts as a refusal; the test leaves open which code a given cut
        // yields.
        EXPECT_LT(read.result, 0) << "cut at " << length;
        EXPECT_TRUE(read.features.empty());
    }
    for (qsizetype at = dataStart; at < good.size(); at += 4) {
        // A stray # can spoil a number or a keyword, and a stray ) can close a list early, so a
        // single byte harms values as well as structure.
        for (const char bad : {'#', ')'}) {
            // A fresh copy for each trial keeps the damage to one byte. Writing through the index
            // detaches the copy, so good itself stays unchanged.
            QByteArray damaged = good;
            damaged[at] = bad;
            const ShapesRead read = sxftest::ReadData(damaged, true);
            EXPECT_TRUE(read.result == SxfFileConverter::kDone || read.result < 0)
                << at << " " << bad;
            EXPECT_LE(read.features.size(), 2 * whole);
        }
    }
}

// Part drawings nest: each placed by the one before it, read innermost
// first; past a depth no drawing needs, the file is refused rather than
// walked on.
TEST(Ap202ShapesReaderTest, ReadsNestedPartDrawingsInnermostFirstUpToABound) {
    // Builds a chain of depth + 1 part drawings, numbered 0 to depth, with part 0 placed on the
    // sheet.
    const auto nested = [](int depth) {
        QByteArray instances = ShapesStyles() +
                               "#300=CARTESIAN_POINT('',(0.,0.));\n"
                               "#301=AXIS2_PLACEMENT_2D('',#300,$);\n"
                               "#302=REPRESENTATION_CONTEXT('','');\n"
                               "#303=SYMBOL_TARGET('',#301,1.,1.);\n"
                               "#304=CARTESIAN_POINT('',(10.,0.));\n"
                               "#305=POLYLINE('',(#300,#304));\n" +
                               CurveOccurrence(306, "#12", "#305");
        // Part k is #1000+10k, its map +1, the mapped item +2 and its
        // occurrence +3 placing part k+1; the last holds the polyline.
        for (int k = 0; k <= depth; ++k) {
            // With depth 10, part 0 is #1000 and lists #1003, which places part 1 at #1010, and so
            // on to part 10 at #1100, which lists the polyline #306. Parts are ten numbers apart
            // and use offsets 0 to 3, so they cannot clash.
            const QByteArray n = QByteArray::number(1000 + 10 * k);
            const QByteArray item = k == depth
                                        ? QByteArray("#306")
                                        : QByteArray("#") + QByteArray::number(1003 + 10 * k);
            instances += "#" + n + "=DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_P_P" +
                         QByteArray::number(k) + "',(" + item + ",#301),#302);\n";
            instances += "#" + QByteArray::number(1001 + 10 * k) +
                         "=SYMBOL_REPRESENTATION_MAP(#301,#" + n + ");\n";
            // The last part places nothing. For the others the mapped item refers to the map of
            // part k+1, which the next turn of the loop writes, so these references all point
            // forward.
            if (k < depth) {
                instances += "#" + QByteArray::number(1002 + 10 * k) + "=MAPPED_ITEM('',#" +
                             QByteArray::number(1001 + 10 * (k + 1)) + ",#303);\n";
                const QByteArray mapped = QByteArray("#") + QByteArray::number(1002 + 10 * k);
                instances += SymbolOccurrence(1003 + 10 * k, "", "#17", mapped.constData());
            }
        }
        // The sheet places part 0 through its map #1001. The numbers #998 and #999 lie below those
        // of the parts and stay clear of them at any depth.
        instances +=
            "#999=MAPPED_ITEM('',#1001,#303);\n" + SymbolOccurrence(998, "", "#17", "#999");
        return ShapesAp202(instances);
    };
    const ShapesRead shallow = sxftest::ReadData(nested(10), true);
    ASSERT_EQ(shallow.result, SxfFileConverter::kDone) << shallow.error.toStdString();
    // Parts 0 to 10 make 11 definitions, while the sheet itself holds just the outermost
    // placement.
    EXPECT_EQ(shallow.document->GetComponentDefineTable()->GetComponentDefineCount(), 11);
    ASSERT_EQ(shallow.features.size(), 1u);
    EXPECT_EQ(shallow.features[0]->GetFeatureType(), kFeatureComponent);

    // These 81 parts contain no loop and are refused for their depth alone, with the same entity
    // named as for a part that places itself. The test does not fix the bound exactly, only that
    // depth 10 passes and depth 80 does not.
    const ShapesRead deep = sxftest::ReadData(nested(80), true);
    EXPECT_EQ(deep.result, SxfFileConverter::kMalformed);
    EXPECT_TRUE(deep.error.contains(QLatin1String("draughting_subfigure_representation")))
        << deep.error.toStdString();
    EXPECT_TRUE(deep.features.empty());
}

}  // namespace
