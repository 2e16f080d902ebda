/*
 * These tests build drawings in memory, write them through SxfFileConverter into a temporary
 * folder, check the bytes as text and read the file into a new document to compare it with the
 * first. The ending of the file name picks the form, .sfc for feature records and .p21 for
 * entities, so the same helpers serve both. The expected records repeat the coordinates, numbers
 * and order given to the drawings, so the two must change together. No test shares a document or
 * folder with another, and within a test the folder object must outlive the reads and writes that
 * use its paths.
 */
#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/converters/sxf/SxfTables.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/create/FeatureCreator.h"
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
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"

#include "SxfTestFiles.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace {

// Red and blue differ here, so a swap of the two shows. Taken as plain RGB the value would be 128,
// 128, 0; the SFC test expects '0','128','128' and the P21 test expects 0 followed by 128/255 =
// 0.50196 twice.
constexpr ColorRef kTeal = 0x808000;  // COLORREF: red 0, green 128, blue 128

// A drawing with one feature of each kind the SFC form carries, on an A2 landscape paper named in
// Japanese, on two layers (one hidden), in a user colour and a user width.
std::unique_ptr<Draw2dDocument> DrawingOfEveryKind() {
    // The values below stand again in the expected records of the SFC and P21 tests, and several
    // tests write this same drawing. A changed coordinate, layer or position in the list therefore
    // changes the expected text there too.
    auto document = std::make_unique<Draw2dDocument>();
    document->InitDocument();
    const RecordId paper = document->GetActiveDrawingID();
    EXPECT_NE(document->SetPaperSize(paper, 594, 420, kPaperA2, kPaperLandscape, 0), 0);
    EXPECT_NE(document->SetDrawingName(paper, QStringLiteral("配置図"), 0), 0);
    const RecordId walls = document->AddLayer(QStringLiteral("壁"), kNoRecord, 0);
    const RecordId hidden = document->AddLayer(QStringLiteral("hidden"), kNoRecord, 0);
    // The table is copied, changed and put back. The copy is taken after both AddLayer calls, so
    // that it holds the two new layers when it replaces the document's table.
    LayerFeatureTable layers = *document->GetLayerTable();
    layers.SetLayerHide(hidden, 1);
    document->SetLayerFeatureTable(layers, 0);
    ColorFeatureTable colors = *document->GetColorFeatureTable();
    // The number 20 counts inside the document. In the SFC records this colour is code 17, as the
    // polyline's '2','17','2','10' shows, so the writer has to translate the number and not copy
    // it.
    EXPECT_NE(colors.SetColor(20, kTeal), 0);
    document->SetColorFeatureTable(colors, 0);
    // A user line type of the drawing's own, written as the file's table entry.
    LineTypeFeatureTable lineTypes = *document->GetLineTypeFeatureTable();
    LineTypeFeature chain;
    // Four lengths, drawn and blank in turn. SFC lists them as they stand, '4','(6,1.5,0.5,1.5)',
    // while P21 groups them in two pairs, of which the test looks for the second, 0.5 and 1.5. The
    // ellipse below is the feature that uses this type.
    EXPECT_NE(chain.SetLineType(16, QStringLiteral("鎖線"), {6, 1.5, 0.5, 1.5}), 0);
    EXPECT_NE(lineTypes.SetLineType(chain), 0);
    document->SetLineTypeFeatureTable(lineTypes, 0);

    // The position in this list decides layer, colour, line type and width in the loop at the end.
    // Position 0 is the line, 1 the polyline, 6 the ellipse and 15 the balloon, so a new kind is
    // best added at the end, where it leaves the others as they are.
    std::vector<std::unique_ptr<Feature2dBase>> features;
    auto line = std::make_unique<Line2dFeature>();
    line->SetPoint({1.5, 2}, {100, 50.25});
    features.push_back(std::move(line));
    auto polyline = std::make_unique<Polyline2dFeature>();
    polyline->SetPointArray(TqArrayOfGePnt2d{{0, 0}, {10, 5}, {20, 0}, {30, 7.125}});
    features.push_back(std::move(polyline));
    auto circle = std::make_unique<Circle2dFeature>();
    circle->SetCenterPoint({50, 50});
    circle->SetRadius(12.5);
    features.push_back(std::move(circle));
    auto arc = std::make_unique<Arc2dFeature>();
    arc->SetCenterPoint({10, 20});
    arc->SetRadius(5);
    arc->SetAngle(30, 200);
    // Direction 1 makes the arc run clockwise, from 30 down through 0 to 200, a sweep of 190
    // degrees. Were the flag lost, the same two angles would give the other 170 degrees of the
    // circle.
    arc->SetDirection(1);
    features.push_back(std::move(arc));
    auto point = std::make_unique<PointMarker2dFeature>(TqGePnt2d(5, 6));
    // A plus, which the P21 form names.
    point->SetMarkerType(1);
    features.push_back(std::move(point));
    auto text = std::make_unique<Text2dFeature>();
    TextSetting setting = *document->GetTextSetting();
    setting.SetTextHeight(3.5);
    setting.SetWidthFactor(0.8);
    // Top left: base point 7, as the exchange rules number them from the bottom row.
    setting.SetAlignment(6);
    text->SetTextSetting(setting);
    text->SetText(QStringLiteral("ソフト表 No.1"));
    text->SetPoint({30, 40});
    text->SetAngle(15);
    // Laid out as the program lays out a typed text.
    text->SetAutoLayout(1);
    // Called once text, height and width factor are set, because the size of the rectangle goes
    // into the file. The text has nine characters, and at 3.5 x 0.8 = 2.8 each they make the 25.2
    // that both forms are expected to hold.
    text->SetAutoLayoutRect();
    features.push_back(std::move(text));
    auto ellipse = std::make_unique<Ellipse2dFeature>();
    ellipse->SetCenterPoint({70, 30});
    ellipse->SetRadius(20, 8);
    ellipse->SetAngle(30);
    features.push_back(std::move(ellipse));
    auto ellipseArc = std::make_unique<EllipseArc2dFeature>();
    ellipseArc->SetCenterPoint({90, 60});
    ellipseArc->SetRadius(12, 4);
    ellipseArc->SetAngle(100);
    // The SFC record puts these values in another order than the calls do: centre, radii,
    // direction, rotation, then start and end, so it ends in '12','4','1','100','20','250'.
    // Rotation and start angle are kept different so that a mix-up between them shows.
    ellipseArc->SetStartEndAngle(20, 250);
    ellipseArc->SetDirection(1);
    features.push_back(std::move(ellipseArc));
    auto spline = std::make_unique<BSplineCurve2dFeature>();
    // The first point is not repeated at the end; the closed flag alone joins the curve. Both
    // forms are expected to hold just these five points, and the reader must not add a sixth.
    spline->SetPointArray(TqArrayOfGePnt2d{{0, 80}, {10, 95}, {25, 70}, {40, 90}, {55, 85}});
    spline->SetClosed(true);
    features.push_back(std::move(spline));
    // Measuring 100 from (0,0) up to (0,100), its line 20 to the right.
    features.push_back(FeatureCreator::CreateLinearDimensionFeature(
        {0, 0}, {0, 100}, 20, 0, 90, 0, QString(), 0, TqGePnt2d(), 0,
        document->GetDimensionSetting(), 1, 0));
    // A radius of 5 from (50,50) to the circle's right, and a diameter across it.
    features.push_back(FeatureCreator::CreateRadiusDimensionFeature(
        {55, 50}, {50, 50}, 0, QString(), 0, TqGePnt2d(), document->GetDimensionSetting(), 0));
    // The two points lie on opposite sides of the circle drawn earlier, 62.5 - 37.5 = 25 apart.
    // That is twice its radius of 12.5 and the number in the value text of the expected record.
    features.push_back(FeatureCreator::CreateDiameterDimensionFeature(
        {50, 37.5}, {50, 62.5}, 0, QString(), 0, TqGePnt2d(), document->GetDimensionSetting(), 0));
    // 60 degrees from the x axis at (0,0), its arc at radius 15.
    features.push_back(FeatureCreator::CreateAngularDimensionFeature(
        {0, 0}, {10, 0}, {5, 8.660254037844386}, 15, 0, QString(), 0, TqGePnt2d(),
        document->GetDimensionSetting(), 0));
    // An arc length of a quarter circle of radius 20, its arc 10 outside.
    features.push_back(FeatureCreator::CreateArcDimensionFeature(
        {300, 0}, 20, 0, 90, 10, 0, QString(), 0, TqGePnt2d(), document->GetDimensionSetting(), 0));
    // A label with an open arrow twice the standard size, and a balloon.
    LeadSetting leadSetting = *document->GetLeadSetting();
    leadSetting.SetType(9);
    // The SFC record holds the size as a factor of the standard one. Type 9 with size 5 goes out
    // as '9','2', which puts the standard at 2.5, and reading has to multiply it back to 5.
    leadSetting.SetSize(5);
    features.push_back(FeatureCreator::CreateLeadFeature(
        nullptr, QStringLiteral("注記"), TqArrayOfGePnt2d{{200, 0}, {210, 10}, {230, 10}}, 0,
        TqGePnt2d(), &leadSetting));
    features.push_back(FeatureCreator::CreateBalloonFeature(nullptr, QStringLiteral("A1"),
                                                            TqArrayOfGePnt2d{{250, 0}, {260, 10}},
                                                            document->GetBalloonSetting()));

    for (std::size_t i = 0; i < features.size(); ++i) {
        Feature2dBase& feature = *features[i];
        // Even positions go on the first layer and odd ones on the hidden layer, so the expected
        // SFC records start with '1' and '2' in turn. Features on the hidden layer are written
        // like the others; the hiding is a property of the layer's own record.
        feature.SetLayerID(i % 2 == 0 ? walls : hidden);
        // The polyline alone gets the user colour and the user width, so one record shows both
        // translations: its '2','17','2','10','4' means layer 2, colour 17, line type 2, width 10
        // and four points. The document's own numbers for that colour and width are 20 and 12.
        feature.SetColorNo(i == 1 ? 20 : 2);
        feature.SetLineTypeNo(i == 1 ? 2 : (i == 6 ? 16 : 1));
        feature.SetLineWidthNo(i == 1 ? 12 : 3);
        // The feature objects are freed when this function returns, while the document is handed
        // on and read later. EXPECT is used because the fatal ASSERT macros of GoogleTest work
        // only in functions that return void; the index in the message tells which kind was
        // refused.
        EXPECT_GE(document->AddFeature(&feature, paper, 0), 0) << i;
    }
    return document;
}

// Joins names as text and creates nothing, so a name with a folder in it, such as "sfc/again.sfc",
// needs that folder made first. QTemporaryDir removes the folder with all its files when it is
// destroyed, so the path is good only while dir lives.
QString TempPath(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromLatin1(name));
}

// Writes the active paper with otherwise default settings and returns the converter's result code,
// so the caller can choose ASSERT or EXPECT. Tests that need the error text, the count of
// unwritten features or the break-up options make their own SXFSetting and call WriteFile
// themselves.
int Write(Draw2dDocument& document, const QString& path) {
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    SXFSetting setting;
    // The writer takes the paper to write from the setting, not from the document. With an id that
    // belongs to no paper it answers kNoDocument, as the last test checks.
    setting.PaperID = document.GetActiveDrawingID();
    QString error;
    return converter->WriteFile(path, &document, &setting, error);
}

// The bytes of the file written from the document's active paper.
QByteArray WrittenBytes(Draw2dDocument& document, const QString& path) {
    // A failed write is reported here but does not stop the test, since ASSERT cannot be used in a
    // function that returns a value. The caller then gets whatever the file holds, or an empty
    // array if it cannot be opened, and its own checks fail after this one.
    EXPECT_EQ(Write(document, path), SxfFileConverter::kDone);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Reads into a new document, so nothing of the drawing that was written can help the result. The
// document is returned even when reading fails. Tests whose reader must already know a hatch
// pattern cannot use this helper and call ReadFile on a document they have prepared.
std::unique_ptr<Draw2dDocument> Read(const QString& path) {
    auto document = std::make_unique<Draw2dDocument>();
    document->InitDocument();
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    SXFSetting setting;
    QString error;
    EXPECT_EQ(converter->ReadFile(path, document.get(), &setting, error), SxfFileConverter::kDone)
        << error.toStdString();
    return document;
}

std::vector<const Feature2dBase*> FeaturesOf(const Draw2dDocument& document) {
    std::vector<const Feature2dBase*> features;
    // The id -1 is both the start value and the end mark of the walk, so an empty sheet gives an
    // empty list at once. The list keeps the order of the sheet, on which the comparisons by index
    // rely.
    for (RecordId id = document.GetNextFeatureRecordID(-1, 0); id != -1;
         id = document.GetNextFeatureRecordID(id, 0)) {
        // The pointers belong to the document and die with it. Callers keep the document in a
        // variable, or use the list within the same expression that made the document.
        features.push_back(document.GetFeature(id));
    }
    return features;
}

// The records are checked as text, the way another program reads them:
// tables before features, codes as the exchange rules number them.
TEST(SxfWriterTest, WritesTheTablesAndFeatureRecordsOfAPaper) {
    QTemporaryDir dir;
    const QString path = TempPath(dir, "plan.sfc");
    std::unique_ptr<Draw2dDocument> document = DrawingOfEveryKind();
    ASSERT_EQ(Write(*document, path), SxfFileConverter::kDone);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The writer ends lines with carriage return and line feed, and the test pins that down. The
    // SFC source built by StepFile for another test has plain line feeds in its frame, so the
    // reader is exercised with both.
    EXPECT_TRUE(text.startsWith("ISO-10303-21;\r\nHEADER;\r\n"));
    EXPECT_TRUE(text.endsWith("ENDSEC;\r\nEND-ISO-10303-21;\r\n"));
    const QByteArray sjisPlan = "\x94\x7A\x92\x75\x90\x7D";  // 配置図
    // In these literals \\\\' stands for two backslashes and a quote in the file, the writer's
    // mark around a text. Japanese texts are Shift JIS bytes, and a second byte of 0x5C inside a
    // letter is expected as it is, not doubled. The literal with \xD3 is broken before 25 because
    // a hex escape in C++ takes in all hex digits that follow it.
    for (const QByteArray& record : std::vector<QByteArray>{
             "user_defined_colour_feature('0','128','128')",
             "width_feature('0.3')",
             "layer_feature(\\\\'\x95\xC7\\\\','1')",
             "layer_feature(\\\\'hidden\\\\','0')",
             "drawing_sheet_feature(\\\\'" + sjisPlan + "\\\\','2','1','0','0')",
             "line_feature('1','2','1','3','1.5','2','100','50.25')",
             "polyline_feature('2','17','2','10','4','(0,10,20,30)','(0,5,0,7.125)')",
             "circle_feature('1','2','1','3','50','50','12.5')",
             "arc_feature('2','2','1','3','10','20','5','1','30','200')",
             "text_string_feature('2','2','1',\\\\'\x83\x5C\x83\x74\x83\x67\x95\x5C No.1\\\\',"
             "'30','40','3.5','25.2','0','15','0','7','1')",
             "user_defined_font_feature(\\\\'\x8D\xBD\x90\xFC\\\\','4','(6,1.5,0.5,1.5)')",
             "ellipse_feature('1','2','16','3','70','30','20','8','30')",
             "ellipse_arc_feature('2','2','1','3','90','60','12','4','1','100','20','250')",
             // Closed: 0, as SXF programs write it.
             "spline_feature('1','2','1','3','0','5','(0,10,25,40,55)','(80,95,70,90,85)')",
             // Its line, the projection lines from the measured points to the
             // feet, the arrows on the feet, then the shown value.
             "linear_dim_feature('2','2','1','3','20','0','20','100',"
             "'1','0','0','0','0','20','0','1','0','100','0','100','20','100',"
             "'1','1','20','0','1','1','1','20','100','1','1','1',",
             // From the centre to the curve, the arrow on the curve.
             // Each value with the mark the dimension draws before it.
             "radius_dim_feature('1','2','1','3','50','50','55','50','1','1','55','50','1','1','1',"
             "\\\\'R5\\\\',",
             "diameter_dim_feature('2','2','1','3','50','37.5','50','62.5','1','1','50','37.5','1',"
             "'1','1','50','62.5','1','1','1',\\\\'\x83\xD3"
             "25\\\\',",
             "angular_dim_feature('1','2','1','3','0','0','15','0','60','1','10','0','10','0',"
             "'15','0','1',",
             // Its dimension arc through the feet, the projection lines out
             // from the measured arc parallel to the bisector.
             "curve_dim_feature('2','2','1','3','300','0','27.9793265193181','14.6388065951783',"
             "'75.3611934048217','1','320','0','320','0','327.071067811865','7.07106781186548',"
             "'1','300','20','300','20','307.071067811865','27.0710678118655',",
             // The points, the open arrow at twice the standard size, the text.
             "label_feature('1','2','1','3','3','(200,210,230)','(0,10,10)','9','2','1','1',"
             "\\\\'\x92\x8D\x8B\x4C\\\\',",
             "balloon_feature('2','2','1','3','2','(250,260)','(0,10)',",
         }) {
        // This looks for the text anywhere in the file, so it does not check order. Entries that
        // end in a comma are beginnings of records, and what follows them is left open. On failure
        // the wanted record is printed.
        EXPECT_TRUE(text.contains(record)) << record.toStdString();
    }
    // The name line_feature is also the end of polyline_feature and spline_feature, so the search
    // finds the first of any of these. That still serves, since the layers have to stand before
    // all of them.
    EXPECT_LT(text.indexOf("layer_feature"), text.indexOf("line_feature"));
}

// Both forms of the file, chosen by its name.
class SxfRoundTrip : public testing::TestWithParam<const char*> {};

// The parameter is only a file name. Its ending makes the converter write and read one form or the
// other, so both have to pass exactly the same comparison.
INSTANTIATE_TEST_SUITE_P(SxfWriterTest, SxfRoundTrip, testing::Values("round.sfc", "round.p21"));

// What is written reads back to the same drawing: sheet, layers and every
// feature with its geometry, colour, width and layer.
TEST_P(SxfRoundTrip, AWrittenFileReadsBackToTheSameDrawing) {
    QTemporaryDir dir;
    const QString path = TempPath(dir, GetParam());
    std::unique_ptr<Draw2dDocument> original = DrawingOfEveryKind();
    ASSERT_EQ(Write(*original, path), SxfFileConverter::kDone);
    std::unique_ptr<Draw2dDocument> copy = Read(path);

    const auto* paper = static_cast<const Paper2dFeature*>(copy->GetActiveDrawingFeature());
    EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("配置図"));
    EXPECT_EQ(paper->GetPaperSizeType(), kPaperA2);
    EXPECT_EQ(paper->GetPaperOrientation(), kPaperLandscape);

    const std::vector<const Feature2dBase*> before = FeaturesOf(*original);
    const std::vector<const Feature2dBase*> after = FeaturesOf(*copy);
    // The loop below pairs the two lists by index, so a difference in length has to end the test
    // here instead of running past the shorter one.
    ASSERT_EQ(after.size(), before.size());
    // Layers are compared by name because the ids are given out by each document for itself, and
    // the copy may number the same layer differently.
    const auto layerName = [](const Draw2dDocument& document, const Feature2dBase& feature) {
        return document.GetLayerTable()->GetLayerName(feature.GetLayerID());
    };
    // Compares the colour behind the number, since a user colour may come back under another
    // number. The mask keeps the three colour bytes and drops the top byte of the value.
    const auto rgb = [](const Draw2dDocument& document, const Feature2dBase& feature) {
        return document.GetColorFeatureTable()->GetColorRef(feature.GetColorNo()) & 0xFFFFFF;
    };
    // Widths are compared in the same way, by value: number 12 of the original may be another
    // number in the copy, but it has to stand for the same width.
    const auto width = [](const Draw2dDocument& document, const Feature2dBase& feature) {
        return document.GetLineWidthFeatureTable()->GetLineWidth(feature.GetLineWidthNo());
    };
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        const Feature2dBase& a = *before[i];
        const Feature2dBase& b = *after[i];
        // The branches below look at the type of the original and cast both features with an
        // unchecked static_cast. A differing type must therefore stop the test before any cast.
        ASSERT_EQ(b.GetFeatureType(), a.GetFeatureType());
        TqGeBndBox2d boxA;
        TqGeBndBox2d boxB;
        ASSERT_TRUE(a.GetBox(boxA));
        ASSERT_TRUE(b.GetBox(boxB));
        // For the line, polyline, circle, ellipse and point marker these two corners are the whole
        // geometry check, as they have no branch of their own below. For the other kinds the
        // corners add to the closer checks. The small tolerance allows for values that pass
        // through decimal text or, in P21, through radians.
        EXPECT_NEAR(boxA.GetMinPoint().Distance(boxB.GetMinPoint()), 0.0, 1e-9);
        EXPECT_NEAR(boxA.GetMaxPoint().Distance(boxB.GetMaxPoint()), 0.0, 1e-9);
        EXPECT_EQ(layerName(*copy, b), layerName(*original, a));
        EXPECT_EQ(rgb(*copy, b), rgb(*original, a));
        // Text and point markers are left out because line type and width are not compared for
        // them. The text record, for one, has a font code where the line features have type and
        // width.
        if (a.GetFeatureType() != kFeatureText && a.GetFeatureType() != kFeaturePointMarker) {
            EXPECT_DOUBLE_EQ(width(*copy, b), width(*original, a));
            // The line type has to keep its number, unlike colour and width, and the entry behind
            // it is then compared by content. For the ellipse this means number 16 with its name
            // and its four lengths.
            EXPECT_EQ(b.GetLineTypeNo(), a.GetLineTypeNo());
            EXPECT_EQ(*copy->GetLineTypeFeatureTable()->GetLineTypeByNo(b.GetLineTypeNo()),
                      *original->GetLineTypeFeatureTable()->GetLineTypeByNo(a.GetLineTypeNo()));
        }
        if (a.GetFeatureType() == kFeatureText) {
            const auto& ta = static_cast<const Text2dFeature&>(a);
            const auto& tb = static_cast<const Text2dFeature&>(b);
            EXPECT_EQ(tb.GetText(), ta.GetText());
            EXPECT_EQ(tb.GetAlignment(), ta.GetAlignment());
            EXPECT_DOUBLE_EQ(tb.GetAngle(), ta.GetAngle());
        }
        if (a.GetFeatureType() == kFeatureArc) {
            EXPECT_EQ(static_cast<const Arc2dFeature&>(b).GetDirection(),
                      static_cast<const Arc2dFeature&>(a).GetDirection());
        }
        if (a.GetFeatureType() == kFeatureEllipseArc) {
            const auto& ea = static_cast<const EllipseArc2dFeature&>(a);
            const auto& eb = static_cast<const EllipseArc2dFeature&>(b);
            EXPECT_EQ(eb.GetDirection(), ea.GetDirection());
            // Direction, rotation and the two angles together place the ends of the arc, so
            // comparing the end points catches a wrong rotation even where the flag is right.
            EXPECT_NEAR(eb.GetStartPoint().Distance(ea.GetStartPoint()), 0.0, 1e-9);
            EXPECT_NEAR(eb.GetEndPoint().Distance(ea.GetEndPoint()), 0.0, 1e-9);
        }
        if (a.GetFeatureType() == kFeatureLinearDimension) {
            const auto& da = static_cast<const LinearDimension2dFeature&>(a);
            const auto& db = static_cast<const LinearDimension2dFeature&>(b);
            EXPECT_DOUBLE_EQ(db.GetMeasuredValue(), da.GetMeasuredValue());
            EXPECT_NEAR(db.GetFirstFoot().Distance(da.GetFirstFoot()), 0.0, 1e-9);
            EXPECT_NEAR(db.GetSecondFoot().Distance(da.GetSecondFoot()), 0.0, 1e-9);
            EXPECT_EQ(db.GetValueText(), da.GetValueText());
            // The file carries the shown value as text, but the dimension was made with an empty
            // text and so shows its measured value. Mode 0 checks that the reader did not take the
            // text in the file for one typed by the user.
            EXPECT_EQ(db.GetValueTextManualMode(), 0);
        }
        if (a.GetFeatureType() == kFeatureRadiusDimension ||
            a.GetFeatureType() == kFeatureDiameterDimension) {
            const auto& da = static_cast<const TwoPointDimension2dFeature&>(a);
            const auto& db = static_cast<const TwoPointDimension2dFeature&>(b);
            // These points are short decimals such as 55 and 37.5, which decimal text gives back
            // without loss, so they are compared exactly. The angular dimension below needs a
            // tolerance because its second point is derived from a 60 degree angle.
            EXPECT_EQ(db.GetStartPoint(), da.GetStartPoint());
            EXPECT_EQ(db.GetEndPoint(), da.GetEndPoint());
            EXPECT_EQ(db.GetValueText(), da.GetValueText());
            EXPECT_EQ(db.GetValueTextManualMode(), 0);
        }
        if (a.GetFeatureType() == kFeatureAngularDimension) {
            const auto& da = static_cast<const AngularDimension2dFeature&>(a);
            const auto& db = static_cast<const AngularDimension2dFeature&>(b);
            EXPECT_NEAR(db.GetStartPoint().Distance(da.GetStartPoint()), 0.0, 1e-9);
            EXPECT_NEAR(db.GetEndPoint().Distance(da.GetEndPoint()), 0.0, 1e-9);
            EXPECT_DOUBLE_EQ(db.GetRadius(), da.GetRadius());
            EXPECT_EQ(db.GetValueText(), da.GetValueText());
            EXPECT_EQ(db.GetValueTextManualMode(), 0);
        }
        if (a.GetFeatureType() == kFeatureArcDimension) {
            const auto& da = static_cast<const ArcDimension2dFeature&>(a);
            const auto& db = static_cast<const ArcDimension2dFeature&>(b);
            // The SFC record holds the drawn arc, not the measured one. The feet lie 10 along the
            // 45 degree bisector, so the first is (300 + 20 + 7.071, 7.071) and the drawn radius
            // is the root of 27.071² + 7.071², or 27.979. Reading has to work back to radius 20
            // and projection length 10, the latter within a tolerance.
            EXPECT_DOUBLE_EQ(db.GetRadius(), da.GetRadius());
            EXPECT_NEAR(db.GetProjectionLength(), da.GetProjectionLength(), 1e-9);
            EXPECT_DOUBLE_EQ(db.GetMeasuredValue(), da.GetMeasuredValue());
            EXPECT_EQ(db.GetDimensionSetting().GetArrowType1(),
                      da.GetDimensionSetting().GetArrowType1());
        }
        if (a.GetFeatureType() == kFeatureLead) {
            const auto& la = static_cast<const Lead2dFeature&>(a);
            const auto& lb = static_cast<const Lead2dFeature&>(b);
            EXPECT_EQ(lb.GetPointArray(), la.GetPointArray());
            EXPECT_EQ(lb.GetText(), la.GetText());
            // Compared with the numbers set in DrawingOfEveryKind and not with the original, so a
            // type or size that was never taken into the feature would be noticed as well.
            EXPECT_EQ(lb.GetLeadSetting().GetType(), 9);
            EXPECT_DOUBLE_EQ(lb.GetLeadSetting().GetSize(), 5.0);
        }
        if (a.GetFeatureType() == kFeatureBalloon) {
            const auto& ba = static_cast<const Balloon2dFeature&>(a);
            const auto& bb = static_cast<const Balloon2dFeature&>(b);
            EXPECT_EQ(bb.GetLeadPointArray(), ba.GetLeadPointArray());
            EXPECT_EQ(bb.GetCenterPoint(), ba.GetCenterPoint());
            EXPECT_EQ(bb.GetText(), ba.GetText());
        }
        if (a.GetFeatureType() == kFeatureBSplineCurve) {
            const auto& sa = static_cast<const BSplineCurve2dFeature&>(a);
            const auto& sb = static_cast<const BSplineCurve2dFeature&>(b);
            // Both parts are needed: the flag shows the curve is still closed, and the equal point
            // list shows that it was not closed by repeating the first point.
            EXPECT_EQ(sb.IsClosed(), sa.IsClosed());
            EXPECT_EQ(sb.GetPointArray(), sa.GetPointArray());
        }
    }
    // The hidden layer is looked up by name, again because its id in the copy may differ. That the
    // features on it were read at all is already shown by the equal counts.
    EXPECT_TRUE(copy->GetLayerTable()->IsLayerHide(
        copy->GetLayerTable()->GetLayerIDFromName(kNoRecord, QStringLiteral("hidden"))));
}

// Each pattern (a regular expression) matches somewhere in text.
void ExpectPatterns(const QByteArray& text, std::initializer_list<const char*> patterns) {
    // Latin-1 turns each byte into one character, so a file with Shift JIS bytes can be searched
    // without any being lost or merged.
    const QString plain = QString::fromLatin1(text);
    for (const char* pattern : patterns) {
        // The dot does not cross line ends in QRegularExpression by default, so patterns that span
        // instances spell out \r\n. A group with \1 or \2 ties a reference to the number of an
        // instance matched earlier, which tests the link between two entities without fixing the
        // numbers. Every pattern is tried, so one run shows all that are missing.
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(pattern)).match(plain).hasMatch())
            << pattern;
    }
}

// The numbers of a P21 file's instances, each once, and those it refers
// to, read with a plain pattern walk, not with our parser: a reference is
// "#n" outside a quoted text.
struct P21Numbers {
    // In the order of the file, one entry for each definition found. A number defined twice stands
    // here twice, so the size counts definitions and not distinct numbers.
    std::vector<long long> defined;
    // Gets an entry for each definition after the first, so a number defined three times is
    // entered twice.
    std::vector<long long> duplicated;
    // Gets an entry for each reference that leads nowhere, so the same number can appear more than
    // once.
    std::vector<long long> unresolved;
};

P21Numbers CheckP21Numbers(const QByteArray& file) {
    P21Numbers numbers;
    // The header is cut off first. A quote inside a text is written as two quotes, which the
    // pattern accepts as part of the text; otherwise the text would seem to end early and the rest
    // of it would be read as entities. Blanking also removes any ';' or '=' in a text, on which
    // the two passes below rely.
    const QByteArray data = file.mid(file.indexOf("DATA;"));
    // Texts blanked out, so a '#' inside one is no reference.
    const QString plain = QString::fromLatin1(data).replace(
        QRegularExpression(QStringLiteral("'([^']|'')*'")), QStringLiteral("''"));
    std::set<long long> defined;
    // A definition is a number with an equals sign that follows a semicolon, the end of the
    // instance before it. The first one follows the semicolon of "DATA;", which is why that word
    // is kept in the data.
    const QRegularExpression instance(QStringLiteral("(?:^|;)\\s*#(\\d+)\\s*="));
    for (auto match = instance.globalMatch(plain); match.hasNext();) {
        const long long id = match.next().captured(1).toLongLong();
        numbers.defined.push_back(id);
        // The insertion into the set fails when the number is already there, which is the test for
        // a repeat. The list alone would have to be searched each time.
        if (!defined.insert(id).second) {
            numbers.duplicated.push_back(id);
        }
    }
    // References are looked up in a second pass, when all definitions are known, because an entity
    // may refer to one further down. The body runs from the equals sign to the next semicolon and
    // may cross lines, so the instance's own number, left of the sign, is not counted as a
    // reference.
    const QRegularExpression reference(QStringLiteral("=[^;]*"));
    const QRegularExpression id(QStringLiteral("#(\\d+)"));
    for (auto body = reference.globalMatch(plain); body.hasNext();) {
        for (auto match = id.globalMatch(body.next().captured(0)); match.hasNext();) {
            const long long to = match.next().captured(1).toLongLong();
            if (!defined.contains(to)) {
                numbers.unresolved.push_back(to);
            }
        }
    }
    return numbers;
}

// Gives the starting point for tests that draw just what they check. InitDocument comes first,
// since the tests ask for the active drawing straight away and add their features to it.
std::unique_ptr<Draw2dDocument> EmptyDrawing() {
    auto document = std::make_unique<Draw2dDocument>();
    document->InitDocument();
    return document;
}

// Makes the outline with its lower left corner at (x, y). The first corner is repeated as a fifth
// point, so the polyline closes itself; SquareRegion(0, 0, 100) is the '5','(0,100,100,0,0)'
// expected in the SFC file.
Region2dFeature SquareRegion(double x, double y, double size) {
    Region2dFeature region;
    Polyline2dFeature outline;
    outline.SetPointArray(
        TqArrayOfGePnt2d{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
    region.AddFeature(&outline, 1);
    return region;
}

// A solid hatch with an island and a shown boundary, a hatch of a line
// pattern tiled at scale 2 and 30 degrees, and a standard cross hatch.
TEST(SxfWriterTest, WritesHatchesAsCompositeCurvesAndFillsThatReadBack) {
    std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
    const RecordId paper = document->GetActiveDrawingID();
    LineHatchPattern pattern;
    ASSERT_NE(pattern.SetPatternName(QStringLiteral("煉瓦")), 0);
    LineHatchPatternLineItem item;
    item.SetAngle(0);
    item.SetSpace(1.5);
    item.SetPoint({1, 0});
    pattern.AddLineItem(item);
    // The item is used again, so the second family keeps the spacing 1.5 and the point (1, 0) and
    // differs from the first in angle and line type.
    item.SetAngle(90);
    item.SetLineTypeNo(2);
    pattern.AddLineItem(item);
    const RecordId patternId = document->AddHatchPattern(pattern);
    ASSERT_GT(patternId, 0);

    Hatch2dFeature solid;
    // The island lies well inside the outline, from (40, 40) to (60, 60). The solid hatch thus
    // needs two curves, which shifts the curve numbers of the hatches after it.
    ASSERT_NE(solid.SetOuterRegion(SquareRegion(0, 0, 100)), 0);
    ASSERT_NE(solid.AddInnerRegions(SquareRegion(40, 40, 20)), 0);
    solid.SetHatchType(Hatch2dFeature::kHatchTypeSolid);
    solid.SetSolidColorNo(4);
    solid.SetRegionDisplayMode(1);
    Hatch2dFeature tiled;
    Region2dFeature round;
    Circle2dFeature circle;
    circle.SetCenterPoint({200, 50});
    circle.SetRadius(25);
    round.AddFeature(&circle, 1);
    ASSERT_NE(tiled.SetOuterRegion(round), 0);
    tiled.SetHatchType(Hatch2dFeature::kHatchTypeUser);
    tiled.SetPatternID(static_cast<int>(patternId));
    // Scale, angle and start point are set on the hatch, not in the pattern. The file has no place
    // for them in a line hatching, so they have to be worked into each line family, and the values
    // read back below are the worked-in ones.
    tiled.GetUserDefinedHatchFormat()->SetPatternScale(2);
    tiled.GetUserDefinedHatchFormat()->SetPatternAngle(30);
    tiled.SetPoint({10, 0});
    Hatch2dFeature cross;
    ASSERT_NE(cross.SetOuterRegion(SquareRegion(300, 0, 50)), 0);
    cross.SetHatchType(Hatch2dFeature::kHatchTypeStandard);
    cross.SetPatternType(4);
    // A closed outline drawn just before the hatches stays the drawing's.
    Polyline2dFeature outline;
    outline.SetPointArray(TqArrayOfGePnt2d{{0, 200}, {50, 200}, {50, 250}, {0, 200}});
    ASSERT_GE(document->AddFeature(&outline, paper, 0), 0);
    // The order fixes both the numbering of the curves and the positions read back. The solid
    // hatch takes curves 1 and 2, the tiled one curve 3 and the cross hatch curve 4.
    for (Hatch2dFeature* hatch : {&solid, &tiled, &cross}) {
        hatch->SetColorNo(2);
        hatch->SetLineWidthNo(3);
        ASSERT_GE(document->AddFeature(hatch, paper, 0), 0);
    }

    QTemporaryDir dir;
    const QString path = TempPath(dir, "hatch.sfc");
    const QByteArray text = WrittenBytes(*document, path);
    // Members before their curve, curves numbered 1.. in the file's order.
    EXPECT_TRUE(text.contains("polyline_feature('1','2','1','3','5','(0,100,100,0,0)'"));
    // The fields are colour, line type, width and whether the curve is shown. Colour 2 and width 3
    // come from the hatch; the last field is '1' for the solid hatch with its visible boundary and
    // '0' for the others.
    EXPECT_TRUE(text.contains("composite_curve_org_feature('2','1','3','1')"));
    EXPECT_TRUE(text.contains("composite_curve_org_feature('2','1','3','0')"));
    // Read as layer 1, fill colour 4, outer curve 1 and one inner curve, number 2. The fill colour
    // is separate from colour 2, in which the boundary is drawn.
    EXPECT_TRUE(text.contains("fill_area_style_colour_feature('1','4','1','1','(2)')"));
    EXPECT_TRUE(text.contains("circle_feature('1','2','1','3','200','50','25')"));
    // Two families, the first starting with colour 2, line type 1 and width 3. The end of the
    // record, checked next, names outer curve 3 and no islands, so an error in counting the solid
    // hatch's island would show there.
    EXPECT_TRUE(text.contains("fill_area_style_hatching_feature('1','2','(2,1,3,"));
    EXPECT_TRUE(text.contains(",'3','0','()')"));
    // The curves, each closing its members, before everything on the
    // paper; the sheet closing the paper last.
    EXPECT_LT(text.lastIndexOf("composite_curve_org_feature"),
              text.indexOf("polyline_feature('1','1','1','1','4','(0,50,50,0)'"));
    EXPECT_GT(text.indexOf("drawing_sheet_feature"), text.lastIndexOf("fill_area_style"));
    // The standard cross hatch has no record of its own and goes out as two families. In each, the
    // fields after colour, type and width are the start point (0, 0), the spacing 3 and the angle,
    // here 0 and 90.
    EXPECT_TRUE(
        text.contains("fill_area_style_hatching_feature('1','2','(2,1,3,0,0,3,0)',"
                      "'(2,1,3,0,0,3,90)','4','0','()')"));

    std::unique_ptr<Draw2dDocument> copy = Read(path);
    std::vector<const Feature2dBase*> after = FeaturesOf(*copy);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after.front()->GetFeatureType(), kFeaturePolyline);
    // The outline was drawn first and is read first. Taking it off leaves the hatches at 0, 1 and
    // 2, the order in which they were added.
    after.erase(after.begin());
    for (const Feature2dBase* feature : after) {
        ASSERT_EQ(feature->GetFeatureType(), kFeatureHatch);
    }
    const auto& solidCopy = static_cast<const Hatch2dFeature&>(*after[0]);
    EXPECT_EQ(solidCopy.GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
    EXPECT_EQ(copy->GetColorFeatureTable()->GetColorRef(solidCopy.GetSolidColorNo()),
              document->GetColorFeatureTable()->GetColorRef(4));
    EXPECT_EQ(solidCopy.GetInnerRegionCount(), 1);
    EXPECT_EQ(solidCopy.GetRegionDisplayMode(), 1);
    EXPECT_TRUE(solidCopy.GetOuterRegion()->IsEqual(*solid.GetOuterRegion()));
    EXPECT_DOUBLE_EQ(copy->GetLineWidthFeatureTable()->GetLineWidth(solidCopy.GetLineWidthNo()),
                     0.25);

    // The tiled pattern comes back as its lines where they were drawn.
    const auto& tiledCopy = static_cast<const Hatch2dFeature&>(*after[1]);
    ASSERT_EQ(tiledCopy.GetHatchType(), Hatch2dFeature::kHatchTypeUser);
    const auto* lines = static_cast<const LineHatchPattern*>(
        copy->GetHatchPatternTable()->GetHatchPattern(tiledCopy.GetPatternID()));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->GetLineItemCount(), 2);
    // The pattern's spacing of 1.5 times the scale of 2 gives 3, and its angles of 0 and 90 turned
    // by 30 give 30 and 120. The hatch read back needs no scale or angle of its own for this.
    EXPECT_DOUBLE_EQ(lines->GetLineSpace(0), 3.0);
    EXPECT_DOUBLE_EQ(lines->GetLineAngle(0), 30.0);
    EXPECT_DOUBLE_EQ(lines->GetLineAngle(1), 120.0);
    // The family's point (1, 0) is scaled to (2, 0), turned by 30 degrees to (1.732, 1) and moved
    // by the hatch's point (10, 0), which gives (11.732, 1). Another order of these steps would
    // give another point.
    EXPECT_NEAR(lines->GetLineItem(0).GetPoint().Distance(
                    TqGePnt2d(10 + 2 * std::cos(std::numbers::pi / 6), 2 * 0.5)),
                0.0, 1e-9);
    EXPECT_EQ(lines->GetLineItem(1).GetLineTypeNo(), 2);
    TqGeBndBox2d box;
    ASSERT_TRUE(tiledCopy.GetBox(box));
    // The boundary is the circle about (200, 50) with radius 25, so its lowest corner is (175,
    // 25). This shows that the circle came back as the hatch's outline.
    EXPECT_NEAR(box.GetMinPoint().Distance(TqGePnt2d(175, 25)), 0.0, 1e-9);

    const auto& crossCopy = static_cast<const Hatch2dFeature&>(*after[2]);
    // A standard hatch comes back as one with a pattern of its own, because the file holds just
    // its two line families and not the number of the standard pattern.
    EXPECT_EQ(crossCopy.GetHatchType(), Hatch2dFeature::kHatchTypeUser);
    EXPECT_EQ(crossCopy.GetRegionDisplayMode(), 0);

    // In the P21 form each hatch is an annotation fill area of its outline
    // and islands as composite curves (shown or invisible), filled by a
    // colour from a point inside or by line hatchings, each through its
    // point at its angle, repeated across it at its spacing. A second solid
    // hatch hides its outline.
    Hatch2dFeature unframed;
    // Added after the SFC file was written, so that file has three hatches and the P21 file has
    // four. The comparison of the two forms further down leaves this one out.
    ASSERT_NE(unframed.SetOuterRegion(SquareRegion(400, 0, 30)), 0);
    unframed.SetHatchType(Hatch2dFeature::kHatchTypeSolid);
    unframed.SetSolidColorNo(2);
    unframed.SetRegionDisplayMode(0);
    ASSERT_GE(document->AddFeature(&unframed, paper, 0), 0);
    const QString p21Path = TempPath(dir, "hatch.p21");
    const QByteArray p21 = WrittenBytes(*document, p21Path);
    // The lines of the first family run at 30 degrees, 0.5236 in radians, and are repeated at
    // right angles to that. The direction of repeat is therefore 120 degrees, or (-0.5, 0.866),
    // with a vector of length 3. The second family runs at 120 degrees, which is 2.0944. The open
    // digits in the patterns allow for rounding in the last places.
    ExpectPatterns(
        p21,
        {
            R"(#(\d+)=COMPOSITE_CURVE\('',\(#\d+(,#\d+)*\),\.F\.\);[^\n]*\n#(\d+)=\(ANNOTATION_CURVE_OCCURRENCE)",
            R"(=COMPOSITE_CURVE_SEGMENT\(\.CONTINUOUS\.,\.T\.,#\d+\);)",
            R"(=ANNOTATION_FILL_AREA\('',\(#\d+,#\d+\)\);)",
            R"(=FILL_AREA_STYLE_COLOUR\('',#\d+\);)",
            R"(=FILL_AREA_STYLE\('',\(#\d+\)\);)",
            R"(=\(ANNOTATION_FILL_AREA_OCCURRENCE\(#\d+\)ANNOTATION_OCCURRENCE\(\))",
            // The tiled pattern's two families at 30 and 120 degrees, 3 apart.
            R"(#(\d+)=DIRECTION\('',\(-0\.49999999999999\d*,0\.86602540378443\d*\)\);\r\n)"
            R"(#(\d+)=VECTOR\('',#\1,3\.\);\r\n#(\d+)=ONE_DIRECTION_REPEAT_FACTOR\('',#\2\);)",
            R"(=FILL_AREA_STYLE_HATCHING\('',#\d+,#\d+,#(\d+),#\1,0\.5235987755982\d*\);)",
            R"(=FILL_AREA_STYLE_HATCHING\('',#\d+,#\d+,#\d+,#\d+,2\.094395102393\d*\);)",
            R"(=FILL_AREA_STYLE\('',\(#\d+,#\d+\)\);)",
        });
    // Two curves for the first solid hatch and one for each of the other three make five. The
    // quote in the search text keeps COMPOSITE_CURVE_SEGMENT out of the count.
    EXPECT_EQ(p21.count("=COMPOSITE_CURVE('"), 5);
    EXPECT_EQ(p21.count("=ANNOTATION_FILL_AREA('"), 4);
    // The cross hatch, the tiled one and the second solid one hide theirs.
    EXPECT_EQ(p21.count("=INVISIBILITY(("), 3);
    EXPECT_TRUE(CheckP21Numbers(p21).unresolved.empty());
    // Read back: the outline drawn before the hatches, and the hatches
    // where the reader reads them.
    std::unique_ptr<Draw2dDocument> drawn = Read(p21Path);
    const std::vector<const Feature2dBase*> parts = FeaturesOf(*drawn);
    // The loose outline and the four hatches. If the reader had also kept the boundary curves as
    // features of their own, there would be more.
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts.front()->GetFeatureType(), kFeaturePolyline);
    // The first three as the SFC form reads them: the families of each line
    // hatching in their order (the file lists them last first), at their
    // angles, spacings and points.
    const auto linesOf = [](const Draw2dDocument& in, const Hatch2dFeature& hatch) {
        return static_cast<const LineHatchPattern*>(
            in.GetHatchPatternTable()->GetHatchPattern(hatch.GetPatternID()));
    };
    // Index i of the SFC hatches goes with i + 1 here, because the outline still stands first in
    // this list. The second condition keeps that shifted index inside the list.
    for (std::size_t i = 0; i < after.size() && i + 1 < parts.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(parts[i + 1]->GetFeatureType(), kFeatureHatch);
        const auto& fromSfc = static_cast<const Hatch2dFeature&>(*after[i]);
        const auto& fromP21 = static_cast<const Hatch2dFeature&>(*parts[i + 1]);
        EXPECT_EQ(fromP21.GetHatchType(), fromSfc.GetHatchType());
        EXPECT_EQ(fromP21.GetRegionDisplayMode(), fromSfc.GetRegionDisplayMode());
        EXPECT_EQ(fromP21.GetInnerRegionCount(), fromSfc.GetInnerRegionCount());
        EXPECT_TRUE(fromP21.GetOuterRegion()->IsEqual(*fromSfc.GetOuterRegion()));
        // A solid hatch has no pattern to look up, so it is done at this point. The tiled and the
        // cross hatch both came back with line patterns and go on to be compared family by family.
        if (fromSfc.GetHatchType() != Hatch2dFeature::kHatchTypeUser) {
            continue;
        }
        const LineHatchPattern* sfcLines = linesOf(*copy, fromSfc);
        const LineHatchPattern* p21Lines = linesOf(*drawn, fromP21);
        ASSERT_NE(sfcLines, nullptr);
        ASSERT_NE(p21Lines, nullptr);
        ASSERT_EQ(p21Lines->GetLineItemCount(), sfcLines->GetLineItemCount());
        for (int j = 0; j < sfcLines->GetLineItemCount(); ++j) {
            SCOPED_TRACE(j);
            EXPECT_NEAR(p21Lines->GetLineAngle(j), sfcLines->GetLineAngle(j), 1e-9);
            EXPECT_NEAR(p21Lines->GetLineSpace(j), sfcLines->GetLineSpace(j), 1e-9);
            EXPECT_NEAR(p21Lines->GetLineItem(j).GetPoint().Distance(
                            sfcLines->GetLineItem(j).GetPoint()),
                        0.0, 1e-9);
            EXPECT_EQ(p21Lines->GetLineItem(j).GetLineTypeNo(),
                      sfcLines->GetLineItem(j).GetLineTypeNo());
        }
    }
}

// A hatch of a shape pattern goes out of P21 as a hatch style known by the
// pattern's name, not as the shapes it is drawn with, and a document that
// knows a pattern of that name reads it back as that pattern.
TEST(SxfWriterTest, WritesShapePatternHatchesByNameThatReadBack) {
    // Builds a document that knows the pattern and returns it with the pattern's id. It is called
    // twice, for the writer and for the reader, so the reader knows the pattern without sharing
    // anything with the document that was written.
    const auto withDots = [] {
        std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
        ShapeHatchPattern dots;
        EXPECT_NE(dots.SetPatternName(QStringLiteral("点々")), 0);
        dots.SetSpace1(5);
        dots.SetSpace2(5);
        dots.AddFeature(PointMarker2dFeature(TqGePnt2d(0, 0)));
        const RecordId id = document->AddHatchPattern(dots);
        EXPECT_GT(id, 0);
        return std::make_pair(std::move(document), id);
    };
    auto [document, dotsId] = withDots();
    Hatch2dFeature hatch;
    ASSERT_NE(hatch.SetOuterRegion(SquareRegion(0, 0, 40)), 0);
    ASSERT_NE(hatch.AddInnerRegions(SquareRegion(10, 10, 10)), 0);
    hatch.SetHatchType(Hatch2dFeature::kHatchTypeUser);
    hatch.SetPatternID(static_cast<int>(dotsId));
    hatch.SetRegionDisplayMode(1);
    ASSERT_GE(document->AddFeature(&hatch, document->GetActiveDrawingID(), 0), 0);

    QTemporaryDir dir;
    const QString path = TempPath(dir, "dots.p21");
    const QByteArray p21 = WrittenBytes(*document, path);
    // P21 stays in ASCII, so the name is written as \X2\, four hex digits for each letter, and
    // \X0\. The two letters of the name are 70B9 and 3005. The raw string doubles the backslashes
    // because it is a regular expression.
    ExpectPatterns(
        p21,
        {
            R"(=EXTERNALLY_DEFINED_HATCH_STYLE\(IDENTIFIER\('\\X2\\70B93005\\X0\\'\),#\d+,''\);)",
            R"(=ANNOTATION_FILL_AREA\('',\(#\d+,#\d+\)\);)",
        });
    // Only the outline and the island are drawn, no dots.
    EXPECT_FALSE(p21.contains("POINT_MARKER_SYMBOL"));
    // One curve for the outline and one for the island. The shapes of the pattern are not drawn,
    // so nothing else in the file needs a curve.
    EXPECT_EQ(p21.count("=COMPOSITE_CURVE('"), 2);
    EXPECT_TRUE(CheckP21Numbers(p21).unresolved.empty());

    // The pattern has to be in the document before the file is read, since the file holds its name
    // but not its shapes. The helper that reads into a new document would not do here.
    auto [reader, readerDotsId] = withDots();
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    SXFSetting setting;
    QString error;
    ASSERT_EQ(converter->ReadFile(path, reader.get(), &setting, error), SxfFileConverter::kDone)
        << error.toStdString();
    const std::vector<const Feature2dBase*> read = FeaturesOf(*reader);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->GetFeatureType(), kFeatureHatch);
    const auto& copy = static_cast<const Hatch2dFeature&>(*read[0]);
    EXPECT_EQ(copy.GetHatchType(), Hatch2dFeature::kHatchTypeUser);
    // The id is the one the reader's own pattern got, which proves that the name was matched to it
    // and that no second pattern of that name was made.
    EXPECT_EQ(copy.GetPatternID(), static_cast<int>(readerDotsId));
    EXPECT_EQ(copy.GetInnerRegionCount(), 1);
    EXPECT_EQ(copy.GetRegionDisplayMode(), 1);
    EXPECT_TRUE(copy.GetOuterRegion()->IsEqual(*hatch.GetOuterRegion()));
}

// A shape pattern the hatch places, scales and turns goes out as tiles of
// it, and comes back placed, scaled and turned the same, whether or not the
// reading document has the pattern.
TEST(SxfWriterTest, WritesPlacedShapePatternsAsTilesThatReadBack) {
    // With false the document is empty and the id is kNoRecord. The same function thus makes the
    // drawing to write and both kinds of reader.
    const auto drawing = [](bool withPattern) {
        std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
        RecordId id = kNoRecord;
        if (withPattern) {
            ShapeHatchPattern bricks;
            EXPECT_NE(bricks.SetPatternName(QStringLiteral("brick")), 0);
            Line2dFeature course;
            course.SetPoint({0, 0}, {10, 0});
            bricks.AddFeature(course);
            // The line is 10 long and repeats every 10, so the tiles join into unbroken rows 4
            // apart. The two spacings differ, which makes an exchange of the two directions
            // visible.
            bricks.SetSpace1(10);
            bricks.SetSpace2(4);
            id = document->AddHatchPattern(bricks);
            EXPECT_GT(id, 0);
        }
        return std::make_pair(std::move(document), id);
    };
    auto [document, bricksId] = drawing(true);
    Hatch2dFeature hatch;
    ASSERT_NE(hatch.SetOuterRegion(SquareRegion(0, 0, 40)), 0);
    hatch.SetHatchType(Hatch2dFeature::kHatchTypeUser);
    hatch.SetPatternID(static_cast<int>(bricksId));
    ASSERT_NE(hatch.SetPoint({5, 7}), 0);
    ASSERT_NE(hatch.GetUserDefinedHatchFormat()->SetPatternScale(2), 0);
    ASSERT_NE(hatch.GetUserDefinedHatchFormat()->SetPatternAngle(30), 0);
    ASSERT_GE(document->AddFeature(&hatch, document->GetActiveDrawingID(), 0), 0);

    QTemporaryDir dir;
    // The numbers in the SFC record are the hatch's point 5, 7, then the two repeats after scaling
    // and turning: 10 x 2 = 20 at 0 + 30 = 30 degrees, and 4 x 2 = 8 at 90 + 30 = 120 degrees. The
    // scale 2, 2 and the angle 30 for the shapes inside the tile follow.
    for (const auto& [name, written] : std::vector<std::pair<const char*, const char*>>{
             {"tiles.sfc", R"(fill_area_style_tiles_feature\('\d+',\\\\'brick\\\\','\d+','5','7',)"
                           R"('20','30','8','120','2','2','30',)"},
             {"tiles.p21", R"(=FILL_AREA_STYLE_TILES\('',#\d+,\(#\d+\),1\.\);)"}}) {
        SCOPED_TRACE(name);
        const QString path = TempPath(dir, name);
        const QByteArray bytes = WrittenBytes(*document, path);
        ExpectPatterns(bytes, {written});
        // The pattern of the test before, which was neither moved, scaled nor turned, goes out by
        // name alone. That form has no room for a placement, so it must not be chosen here.
        EXPECT_FALSE(bytes.contains("externally_defined_hatch_feature"));
        EXPECT_FALSE(bytes.contains("EXTERNALLY_DEFINED_HATCH_STYLE"));
        // Both kinds of reader take the same file. One has to find its own pattern and use it, the
        // other has to build one from the tiles, and the hatch must look placed the same way in
        // both.
        for (const bool withPattern : {true, false}) {
            SCOPED_TRACE(withPattern ? "with the pattern" : "without it");
            auto [reader, readerBricksId] = drawing(withPattern);
            std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
            SXFSetting setting;
            QString error;
            ASSERT_EQ(converter->ReadFile(path, reader.get(), &setting, error),
                      SxfFileConverter::kDone)
                << error.toStdString();
            const std::vector<const Feature2dBase*> read = FeaturesOf(*reader);
            ASSERT_EQ(read.size(), 1u);
            ASSERT_EQ(read[0]->GetFeatureType(), kFeatureHatch);
            const auto& copy = static_cast<const Hatch2dFeature&>(*read[0]);
            ASSERT_EQ(copy.GetHatchType(), Hatch2dFeature::kHatchTypeUser);
            const HatchPatternBase* pattern =
                reader->GetHatchPatternTable()->GetHatchPattern(copy.GetPatternID());
            ASSERT_NE(pattern, nullptr);
            EXPECT_EQ(pattern->GetPatternName(), QStringLiteral("brick"));
            if (withPattern) {
                EXPECT_EQ(copy.GetPatternID(), static_cast<int>(readerBricksId));
            } else {
                // The pattern made for the name keeps the tiles' lattice.
                ASSERT_TRUE(pattern->IsShapeHatchPattern());
                const auto& lattice = static_cast<const ShapeHatchPattern&>(*pattern);
                // The reader has to take scale and angle out again: 20 / 2 = 10 at 30 - 30 = 0
                // degrees, and 8 / 2 = 4 at 120 - 30 = 90 degrees. If it kept the file's numbers
                // in the pattern, the scale and angle of the hatch would be applied twice.
                EXPECT_NEAR(lattice.GetSpace1(), 10.0, 1e-9);
                EXPECT_NEAR(lattice.GetAngle1(), 0.0, 1e-9);
                EXPECT_NEAR(lattice.GetSpace2(), 4.0, 1e-9);
                EXPECT_NEAR(lattice.GetAngle2(), 90.0, 1e-9);
            }
            EXPECT_EQ(copy.GetPoint(), TqGePnt2d(5, 7));
            EXPECT_DOUBLE_EQ(copy.GetUserDefinedHatchFormat()->GetPatternScale(), 2.0);
            EXPECT_DOUBLE_EQ(copy.GetUserDefinedHatchFormat()->GetPatternAngle(), 30.0);
        }
    }
}

// Another program's pattern known only by its name comes in under that name
// and goes out by it again, in both forms, reading back as the same.
TEST(SxfWriterTest, APatternNameTheDocumentLacksGoesOutByThatNameAndReadsBack) {
    // Puts one record into the comment frame in which SFC carries its features. In the texts below
    // \\' is a single backslash and a quote, while the writer puts two backslashes, so the reader
    // meets both ways of marking a text.
    const auto record = [](const char* text) -> QByteArray {
        return "/*SXF\r\n" + QByteArray(text) + "\r\nSXF*/\r\n";
    };
    // Each outline stands before the curve that closes it, and the hatch after that names the
    // curve by its place in the file, '1' for the square and '2' for the circle. The first curve
    // is shown and the second hidden. The two names differ only in capitals, to see whether they
    // lead to one pattern.
    const QByteArray sfc = sxftest::StepFile(
        "feature_mode",
        record("#10 = layer_feature('h','1')") +
            record("#20 = polyline_feature('1','1','1','1','5','(0,40,40,0,0)','(0,0,40,40,0)')") +
            record("#30 = composite_curve_org_feature('1','1','1','1')") +
            record("#40 = "
                   "externally_defined_hatch_feature('1',\\'sxf_hatch_style_1\\','1','0','()')") +
            record("#50 = circle_feature('1','1','1','1','100','20','10')") +
            record("#60 = composite_curve_org_feature('1','1','1','0')") +
            record("#70 = "
                   "externally_defined_hatch_feature('1',\\'SXF_HATCH_STYLE_1\\','2','0','()')"));
    QTemporaryDir dir;
    const QString sourcePath = TempPath(dir, "named.sfc");
    {
        // The block ends the life of the file object, which writes out its buffer and closes the
        // file before it is read below.
        QFile file(sourcePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sfc);
    }
    // Both hatches share one pattern of the file's name; it draws something.
    const auto hatchesOf = [](const Draw2dDocument& document) {
        // Checks the points that have to hold for the source and for each copy, and returns the
        // hatches with their common pattern. All of these pointers lead into the document passed
        // in, so it has to be kept by the caller.
        std::vector<const Hatch2dFeature*> hatches;
        for (const Feature2dBase* feature : FeaturesOf(document)) {
            EXPECT_EQ(feature->GetFeatureType(), kFeatureHatch);
            hatches.push_back(static_cast<const Hatch2dFeature*>(feature));
        }
        EXPECT_EQ(hatches.size(), 2u);
        const HatchPatternTable& table = *document.GetHatchPatternTable();
        // One pattern for two hatches: the second name, in capitals, was found as the first one.
        // The pattern keeps the spelling that came first in the file.
        EXPECT_EQ(table.GetHatchPatternCount(), 1);
        for (const Hatch2dFeature* hatch : hatches) {
            EXPECT_EQ(hatch->GetHatchType(), Hatch2dFeature::kHatchTypeUser);
            EXPECT_EQ(hatch->GetPatternID(), hatches.front()->GetPatternID());
        }
        // The checks above do not stop the function, so an empty list has to be handled before
        // front() is called, and the pattern is tested again before it is used.
        const HatchPatternBase* pattern =
            hatches.empty() ? nullptr : table.GetHatchPattern(hatches.front()->GetPatternID());
        EXPECT_NE(pattern, nullptr);
        if (pattern != nullptr) {
            EXPECT_EQ(pattern->GetPatternName(), QStringLiteral("sxf_hatch_style_1"));
            EXPECT_TRUE(pattern->IsShapeHatchPattern());
            // The file gives nothing but a name, so the reader has to put some shape into the
            // pattern, or the hatch would show nothing.
            EXPECT_GT(static_cast<const ShapeHatchPattern*>(pattern)->GetFeatureCount(), 0);
        }
        return std::make_pair(hatches, pattern);
    };
    const std::unique_ptr<Draw2dDocument> source = Read(sourcePath);
    const auto [hatches, pattern] = hatchesOf(*source);
    ASSERT_EQ(hatches.size(), 2u);
    ASSERT_NE(pattern, nullptr);

    for (
        const auto& [name, written] : std::vector<std::pair<const char*, const char*>>{
            {"named.p21",
             R"(=EXTERNALLY_DEFINED_HATCH_STYLE\(IDENTIFIER\('sxf_hatch_style_1'\),#\d+,''\);)"},
            {"again.sfc",
             R"(externally_defined_hatch_feature\('\d+',\\\\'sxf_hatch_style_1\\\\','\d+','0','\(\)'\))"}}) {
        SCOPED_TRACE(name);
        const QString path = TempPath(dir, name);
        const QByteArray bytes = WrittenBytes(*source, path);
        ExpectPatterns(bytes, {written});
        // Once for each of the two hatches. The search minds capitals, so this also shows that the
        // second hatch goes out under the shared spelling and not under its own.
        EXPECT_EQ(bytes.count("sxf_hatch_style_1"), 2);
        // Lower case lets one search cover the names of line hatchings in both forms. The
        // pattern's name contains "hatch_style" but not "hatching", so it does not disturb the
        // check.
        EXPECT_FALSE(bytes.toLower().contains("hatching")) << "no line families";
        const std::unique_ptr<Draw2dDocument> copy = Read(path);
        const auto [copied, copiedPattern] = hatchesOf(*copy);
        ASSERT_EQ(copied.size(), 2u);
        ASSERT_NE(copiedPattern, nullptr);
        // Compares content and not ids. The shapes made for an unknown name have to be the same
        // each time, or passing a file on would change the drawing.
        EXPECT_TRUE(copiedPattern->IsEqual(*pattern));
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(copied[i]->GetOuterRegion()->IsEqual(*hatches[i]->GetOuterRegion())) << i;
            EXPECT_EQ(copied[i]->GetRegionDisplayMode(), hatches[i]->GetRegionDisplayMode()) << i;
        }
    }
}

// The boundary of a hatch of the paper, met between two placed parts, is
// written after every part, so that no reader takes it for a part's member.
TEST(SxfWriterTest, WritesThePapersHatchBoundariesAfterEveryPart) {
    std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
    const RecordId paper = document->GetActiveDrawingID();
    // Defines a component with one member and places it at (200, 0). The definition has to be
    // added first, because the placement refers to it by the id it gets. Calling this before and
    // after the hatch is added puts the hatch between the two placed parts.
    const auto definePart = [&](const char* name, const Feature2dBase& member) {
        DrawComponent2dFeatureDefine define;
        EXPECT_NE(define.SetComponentName(QString::fromLatin1(name)), 0);
        define.AddComponentFeature(member);
        const RecordId id = document->AddDrawComponentDefine(define, 0);
        DrawComponent2dFeature placed;
        placed.SetDrawComponentDefineID(id);
        placed.SetOrigin({200, 0});
        EXPECT_GE(document->AddFeature(&placed, paper, 0), 0);
    };
    Line2dFeature edge;
    edge.SetPoint({0, 0}, {40, 0});
    definePart("first", edge);
    Hatch2dFeature hatch;
    ASSERT_NE(hatch.SetOuterRegion(SquareRegion(0, 0, 40)), 0);
    hatch.SetHatchType(Hatch2dFeature::kHatchTypeSolid);
    hatch.SetRegionDisplayMode(1);
    ASSERT_GE(document->AddFeature(&hatch, paper, 0), 0);
    Circle2dFeature hole;
    hole.SetCenterPoint({0, 0});
    hole.SetRadius(3);
    definePart("second", hole);

    QTemporaryDir dir;
    for (const char* name : {"between.sfc", "between.p21"}) {
        SCOPED_TRACE(name);
        const QString path = TempPath(dir, name);
        const QByteArray text = WrittenBytes(*document, path);
        // In SFC a part closes the records that stand before it, so the first boundary curve must
        // come after the last part. P21 lists the members by number instead, so there the second
        // part must name exactly two items, its circle and its origin; a boundary taken in would
        // be a third.
        if (QByteArray(name).endsWith(".sfc")) {
            EXPECT_GT(text.indexOf("composite_curve_org_feature("),
                      text.lastIndexOf("sfig_org_feature("));
        } else {
            // Each part lists one curve and its origin.
            ExpectPatterns(text, {R"(=DRAUGHTING_SUBFIGURE_REPRESENTATION\('\$\$SXF_P_second',)"
                                  R"(\(#\d+,#\d+\),#\d+\);)"});
        }
        const std::unique_ptr<Draw2dDocument> copy = Read(path);
        const std::vector<const Feature2dBase*> read = FeaturesOf(*copy);
        ASSERT_EQ(read.size(), 3u);
        // Writing the boundary late must not move the hatch itself: it is still the second of
        // three features on the sheet.
        EXPECT_EQ(read[1]->GetFeatureType(), kFeatureHatch);
        const DrawComponent2dFeatureDefineTable& table = *copy->GetComponentDefineTable();
        ASSERT_EQ(table.GetComponentDefineCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // One member each, the line in the first part and the circle in the second. A boundary
            // counted as a member would make it two.
            EXPECT_EQ(table.GetComponentDefineByIndex(i)->GetRecordIdData()->size(), 1u) << i;
        }
    }
}

// A component definition goes out once, as a drawing part before the
// features that place it, one placed inside another too.
TEST(SxfWriterTest, WritesComponentsAsDrawingPartsThatReadBack) {
    std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
    const RecordId paper = document->GetActiveDrawingID();
    DrawComponent2dFeatureDefine bolt;
    ASSERT_NE(bolt.SetComponentName(QStringLiteral("ボルト")), 0);
    Circle2dFeature head;
    head.SetCenterPoint({0, 0});
    head.SetRadius(3);
    bolt.AddComponentFeature(head);
    const RecordId boltId = document->AddDrawComponentDefine(bolt, 0);
    ASSERT_GT(boltId, 0);
    DrawComponent2dFeatureDefine plate;
    ASSERT_NE(plate.SetComponentName(QStringLiteral("plate")), 0);
    Line2dFeature edge;
    edge.SetPoint({0, 0}, {40, 0});
    plate.AddComponentFeature(edge);
    // The plate contains a placement of the bolt, so the bolt has to be defined first to have an
    // id. The same order is then needed in the file, where a part must be known before it is
    // placed.
    DrawComponent2dFeature inner;
    inner.SetDrawComponentDefineID(boltId);
    inner.SetOrigin({10, 5});
    plate.AddComponentFeature(inner);
    const RecordId plateId = document->AddDrawComponentDefine(plate, 0);
    ASSERT_GT(plateId, 0);
    DrawComponent2dFeature placed;
    placed.SetDrawComponentDefineID(plateId);
    placed.SetOrigin({100, 50});
    placed.SetAngle(30);
    placed.SetScale(2, 2);
    ASSERT_GE(document->AddFeature(&placed, paper, 0), 0);
    // The same object is used for the second placement. Both sets of values are expected in the
    // file, so the first one must not follow these changes.
    placed.SetOrigin({200, 50});
    placed.SetAngle(0);
    // The negative factor mirrors the plate. The box compared later is affected by it because the
    // bolt sits on one side of the line, at (10, 5), and now falls on the other.
    placed.SetScale(1, -1);
    ASSERT_GE(document->AddFeature(&placed, paper, 0), 0);

    QTemporaryDir dir;
    const QString path = TempPath(dir, "parts.sfc");
    const QByteArray text = WrittenBytes(*document, path);
    const qsizetype boltAt =
        text.indexOf("sfig_org_feature(\\\\'\x83\x7B\x83\x8B\x83\x67\\\\','4')");
    const qsizetype plateAt = text.indexOf("sfig_org_feature(\\\\'plate\\\\','4')");
    ASSERT_GE(boltAt, 0);
    // The part placed inside another has to come first. Together with the count of two below, this
    // shows that the plate's two placements did not cause the parts to be written again.
    ASSERT_GT(plateAt, boltAt);
    EXPECT_EQ(text.count("sfig_org_feature("), 2);
    // The fields after the name are origin, angle and the two scales: '100','50','30','2','2' for
    // the first placement.
    EXPECT_GT(text.indexOf("sfig_locate_feature('1',\\\\'plate\\\\','100','50','30','2','2')"),
              plateAt);
    EXPECT_TRUE(text.contains("sfig_locate_feature('1',\\\\'plate\\\\','200','50','0','1','-1')"));

    // Both placements of the plate, where they were and as they were.
    const std::vector<const Feature2dBase*> before = FeaturesOf(*document);
    // Used for the SFC copy and for the P21 copy. It returns nothing, so ASSERT may be used in it,
    // but a failure leaves this function and not the test. The original's features are taken once,
    // outside, and keep their document alive in the test.
    const auto expectPlates = [&](const Draw2dDocument& copy) {
        const std::vector<const Feature2dBase*> after = FeaturesOf(copy);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(copy.GetComponentDefineTable()->GetComponentDefineCount(), 2);
        for (std::size_t i = 0; i < after.size(); ++i) {
            ASSERT_EQ(after[i]->GetFeatureType(), kFeatureComponent);
            const auto& a = static_cast<const DrawComponent2dFeature&>(*before[i]);
            const auto& b = static_cast<const DrawComponent2dFeature&>(*after[i]);
            EXPECT_EQ(copy.GetComponentDefineTable()
                          ->GetComponentDefine(b.GetDrawComponentDefineID())
                          ->GetComponentName(),
                      QStringLiteral("plate"));
            EXPECT_NEAR(a.GetOrigin().Distance(b.GetOrigin()), 0.0, 1e-9);
            EXPECT_NEAR(a.GetAngle(), b.GetAngle(), 1e-9);
            EXPECT_NEAR(a.GetScaleX(), b.GetScaleX(), 1e-12);
            EXPECT_NEAR(a.GetScaleY(), b.GetScaleY(), 1e-12);
            // The box depends on the definitions and not just on the placement, so it also shows
            // that the bolt inside the plate came back with its size and place.
            TqGeBndBox2d boxA;
            TqGeBndBox2d boxB;
            ASSERT_TRUE(a.GetBox(boxA));
            ASSERT_TRUE(b.GetBox(boxB));
            EXPECT_NEAR(boxA.GetMinPoint().Distance(boxB.GetMinPoint()), 0.0, 1e-9);
            EXPECT_NEAR(boxA.GetMaxPoint().Distance(boxB.GetMaxPoint()), 0.0, 1e-9);
        }
    };
    expectPlates(*Read(path));

    // Through P21 each definition is a subfigure representation, the bolt
    // before the plate that places it, and each placement a mapped item;
    // the copy reads back as the SFC one did.
    const QString p21Path = TempPath(dir, "parts.p21");
    const QByteArray p21 = WrittenBytes(*document, p21Path);
    const qsizetype boltPart =
        p21.indexOf("DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_P_\\X2\\30DC30EB30C8\\X0\\',(#");
    const qsizetype platePart =
        p21.indexOf("DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_P_plate',(#");
    ASSERT_GE(boltPart, 0);
    EXPECT_GT(platePart, boltPart);
    EXPECT_EQ(p21.count("DRAUGHTING_SUBFIGURE_REPRESENTATION("), 2);
    // The circle belongs to the bolt's definition and is written once, although the drawing shows
    // it twice. The three mapped items are the bolt in the plate and the two plates on the sheet,
    // and two of them carry the plate's name.
    EXPECT_EQ(p21.count("=CIRCLE('',#"), 1);
    EXPECT_EQ(p21.count("MAPPED_ITEM(#"), 3);
    EXPECT_EQ(p21.count("REPRESENTATION_ITEM('$$SXF_P_plate')STYLED_ITEM("), 2);
    expectPlates(*Read(p21Path));
}

// With the break-up setting a dimension goes out as what it is drawn
// with; the paper's image goes beside the drawing as a TIFF file.
TEST(SxfWriterTest, BreaksUpDimensionsAndWritesThePapersImageAsTiff) {
    std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
    const RecordId paper = document->GetActiveDrawingID();
    std::unique_ptr<LinearDimension2dFeature> dimension =
        FeatureCreator::CreateLinearDimensionFeature({0, 0}, {100, 0}, 20, 90, 0, 0, QString(), 0,
                                                     TqGePnt2d(), 0,
                                                     document->GetDimensionSetting(), 1, 0);
    ASSERT_GE(document->AddFeature(dimension.get(), paper, 0), 0);
    std::unique_ptr<Lead2dFeature> lead = FeatureCreator::CreateLeadFeature(
        nullptr, QStringLiteral("A"), TqArrayOfGePnt2d{{0, 50}, {20, 60}}, 0, TqGePnt2d(),
        document->GetLeadSetting());
    ASSERT_GE(document->AddFeature(lead.get(), paper, 0), 0);
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    // Asked before and after the image is added, so the answer has to come from what is on the
    // paper: the dimension and the lead do not count.
    EXPECT_FALSE(converter->IsConvertableImageFeatureInQK(document.get(), paper));
    // Eight by four pixels, placed at 40 by 20 on the paper. The sizes differ so that the check of
    // the TIFF can tell whether the pixels or the size on paper were used.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    Image2dFeature image;
    ASSERT_NE(image.SetImage(picture), 0);
    image.SetPoint({150, 10});
    image.SetWidth(40);
    image.SetHeight(20);
    ASSERT_GE(document->AddFeature(&image, paper, 0), 0);
    EXPECT_TRUE(converter->IsConvertableImageFeatureInQK(document.get(), paper));

    QTemporaryDir dir;
    const QString path = TempPath(dir, "broken.sfc");
    const QString tif = TempPath(dir, "broken.tif");
    // The settings are filled in here because the Write helper sets nothing but the paper. Each
    // break-up flag covers its own kind, one the dimensions and one the leads, and the path of the
    // TIFF has to be set before writing.
    SXFSetting setting;
    setting.PaperID = paper;
    setting.ResolveDimensionWrite = 1;
    setting.ResolveLeadWrite = 1;
    ASSERT_TRUE(setting.SetTifFilePathName(tif));
    QString error;
    ASSERT_EQ(converter->WriteFile(path, document.get(), &setting, error), SxfFileConverter::kDone);
    EXPECT_EQ(setting.GetUnwrittenCount(), 0) << "the image goes out as the TIFF";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("linear_dim_feature"));
    EXPECT_FALSE(text.contains("label_feature"));
    // The dimension line between the feet, the value as a text.
    EXPECT_TRUE(text.contains("','20','100','20')\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("text_string_feature(")) << text.toStdString();

    QImageReader reader(tif);
    EXPECT_EQ(reader.format(), QByteArray("tiff"));
    const QImage back = reader.read();
    // An image that could not be read has no pixels to compare, so the test stops here with the
    // reader's message.
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(back.size(), QSize(8, 4));
    // The colour is compared exactly, so the image has to be stored without loss.
    EXPECT_EQ(back.pixelColor(3, 2), QColor(10, 200, 30));

    std::unique_ptr<Draw2dDocument> copy = Read(path);
    std::map<int, int> kinds;
    for (const Feature2dBase* feature : FeaturesOf(*copy)) {
        ++kinds[feature->GetFeatureType()];
    }
    EXPECT_EQ(kinds.count(kFeatureLinearDimension), 0u);
    EXPECT_EQ(kinds.count(kFeatureLead), 0u);
    // The dimension line, its two projection lines and the lead's line make at least four; arrows
    // may add more. The texts are counted exactly: the value of the dimension and the "A" of the
    // lead.
    EXPECT_GE(kinds[kFeatureLine], 4);
    EXPECT_EQ(kinds[kFeatureText], 2);
}

// What the exchange form has no record for is counted for the user, not
// dropped without a word: construction lines, and images past the first
// (the one written beside the file).
TEST(SxfWriterTest, CountsTheFeaturesItLeavesOutInBothForms) {
    std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
    const RecordId paper = document->GetActiveDrawingID();
    Line2dFeature line;
    ASSERT_NE(line.SetPoint({0, 0}, {50, 0}), 0);
    InfiniteLine2dFeature construction(TqGePnt2d(0, 10), TqGeDir2d(1, 1));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Image2dFeature image;
    ASSERT_NE(image.SetImage(picture), 0);
    image.SetWidth(10);
    image.SetHeight(10);
    Image2dFeature second = image;
    // The construction line and the second image are mixed in with features that can go out.
    // Stopping at the first one that cannot be written would give another count than two.
    for (Feature2dBase* feature :
         std::initializer_list<Feature2dBase*>{&line, &image, &construction, &second}) {
        ASSERT_GE(document->AddFeature(feature, paper, 0), 0);
    }
    QTemporaryDir dir;
    for (const char* name : {"left.sfc", "left.p21"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
        SXFSetting setting;
        setting.PaperID = paper;
        // A number left from an earlier run. The writer has to start its count afresh, since
        // adding to this one would give 101.
        setting.SetUnwrittenCount(99);
        QString error;
        ASSERT_EQ(converter->WriteFile(TempPath(dir, name), document.get(), &setting, error),
                  SxfFileConverter::kDone);
        EXPECT_EQ(setting.GetUnwrittenCount(), 2);
        // Just the line comes back. The first image is not counted as left out, yet it is no
        // feature of the file either.
        EXPECT_EQ(FeaturesOf(*Read(TempPath(dir, name))).size(), 1u);
    }
}

// Attributes go out in the exchange form's attribute groups, one group
// an attribute around the feature, and come back on the feature.
TEST(SxfWriterTest, WritesAttributesInGroupsThatReadBackOntoTheirFeatures) {
    std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
    const RecordId paper = document->GetActiveDrawingID();
    Line2dFeature plain;
    plain.SetPoint({0, 0}, {10, 0});
    ASSERT_GE(document->AddFeature(&plain, paper, 0), 0);
    Line2dFeature marked;
    marked.SetPoint({0, 10}, {10, 10});
    FeatureAttribute attribute;
    attribute.AddAttribute(QStringLiteral("番号"), QStringLiteral("A-1"));
    // Two dollar signs separate the fields in the name of an attribute group, so the value cannot
    // hold them. It goes out as SS$400 and is read back in that form, as the last check of this
    // test expects.
    attribute.AddAttribute(QStringLiteral("material"), QStringLiteral("SS$$400"));
    marked.SetAttribute(attribute);
    ASSERT_GE(document->AddFeature(&marked, paper, 0), 0);

    QTemporaryDir dir;
    const QString path = TempPath(dir, "attributes.sfc");
    const QByteArray text = WrittenBytes(*document, path);
    const QByteArray sjisNumber = "\x94\xD4\x8D\x86";  // 番号
    // The name of the group carries the attribute: a running number, the attribute's name twice,
    // its value and STR, with $$ between them. The '3' at the end sets these groups apart from
    // parts, which have '4'.
    const qsizetype first =
        text.indexOf(QByteArray("sfig_org_feature(\\\\'$$ATRU$$1$$" + sjisNumber + "$$" +
                                sjisNumber + "$$A-1$$STR\\\\','3')"));
    const qsizetype second =
        text.indexOf("sfig_org_feature(\\\\'$$ATRU$$2$$material$$material$$SS$400$$STR\\\\','3')");
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    // The marked line, from (0, 10) to (10, 10), is written before the first group, which then
    // closes around it. The second group encloses the first, so it has to follow, and its own
    // placement comes last.
    EXPECT_LT(text.indexOf("'0','10','10','10')"), first);
    EXPECT_GT(text.indexOf("sfig_locate_feature('1',\\\\'$$ATRU$$2$$"), second);

    // The P21 form carries the groups as its subfigures: both read back alike.
    const QString p21Path = TempPath(dir, "attributes.p21");
    ASSERT_EQ(Write(*document, p21Path), SxfFileConverter::kDone);
    for (const QString& written : {path, p21Path}) {
        SCOPED_TRACE(written.toStdString());
        std::unique_ptr<Draw2dDocument> copy = Read(written);
        const std::vector<const Feature2dBase*> after = FeaturesOf(*copy);
        ASSERT_EQ(after.size(), 2u);
        // The groups are parts in the file but not in the drawing: the reader has to undo them and
        // leave two lines and no component definitions.
        EXPECT_EQ(copy->GetComponentDefineTable()->GetComponentDefineCount(), 0);
        const Feature2dBase* withAttributes = nullptr;
        for (const Feature2dBase* feature : after) {
            ASSERT_EQ(feature->GetFeatureType(), kFeatureLine);
            // A feature without attributes may have no attribute object at all or an empty one;
            // both count as plain. The start point checked below shows that the attributes came
            // back on the right line.
            if (feature->GetAttribute() != nullptr &&
                feature->GetAttribute()->GetAttributeCount() > 0) {
                withAttributes = feature;
            }
        }
        ASSERT_NE(withAttributes, nullptr);
        EXPECT_EQ(static_cast<const Line2dFeature*>(withAttributes)->GetStartPoint(),
                  TqGePnt2d(0, 10));
        const FeatureAttribute& back = *withAttributes->GetAttribute();
        ASSERT_EQ(back.GetAttributeCount(), 2);
        EXPECT_EQ(back.GetAttributeItem(QStringLiteral("番号")) != nullptr, true);
        EXPECT_EQ(back.GetAttributeValue(0), QStringLiteral("A-1"));
        EXPECT_EQ(back.GetAttributeName(1), QStringLiteral("material"));
        EXPECT_EQ(back.GetAttributeValue(1), QStringLiteral("SS$400"));
    }
}

// Returns the bytes of a file that is already written, for tests that check the result of writing
// on their own. If the file cannot be opened, the path is reported and the result is empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The P21 form is STEP AP202 in plain ASCII, as other SXF programs write
// it: each feature a styled item of its geometry and its curve or text
// style, the layers assignments of those items, the sheet a revision sized
// by a planar box; every instance numbered once and every reference to one
// that is there.
TEST(SxfWriterTest, WritesP21AsAp202EntitiesEveryReferenceResolved) {
    QTemporaryDir dir;
    const QString path = TempPath(dir, "plan.p21");
    std::unique_ptr<Draw2dDocument> document = DrawingOfEveryKind();
    ASSERT_EQ(Write(*document, path), SxfFileConverter::kDone);
    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(
        text.startsWith("ISO-10303-21;\r\nHEADER;\r\n"
                        "FILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\r\n"));
    // The header names the file without its folder, so the text does not depend on where the
    // temporary folder lies.
    EXPECT_TRUE(text.contains("FILE_NAME('plan.p21',"));
    EXPECT_TRUE(text.contains("FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));"));
    EXPECT_TRUE(text.endsWith("ENDSEC;\r\nEND-ISO-10303-21;\r\n"));
    EXPECT_FALSE(text.contains("/*")) << "no feature comments";
    EXPECT_FALSE(text.contains("_FEATURE(")) << "no feature records";
    // Printable characters and line ends only. A byte of 0x80 or more fails the test whether char
    // is signed or not, because it is then either negative or above the upper limit.
    EXPECT_TRUE(std::all_of(text.cbegin(), text.cend(), [](char c) {
        return c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F);
    }));
    // Real numbers keep their point even when whole, as in 2. and 100., and angles are in radians:
    // 30 degrees is 0.5236, 200 is 3.4907 and 15 is 0.2618. Colours are parts of 255, so 128
    // becomes 0.50196. The box width of the text is one character, 3.5 x 0.8 = 2.8, while the
    // extent of 25.2 is the whole text.
    ExpectPatterns(
        text,
        {
            // The line from (1.5,2) to (100,50.25), continuous, 0.25 wide, red.
            R"(#(\d+)=CARTESIAN_POINT\('',\(1\.5,2\.\)\);\r\n#(\d+)=CARTESIAN_POINT\('',\(100\.,50\.25\)\);)",
            R"(=TRIMMED_CURVE\('',#\d+,\(#\d+\),\(#\d+\),\.T\.,\.CARTESIAN\.\);)",
            R"(=DRAUGHTING_PRE_DEFINED_CURVE_FONT\('continuous'\);)",
            R"(=LENGTH_MEASURE_WITH_UNIT\(POSITIVE_LENGTH_MEASURE\(0\.25\),#\d+\);)",
            R"(=CURVE_STYLE\('',#\d+,#\d+,#\d+\);)",
            R"(=DRAUGHTING_PRE_DEFINED_COLOUR\('red'\);)",
            // The user colour teal and width 0.3, the user line type 鎖線.
            R"(=COLOUR_RGB\('',0\.,0\.50196\d*,0\.50196\d*\);)",
            R"(=LENGTH_MEASURE_WITH_UNIT\(POSITIVE_LENGTH_MEASURE\(0\.3\),#\d+\);)",
            R"(=CURVE_STYLE_FONT\('\\X2\\93967DDA\\X0\\',\(#\d+,#\d+\)\);)",
            R"(=CURVE_STYLE_FONT_PATTERN\(0\.5,1\.5\);)",
            R"(=POLYLINE\('',\(#\d+,#\d+,#\d+,#\d+\)\);)",
            R"(=CIRCLE\('',#\d+,12\.5\);)",
            // The clockwise arc from 30 to 200 degrees.
            R"(=TRIMMED_CURVE\('',#\d+,\(PARAMETER_VALUE\(0\.523598775598\d*\)\),)"
            R"(\(PARAMETER_VALUE\(3\.49065850398\d*\)\),\.F\.,\.PARAMETER\.\);)",
            R"(=ELLIPSE\('',#\d+,20\.,8\.\);)",
            R"(=\(ANNOTATION_CURVE_OCCURRENCE\(\)ANNOTATION_OCCURRENCE\(\)DRAUGHTING_ANNOTATION_)"
            R"(OCCURRENCE\(\)GEOMETRIC_REPRESENTATION_ITEM\(\)REPRESENTATION_ITEM\(''\)STYLED_ITEM)"
            R"(\(\(#\d+\),#\d+\)\);)",
            // The top left text at 15 degrees, 3.5 high and 25.2 wide.
            R"(=TEXT_LITERAL_WITH_EXTENT\('\$\$SXF_topline left','\\X2\\30BD30D530C88868\\X0\\ )"
            R"(No\.1',#\d+,'baseline left',\.RIGHT\.,#\d+,#\d+\);)",
            R"(=PLANAR_EXTENT\('',25\.2,3\.5\);)",
            R"(=\(TEXT_STYLE\('',#\d+\)TEXT_STYLE_WITH_BOX_CHARACTERISTICS\(\(BOX_HEIGHT\(3\.5\),)"
            R"(BOX_WIDTH\(2\.8\),BOX_SLANT_ANGLE\(0\.\),BOX_ROTATE_ANGLE\(0\.261799387799\d*\)\)\))"
            R"(TEXT_STYLE_WITH_SPACING\(LENGTH_MEASURE\(0\.\)\)\);)",
            R"(=\(ANNOTATION_OCCURRENCE\(\)ANNOTATION_TEXT_OCCURRENCE\(\)DRAUGHTING_ANNOTATION_)"
            R"(OCCURRENCE\(\)GEOMETRIC_REPRESENTATION_ITEM\(\)REPRESENTATION_ITEM\(''\)STYLED_ITEM)"
            R"(\(\(#\d+\),#\d+\)\);)",
            // The layers, the hidden one invisible; the A2 sheet and its title.
            R"(=PRESENTATION_LAYER_ASSIGNMENT\('\\X2\\58C1\\X0\\','',\(#\d+(,#\d+)*\)\);)",
            R"(#(\d+)=PRESENTATION_LAYER_ASSIGNMENT\('hidden','',\(#\d+(,#\d+)*\)\);\r\n)"
            R"(#\d+=INVISIBILITY\(\(#\1\)\);)",
            R"(#(\d+)=DRAWING_SHEET_REVISION\('A2_horizontal',\(#\d+(,#\d+)*\),#\d+,'1'\);)",
            R"(=PLANAR_BOX\('',594\.,420\.,#\d+\);)",
            R"(=DRAUGHTING_TITLE\(\(#\d+\),'JAPANESE','\\X2\\914D7F6E56F3\\X0\\'\);)",
            // The closed spline through its five points, the point marker.
            R"(=BEZIER_CURVE\('',3,\(#\d+(,#\d+){4}\),\.UNSPECIFIED\.,\.T\.,\.U\.\);)",
            R"(=DEFINED_SYMBOL\('',#\d+,#\d+\);)",
            R"(=PRE_DEFINED_POINT_MARKER_SYMBOL\('plus'\);)",
            R"(=\(ANNOTATION_OCCURRENCE\(\)ANNOTATION_SYMBOL_OCCURRENCE\(\)DRAUGHTING_ANNOTATION_)"
            R"(OCCURRENCE\(\)GEOMETRIC_REPRESENTATION_ITEM\(\)REPRESENTATION_ITEM\(''\)STYLED_ITEM)"
            R"(\(\(#\d+\),#\d+\)\);)",
            // The linear dimension: its line, two projection lines, its value
            // and two arrows, the first on the line's start pointing out of it.
            R"(=LINEAR_DIMENSION\('',\(#\d+(,#\d+){5}\)\);)",
            R"(=RADIUS_DIMENSION\('',\(#\d+,#\d+,#\d+\)\);)",
            R"(=DIAMETER_DIMENSION\('',\(#\d+(,#\d+){3}\)\);)",
            // The angle on its arc, counter-clockwise from 0 to 60 degrees;
            // the arc length on its own arc.
            R"(#(\d+)=TRIMMED_CURVE\('',#\d+,\(PARAMETER_VALUE\(0\.\)\),\(PARAMETER_VALUE\()"
            R"(1\.047197551196\d*\)\),\.T\.,\.PARAMETER\.\);\r\n#(\d+)=\(ANNOTATION_CURVE_)"
            R"(OCCURRENCE\(\)ANNOTATION_OCCURRENCE\(\)DIMENSION_CURVE\(\)[^\n]*STYLED_ITEM\()"
            R"(\(#\d+\),#\1\)\);\r\n(#\d+=[^\n]*\r\n)*#\d+=ANGULAR_DIMENSION\('',\(#\2,)",
            R"(=CURVE_DIMENSION\('',\(#\d+(,#\d+)*\)\);)",
            R"(DIMENSION_CURVE\(\)DRAUGHTING_ANNOTATION_OCCURRENCE)",
            R"(PROJECTION_CURVE\(\)REPRESENTATION_ITEM\('\$\$SXF_prj_2'\)STYLED_ITEM)",
            R"(REPRESENTATION_ITEM\('dimension value'\)STYLED_ITEM)",
            R"(#(\d+)=DIRECTION\('',\(0\.,-1\.\)\);\r\n#(\d+)=AXIS2_PLACEMENT_2D\('',#\d+,#\1\);)"
            R"(\r\n#\d+=SYMBOL_TARGET\('',#\2,1\.,1\.\);)",
            R"(DIMENSION_CURVE_TERMINATOR\(\.ORIGIN\.\)[A-Z_()]*REPRESENTATION_ITEM\('\$\$SXF_arw_1'\))",
            R"(DIMENSION_CURVE_TERMINATOR\(\.TARGET\.\)[A-Z_()]*REPRESENTATION_ITEM\('\$\$SXF_arw_2'\))",
            R"(=PRE_DEFINED_TERMINATOR_SYMBOL\('[a-z ]+'\);)",
            R"(=DIMENSION_CALLOUT_RELATIONSHIP\('primary','',#\d+,#\d+\);)",
            R"(=STYLED_ITEM\('',\(#\d+\),#\d+\);)",
            R"(=PRESENTATION_STYLE_ASSIGNMENT\(\(NULL_STYLE\(\.NULL\.\)\)\);)",
        });
    const P21Numbers numbers = CheckP21Numbers(text);
    // A rough lower limit. The two checks after it would also pass on a file in which no instances
    // were found.
    EXPECT_GT(numbers.defined.size(), 60u);
    EXPECT_TRUE(numbers.duplicated.empty());
    // GoogleTest evaluates the message only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(numbers.unresolved.empty()) << numbers.unresolved.front();
    // The checker itself sees a dangling and a doubled number.
    const P21Numbers broken =
        CheckP21Numbers("DATA;\r\n#1=A('#7',#2);\r\n#2=B(#1);\r\n#2=C(#3);\r\nENDSEC;");
    // In the sample '#7' stands in a text and is skipped, #1 may refer forward to #2, and #2 is
    // defined twice. That leaves 2 as the repeat and 3 as the one number that leads nowhere.
    EXPECT_EQ(broken.duplicated, std::vector<long long>{2});
    EXPECT_EQ(broken.unresolved, std::vector<long long>{3});
}

// Each pre-defined colour and line type goes out under its own name or as
// its RGB or pattern named after it, and comes back as itself.
TEST(SxfWriterTest, P21CarriesEveryPredefinedColourAndLineType) {
    std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
    const RecordId paper = document->GetActiveDrawingID();
    ColorFeatureTable colors = *document->GetColorFeatureTable();
    const auto& predefined = sxftables::kPredefinedColors;
    for (std::size_t i = 0; i < predefined.size(); ++i) {
        const std::uint32_t rgb = predefined[i].rgb;
        // The table has red in the high byte and ColorRef has it in the low one, so the outer
        // bytes change places and green stays: 0x112233 becomes 0x332211.
        const ColorRef bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        // The colours are stored under numbers from 100 on, and the names expected in the file
        // have to be found from the colour values.
        ASSERT_NE(colors.SetColor(static_cast<int>(100 + i), bgr), 0);
    }
    document->SetColorFeatureTable(colors, 0);
    for (std::size_t i = 0; i < predefined.size(); ++i) {
        Line2dFeature line;
        line.SetPoint({0, static_cast<double>(i)}, {10, static_cast<double>(i)});
        line.SetColorNo(static_cast<std::int16_t>(100 + i));
        // The index wraps round when there are more colours than line types. All the types are met
        // as long as there are at least as many colours as types. The height of the line is its
        // index, so no two lines coincide.
        line.SetLineTypeNo(
            sxftables::kPredefinedLineTypeNos[i % sxftables::kPredefinedLineTypeNos.size()]);
        ASSERT_GE(document->AddFeature(&line, paper, 0), 0);
    }
    QTemporaryDir dir;
    const QString path = TempPath(dir, "tables.p21");
    const QByteArray text = WrittenBytes(*document, path);
    // One sample for each of the four ways out: a colour by name, a colour as RGB with its name
    // attached, a line type by name and a line type as a pattern with its name attached.
    EXPECT_TRUE(text.contains("=DRAUGHTING_PRE_DEFINED_COLOUR('white');"));
    EXPECT_TRUE(text.contains("=COLOUR_RGB('$$SXF_lavender',0.5019607843137255,"));
    EXPECT_TRUE(text.contains("=DRAUGHTING_PRE_DEFINED_CURVE_FONT('chain double dash');"));
    EXPECT_TRUE(text.contains("=CURVE_STYLE_FONT('$$dashed spaced_',(#"));
    std::unique_ptr<Draw2dDocument> copy = Read(path);
    const std::vector<const Feature2dBase*> before = FeaturesOf(*document);
    const std::vector<const Feature2dBase*> after = FeaturesOf(*copy);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            copy->GetColorFeatureTable()->GetColorRef(after[i]->GetColorNo()) & 0xFFFFFF,
            document->GetColorFeatureTable()->GetColorRef(before[i]->GetColorNo()) & 0xFFFFFF);
        // The number itself has to return here, not just an equal pattern, even for the types that
        // went out as patterns.
        EXPECT_EQ(after[i]->GetLineTypeNo(), before[i]->GetLineTypeNo());
    }
}

// An empty paper is still a sheet; quotes, backslashes and Japanese letters
// (a trail byte of 0x5C among them) in names and texts come back as typed.
TEST(SxfWriterTest, P21KeepsAnEmptySheetAndTheLettersOfItsTexts) {
    QTemporaryDir dir;
    std::unique_ptr<Draw2dDocument> empty = EmptyDrawing();
    const QString emptyPath = TempPath(dir, "empty.p21");
    ASSERT_EQ(Write(*empty, emptyPath), SxfFileConverter::kDone);
    EXPECT_TRUE(FeaturesOf(*Read(emptyPath)).empty());

    std::unique_ptr<Draw2dDocument> document = EmptyDrawing();
    const RecordId paper = document->GetActiveDrawingID();
    // Holds a quote and a backslash, which have a meaning of their own inside a P21 text, next to
    // letters outside ASCII.
    const QString name = QStringLiteral("It's a \\ 表示");
    ASSERT_NE(document->SetDrawingName(paper, name, 0), 0);
    const RecordId layer = document->AddLayer(QStringLiteral("ソ'\\"), kNoRecord, 0);
    // The third text looks like an entity, with a number, an equals sign and a semicolon. It has
    // to stay a text for the reader and for CheckP21Numbers, which would otherwise find a false
    // definition of #12.
    const std::vector<QString> texts = {QStringLiteral("'quoted' \\back\\"),
                                        QStringLiteral("ソフト表・能力"),
                                        QStringLiteral("#12=X(;)")};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Text2dFeature text;
        text.SetTextSetting(*document->GetTextSetting());
        text.SetText(texts[i]);
        // The texts stand at heights 10, 20 and 30 in the order of the list, and the check below
        // pairs them by index.
        text.SetPoint({10, 10.0 * static_cast<double>(i + 1)});
        text.SetLayerID(layer);
        ASSERT_GE(document->AddFeature(&text, paper, 0), 0);
    }
    const QString path = TempPath(dir, "letters.p21");
    const QByteArray bytes = WrittenBytes(*document, path);
    EXPECT_TRUE(CheckP21Numbers(bytes).unresolved.empty());
    std::unique_ptr<Draw2dDocument> copy = Read(path);
    EXPECT_EQ(static_cast<const Paper2dFeature*>(copy->GetActiveDrawingFeature())->GetDrawingName(),
              name);
    const std::vector<const Feature2dBase*> after = FeaturesOf(*copy);
    ASSERT_EQ(after.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(after[i]->GetFeatureType(), kFeatureText);
        EXPECT_EQ(static_cast<const Text2dFeature*>(after[i])->GetText(), texts[i]);
        EXPECT_EQ(copy->GetLayerTable()->GetLayerName(after[i]->GetLayerID()),
                  QStringLiteral("ソ'\\"));
    }
}

// One drawing written in each form reads back to equal documents: written
// again as SFC, both give the same records byte for byte.
TEST(SxfWriterTest, TheSameDrawingInBothFormsReadsToEqualDocuments) {
    QTemporaryDir dir;
    std::unique_ptr<Draw2dDocument> original = DrawingOfEveryKind();
    ASSERT_EQ(Write(*original, TempPath(dir, "a.sfc")), SxfFileConverter::kDone);
    ASSERT_EQ(Write(*original, TempPath(dir, "a.p21")), SxfFileConverter::kDone);
    std::unique_ptr<Draw2dDocument> fromSfc = Read(TempPath(dir, "a.sfc"));
    std::unique_ptr<Draw2dDocument> fromP21 = Read(TempPath(dir, "a.p21"));
    ASSERT_EQ(FeaturesOf(*fromP21).size(), FeaturesOf(*original).size());
    // The writer does not get a missing folder made for it; the last test expects kWriteFailed in
    // that case. Two folders let both files have the same name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sfc")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("p21")));
    ASSERT_EQ(Write(*fromSfc, TempPath(dir, "sfc/again.sfc")), SxfFileConverter::kDone);
    ASSERT_EQ(Write(*fromP21, TempPath(dir, "p21/again.sfc")), SxfFileConverter::kDone);
    // Past the header, which holds the time of writing.
    const auto records = [](const QByteArray& file) { return file.mid(file.indexOf("DATA;")); };
    const QByteArray sfcRecords = records(ReadAll(TempPath(dir, "sfc/again.sfc")));
    // Tables and the sheet have records too, so there must be more records than features. This
    // also keeps the comparison below from passing on two files that hold nothing. The cast brings
    // Qt's signed count to the unsigned type of size().
    EXPECT_GT(static_cast<std::size_t>(sfcRecords.count("/*SXF")), FeaturesOf(*original).size());
    // Equal bytes cover everything the SFC form can hold, in order and in spelling, and so reach
    // further than the comparison feature by feature.
    EXPECT_EQ(records(ReadAll(TempPath(dir, "p21/again.sfc"))), sfcRecords);
}

// Two failures at different stages: a paper that does not exist, found before the file is made,
// and a folder that does not exist, found when it should be opened. Each has its own result code.
TEST(SxfWriterTest, RefusesWhatItCannotWriteAndLeavesNoFile) {
    QTemporaryDir dir;
    std::unique_ptr<Draw2dDocument> document = DrawingOfEveryKind();
    std::unique_ptr<SxfFileConverter> converter(DaDurEruz_CreateSxfFileConverter());
    SXFSetting setting;
    QString error;
    setting.PaperID = 999999;
    const QString path = TempPath(dir, "none.sfc");
    EXPECT_EQ(converter->WriteFile(path, document.get(), &setting, error),
              SxfFileConverter::kNoDocument);
    EXPECT_FALSE(QFile::exists(path));
    // Set back to a real paper, so that the missing folder is the one reason left for the second
    // failure.
    setting.PaperID = document->GetActiveDrawingID();
    EXPECT_EQ(converter->WriteFile(dir.filePath(QStringLiteral("no/such/folder/x.sfc")),
                                   document.get(), &setting, error),
              SxfFileConverter::kWriteFailed);
}

}  // namespace
