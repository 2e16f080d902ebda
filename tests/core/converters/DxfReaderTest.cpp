/*
 * Feeds hand-written DXF text and bytes to DxfReader and checks the return code, features and
 * tables that come out. A fixture holds a document and a setting; its Read helper runs the reader
 * and lists the document's features, which the tests match with the entities by their order. The
 * setting works both ways: it steers the read and afterwards carries results such as skipped
 * entities and cut inserts. Geometry, texts, layers and encodings come first, then damaged input,
 * paper layout, progress and blocks. Tests that need an untouched state read into a document of
 * their own.
 */
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include "DxfTestFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <memory>
#include <random>
#include <variant>
#include <vector>

namespace {

using dxftest::DxfFile;
using dxftest::Groups;

// Owns nothing: the pointers come out of the document that was read into, so they serve as long as
// that document lives and keeps those features.
struct ReadResult {
    int code = 0;
    std::vector<const Feature2dBase*> features;
};

class DxfReaderTest : public ::testing::Test {
protected:
    // The features are taken from the document after the read, not from the reader, with -1 both
    // as the start value and as the end mark of the walk. The list is filled whatever the code
    // says, so a test should assert on the code and the size before it picks features by index.
    ReadResult Read(const QByteArray& data, NotifyProgressFunction progress = nullptr,
                    void* context = nullptr) {
        ReadResult result;
        result.code = DxfReader(document, setting, progress, context).ReadData(data);
        for (RecordId id = document.GetNextFeatureRecordID(-1, 0); id != -1;
             id = document.GetNextFeatureRecordID(id, 0)) {
            result.features.push_back(document.GetFeature(id));
        }
        return result;
    }
    // Gives -1 when the table has no layer of that name, which the tests use to see whether the
    // reader has made one.
    RecordId Layer(const QString& name) const {
        return document.GetLayerTable()->GetLayerIDFromName(-1, name);
    }

    Draw2dDocument document;
    // Most cases look at the features themselves: read into the paper.
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
};

using testsupport::kTol;

TEST_F(DxfReaderTest, EachEntityKindComesInWithItsGeometry) {
    // In these strings '|' separates the groups. Within a group the number before the first space
    // is the group code and the rest its value, so "10 1|20 2" is the point (1, 2). DxfFile puts
    // the sections around the entities, and may be given tables, header groups and blocks too.
    const ReadResult read =
        Read(DxfFile("0 LINE|8 A|10 1|20 2|30 0|11 4|21 6|31 0"
                     "|0 XLINE|8 A|10 1|20 1|11 0|21 2"
                     "|0 RAY|8 A|10 2|20 3|11 3|21 0"
                     "|0 POINT|8 A|10 5|20 -5"
                     "|0 CIRCLE|8 A|10 1|20 1|40 2.5"
                     "|0 ARC|8 A|10 0|20 0|40 3|50 10|51 100"
                     "|0 ELLIPSE|8 A|10 0|20 0|11 4|21 0|40 0.5|41 0|42 6.283185307179586"
                     "|0 ELLIPSE|8 A|10 1|20 1|11 0|21 2|40 0.5|41 0|42 1.5707963267948966"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 8u);

    const auto* line = dynamic_cast<const Line2dFeature*>(read.features[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetStartPoint().X(), 1, kTol);
    EXPECT_NEAR(line->GetEndPoint().Y(), 6, kTol);

    const auto* xline = dynamic_cast<const InfiniteLine2dFeature*>(read.features[1]);
    ASSERT_NE(xline, nullptr);
    // The file gives the direction (0, 2) here and (3, 0) for the ray below; both come out with
    // length 1.
    EXPECT_NEAR(xline->GetDirection().Y(), 1, kTol);
    const auto* ray = dynamic_cast<const SemiInfiniteLine2dFeature*>(read.features[2]);
    ASSERT_NE(ray, nullptr);
    EXPECT_NEAR(ray->GetPoint().Y(), 3, kTol);
    EXPECT_NEAR(ray->GetDirection().X(), 1, kTol);

    const auto* point = dynamic_cast<const PointMarker2dFeature*>(read.features[3]);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->GetPoint().Y(), -5, kTol);

    const auto* circle = dynamic_cast<const Circle2dFeature*>(read.features[4]);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetRadius(), 2.5, kTol);

    const auto* arc = dynamic_cast<const Arc2dFeature*>(read.features[5]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetStartAngle(), 10, kTol);
    EXPECT_NEAR(arc->GetEndAngle(), 100, kTol);
    EXPECT_EQ(arc->GetDirection(), kArcCounterClockwise);

    // From 0 to 2 pi the entity is a whole ellipse and becomes an Ellipse2dFeature, while the next
    // one, over a quarter, becomes an arc. The minor radius is the major one times the ratio, 4 *
    // 0.5 = 2.
    const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(read.features[6]);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->GetMajorRadius(), 4, kTol);
    EXPECT_NEAR(ellipse->GetMinorRadius(), 2, kTol);

    const auto* ellipseArc = dynamic_cast<const EllipseArc2dFeature*>(read.features[7]);
    ASSERT_NE(ellipseArc, nullptr);
    // GetAngle is the turn of the major axis, which runs along (0, 2) and so stands at 90 degrees.
    // The end angle counts from that axis, where the parameter pi / 2 is 90 as well. The two
    // values are equal by chance of the input, not because they mean the same.
    EXPECT_NEAR(ellipseArc->GetAngle(), 90, kTol);
    EXPECT_NEAR(ellipseArc->GetEndAngle(), 90, kTol);
    EXPECT_NEAR(ellipseArc->GetEndPoint().X(), 0, kTol) << "minor axis end at (1-1, 1)";
    EXPECT_NEAR(ellipseArc->GetEndPoint().Y(), 1, kTol);

    // The read leaves the name of the active drawing in the setting, where the caller can find it.
    EXPECT_EQ(setting.GetActiveDrawingFeatureName(),
              document.GetActiveDrawingFeature()->GetDrawingName());
}

TEST_F(DxfReaderTest, ObjectsSeenFromBelowAreMirrored) {
    // Extrusion (0, 0, -1): object x runs along world -x.
    const ReadResult read =
        Read(DxfFile("0 ARC|10 2|20 1|40 1|50 0|51 90|210 0|220 0|230 -1"
                     "|0 LWPOLYLINE|90 2|10 1|20 0|42 1|10 3|20 0|210 0|220 0|230 -1"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 2u);
    const auto* arc = dynamic_cast<const Arc2dFeature*>(read.features[0]);
    ASSERT_NE(arc, nullptr);
    // Mirroring turns the sense of an arc, so the reader swaps the ends to keep it running from
    // start to end the usual way. The object's end at 90 degrees, (2, 2), becomes the start (-2,
    // 2), and the object's start at 0 degrees, (3, 1), becomes the end (-3, 1).
    EXPECT_NEAR(arc->GetCenterPoint().X(), -2, kTol);
    EXPECT_NEAR(arc->GetStartPoint().X(), -2, kTol) << "object 90 degrees: world 90";
    EXPECT_NEAR(arc->GetStartPoint().Y(), 2, kTol);
    EXPECT_NEAR(arc->GetEndPoint().X(), -3, kTol) << "object 0 degrees: world 180";
    const auto* bulged = dynamic_cast<const Arc2dFeature*>(read.features[1]);
    ASSERT_NE(bulged, nullptr);
    // Unlike the plain arc above, this one keeps its ends in the order of the vertices and changes
    // its direction instead. Object (1, 0) becomes world (-1, 0), at angle 0 about the centre (-2,
    // 0), and object (3, 0) becomes (-3, 0), at 180.
    EXPECT_NEAR(bulged->GetCenterPoint().X(), -2, kTol);
    // The half circle below the chord from world -1 to -3 runs clockwise.
    EXPECT_EQ(bulged->GetDirection(), kArcClockwise);
    EXPECT_NEAR(bulged->GetStartAngle(), 0, kTol);
    EXPECT_NEAR(bulged->GetEndAngle(), 180, kTol);
}

TEST_F(DxfReaderTest, PolylinesKeepStraightRunsAndTurnBulgesIntoArcs) {
    // A closed outline: two straight sides, a half circle (bulge 1) from
    // (10, 0) to (10, 10), then straight back to the start.
    const ReadResult read = Read(DxfFile(
        "0 LWPOLYLINE|90 4|70 1|10 0|20 0|10 5|20 0|10 10|20 0|42 1|10 10|20 10"
        "|0 POLYLINE|66 1|70 0|10 0|20 0|0 VERTEX|10 0|20 0|0 VERTEX|10 1|20 1|0 VERTEX|10 2|20 0"
        "|0 SEQEND"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 4u);
    const auto* first = dynamic_cast<const Polyline2dFeature*>(read.features[0]);
    ASSERT_NE(first, nullptr);
    // The vertices (0, 0), (5, 0) and (10, 0) form one straight run. A bulge belongs to the side
    // that starts at its vertex, so the 42 after (10, 0) bends the side to (10, 10). The bulge is
    // the tangent of a quarter of the arc's angle: 1 stands for 4 * 45 = 180 degrees, here about
    // (10, 5) with radius 5.
    EXPECT_EQ(first->GetPointSize(), 3);
    const auto* arc = dynamic_cast<const Arc2dFeature*>(read.features[1]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetCenterPoint().X(), 10, kTol);
    EXPECT_NEAR(arc->GetCenterPoint().Y(), 5, kTol);
    EXPECT_NEAR(arc->GetRadius(), 5, kTol);
    EXPECT_NEAR(arc->GetStartAngle(), 270, kTol);
    EXPECT_NEAR(arc->GetEndAngle(), 90, kTol);
    EXPECT_EQ(arc->GetDirection(), kArcCounterClockwise);
    // The closed flag, 70 1, adds the side from (10, 10) back to (0, 0). It comes as a piece of
    // its own, since the arc lies between it and the first run.
    const auto* closing = dynamic_cast<const Polyline2dFeature*>(read.features[2]);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->GetPointSize(), 2);
    EXPECT_NEAR(closing->GetPoint(1).X(), 0, kTol);
    const auto* old = dynamic_cast<const Polyline2dFeature*>(read.features[3]);
    ASSERT_NE(old, nullptr);
    // The 10 and 20 of the POLYLINE entity itself are no vertex, so three VERTEX entities give
    // three points, not four.
    EXPECT_EQ(old->GetPointSize(), 3);
    EXPECT_NEAR(old->GetPoint(1).Y(), 1, kTol);
}

TEST_F(DxfReaderTest, SplinesKeepTheirKnotsOrBecomePointsAlongTheCurve) {
    const ReadResult read = Read(DxfFile(
        // A clamped cubic.
        "0 SPLINE|70 8|71 3|72 8|73 4|74 0|40 0|40 0|40 0|40 0|40 1|40 1|40 1|40 1"
        "|10 0|20 0|30 0|10 1|20 2|30 0|10 3|20 2|30 0|10 4|20 0|30 0"
        // A rational quadratic: a quarter of the unit circle.
        "|0 SPLINE|70 12|71 2|72 6|73 3|74 0|40 0|40 0|40 0|40 1|40 1|40 1"
        "|10 1|20 0|30 0|41 1|10 1|20 1|30 0|41 0.7071067811865476|10 0|20 1|30 0|41 1"
        // Fit points only, evenly spaced.
        "|0 SPLINE|70 8|71 3|72 0|73 0|74 4|11 0|21 0|31 0|11 10|21 10|31 0|11 20|21 0|31 0"
        "|11 30|21 10|31 0"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 3u);
    const auto* cubic = dynamic_cast<const BSplineCurve2dFeature*>(read.features[0]);
    ASSERT_NE(cubic, nullptr);
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots, which is what the file gives, so
    // the curve can keep its own knots.
    EXPECT_EQ(cubic->GetDegree(), 3);
    EXPECT_EQ(cubic->GetPointSize(), 4);
    EXPECT_TRUE(cubic->HasKnots());

    // This spline has weights and comes in as points along the curve. The middle weight, the
    // cosine of 45 degrees, makes it an exact quarter circle, so the points must lie at distance 1
    // from the origin, not merely near the control polygon. The check on the last point shows that
    // the run reaches the end at (0, 1).
    const auto* circle = dynamic_cast<const Polyline2dFeature*>(read.features[1]);
    ASSERT_NE(circle, nullptr);
    ASSERT_GT(circle->GetPointSize(), 8);
    for (int i = 0; i < circle->GetPointSize(); ++i) {
        const TqGePnt2d& p = circle->GetPoint(i);
        EXPECT_NEAR(p.X() * p.X() + p.Y() * p.Y(), 1.0, 1e-9) << i;
    }
    EXPECT_NEAR(circle->GetPoint(circle->GetPointSize() - 1).X(), 0, kTol);

    // The curve through the fit points: a cubic passing each at its chord
    // length parameter.
    const auto* fit = dynamic_cast<const BSplineCurve2dFeature*>(read.features[2]);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->GetDegree(), 3);
    TqGeBSplineCurve2d curve;
    ASSERT_TRUE(fit->GetCurve(curve));
    // The three chords are equally long, so the chord length parameters of the four points are 0,
    // 1/3, 2/3 and 1, which is the k / 3.0 below.
    const TqGePnt2d through[] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_LT(curve.Value(k / 3.0).Distance(through[k]), 1e-9) << k;
    }
}

TEST_F(DxfReaderTest, TextsTakeHeightAngleAndAlignment) {
    struct Case {
        const char* groups;
        int alignment;
        double x;
    };
    // Alignment is 3 * row + column, with rows counted from the bottom and columns from the left:
    // top right is 3 * 2 + 2 = 8, the middle is 4. A TEXT aligned left on its baseline stands at
    // its first point (x = 1), the others at their second (x = 7). MTEXT counts its attachment
    // from the top left, so 5 is the middle, 3 the top right and 7 the bottom left, and it stands
    // at its first point.
    const Case cases[] = {
        {"0 TEXT|10 1|20 2|40 2.5|1 Left", 0, 1},
        {"0 TEXT|10 1|20 2|11 7|21 8|40 2.5|72 1|1 Centre", 1, 7},
        {"0 TEXT|10 1|20 2|11 7|21 8|40 2.5|72 2|73 3|1 TopRight", 8, 7},
        {"0 TEXT|10 1|20 2|11 7|21 8|40 2.5|72 4|1 Middle", 4, 7},
        {"0 TEXT|10 1|20 2|11 7|21 8|40 2.5|72 0|73 2|1 MidLeft", 3, 7},
        {"0 MTEXT|10 1|20 2|40 2.5|71 5|1 M", 4, 1},
        {"0 MTEXT|10 1|20 2|40 2.5|71 3|1 M", 8, 1},
        {"0 MTEXT|10 1|20 2|40 2.5|71 7|1 M", 0, 1},
    };
    QByteArray entities;
    for (const Case& c : cases) {
        entities += QByteArray("|") + c.groups;
    }
    const ReadResult read = Read(DxfFile(entities));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto* text = dynamic_cast<const Text2dFeature*>(read.features[i]);
        ASSERT_NE(text, nullptr) << cases[i].groups;
        EXPECT_EQ(text->GetAlignment(), cases[i].alignment) << cases[i].groups;
        EXPECT_NEAR(text->GetPoint().X(), cases[i].x, kTol) << cases[i].groups;
        // Group 40 gives the height of the capitals, not of the whole font cell, so the setting's
        // text height cannot be compared with 2.5 directly.
        EXPECT_NEAR(dxftest::CapitalHeight(text->GetTextSetting()), 2.5, kTol);
    }
}

TEST_F(DxfReaderTest, TextRotationAndFormattingCodes) {
    // In TEXT, %%d, %%p and %%c give the degree, plus-minus and diameter signs and %%% a percent
    // sign. In MTEXT, group 3 holds the text that comes before group 1, so "Fir" and "st" join
    // inside the braces; \P starts a line, \S1^2; reads 1/2, \~ is a space, and the font and
    // alignment codes vanish. The third entity gives a direction (0, 1) instead of an angle, which
    // makes 90 degrees. The last two hold nothing but formatting codes.
    const ReadResult read = Read(DxfFile(
        "0 TEXT|10 0|20 0|40 1|50 30|1 45%%d %%p0.1 %%c10 %%%"
        "|0 MTEXT|10 0|20 0|40 1|50 45|3 {\\fArial;Fir|1 st}\\PSecond \\S1^2; \\A1;x\\~y\\\\"
        "|0 MTEXT|10 0|20 0|40 1|11 0|21 1|1 up"
        "|0 TEXT|10 0|20 0|40 1|1 %%u|0 MTEXT|10 0|20 0|40 1|1 {\\H2;}"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 3u) << "texts with nothing to show are left out";
    const auto* text = dynamic_cast<const Text2dFeature*>(read.features[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), QStringLiteral("45\u00B0 \u00B10.1 \u00D810 %"));
    EXPECT_NEAR(text->GetAngle(), 30, 1e-7);
    const auto* mtext = dynamic_cast<const Text2dFeature*>(read.features[1]);
    ASSERT_NE(mtext, nullptr);
    EXPECT_EQ(mtext->GetText(), QStringLiteral("First\nSecond 1/2 x y\\"));
    EXPECT_NEAR(mtext->GetAngle(), 45, 1e-7);
    const auto* up = dynamic_cast<const Text2dFeature*>(read.features[2]);
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(up->GetAngle(), 90, 1e-7);
}

TEST_F(DxfReaderTest, MultiLineTextsKeepTheirLinePitchOrAreBrokenUp) {
    const QByteArray file = DxfFile(
        "0 MTEXT|10 0|20 0|40 1.5|44 2|71 1|1 A\\PB\\P\\PC"
        "|0 MTEXT|10 0|20 0|40 1.5|71 7|50 90|1 A\\PB");
    ReadResult read = Read(file);
    ASSERT_EQ(read.features.size(), 2u);
    const TextSetting whole = static_cast<const Text2dFeature*>(read.features[0])->GetTextSetting();
    // Baselines 5/3 of the height times the factor apart: a 5 mm pitch.
    EXPECT_NEAR(whole.GetTextHeight() + whole.GetLineSpacing(), 5.0, kTol);

    Draw2dDocument broken;
    // With ResolveMtext on, each line that has text becomes a feature of its own: A, B and C from
    // the first entity, A and B from the second, five in all. The same data goes into a second
    // document, so the whole texts of the first read do not mix with them.
    setting.ResolveMtext = 1;
    ASSERT_EQ(DxfReader(broken, setting).ReadData(file), AcadConvert::kDone);
    std::vector<const Text2dFeature*> lines;
    for (RecordId id = broken.GetNextFeatureRecordID(-1, 0); id != -1;
         id = broken.GetNextFeatureRecordID(id, 0)) {
        lines.push_back(static_cast<const Text2dFeature*>(broken.GetFeature(id)));
    }
    ASSERT_EQ(lines.size(), 5u) << "the empty line leaves its place, not a text";
    EXPECT_EQ(lines[2]->GetText(), QStringLiteral("C"));
    // Top attachment: the first line's cap line at the point, its cell's top
    // above by what the font leaves over its capitals.
    const TextSetting line = lines[0]->GetTextSetting();
    const TextLayout::FontShares shares = TextLayout::GetFontShares(line);
    // The part of the cell above the capitals is the height less the shares of the descent and the
    // capitals. With shares of 0.2 and 0.7 and a height of 2, for example, it would be (1 - 0.9) *
    // 2 = 0.2.
    const double over = (1.0 - shares.descent - shares.capital) * line.GetTextHeight();
    EXPECT_NEAR(lines[0]->GetPoint().Y(), over, kTol);
    EXPECT_NEAR(lines[1]->GetPoint().Y(), over - 5, kTol);
    // C is the fourth line of the entity, three pitches of 5 below the first, because the empty
    // third line keeps its place: over - 15, not over - 10.
    EXPECT_NEAR(lines[2]->GetPoint().Y(), over - 15, kTol);
    // Top left is 3 * 2 + 0 = 6: the attachment of the MTEXT is handed on to its single lines.
    EXPECT_EQ(lines[0]->GetAlignment(), 6);
    // Turned by 90 degrees and attached at the bottom: the last line at the
    // point, the first one line further along -x.
    EXPECT_NEAR(lines[3]->GetPoint().X(), -2.5, kTol);
    EXPECT_NEAR(lines[4]->GetPoint().X(), 0, kTol);
}

TEST_F(DxfReaderTest, LongMultiLineTextKeepsItsSpacesAcrossChunks) {
    QByteArray words;
    for (int i = 0; i < 200; ++i) {
        words += "word ";
    }
    // The value is 1003 characters long, with a space as every fifth. A cut after 250 characters
    // would fall right behind a space, so a reader that trimmed its chunks would join two words
    // there, and the comparison of the whole text would show it.
    const ReadResult read = Read(DxfFile("0 MTEXT|10 0|20 0|40 1|1 " + words + "end"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 1u);
    const auto* text = dynamic_cast<const Text2dFeature*>(read.features[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), QString::fromLatin1(words + "end"));
}

TEST_F(DxfReaderTest, TextsTakeTheirStylesFontWidthSlantAndWriting) {
    setting.SetSubstituteFontName(QStringLiteral("DejaVu Sans"));
    // Taken before the read, so that the value expected for the missing style cannot come from
    // something the read has changed.
    const QString documentFont = document.GetTextSetting()->GetFontName();
    const ReadResult read = Read(
        DxfFile("0 TEXT|7 Notes|10 0|20 0|40 2|1 a|0 TEXT|7 ROMANS|10 0|20 5|40 2|1 b"
                "|0 TEXT|7 notes|10 0|20 10|40 2|41 0.5|1 c|0 MTEXT|7 Own|10 0|20 15|40 2|1 d"
                "|0 TEXT|7 Missing|10 0|20 20|40 2|1 e|0 TEXT|7 Tate|10 0|20 25|40 2|1 f",
                "0 TABLE|2 STYLE|0 STYLE|2 Notes|70 0|40 0|41 0.8|50 15|3 arial.ttf|4 "
                "|0 STYLE|2 ROMANS|70 0|41 1|50 0|3 romans.shx|0 STYLE|2 Own|70 0|41 1|3 IPAGothic"
                "|0 STYLE|2 Tate|70 4|41 1|3 txt|4 extfont2.shx|0 ENDTAB"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 6u);
    // Style names match without regard to case, so notes finds Notes, and the text's own width 0.5
    // wins over the style's 0.8. For romans.shx, and for txt with its second font file, the
    // substitute set above stands in. A plain font name, as in Own, is used as it is, and a style
    // that the table lacks leaves the document's font. Flag 4 in the style's group 70 means
    // vertical writing, which is layout 1.
    const struct {
        QString font;
        double width;
        double slant;
        int layout;
    } expected[] = {
        {QStringLiteral("Arial"), 0.8, 15, 0},   {QStringLiteral("DejaVu Sans"), 1, 0, 0},
        {QStringLiteral("Arial"), 0.5, 15, 0},  // the text's own width
        {QStringLiteral("IPAGothic"), 1, 0, 0},  {documentFont, 1, 0, 0},
        {QStringLiteral("DejaVu Sans"), 1, 0, 1}};
    for (std::size_t i = 0; i < read.features.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* text = dynamic_cast<const Text2dFeature*>(read.features[i]);
        ASSERT_NE(text, nullptr);
        const TextSetting style = text->GetTextSetting();
        EXPECT_EQ(style.GetFontName(), expected[i].font);
        EXPECT_NEAR(style.GetWidthFactor(), expected[i].width, 1e-9);
        EXPECT_NEAR(style.GetSlantAngle(), expected[i].slant, 1e-9);
        EXPECT_EQ(style.GetLayout(), expected[i].layout);
    }
}

TEST_F(DxfReaderTest, TextHeightFollowsTheAdjustmentSetting) {
    const QByteArray file = DxfFile("0 TEXT|10 0|20 0|40 2|1 a");
    // With the adjustment on and its automatic factor off, the factor given below counts: 2 * 1.5
    // = 3.
    setting.AdjustmentTextHightRead = 1;
    setting.AdjustmentTextHightFacterAutoRead = 0;
    setting.TextHiFacterRead = 1.5;
    ReadResult read = Read(file);
    ASSERT_EQ(read.features.size(), 1u);
    EXPECT_NEAR(dxftest::CapitalHeight(
                    static_cast<const Text2dFeature*>(read.features[0])->GetTextSetting()),
                3.0, kTol);
}

TEST_F(DxfReaderTest, TheGlobalLineTypeScaleLengthensTheDashes) {
    const QByteArray tables =
        "0 TABLE|2 LTYPE|0 LTYPE|2 DASHED|70 0|72 65|73 2|40 7.5|49 5|49 -2.5|0 ENDTAB"
        "|0 TABLE|2 LAYER|0 LAYER|2 Walls|70 0|62 1|6 DASHED|0 ENDTAB";
    const ReadResult read = Read(DxfFile("0 LINE|8 Walls|10 0|20 0|11 1|21 1", tables,
                                         QByteArray(dxftest::kHeader) + "|9 $LTSCALE|40 2"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    const LineTypeFeature* dashed = document.GetLineTypeFeatureTable()->GetLineTypeByNo(
        document.GetLayerTable()->GetLayerLineTypeNo(Layer("Walls")));
    ASSERT_NE(dashed, nullptr);
    // The global scale 2 turns the dash of 5 into 10 and the gap of -2.5 into 5. Gaps are negative
    // in the file but positive in the segments, which alternate between dash and gap.
    EXPECT_EQ(dashed->GetSegments(), (std::vector<double>{10.0, 5.0}));
}

TEST_F(DxfReaderTest, LayersTakeColourLineTypeWidthAndState) {
    // In a layer, 62 is the colour number and its minus sign says that the layer is off. Group 70
    // has 1 for frozen and 4 for locked. Group 370 is the line width in hundredths of a
    // millimetre, so 50 is 0.5. Group 420 is a true colour: 1193046 is 0x123456, and it wins over
    // the 62 beside it.
    const QByteArray tables =
        "0 TABLE|2 LTYPE|0 LTYPE|2 CONTINUOUS|70 0|3 Solid|72 65|73 0|40 0"
        "|0 LTYPE|2 DASHED|70 0|3 __ __|72 65|73 2|40 7.5|49 5|49 -2.5"
        "|0 LTYPE|2 CENTER|70 0|72 65|73 4|40 20|49 12|49 -3|49 0|49 -3"
        "|0 LTYPE|2 BUSY|70 0|72 65|73 12|40 12|49 1|49 -1|49 1|49 -1|49 1|49 -1|49 1|49 -1"
        "|49 1|49 -1|49 1|49 -1|0 ENDTAB"
        "|0 TABLE|2 LAYER|0 LAYER|2 0|70 0|62 7|6 CONTINUOUS"
        "|0 LAYER|2 Walls|70 0|62 1|6 DASHED|370 50"
        "|0 LAYER|2 Axes|70 4|62 5|6 CENTER|370 18"
        "|0 LAYER|2 Hidden|70 1|62 3|420 1193046|6 BUSY"
        "|0 LAYER|2 Off|70 0|62 -2|6 CONTINUOUS|0 ENDTAB";
    const ReadResult read = Read(DxfFile("0 LINE|8 Walls|10 0|20 0|11 1|21 1", tables));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    const LayerFeatureTable* layers = document.GetLayerTable();
    const LineTypeFeatureTable* lineTypes = document.GetLineTypeFeatureTable();
    const ColorFeatureTable* colors = document.GetColorFeatureTable();
    ASSERT_EQ(layers->GetLayerCount(), 5);

    // Colour 7 is white in the file. Black is expected because of the setting's
    // WhiteIsChagedQKBlack switch, which a later test turns off.
    EXPECT_EQ(colors->GetColorRef(layers->GetLayerColorNo(Layer("0"))),
              ColorFeature::MakeColorRef(0, 0, 0))
        << "white becomes black";
    EXPECT_EQ(document.GetCurrentLayerID(), Layer("0"));

    const RecordId walls = Layer("Walls");
    EXPECT_EQ(colors->GetColorRef(layers->GetLayerColorNo(walls)),
              ColorFeature::MakeColorRef(255, 0, 0));
    const LineTypeFeature* dashed = lineTypes->GetLineTypeByNo(layers->GetLayerLineTypeNo(walls));
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->GetLineTypeName(), QStringLiteral("DASHED"));
    EXPECT_EQ(dashed->GetSegments(), (std::vector<double>{5.0, 2.5}));
    EXPECT_DOUBLE_EQ(
        document.GetLineWidthFeatureTable()->GetLineWidth(layers->GetLayerLineWidthNo(walls)), 0.5);

    const RecordId axes = Layer("Axes");
    EXPECT_EQ(layers->GetLayerState(axes), 1) << "locked: shown, not editable";
    const LineTypeFeature* center = lineTypes->GetLineTypeByNo(layers->GetLayerLineTypeNo(axes));
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->GetSegmentCount(), 4) << "the dot is a short dash";
    EXPECT_DOUBLE_EQ(
        document.GetLineWidthFeatureTable()->GetLineWidth(layers->GetLayerLineWidthNo(axes)), 0.18);

    const RecordId hidden = Layer("Hidden");
    EXPECT_EQ(layers->GetLayerState(hidden), 2) << "frozen";
    EXPECT_EQ(colors->GetColorRef(layers->GetLayerColorNo(hidden)),
              ColorFeature::MakeColorRef(0x12, 0x34, 0x56))
        << "a true colour takes a user colour";
    EXPECT_EQ(layers->GetLayerLineTypeNo(hidden), 15) << "twelve dashes: the nearest standard";
    // This layer has no group 370, so it takes the default width of the setting.
    EXPECT_DOUBLE_EQ(
        document.GetLineWidthFeatureTable()->GetLineWidth(layers->GetLayerLineWidthNo(hidden)),
        setting.DefLineWidth);

    // A layer that is off and one that is frozen end in the same state 2; the state alone does not
    // tell them apart.
    EXPECT_EQ(layers->GetLayerState(Layer("Off")), 2);

    ASSERT_EQ(read.features.size(), 1u);
    const Feature2dBase* line = read.features[0];
    // The line has no colour, line type or width group, so all three stay tied to the layer
    // instead of being copied from it. A later change to the layer thus still reaches the line.
    EXPECT_EQ(line->GetLayerID(), walls);
    EXPECT_TRUE(line->IsLayerColorNo());
    EXPECT_TRUE(line->IsLayerLineTypeNo());
    EXPECT_TRUE(line->IsLayerLineWidthNo());
}

TEST_F(DxfReaderTest, EntityColoursLineTypesAndWidths) {
    const QByteArray tables =
        "0 TABLE|2 LTYPE|0 LTYPE|2 DASHED|70 0|72 65|73 2|40 3|49 2|49 -1|0 ENDTAB";
    // The lines try different ways to state a property. Width -3 asks for the default; ACI 30 and
    // width 53 have no entry in the tables and are kept on the feature itself, with -1 as the
    // table number; 65280 is 0x00FF00, green. Colour 0 means by block, and in the model space
    // there is no insert to take a colour from.
    const QByteArray file = DxfFile(
        "0 LINE|8 New|62 1|6 DASHED|370 35|10 0|20 0|11 1|21 0"
        "|0 LINE|8 New|62 7|370 -3|10 0|20 0|11 1|21 0"
        "|0 LINE|8 New|62 30|6 Continuous|370 53|10 0|20 0|11 1|21 0"
        "|0 LINE|8 New|62 5|420 65280|10 0|20 0|11 1|21 0"
        "|0 LINE|8 New|62 0|6 BYLAYER|10 0|20 0|11 1|21 0",
        tables);
    ReadResult read = Read(file);
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 5u);
    const ColorFeatureTable* colors = document.GetColorFeatureTable();
    const LineWidthFeatureTable* widths = document.GetLineWidthFeatureTable();
    EXPECT_NE(Layer("New"), -1) << "a layer the table lacks is made";

    EXPECT_EQ(colors->GetColorRef(read.features[0]->GetColorNo()),
              ColorFeature::MakeColorRef(255, 0, 0));
    EXPECT_EQ(
        document.GetLineTypeFeatureTable()->GetLineTypeName(read.features[0]->GetLineTypeNo()),
        QStringLiteral("DASHED"));
    EXPECT_DOUBLE_EQ(widths->GetLineWidth(read.features[0]->GetLineWidthNo()), 0.35);

    EXPECT_EQ(colors->GetColorRef(read.features[1]->GetColorNo()),
              ColorFeature::MakeColorRef(0, 0, 0));
    EXPECT_DOUBLE_EQ(widths->GetLineWidth(read.features[1]->GetLineWidthNo()),
                     setting.DefLineWidth);

    // ACI 30 is orange (255, 127, 0): no table colour, so a direct one.
    EXPECT_EQ(read.features[2]->GetColorNo(), -1);
    EXPECT_EQ(read.features[2]->GetColor(), ColorFeature::MakeColorRef(255, 127, 0));
    EXPECT_EQ(read.features[2]->GetLineTypeNo(), 1);
    EXPECT_EQ(read.features[2]->GetLineWidthNo(), -1);
    EXPECT_DOUBLE_EQ(read.features[2]->GetLineWidth(), 0.53);

    EXPECT_EQ(colors->GetColorRef(read.features[3]->GetColorNo()),
              ColorFeature::MakeColorRef(0, 255, 0))
        << "the true colour wins over the ACI";
    EXPECT_EQ(colors->GetColorRef(read.features[4]->GetColorNo()),
              ColorFeature::MakeColorRef(0, 0, 0))
        << "by block in the model space: white, turned black";
    EXPECT_TRUE(read.features[4]->IsLayerLineTypeNo());

    Draw2dDocument keepWhite;
    setting.WhiteIsChagedQKBlack = 0;
    ASSERT_EQ(DxfReader(keepWhite, setting).ReadData(file), AcadConvert::kDone);
    // The inner call finds the first record and the outer one the record after it, which is the
    // line with colour 7. With the switch off it has to stay white.
    const Feature2dBase* white = keepWhite.GetFeature(
        keepWhite.GetNextFeatureRecordID(keepWhite.GetNextFeatureRecordID(-1, 0), 0));
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(keepWhite.GetColorFeatureTable()->GetColorRef(white->GetColorNo()),
              ColorFeature::MakeColorRef(255, 255, 255));
}

TEST_F(DxfReaderTest, AciColoursHaveTheirPaletteValues) {
    struct Case {
        int aci;
        int r, g, b;
    };
    const Case cases[] = {{1, 255, 0, 0},      {8, 128, 128, 128}, {10, 255, 0, 0},
                          {11, 255, 127, 127}, {40, 255, 191, 0},  {130, 0, 255, 255},
                          {250, 51, 51, 51},   {255, 0, 0, 0}};  // white turned black
    QByteArray entities;
    for (const Case& c : cases) {
        entities += "|0 POINT|62 " + QByteArray::number(c.aci) + "|10 0|20 0";
    }
    const ReadResult read = Read(DxfFile(entities));
    ASSERT_EQ(read.features.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Feature2dBase* point = read.features[i];
        // A number below 0 says that the colour has no table entry and sits on the feature itself;
        // otherwise the table has to be asked. The test accepts either way of storing it, as long
        // as the palette value comes out.
        const ColorRef color =
            point->GetColorNo() < 0
                ? point->GetColor()
                : document.GetColorFeatureTable()->GetColorRef(point->GetColorNo());
        EXPECT_EQ(color, ColorFeature::MakeColorRef(cases[i].r, cases[i].g, cases[i].b))
            << cases[i].aci;
    }
}

TEST_F(DxfReaderTest, OldFilesUseTheirCodePageNewOnesUtf8) {
    // "図面" in Shift-JIS and in UTF-8; the layer name too.
    const QByteArray sjis = "\x90\x7D\x96\xCA";
    const QByteArray utf8 = "\xE5\x9B\xB3\xE9\x9D\xA2";
    const QString expected = QString::fromUtf8(utf8);
    // The MTEXT spells the two characters as escapes: \U+56F3 is the Unicode value of the first,
    // and \M+196CA gives the bytes 96 CA of the second, the same as the last two in sjis. Raw
    // bytes and escapes must lead to one text.
    ReadResult read = Read(DxfFile("0 TEXT|8 " + sjis + "|10 0|20 0|40 1|1 " + sjis +
                                       "|0 MTEXT|10 0|20 0|40 1|1 \\U+56F3\\M+196CA",
                                   QByteArray(), "9 $ACADVER|1 AC1015|9 $DWGCODEPAGE|3 ANSI_932"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 2u);
    EXPECT_EQ(static_cast<const Text2dFeature*>(read.features[0])->GetText(), expected);
    EXPECT_EQ(static_cast<const Text2dFeature*>(read.features[1])->GetText(), expected);
    EXPECT_NE(Layer(expected), -1);

    Draw2dDocument modern;
    // The version counts for more than the code page here: the file still names ANSI_932, but from
    // AC1021 on its bytes are UTF-8.
    ASSERT_EQ(DxfReader(modern, setting)
                  .ReadData(DxfFile("0 TEXT|10 0|20 0|40 1|1 " + utf8, QByteArray(),
                                    "9 $ACADVER|1 AC1021|9 $DWGCODEPAGE|3 ANSI_932")),
              AcadConvert::kDone);
    const auto* text =
        static_cast<const Text2dFeature*>(modern.GetFeature(modern.GetNextFeatureRecordID(-1, 0)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), expected);

    // Bytes the code page does not know stand as replacement characters.
    Draw2dDocument broken;
    ASSERT_EQ(DxfReader(broken, setting)
                  .ReadData(DxfFile("0 TEXT|10 0|20 0|40 1|1 a\x81", QByteArray(),
                                    "9 $ACADVER|1 AC1015|9 $DWGCODEPAGE|3 ANSI_932")),
              AcadConvert::kDone);
    // 0x81 is the first half of a two-byte character, and the text ends right after it. The text
    // is kept, with U+FFFD in the place of the broken character.
    const auto* cut =
        static_cast<const Text2dFeature*>(broken.GetFeature(broken.GetNextFeatureRecordID(-1, 0)));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetText(), QStringLiteral("a\uFFFD"));
}

TEST_F(DxfReaderTest, DwgFilesAndBareSentinelsAreNotReadable) {
    // The lengths are given because the data holds zero bytes, at which a plain string would end.
    // kNotReadable is the answer to DWG version marks and to a binary sentinel with nothing behind
    // it; empty data and text without any section are kMalformed instead.
    EXPECT_EQ(Read(QByteArray("AutoCAD Binary DXF\r\n\x1a\x00", 22)).code,
              AcadConvert::kNotReadable);
    EXPECT_EQ(Read(QByteArray("AC1015\x00\x00\x00\x00\x00\x0f", 12)).code,
              AcadConvert::kNotReadable);
    EXPECT_EQ(Read(QByteArray("AC1.50\x00\x00", 8)).code, AcadConvert::kNotReadable);
    EXPECT_EQ(Read("").code, AcadConvert::kMalformed);
    EXPECT_EQ(Read("hello\nworld\n").code, AcadConvert::kMalformed);
}

TEST_F(DxfReaderTest, WindowsLineEndingsCommentsAndBareFilesRead) {
    // The data starts with a UTF-8 byte order mark and a 999 comment, and it has neither HEADER
    // nor TABLES. The line ends are changed to \r\n afterwards, so a reader that left the \r on a
    // value would not recognise SECTION.
    QByteArray windows = "\xEF\xBB\xBF" + Groups(
                                              "999 made by hand|0 SECTION|2 ENTITIES"
                                              "|0 LINE|10 0|20 0|11 1|21 1|0 ENDSEC|0 EOF");
    windows.replace("\n", "\r\n");
    ReadResult read = Read(windows);
    EXPECT_EQ(read.code, AcadConvert::kDone);
    EXPECT_EQ(read.features.size(), 1u);
}

// Binary DXF groups with two-byte codes (or one-byte ones, as up to R12).
QByteArray BinaryGroups(
    const std::vector<std::pair<int, std::variant<const char*, double>>>& groups, bool wide) {
    // The sentinel is 22 bytes long: these 21 and the zero byte appended next. The first group
    // must start right behind it.
    QByteArray out("AutoCAD Binary DXF\r\n\x1a", 21);
    out.append('\0');
    for (const auto& [code, value] : groups) {
        // The low byte goes first. In the narrow form the high byte is left out, so such data can
        // hold just the codes below 256.
        out.append(static_cast<char>(code & 0xFF));
        if (wide) {
            out.append(static_cast<char>(code >> 8));
        }
        if (const auto* text = std::get_if<const char*>(&value)) {
            // A text ends with a zero byte, while a number has a fixed length of eight bytes and
            // no end mark. The type held in the variant decides between them, so it has to suit
            // the group code.
            out.append(*text).append('\0');
        } else {
            const double real = std::get<double>(value);
            out.append(reinterpret_cast<const char*>(&real), sizeof real);  // little-endian here
        }
    }
    return out;
}

TEST_F(DxfReaderTest, BinaryFilesReadAsTheirTextAndCutOnesKeepWhatCameBefore) {
    // Nothing but the data tells the reader how wide the codes are, so both forms go through the
    // same call and the same checks.
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        const QByteArray data = BinaryGroups({{0, "SECTION"},
                                              {2, "ENTITIES"},
                                              {0, "LINE"},
                                              {8, "Walls"},
                                              {10, 1.5},
                                              {20, 2.0},
                                              {11, -4.0},
                                              {21, 1e3},
                                              {0, "CIRCLE"},
                                              {10, 0.0},
                                              {20, 0.0},
                                              {40, 2.0},
                                              {0, "ENDSEC"},
                                              {0, "EOF"}},
                                             wide);
        Draw2dDocument whole;
        ASSERT_EQ(DxfReader(whole, setting).ReadData(data), AcadConvert::kDone);
        const auto* line = dynamic_cast<const Line2dFeature*>(
            whole.GetFeature(whole.GetNextFeatureRecordID(-1, 0)));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetStartPoint().X(), 1.5);
        EXPECT_EQ(line->GetEndPoint().Y(), 1e3);
        EXPECT_EQ(line->GetLayerID(),
                  whole.GetLayerTable()->GetLayerIDFromName(-1, QStringLiteral("Walls")));
        // Cut inside the circle's radius: the line stays.
        Draw2dDocument cut;
        // Six bytes before ENDSEC lies inside the radius: with two-byte codes the cut leaves 4 of
        // its 8 bytes, with one-byte codes 3. The circle is lost, and the read still ends as kDone
        // with the line as its one feature.
        ASSERT_EQ(DxfReader(cut, setting).ReadData(data.left(data.indexOf("ENDSEC") - 6)),
                  AcadConvert::kDone);
        ASSERT_NE(cut.GetNextFeatureRecordID(-1, 0), -1);
        EXPECT_EQ(cut.GetNextFeatureRecordID(cut.GetNextFeatureRecordID(-1, 0), 0), -1);
    }
}

TEST_F(DxfReaderTest, WithoutASectionItIsNoDxfFile) {
    // None of these has a section that the reader can open, which makes the data as a whole
    // malformed. Once a section has opened, damage of the same kind costs single objects, as the
    // next test shows.
    const QByteArray cases[] = {
        Groups("0 LINE|10 0|0 EOF"),                              // outside sections
        Groups("x1 SECTION|2 ENTITIES|0 LINE|0 ENDSEC|0 EOF"),    // code not a number
        Groups("5000 SECTION|2 ENTITIES|0 LINE|0 ENDSEC|0 EOF"),  // code out of range
        Groups("0 SECTION").chopped(4),                           // value missing
    };
    for (const QByteArray& data : cases) {
        Draw2dDocument fresh;
        EXPECT_EQ(DxfReader(fresh, setting).ReadData(data), AcadConvert::kMalformed)
            << data.constData();
    }
}

TEST_F(DxfReaderTest, DamageLosesOnlyTheObjectsItLiesInAndIsReported) {
    const QByteArray line = "|0 LINE|10 0|20 0|11 1|21 1";
    // A case names the features that must be left and the skipped list as the reader reports it.
    // An empty list means that nothing was reported: a missing EOF or ENDSEC is no loss as long as
    // the objects before it are complete.
    const struct {
        QByteArray data;
        std::size_t features;
        const char* skipped;  // type:count, ...
    } cases[] = {
        // The end missing, or its EOF, or a section's ENDSEC.
        {Groups("0 SECTION|2 ENTITIES" + line + line), 2, ""},
        {Groups("0 SECTION|2 ENTITIES" + line + line + "|0 ENDSEC"), 2, ""},
        {Groups("0 SECTION|2 ENTITIES" + line + "|0 SECTION|2 OBJECTS|0 ENDSEC|0 EOF"), 1, ""},
        {Groups("0 SECTION|2 ENTITIES" + line + "|0 EOF"), 1, ""},
        // Cut inside a group.
        {Groups("0 SECTION|2 ENTITIES" + line + line).chopped(2), 1, "LINE:1"},
        {Groups("0 SECTION|2 ENTITIES" + line + "|0 LINE|10 0|20").chopped(1), 1, "LINE:1"},
        // A code that is no number, or out of range, or an object without
        // a type: that object is lost, the next one read.
        {Groups("0 SECTION|2 ENTITIES" + line + "|0 CIRCLE|1x 0|20 0|40 1" + line +
                "|0 ENDSEC|0 EOF"),
         2, "CIRCLE:1"},
        {Groups("0 SECTION|2 ENTITIES|0 LINE|10 0|5000 0|11 1|21 1" + line + line +
                "|0 LINE|10 0|-9 0|0 ENDSEC|0 EOF"),
         2, "LINE:2"},
        {Groups("0 SECTION|2 ENTITIES|0  |10 0|70 0" + line + "|0 ENDSEC|0 EOF"), 1, ":1"},
        // A damaged value loses its entity alone; a zero byte is no damage
        // to the structure.
        {Groups("0 SECTION|2 ENTITIES|0 LINE|10 0|20 0|11 1|21 1y" + line + "|0 ENDSEC|0 EOF"), 1,
         "LINE:1"},
        {Groups("0 SECTION|2 ENTITIES|0 TEXT|10 0|20 0|40 1|1 a" + QByteArray(1, '\0') + "b" +
                line + "|0 ENDSEC|0 EOF"),
         2, ""},
        // A lost ENDSEC or SECTION: the section ends at the next, and what
        // lies outside any section is lost.
        {Groups("0 SECTION|2 HEADER|9 $ACADVER|1 AC1015|0 ENDSEX|0 SECTION|2 ENTITIES" + line +
                "|0 ENDSEC|0 EOF"),
         1, ""},
        {Groups("0 SECTION|2 TABLES|0 ENDSEC|0 SECTIOM|2 ENTITIES|0 LINE|1x 0|0 CIRCLE|10 0|20 "
                "0|40 1|0 ENDSEC|0 EOF"),
         0, "SECTIOM:1,LINE:1,CIRCLE:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        Draw2dDocument fresh;
        // One setting serves all the cases, so the exact comparison below also shows that a read
        // starts its list of skipped entities anew.
        ASSERT_EQ(DxfReader(fresh, setting).ReadData(c.data), AcadConvert::kDone);
        std::size_t count = 0;
        for (RecordId id = fresh.GetNextFeatureRecordID(-1, 0); id != -1;
             id = fresh.GetNextFeatureRecordID(id, 0)) {
            ++count;
        }
        EXPECT_EQ(count, c.features);
        QStringList skipped;
        // The list counts by type: two damaged lines make "LINE:2", and an object without a type
        // stands under an empty name, as ":1".
        for (const auto& [type, number] : setting.GetSkippedEntities()) {
            skipped << type + u':' + QString::number(number);
        }
        EXPECT_EQ(skipped.join(u','), QLatin1String(c.skipped));
    }
}

TEST_F(DxfReaderTest, HostileValuesLoseTheirEntityNotTheFile) {
    QByteArray longName(5000, 'L');
    // The first five lines and the circle are lost to a coordinate or radius that is no number,
    // far too large or small, hexadecimal or negative. A stated count of 2000000000 vertices must
    // not be believed; those present count. In the line that stays, the code -5 and the nan under
    // 1040 touch no coordinate and do no harm. The VERTEX without a POLYLINE and the POLYLINE with
    // flag 64 and a single vertex give nothing.
    const ReadResult read =
        Read(DxfFile("0 LINE|10 nan|20 0|11 1|21 1"
                     "|0 LINE|10 1e300|20 0|11 1|21 1"
                     "|0 LINE|10 1e400|20 -inf|11 1|21 1"
                     "|0 LINE|10 0|20 4.9e-324|11 1|21 1"
                     "|0 LINE|10 0x10|20 0|11 1|21 1"
                     "|0 CIRCLE|10 0|20 0|40 -1"
                     "|0 LWPOLYLINE|90 2000000000|42 5|20 3|10 0|20 0|10 1|20 1"
                     "|0 LWPOLYLINE|42 1"
                     "|0 SPLINE|71 3|72 99999999|73 99999999|74 99999999|41 2|40 0|20 1"
                     "|0 SPLINE|71 99|72 0|73 0|10 0|20 0|10 1|20 1|10 2|20 0"
                     "|0 LINE|-5 x|1001 APP|1040 nan|8 " +
                     longName +
                     "|10 0|20 0|11 2|21 0"
                     "|0 VERTEX|10 0|20 0|0 SEQEND"
                     "|0 POLYLINE|70 64|0 VERTEX|10 0|20 0|71 1|72 2|0 SEQEND"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    // The polyline with the huge count and stray groups keeps its two
    // vertices; the spline of degree 99 becomes its control polygon; the
    // line with application data and a long layer name comes in.
    ASSERT_EQ(read.features.size(), 3u);
    EXPECT_EQ(dynamic_cast<const Polyline2dFeature*>(read.features[0])->GetPointSize(), 2);
    EXPECT_EQ(dynamic_cast<const Polyline2dFeature*>(read.features[1])->GetPointSize(), 3);
    EXPECT_NE(dynamic_cast<const Line2dFeature*>(read.features[2]), nullptr);
}

TEST_F(DxfReaderTest, NumbersReadInEveryPlainDecimalForm) {
    // Written as the file has them, a comma taken as the decimal point.
    const ReadResult read =
        Read(DxfFile("0 LINE|10 +1.5|20 2,25|11  .5 |21 5."
                     "|0 LINE|10 1E1|20 -2.5e-1|11 +-1|21 0"
                     "|0 LINE|10 -0|20 0|11 12345678.125|21 1e12"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 2u);  // "+-1" is no number
    const auto* first = dynamic_cast<const Line2dFeature*>(read.features[0]);
    const auto* second = dynamic_cast<const Line2dFeature*>(read.features[1]);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->GetStartPoint(), TqGePnt2d(1.5, 2.25));
    EXPECT_EQ(first->GetEndPoint(), TqGePnt2d(0.5, 5.0));
    EXPECT_EQ(second->GetEndPoint(), TqGePnt2d(12345678.125, 1e12));
}

TEST_F(DxfReaderTest, AReadLeavesNoHistoryAndItsFeaturesFindable) {
    QByteArray entities;
    for (int i = 0; i < 3000; ++i) {
        // Line i stands upright at x = i from y = 0 to 1, and i % 7 spreads the lines over the
        // layers L0 to L6.
        entities += "|0 LINE|8 L" + QByteArray::number(i % 7) + "|10 " + QByteArray::number(i) +
                    "|20 0|11 " + QByteArray::number(i) + "|21 1";
    }
    const ReadResult read = Read(DxfFile(entities));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 3000u);
    // A read is no step that can be undone, so the undo list stays empty even after 3000 added
    // lines.
    EXPECT_FALSE(document.CanUndo());
    EXPECT_NE(Layer(QStringLiteral("L6")), kNoRecord);
    std::vector<RecordId> found;
    // The box from 99.5 to 102.5 meets the lines at x = 100, 101 and 102. The index has to answer
    // straight after the read, with no call here to rebuild it.
    document.GetSpatialIndex(document.GetActiveDrawingFeature()->GetDrawingID())
        ->Query(TqGeBndBox2d(99.5, 0.25, 102.5, 0.75), found);
    EXPECT_EQ(found.size(), 3u);
}

TEST_F(DxfReaderTest, TheModelSpaceIsLaidOutOnThePaperAsTheSettingSays) {
    struct Case {
        const char* name;
        QByteArray entities;
        int paperType;
        int orientation;
        int autoScale;
        double numerator;
        double denominator;
        int origin;  // 0 lower left, 1 centre
        double paperWidth;
        double paperHeight;
        double scaleNumerator;
        double scaleDenominator;
        TqGePnt2d layoutOrigin;
    };
    const QByteArray building = "0 LINE|10 1000|20 2000|11 11000|21 9000";
    const QByteArray part = "0 LINE|10 0|20 0|11 10|21 5";
    // For the building, 10000 / 400 = 25 but 7000 / 277 is about 25.3, so 1:25 is not enough and
    // 1:50 is taken. At that scale the corner (1000, 2000) is (20, 40) and must come to the margin
    // at (10, 10), which gives the origin (-10, -30). Centred at 1:1, the middle (5, 2.5) goes to
    // the middle of the sheet, (105, 148.5). For the small part 400 / 10 = 40 would fit, yet the
    // expected scale is 20:1.
    const Case cases[] = {
        // 10000 x 7000 in 400 x 277: 1:50, the corner at the margins.
        {"fit", building, 3, 1, 1, 1, 1, 0, 420, 297, 1, 50, {10 - 20, 10 - 40}},
        {"set scale, centred", part, 4, 0, 0, 1, 1, 1, 210, 297, 1, 1, {105 - 5, 148.5 - 2.5}},
        {"enlarged", part, 3, 1, 1, 1, 1, 0, 420, 297, 20, 1, {10, 10}},
        {"free size", building, 5, 1, 1, 1, 1, 0, 500, 300, 1, 50, {10 - 20, 10 - 40}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Draw2dDocument target;
        ACadConvSetting placing;
        placing.PaperType = item.paperType;
        placing.PaperOrientType = item.orientation;
        // The free size case, type 5, takes these two values. The cases of types 3 and 4 keep
        // their own sheet sizes although the values are set for them too.
        placing.PaperSizeX = 500;
        placing.PaperSizeY = 300;
        placing.AutoScale = item.autoScale;
        placing.ScaleNumerator = item.numerator;
        placing.ScaleDenominator = item.denominator;
        placing.PartLayoutOrgPointType = item.origin;
        ASSERT_EQ(DxfReader(target, placing).ReadData(DxfFile(item.entities)), AcadConvert::kDone);

        const DrawingFeatureBase* paper = target.GetActiveDrawingFeature();
        ASSERT_TRUE(paper != nullptr && paper->IsPaperFeature());
        // The paper has no features of its own: the line goes into a second drawing named Model,
        // and the paper shows it through a layout.
        EXPECT_EQ(target.GetFeatureCount(paper->GetDrawingID()), 0);
        const auto* sheet = static_cast<const Paper2dFeature*>(paper);
        EXPECT_DOUBLE_EQ(sheet->GetPaperWidth(), item.paperWidth);
        EXPECT_DOUBLE_EQ(sheet->GetPaperHeight(), item.paperHeight);
        const DrawingFeatureBase* model = target.ChangeDrawingFeature(QStringLiteral("Model"));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(target.GetFeatureCount(model->GetDrawingID()), 1);
        const PartDrawingLayout* layout = nullptr;
        // The order list is not taken to hold just the wanted layout; the one that shows the model
        // is picked by its drawing ID.
        for (const RecordId id : paper->GetPartLayoutOrderList()) {
            const PartDrawingLayout* candidate = target.GetPartLayoutByID(id);
            if (candidate != nullptr && candidate->GetDrawingID() == model->GetDrawingID()) {
                layout = candidate;
            }
        }
        ASSERT_NE(layout, nullptr);
        EXPECT_DOUBLE_EQ(layout->GetScaleNumeratorX(), item.scaleNumerator);
        EXPECT_DOUBLE_EQ(layout->GetScaleDenominatorX(), item.scaleDenominator);
        EXPECT_NEAR(layout->GetOrigin().X(), item.layoutOrigin.X(), 1e-9);
        EXPECT_NEAR(layout->GetOrigin().Y(), item.layoutOrigin.Y(), 1e-9);
        // The drawing lies inside the margins.
        TqGeBndBox2d box;
        ASSERT_TRUE(target.GetFeature(target.GetNextFeatureRecordID(model->GetDrawingID(), -1, 0))
                        ->GetBox(box));
        TqGePnt2d low = box.GetMinPoint();
        TqGePnt2d high = box.GetMaxPoint();
        // In the first case the corner (1000, 2000) becomes 1000 / 50 - 10 = 10 and 2000 / 50 - 30
        // = 10. It lies right on the margin, so the comparisons need their small tolerance.
        layout->ConvertPointLocalToWorld(low);
        layout->ConvertPointLocalToWorld(high);
        EXPECT_GE(low.X(), 10 - 1e-9);
        EXPECT_GE(low.Y(), 10 - 1e-9);
        EXPECT_LE(high.X(), item.paperWidth - 10 + 1e-9);
        EXPECT_LE(high.Y(), item.paperHeight - 10 + 1e-9);
        EXPECT_EQ(placing.GetActiveDrawingFeatureName(), paper->GetDrawingName());
        EXPECT_FALSE(target.CanUndo());
    }
}

TEST_F(DxfReaderTest, APaperSpaceComesOnThePaperWithItsViewportsShowingTheModel) {
    Draw2dDocument target;
    ACadConvSetting placing;
    // Group 67 1 marks what belongs to the paper space. Of the three viewports, the one with 69 1
    // is the paper's own view, and the last, with 68 0, is off. The second is 300 x 200 about
    // (200, 200) and shows a view 400 high about (500, 0), so its scale is 200 / 400, or 1:2.
    const QByteArray file = Groups(
        "0 SECTION|2 HEADER|9 $ACADVER|1 AC1015|9 $PLIMMIN|10 0|20 0|9 $PLIMMAX|10 594|20 420"
        "|0 ENDSEC|0 SECTION|2 ENTITIES|0 LINE|10 0|20 0|11 1000|21 0"
        "|0 LINE|67 1|10 10|20 10|11 584|21 10"
        "|0 LWPOLYLINE|67 1|90 2|70 0|10 10|20 20|10 50|20 20"
        "|0 HATCH|67 1|2 SOLID|70 1|71 0|91 1|92 1|93 3|72 1|10 0|20 0|11 9|21 0|72 1|10 9|20 0"
        "|11 0|21 9|72 1|10 0|20 9|11 0|21 0|75 0|76 1|98 0"
        "|0 VIEWPORT|67 1|10 297|20 210|40 594|41 420|68 1|69 1|12 297|22 210|45 420"
        "|0 VIEWPORT|67 1|10 200|20 200|40 300|41 200|68 1|69 2|12 500|22 0|45 400"
        "|0 VIEWPORT|67 1|10 450|20 100|40 100|41 100|68 0|69 3|12 0|22 0|45 100"
        "|0 ENDSEC|0 EOF");
    ASSERT_EQ(DxfReader(target, placing).ReadData(file), AcadConvert::kDone);
    const DrawingFeatureBase* paper = target.GetActiveDrawingFeature();
    ASSERT_TRUE(paper != nullptr && paper->IsPaperFeature());
    const auto* sheet = static_cast<const Paper2dFeature*>(paper);
    EXPECT_DOUBLE_EQ(sheet->GetPaperWidth(), 594);  // the paper limits: A2
    EXPECT_DOUBLE_EQ(sheet->GetPaperHeight(), 420);
    EXPECT_EQ(target.GetFeatureCount(paper->GetDrawingID()), 3)
        << "the paper's own line, polyline and hatch";
    const DrawingFeatureBase* model = target.ChangeDrawingFeature(QStringLiteral("Model"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(target.GetFeatureCount(model->GetDrawingID()), 1);
    // The paper's own view and the one that is off make no layout.
    std::vector<const PartDrawingLayout*> layouts;
    for (const RecordId id : paper->GetPartLayoutOrderList()) {
        const PartDrawingLayout* layout = target.GetPartLayoutByID(id);
        if (layout != nullptr && layout->GetDrawingID() == model->GetDrawingID()) {
            layouts.push_back(layout);
        }
    }
    ASSERT_EQ(layouts.size(), 1u);
    const PartDrawingLayout& layout = *layouts.front();
    EXPECT_DOUBLE_EQ(layout.GetScaleNumeratorX(), 1);
    EXPECT_DOUBLE_EQ(layout.GetScaleDenominatorX(), 2);
    // The centre of the view has to fall on the centre of the viewport. At 1:2 the x of 500
    // becomes 250, so the layout's origin must lie at x = -50 and y = 200.
    TqGePnt2d centre(500, 0);
    layout.ConvertPointLocalToWorld(centre);
    EXPECT_NEAR(centre.X(), 200, 1e-9);
    EXPECT_NEAR(centre.Y(), 200, 1e-9);
    EXPECT_EQ(layout.IsRegionEnabled(), 1) << "clipped to the viewport";

    // Model space only: the paper space is left out.
    Draw2dDocument modelOnly;
    // The fixture's setting asks for the model space alone, so one line remains and the line,
    // polyline and hatch of the paper are not mixed in.
    ASSERT_EQ(DxfReader(modelOnly, setting).ReadData(file), AcadConvert::kDone);
    EXPECT_EQ(modelOnly.GetFeatureCount(modelOnly.GetActiveDrawingID()), 1);
}

// The fixture of the damage tests: every kind the reader imports.
QByteArray AllKindsFixture() {
    // The arguments are the entities, the tables, the header groups and the blocks. The ANSI_932
    // header gives a meaning to the raw bytes in the TEXT. Frame holds an insert of Door, and one
    // dimension comes without a block, so damage also meets references between objects. Both
    // damage tests below run on this data; a kind of entity added here is covered by both.
    return DxfFile(
        "0 LINE|8 Walls|62 1|10 1|20 2|11 4|21 6"
        "|0 XLINE|10 1|20 1|11 0|21 1|0 RAY|10 2|20 3|11 1|21 0|0 POINT|10 5|20 -5"
        "|0 CIRCLE|10 1|20 1|40 2.5|0 ARC|10 0|20 0|40 3|50 10|51 100"
        "|0 ELLIPSE|10 0|20 0|11 4|21 0|40 0.5|41 0|42 1.5"
        "|0 LWPOLYLINE|90 3|70 1|10 0|20 0|10 5|20 0|42 0.5|10 5|20 5"
        "|0 POLYLINE|66 1|70 0|0 VERTEX|10 0|20 0|0 VERTEX|10 1|20 1|42 -0.3|0 VERTEX|10 2|20 0"
        "|0 SEQEND"
        "|0 SPLINE|70 8|71 3|72 8|73 4|74 0|40 0|40 0|40 0|40 0|40 1|40 1|40 1|40 1"
        "|10 0|20 0|30 0|10 1|20 2|30 0|10 3|20 2|30 0|10 4|20 0|30 0"
        "|0 TEXT|10 1|20 2|11 3|21 4|40 2.5|72 1|73 2|1 \x90\x7D %%d"
        "|0 MTEXT|10 1|20 2|40 2.5|71 5|3 {\\fArial;abc}\\P|1 \\S1^2;"
        "|0 INSERT|8 Walls|2 Door|10 3|20 3|41 2|42 1|50 30|0 INSERT|2 Frame|10 0|20 0|70 3|71 "
        "2|44 5|45 5"
        "|0 INSERT|2 Door|66 1|10 9|20 9|0 ATTRIB|10 9|20 9|40 1|1 v|2 T|70 0|74 2|0 SEQEND"
        "|0 DIMENSION|8 Walls|2 *D1|10 0|20 3|11 5|21 3.2|70 160|1 <> mm|13 0|23 0|14 10|24 0|50 0"
        "|0 DIMENSION|2 *D1|10 0|20 0|70 6|13 0|23 0|14 10|24 3"
        "|0 DIMENSION|10 2|20 2|11 0|21 0|70 5|13 5|23 0|14 0|24 5|15 0|25 0"
        "|0 LEADER|71 1|73 0|76 3|10 0|20 0|10 5|20 5|10 8|20 5"
        "|0 HATCH|8 Walls|10 0|20 0|30 0|2 ANSI31|70 0|71 0|91 2|92 7|72 1|73 1|93 4|10 0|20 0"
        "|42 0.4|10 10|20 0|10 10|20 10|10 0|20 10|97 1|330 1F|92 16|93 4|72 1|10 2|20 2|11 5|21 2"
        "|72 2|10 5|20 3|40 1|50 270|51 90|73 1|72 3|10 4|20 4|11 1|21 0|40 0.5|50 0|51 180|73 1"
        "|72 4|94 3|73 0|74 0|95 8|96 4|40 0|40 0|40 0|40 0|40 1|40 1|40 1|40 1|10 3|20 4"
        "|10 2.5|20 3.5|10 2|20 3|10 2|20 2|97 0|75 1|76 1|52 15|41 2|77 0|78 1|53 45|43 0|44 0"
        "|45 -2|46 2|79 0|98 1|10 5|20 5"
        "|0 LWPOLYLINE|90 3|70 0|43 0.5|10 20|20 0|10 25|20 0|42 1|10 25|20 5|40 1|41 0"
        "|0 POLYLINE|66 1|70 1|40 1|41 1|0 VERTEX|10 30|20 0|0 VERTEX|10 35|20 0|40 0|41 2"
        "|0 VERTEX|10 35|20 5|42 0.5|0 SEQEND",
        "0 TABLE|2 LTYPE|0 LTYPE|2 DASHED|70 0|72 65|73 2|40 7.5|49 5|49 -2.5|0 ENDTAB"
        "|0 TABLE|2 LAYER|0 LAYER|2 Walls|70 0|62 1|6 DASHED|370 50|0 ENDTAB",
        "9 $ACADVER|1 AC1015|9 $DWGCODEPAGE|3 ANSI_932",
        "0 BLOCK|2 Door|70 0|10 0|20 0|0 LINE|62 0|10 0|20 0|11 1|21 0|0 ARC|10 0|20 0|40 1|50 "
        "0|51 90|0 HATCH|62 0|2 SOLID|70 1|91 1|92 1|93 2|72 1|10 -1|20 0|11 1|21 0"
        "|72 2|10 0|20 0|40 1|50 0|51 180|73 0|75 0"
        "|0 ENDBLK|0 BLOCK|2 Frame|70 0|10 0|20 0|0 INSERT|2 Door|10 1|20 1|0 CIRCLE|10 0|20 0|40 1"
        "|0 ENDBLK|0 BLOCK|2 *D1|70 1|10 0|20 0|0 LINE|62 0|10 0|20 0|11 0|21 3"
        "|0 SOLID|10 0|20 3|11 1|21 3.2|12 1|22 2.8|13 1|23 2.8|0 MTEXT|10 5|20 3.2|40 0.25|1 10"
        "|0 POINT|8 Defpoints|10 0|20 0|0 ENDBLK");
}

TEST_F(DxfReaderTest, EveryTruncationKeepsWhatCameBefore) {
    const QByteArray data = AllKindsFixture();
    const ReadResult whole = Read(data);
    ASSERT_EQ(whole.code, AcadConvert::kDone);
    // An entity cut short may come as fewer or more pieces.
    constexpr std::size_t kSlack = 3;
    std::size_t last = 0;
    for (int hundredth = 0; hundredth < 100; ++hundredth) {
        SCOPED_TRACE(hundredth);
        Draw2dDocument fresh;
        // The cuts follow the size of the data and not its structure, so they may fall inside a
        // code, a value or a block.
        const QByteArray cut = data.left(data.size() * hundredth / 100);
        const int code = DxfReader(fresh, setting).ReadData(cut);
        // Before the first section there is nothing to read.
        if (!cut.contains("SECTION\n2\n")) {
            EXPECT_EQ(code, AcadConvert::kMalformed);
            continue;
        }
        ASSERT_EQ(code, AcadConvert::kDone);
        std::size_t count = 0;
        for (RecordId id = fresh.GetNextFeatureRecordID(-1, 0); id != -1;
             id = fresh.GetNextFeatureRecordID(id, 0)) {
            ++count;
        }
        EXPECT_LE(count, whole.features.size() + kSlack);
        // The slack is added on this side instead of being taken from last, because the counts are
        // unsigned: 0 - 3 would wrap to a huge number and fail the comparison.
        EXPECT_GE(count + kSlack, last) << "what came before stays";
        last = count;
    }
    EXPECT_GE(last + kSlack, whole.features.size());
}

TEST_F(DxfReaderTest, FlippedBytesNeverCrash) {
    const QByteArray data = AllKindsFixture();
    // The fixed seed gives the same damage each time, so a reported run number can be repeated.
    // The values are drawn one after another; a draw added or removed changes the runs after it.
    std::mt19937 random(35);
    for (int run = 0; run < 600; ++run) {
        QByteArray damaged = data;
        // Run 0 flips one bit, run 3 four, and run 4 one again. Two flips can hit the same bit and
        // cancel each other, which does no harm here.
        const int flips = 1 + run % 4;
        for (int i = 0; i < flips; ++i) {
            const auto at =
                static_cast<qsizetype>(random() % static_cast<unsigned>(damaged.size()));
            damaged[at] = static_cast<char>(damaged[at] ^ static_cast<char>(1 << (random() % 8)));
        }
        Draw2dDocument fresh;
        const int code = DxfReader(fresh, setting).ReadData(damaged);
        // Damaged data may be read or refused, and the refusals are negative codes; other positive
        // values would be wrong. The box is worked out afterwards so that the features are also
        // used, not just created.
        EXPECT_TRUE(code == AcadConvert::kDone || code < 0) << run;
        // Whatever was made is a document the program can go on with.
        TqGeBndBox2d box;
        fresh.GetAllFeatureBox(box);
    }
}

// Travels through the reader as the untyped context pointer, so it must live until the read
// returns.
struct ReadProgressLog {
    std::vector<NotifyProgressInfo> calls;
    int cancelAtStep = -1;  // the step that answers 0; -1 never
    int steps = 0;
};

// Keeps a copy of each report, not the pointer. The answer 0 asks for a cancel and is given to a
// step report alone; the other stages get 1. The step number is compared before it is counted up,
// so cancelAtStep = 0 refuses the very first step, and -1 matches none.
std::int32_t LogReadProgress(NotifyProgressInfo* info, void* context) {
    auto* log = static_cast<ReadProgressLog*>(context);
    log->calls.push_back(*info);
    if (info->m_stage == NotifyProgressInfo::kStageStep) {
        return log->steps++ == log->cancelAtStep ? 0 : 1;
    }
    return 1;
}

TEST_F(DxfReaderTest, ProgressRunsFromBeginToEndInPercentSteps) {
    QByteArray entities;
    for (int i = 0; i < 400; ++i) {
        entities +=
            "|0 LINE|10 0|20 " + QByteArray::number(i) + "|11 5|21 " + QByteArray::number(i);
    }
    ReadProgressLog log;
    const ReadResult read = Read(DxfFile(entities), LogReadProgress, &log);
    ASSERT_EQ(read.code, AcadConvert::kDone);
    EXPECT_EQ(read.features.size(), 400u);
    ASSERT_GE(log.calls.size(), 4u);
    EXPECT_EQ(log.calls.front().m_stage, NotifyProgressInfo::kStageBegin);
    EXPECT_EQ(log.calls[1].m_stage, NotifyProgressInfo::kStageRange);
    EXPECT_EQ(log.calls.back().m_stage, NotifyProgressInfo::kStageEnd);
    int last = -1;
    // Index 0 is the begin report and 1 the range, and the loop stops before the last one, the
    // end. The positions must rise strictly, so no percentage may come twice; starting from -1
    // lets the first step be 0.
    for (std::size_t i = 2; i + 1 < log.calls.size(); ++i) {
        EXPECT_EQ(log.calls[i].m_stage, NotifyProgressInfo::kStageStep);
        EXPECT_GT(log.calls[i].m_position, last);
        last = log.calls[i].m_position;
    }
    EXPECT_GE(last, 95);
    EXPECT_LE(last, 100);
    // At least 90 steps for 400 lines show that progress is reported all along the read and not in
    // a few leaps.
    EXPECT_GE(log.steps, 90);
}

TEST_F(DxfReaderTest, ACancelAnswerEndsTheReadAsCancelled) {
    QByteArray entities;
    for (int i = 0; i < 200; ++i) {
        entities += "|0 CIRCLE|10 0|20 0|40 " + QByteArray::number(i + 1);
    }
    const QByteArray file = DxfFile(entities);
    // The read is refused at its first, its 31st and its 71st step, so early, on the way and late.
    // Each time the end report still comes, fewer than the 200 circles are in the document, and no
    // undo operation stays open that would swallow later changes.
    for (int cancelAt : {0, 30, 70}) {
        Draw2dDocument fresh;
        ReadProgressLog log;
        log.cancelAtStep = cancelAt;
        EXPECT_EQ(DxfReader(fresh, setting, LogReadProgress, &log).ReadData(file),
                  AcadConvert::kCancelled)
            << cancelAt;
        EXPECT_EQ(log.calls.back().m_stage, NotifyProgressInfo::kStageEnd);
        EXPECT_LT(fresh.GetFeatureCount(), 200);
        EXPECT_FALSE(fresh.IsInUndoOperation());
    }
}

TEST_F(DxfReaderTest, EveryFuzzSeedReadsThroughTheConverter) {
    // The path is fixed when the test is built, so the corpus has to stay at that place in the
    // source tree. The lower bound on the seeds keeps the test from passing on an empty folder.
    const QDir corpus(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/dxf_corpus"));
    const QStringList seeds = corpus.entryList({QStringLiteral("*.dxf")}, QDir::Files);
    ASSERT_GE(seeds.size(), 14);
    // The factory hands over a plain pointer, which the unique_ptr deletes when the test ends. One
    // converter reads all the seeds in turn, so nothing of one file may disturb the next.
    std::unique_ptr<AcadConvert> converter(RuRuvaRari_CreateAcadConvert());
    for (const QString& seed : seeds) {
        Draw2dDocument fresh;
        ACadConvSetting fileSetting;
        EXPECT_EQ(converter->ReadFile(corpus.filePath(seed), &fresh, &fileSetting),
                  AcadConvert::kDone)
            << seed.toStdString();
        EXPECT_GE(fresh.GetFeatureCount(), 1) << seed.toStdString();
        EXPECT_EQ(fresh.GetLayerTable()->GetLayerName(fresh.GetCurrentLayerID()),
                  QStringLiteral("0"));
    }
    Draw2dDocument missing;
    // A file that cannot be opened has a code of its own, apart from the codes for content that
    // cannot be read.
    EXPECT_EQ(converter->ReadFile(corpus.filePath(QStringLiteral("none.dxf")), &missing, &setting),
              AcadConvert::kOpenFailed);
}

// Makes a file of two sections, without header or tables. The layers that the tests name are
// therefore made from the entities. Neither argument starts with '|', as the separator is already
// in place here.
QByteArray Blocks(const QByteArray& blocks, const QByteArray& entities) {
    return Groups("0 SECTION|2 BLOCKS|" + blocks + "|0 ENDSEC|0 SECTION|2 ENTITIES|" + entities +
                  "|0 ENDSEC|0 EOF");
}

// Lines of one style that follow each other are read as one run: each keeps
// its own ends, its place among the other entities and its style, and a
// degenerate one in the middle is left out alone.
TEST_F(DxfReaderTest, RunsOfLinesKeepTheirOrderEndsAndStyles) {
    const QByteArray blocks =
        "0 BLOCK|2 Two|70 0|10 0|20 0"
        "|0 LINE|8 0|10 0|20 0|11 1|21 0|0 LINE|8 0|10 0|20 0|11 0|21 1"
        "|0 ENDBLK";
    // The lines go from 1 to 2 and 2 to 3 on A, 3 to 4 on B, 4 to 5 on A, then after the circle 5
    // to 6, and in red 6 to 7, 7 to 7 and 8 to 9. The one from 7 to 7 has no length and must
    // vanish without taking its red neighbours with it. The insert at x = 20 parts the red lines
    // from the last one.
    const ReadResult read =
        Read(Blocks(blocks,
                    "0 LINE|8 A|10 1|20 0|11 2|21 0|0 LINE|8 A|10 2|20 0|11 3|21 0"
                    "|0 LINE|8 B|10 3|20 0|11 4|21 0|0 LINE|8 A|10 4|20 0|11 5|21 0"
                    "|0 CIRCLE|8 A|10 0|20 0|40 1|0 LINE|8 A|10 5|20 0|11 6|21 0"
                    "|0 LINE|8 A|62 1|10 6|20 0|11 7|21 0|0 LINE|8 A|62 1|10 7|20 0|11 7|21 0"
                    "|0 LINE|8 A|62 1|10 8|20 0|11 9|21 0|0 INSERT|8 A|2 Two|10 20|20 0"
                    "|0 LINE|8 A|10 9|20 0|11 10|21 0"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    // The insert placed as its block's lines.
    const dxftest::Resolved resolved = dxftest::ResolveComponents(read.features);
    // This refers into resolved, which therefore has to stay alive until the end of the test.
    const std::vector<const Feature2dBase*>& features = resolved.features;
    // x of the start of each line, or -1 for the circle; the insert's two
    // lines start at 20.
    const double starts[] = {1, 2, 3, 4, -1, 5, 6, 8, 20, 20, 9};
    const char* layers[] = {"A", "A", "B", "A", "A", "A", "A", "A", "A", "A", "A"};
    ASSERT_EQ(features.size(), std::size(starts));
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(features[i]->GetLayerID(), Layer(QString::fromLatin1(layers[i])));
        const auto* line = dynamic_cast<const Line2dFeature*>(features[i]);
        if (starts[i] < 0) {
            EXPECT_EQ(line, nullptr);
            continue;
        }
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetStartPoint().X(), starts[i], kTol);
    }
    // Fits the indices that the loop above has found to be lines. Index 4 is the circle and must
    // not be passed.
    const auto lineAt = [&](std::size_t i) {
        return static_cast<const Line2dFeature*>(features[i]);
    };
    EXPECT_NEAR(lineAt(1)->GetEndPoint().X(), 3, kTol);
    EXPECT_NEAR(lineAt(9)->GetEndPoint().Y(), 1, kTol) << "the block's second line";
    const ColorFeatureTable* colors = document.GetColorFeatureTable();
    EXPECT_EQ(colors->GetColorRef(lineAt(6)->GetColorNo()), ColorFeature::MakeColorRef(255, 0, 0));
    EXPECT_EQ(colors->GetColorRef(lineAt(7)->GetColorNo()), ColorFeature::MakeColorRef(255, 0, 0));
    // Index 5 is the last line before the red run and 10 the first plain one after it. The red
    // must not spread to either, and both must show the same colour number.
    EXPECT_NE(lineAt(5)->GetColorNo(), lineAt(6)->GetColorNo());
    EXPECT_EQ(lineAt(10)->GetColorNo(), lineAt(5)->GetColorNo());
}

// Circles and arcs each keep their own centre, radius and angles and their
// place, in a block and among the entities, past one that is refused.
TEST_F(DxfReaderTest, CirclesAndArcsKeepTheirOwnValuesInOrder) {
    const QByteArray blocks =
        "0 BLOCK|2 Ring|70 0|10 0|20 0"
        "|0 ARC|8 0|10 1|20 2|40 3|50 30|51 60|0 CIRCLE|8 0|10 -1|20 -2|40 4"
        "|0 ENDBLK";
    // The circle with the radius nan is the refused one. The insert moves its block by 100, so the
    // arc centre (1, 2) becomes (101, 2) and the circle centre (-1, -2) becomes (99, -2). The arc
    // from 350 to 10 passes through 0, and its angles must not be sorted. The last circle has a
    // stray group 50, the start angle of an arc, and must stay a circle.
    const ReadResult read =
        Read(Blocks(blocks,
                    "0 CIRCLE|8 A|10 1,5|20 2|40 0,5|0 ARC|8 A|10 3|20 4|40 2|50 350|51 10"
                    "|0 CIRCLE|8 A|10 7|20 7|40 nan|0 ARC|8 B|10 5|20 6|40 7|50 90|51 180"
                    "|0 INSERT|8 A|2 Ring|10 100|20 0|0 CIRCLE|8 A|10 8|20 9|40 1|50 45"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    const dxftest::Resolved resolved = dxftest::ResolveComponents(read.features);
    const std::vector<const Feature2dBase*>& features = resolved.features;
    struct Expected {
        bool arc;
        double cx, cy, radius, start, end;
    };
    const Expected expected[] = {
        {false, 1.5, 2, 0.5, 0, 0}, {true, 3, 4, 2, 350, 10}, {true, 5, 6, 7, 90, 180},
        {true, 101, 2, 3, 30, 60},  {false, 99, -2, 4, 0, 0}, {false, 8, 9, 1, 0, 0},
    };
    ASSERT_EQ(features.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Expected& want = expected[i];
        if (want.arc) {
            const auto* arc = dynamic_cast<const Arc2dFeature*>(features[i]);
            ASSERT_NE(arc, nullptr);
            EXPECT_NEAR(arc->GetCenterPoint().X(), want.cx, kTol);
            EXPECT_NEAR(arc->GetCenterPoint().Y(), want.cy, kTol);
            EXPECT_NEAR(arc->GetRadius(), want.radius, kTol);
            EXPECT_NEAR(arc->GetStartAngle(), want.start, kTol);
            EXPECT_NEAR(arc->GetEndAngle(), want.end, kTol);
        } else {
            const auto* circle = dynamic_cast<const Circle2dFeature*>(features[i]);
            ASSERT_NE(circle, nullptr);
            EXPECT_NEAR(circle->GetCenterPoint().X(), want.cx, kTol);
            EXPECT_NEAR(circle->GetCenterPoint().Y(), want.cy, kTol);
            EXPECT_NEAR(circle->GetRadius(), want.radius, kTol);
        }
    }
    EXPECT_EQ(features[2]->GetLayerID(), Layer(QStringLiteral("B")));
    EXPECT_EQ(features[5]->GetLayerID(), Layer(QStringLiteral("A")));
}

TEST_F(DxfReaderTest, InsertsAreResolvedIntoTheBlockFeatures) {
    const QByteArray blocks =
        "0 BLOCK|2 B|70 0|10 1|20 0|0 LINE|8 0|62 0|10 1|20 0|11 2|21 0"
        "|0 CIRCLE|8 Fixed|62 3|10 1|20 0|40 1|0 ENDBLK"
        "|0 BLOCK|2 Nest|70 0|10 0|20 0|0 INSERT|8 0|2 B|10 5|20 0|0 ENDBLK";
    // Three inserts give two features each and the attribute makes seven. The base point (1, 0) of
    // B is taken off first, so its line runs from (0, 0) to (1, 0); scaled by 2 and turned by 90
    // degrees it ends at (0, 2), and moved to the insertion point at (10, 12). The second insert
    // asks for b and finds B.
    const ReadResult read =
        Read(Blocks(blocks,
                    "0 INSERT|8 Ins|62 1|2 B|10 10|20 10|41 2|42 2|50 90"
                    "|0 INSERT|2 b|10 0|20 0|41 2|42 1"
                    "|0 INSERT|8 Deep|2 Nest|10 0|20 100"
                    "|0 INSERT|2 Missing|66 1|10 0|20 0"
                    "|0 ATTRIB|10 3|20 4|11 5|21 4|40 2|1 No. 7|2 NUMBER|70 0|72 1|74 3"
                    "|0 ATTRIB|10 3|20 4|40 2|1 hidden|2 SECRET|70 1|0 SEQEND"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_EQ(read.features.size(), 7u);
    // The block Missing is not defined, so its insert draws nothing, but the visible attribute
    // still comes in. The other attribute has 70 1 and stays hidden. Alignment 7 is 3 * 2 + 1, and
    // since the text is not aligned left on its baseline, its second point with x = 5 counts.
    const auto* attribute = dynamic_cast<const Text2dFeature*>(read.features[6]);
    ASSERT_NE(attribute, nullptr) << "a visible attribute is a text where it is shown";
    EXPECT_EQ(attribute->GetText(), QStringLiteral("No. 7"));
    EXPECT_EQ(attribute->GetAlignment(), 7) << "top centre";
    EXPECT_NEAR(attribute->GetPoint().X(), 5, kTol);

    // The casts go straight to read.features, with no resolving in between, so the inserts of this
    // test must not come as placed components.
    const auto* line = dynamic_cast<const Line2dFeature*>(read.features[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetStartPoint().X(), 10, kTol);
    EXPECT_NEAR(line->GetStartPoint().Y(), 10, kTol);
    EXPECT_NEAR(line->GetEndPoint().X(), 10, kTol);
    EXPECT_NEAR(line->GetEndPoint().Y(), 12, kTol);
    EXPECT_EQ(line->GetLayerID(), Layer("Ins")) << "layer 0 takes the insert's layer";
    EXPECT_EQ(document.GetColorFeatureTable()->GetColorRef(line->GetColorNo()),
              ColorFeature::MakeColorRef(255, 0, 0))
        << "by block takes the insert's colour";
    const auto* circle = dynamic_cast<const Circle2dFeature*>(read.features[1]);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetRadius(), 2, kTol);
    EXPECT_NEAR(circle->GetCenterPoint().X(), 10, kTol);
    EXPECT_EQ(circle->GetLayerID(), Layer("Fixed"));
    EXPECT_EQ(document.GetColorFeatureTable()->GetColorRef(circle->GetColorNo()),
              ColorFeature::MakeColorRef(0, 255, 0));

    // Scaled unevenly, the circle becomes an ellipse.
    EXPECT_NE(dynamic_cast<const Line2dFeature*>(read.features[2]), nullptr);
    const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(read.features[3]);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->GetMajorRadius(), 2, kTol);
    EXPECT_NEAR(ellipse->GetMinorRadius(), 1, kTol);

    const auto* nested = dynamic_cast<const Line2dFeature*>(read.features[4]);
    ASSERT_NE(nested, nullptr);
    // B stands at (5, 0) inside Nest and Nest at (0, 100), which puts the base point of B, where
    // its line starts, at (5, 100).
    EXPECT_NEAR(nested->GetStartPoint().X(), 5, kTol);
    EXPECT_NEAR(nested->GetStartPoint().Y(), 100, kTol);
    EXPECT_EQ(nested->GetLayerID(), Layer("Deep")) << "layer 0 through two inserts";
}

TEST_F(DxfReaderTest, RunawayInsertsStayBounded) {
    // A block that inserts itself, and an array of 30000 x 30000 copies.
    const QByteArray blocks =
        "0 BLOCK|2 Self|70 0|10 0|20 0|0 LINE|10 0|20 0|11 1|21 0|0 INSERT|2 Self|10 0|20 1"
        "|0 ENDBLK|0 BLOCK|2 Empty|70 0|10 0|20 0|0 ENDBLK";
    // The array asks for 900 million copies of a block without content. Nothing would be drawn, so
    // a limit on features alone would not stop it; the copies themselves have to be bounded. Self
    // contains itself, which calls for a bound on the nesting as well, and the limit of 20
    // features leaves room for some levels of it.
    const ReadResult read =
        Read(Blocks(blocks,
                    "0 INSERT|2 Self|10 0|20 0|0 INSERT|2 Empty|70 30000|71 30000|44 1|45 1"
                    "|0 INSERT|2 Missing|10 0|20 0|0 LINE|10 0|20 0|11 1|21 1"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    ASSERT_GE(read.features.size(), 2u);
    EXPECT_LE(read.features.size(), 20u);
    EXPECT_NEAR(dynamic_cast<const Line2dFeature*>(read.features.back())->GetEndPoint().Y(), 1,
                kTol)
        << "the file goes on after them";
}

TEST_F(DxfReaderTest, NestedArraysOfAFewBytesStayWithinTheFilesBudget) {
    // 100 x 100 copies of 100 x 100 lines: a hundred million asked for.
    const QByteArray nested =
        "0 BLOCK|2 A|70 0|10 0|20 0|0 LINE|10 0|20 0|11 1|21 0|0 ENDBLK"
        "|0 BLOCK|2 B|70 0|10 0|20 0|0 INSERT|2 A|10 0|20 0|70 100|71 100|44 2|45 2|0 ENDBLK";
    const ReadResult read = Read(Blocks(nested,
                                        "0 INSERT|2 B|10 0|20 0|70 100|71 100|44 300|45 300"
                                        "|0 LINE|10 5|20 5|11 6|21 6"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    // A's line is made once and placed: the records stay within the budget,
    // and so does what they draw.
    EXPECT_LE(read.features.size(), 20001u);
    EXPECT_LE(document.GetComponentDefineTable()->GetComponentDefineCount(), 2);
    const dxftest::Resolved resolved = dxftest::ResolveComponents(read.features);
    EXPECT_GE(resolved.features.size(), 1000u);
    EXPECT_LE(resolved.features.size(), 16u * 20000u + 1u);
    EXPECT_NEAR(dynamic_cast<const Line2dFeature*>(read.features.back())->GetEndPoint().Y(), 6,
                kTol);
}

// Anonymous blocks are always resolved: five levels of ten copies each ask
// for a hundred thousand lines, past the budget of a file of 2 KB. The read says how many inserts
// it drew in part, and what follows them comes in whole.
TEST_F(DxfReaderTest, InsertsCutShortByTheBudgetAreReportedAndLoseNothingAfterThem) {
    QByteArray blocks = "0 BLOCK|2 *U6|70 1|10 0|20 0|0 LINE|10 0|20 0|11 1|21 0|0 ENDBLK";
    // Built from the inside out: *U6 holds the line, and each block above it holds ten inserts of
    // the next, 2 apart. One insert of *U1 thus asks for 10 * 10 * 10 * 10 * 10 = 100000 lines.
    for (int level = 5; level >= 1; --level) {
        blocks += "|0 BLOCK|2 *U" + QByteArray::number(level) + "|70 1|10 0|20 0";
        for (int copy = 0; copy < 10; ++copy) {
            blocks += "|0 INSERT|2 *U" + QByteArray::number(level + 1) + "|10 " +
                      QByteArray::number(copy * 2) + "|20 0";
        }
        blocks += "|0 ENDBLK";
    }
    blocks += "|0 BLOCK|2 Seat|70 0|10 0|20 0|0 CIRCLE|10 0|20 0|40 1|0 ENDBLK";
    const ReadResult read = Read(Blocks(blocks,
                                        "0 INSERT|2 *U1|10 0|20 0|0 INSERT|2 Seat|10 5|20 5"
                                        "|0 INSERT|2 *U1|10 0|20 50|0 INSERT|2 Seat|10 9|20 9"
                                        "|0 LINE|10 5|20 5|11 6|21 6"));
    ASSERT_EQ(read.code, AcadConvert::kDone);
    // The count is of inserts in the entities that were drawn in part, here the two of *U1, and
    // not of lines or nested copies left out. The limit must lie below 100000, or a single insert
    // of *U1 would not reach it.
    EXPECT_EQ(setting.GetCutInsertCount(), 2);
    EXPECT_GE(setting.GetExpansionLimit(), 20000);
    EXPECT_LT(setting.GetExpansionLimit(), 100000);
    // The 3 on top of the limit are the two Seat inserts and the last line, which come in although
    // the budget is spent.
    EXPECT_LE(read.features.size(), static_cast<std::size_t>(setting.GetExpansionLimit()) + 3u);
    int seats = 0;
    for (const Feature2dBase* feature : read.features) {
        seats += feature->GetFeatureType() == kFeatureComponent ? 1 : 0;
    }
    EXPECT_EQ(seats, 2) << "both named inserts placed, the one after the budget ran out too";
    EXPECT_NEAR(dynamic_cast<const Line2dFeature*>(read.features.back())->GetEndPoint().Y(), 6,
                kTol);

    // A file within its budget reports nothing, also when read again.
    Read(Blocks("0 BLOCK|2 Seat|70 0|10 0|20 0|0 CIRCLE|10 0|20 0|40 1|0 ENDBLK",
                "0 INSERT|2 Seat|10 5|20 5"));
    // The same setting held 2 after the read before, so the new read has to set the count back by
    // itself.
    EXPECT_EQ(setting.GetCutInsertCount(), 0);
}

}  // namespace
